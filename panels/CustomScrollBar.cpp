#include "panels/CustomScrollBar.h"

#include <QMouseEvent>

CCustomScrollBar::CCustomScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setMouseTracking(true);
}

void CCustomScrollBar::TakeCursor()
{
    setCursor(Qt::ArrowCursor);
    emit stageCursorRequested(kScrollBarCursor);
}

void CCustomScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    TakeCursor();
    QScrollBar::mouseMoveEvent(event);
}

void CCustomScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        TakeCursor();
    QScrollBar::mousePressEvent(event);
}
