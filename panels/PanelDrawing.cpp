/*
 * Draws bevels and computes pictures in client units, but sized to the device's pixels. The bevel
 * takes its line thickness from the painter's device, while the picture is filled at full device
 * resolution and then tagged with its ratio.
 */
#include "panels/PanelDrawing.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    const qreal px = DevicePixel(painter);
    painter.fillRect(QRectF(x, y, w - px, px), ColorRefToQColor(topLeft));
    painter.fillRect(QRectF(x, y, px, h - px), ColorRefToQColor(topLeft));
    // These two edges run full length while the first two stop one pixel short, so the shared
    // corners take bottomRight.
    painter.fillRect(QRectF(x + w - px, y, px, h), ColorRefToQColor(bottomRight));
    painter.fillRect(QRectF(x, y + h - px, w, px), ColorRefToQColor(bottomRight));
}

QPen Hairline(const QColor& color)
{
    // Width 0 is Qt's cosmetic one-pixel pen.
    return QPen(color, 0);
}

qreal DevicePixel(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? 1.0 / device->devicePixelRatioF() : 1.0;
}

QImage PictureAtDevicePixels(QSize client, qreal ratio, const std::function<QRgb(double x, double y)>& colorAt)
{
    // At least one pixel, so that an empty client area still gives a valid image.
    const int w = std::max(1, qRound(client.width() * ratio));
    const int h = std::max(1, qRound(client.height() * ratio));
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = colorAt(x / ratio, y / ratio);
    }
    // Makes Qt draw the picture at client size again.
    picture.setDevicePixelRatio(ratio);
    return picture;
}
