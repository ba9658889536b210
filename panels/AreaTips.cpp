/*
 * Answers a widget's tooltip events with text computed for the pointer's position.
 */
#include "panels/AreaTips.h"

#include <QHelpEvent>
#include <QToolTip>

bool ShowAreaTip(QWidget* widget, QEvent* event, const std::function<QString(QPoint)>& tipAt)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, widget);
    // An empty tip counts as handled too.
    return true;
}
