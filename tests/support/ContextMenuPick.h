#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

// Opens the widget's context menu at the point and picks the enabled entry;
// false when it is missing or disabled.
inline bool PickFromContextMenu(QWidget* widget, QPoint at, const QString& entry)
{
    bool picked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction* action : menu->actions())
            if (action->text() == entry && action->isEnabled()) {
                picked = true;
                action->trigger();
            }
        menu->close();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return picked;
}
