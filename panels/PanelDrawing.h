#pragma once

// Drawing helpers that the panels' controls share: COLORREF values (red in
// the low byte) as Qt colours, the framework's 3-D rectangle, and drawing
// at a screen's device pixels: pictures computed for every device pixel
// instead of scaled up from client pixels, thin lines one device pixel wide
// at any ratio.

#include "platform/Types.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QRect>

#include <functional>

class QPainter;

inline QColor ColorRefToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline COLORREF QColorToColorRef(const QColor& color)
{
    return RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()), static_cast<uint8_t>(color.blue()));
}

// One-device-pixel lines: the top and left edges in topLeft, the right and
// bottom edges in bottomRight, inside the rectangle (x, y, width, height).
void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight);

// A pen one device pixel wide, whatever the painter's scale.
QPen Hairline(const QColor& color);
// One device pixel in client units on the painter's device.
qreal DevicePixel(const QPainter& painter);

// A picture of a client-sized area at a device pixel ratio: colorAt is asked
// for each device pixel at its client position (fractional between client
// pixels).
QImage PictureAtDevicePixels(QSize client, qreal ratio, const std::function<QRgb(double x, double y)>& colorAt);
