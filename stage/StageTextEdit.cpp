/*
 * A text box that draws its own border and corner grip and grows downward as text is typed. A key
 * press first checks the height, and the resize that follows records the right and bottom edges,
 * from which the next growth is worked out. It starts hidden, so its owner has to place and show
 * it.
 */
#include "stage/StageTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

// The frame's grip: a 2-pixel pen of this colour.
const QColor kGripColor(0x66, 0x00, 0xCC);
constexpr int kGripStrokes = 3;
constexpr int kGripSpacing = 4;

} // namespace

CStageTextEdit::CStageTextEdit(QWidget* parent) : QTextEdit(parent)
{
    // The control draws its own frame.
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(MinWidth, MinHeight);
    setTabChangesFocus(false);
    hide();
}

int CStageTextEdit::NeededHeight() const
{
    return int(document()->documentLayout()->documentSize().height());
}

int CStageTextEdit::LineCount() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

void CStageTextEdit::GrowForText()
{
    const int needed = NeededHeight();
    // With needed 40 and 2 lines the box grows once its viewport is below 40 + 2 + 6 = 48. The new
    // height is the old one plus needed, so 44 becomes 84.
    if (viewport()->height() < needed + LineCount() + 6)
        setGeometry(x(), y(), width(), m_bottom - y() + needed);
}

void CStageTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Swallowed, so that Tab neither enters the text nor moves the focus.
    if (event->key() == Qt::Key_Tab || event->text() == QStringLiteral("\t")) {
        event->accept();
        return;
    }
    if (!event->text().isEmpty())
        GrowForText();
    QTextEdit::keyPressEvent(event);
}

void CStageTextEdit::resizeEvent(QResizeEvent* event)
{
    // The left and top edges stay; the minimum size holds the others.
    m_right = x() + width();
    m_bottom = y() + height();
    QTextEdit::resizeEvent(event);
}

void CStageTextEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(kGripColor, 2));
    const int right = viewport()->width() - 2, bottom = viewport()->height() - 2;
    // The strokes cut across the bottom right corner, 4, 8 and 12 pixels from it.
    for (int i = 1; i <= kGripStrokes; ++i)
        painter.drawLine(right - i * kGripSpacing, bottom, right, bottom - i * kGripSpacing);
}
