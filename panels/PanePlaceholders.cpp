#include "panels/PanePlaceholders.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The pane's name on an empty panel until the pane is built.
void AddName(QWidget* pane, const QString& name)
{
    auto* layout = new QVBoxLayout(pane);
    auto* label = new QLabel(name, pane);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
}

} // namespace

CShape::CShape(QWidget* parent) : QWidget(parent)
{
    AddName(this, tr("Color Mixer"));
}
