#include "panels/PanelDrawing.h"

#include <QPainter>

void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(x, y, w - 1, 1, ColorRefToQColor(topLeft));
    painter.fillRect(x, y, 1, h - 1, ColorRefToQColor(topLeft));
    painter.fillRect(x + w - 1, y, 1, h, ColorRefToQColor(bottomRight));
    painter.fillRect(x, y + h - 1, w, 1, ColorRefToQColor(bottomRight));
}
