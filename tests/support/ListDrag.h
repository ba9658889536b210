#pragma once

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <initializer_list>

// The centre of a list entry, in its viewport's coordinates.
inline QPoint ListRowCentre(const QListWidget& list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

// A mouse event of the left button, at a point of the list's viewport.
inline void SendListMouse(QListWidget& list, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* viewport = list.viewport();
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The entry pressed, moved a pixel, moved through the points (viewport
// coordinates) and released at the last one.
inline void DragListRow(QListWidget& list, int from, std::initializer_list<QPoint> through)
{
    const QPoint start = ListRowCentre(list, from);
    SendListMouse(list, QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendListMouse(list, QEvent::MouseMove, start + QPoint(0, 1), Qt::LeftButton);
    QPoint at = start;
    for (const QPoint point : through) {
        at = point;
        SendListMouse(list, QEvent::MouseMove, at, Qt::LeftButton);
    }
    SendListMouse(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
