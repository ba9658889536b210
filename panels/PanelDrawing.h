#pragma once

// Drawing helpers that the panels' controls share: COLORREF values (red in
// the low byte) as Qt colours, and the framework's 3-D rectangle.

#include "platform/Types.h"

#include <QColor>
#include <QRect>

class QPainter;

inline QColor ColorRefToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline COLORREF QColorToColorRef(const QColor& color)
{
    return RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()), static_cast<uint8_t>(color.blue()));
}

// One-pixel lines: the top and left edges in topLeft, the right and bottom
// edges in bottomRight, around the rectangle (x, y, width, height).
void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight);
