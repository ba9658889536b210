#pragma once

#include <QBackingStore>
#include <QImage>
#include <QWidget>

// What a widget shows: its pixels in its window's backing store (a raster
// image under the offscreen platform) as the last paints left them, in the
// 32-bit format. Unlike QWidget::grab(), which paints the widget anew, this
// sees what partial repaints and moved pixels left behind. Device pixels,
// addressed as such (a pixel ratio of 1). Null when the platform's store is
// not an image.
inline QImage ShownPixels(const QWidget& widget)
{
    QBackingStore* store = widget.backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!image)
        return {};
    const qreal ratio = image->devicePixelRatio();
    const QRect client(widget.mapTo(widget.window(), QPoint()), widget.size());
    const QRect pixels = QRectF(client.x() * ratio, client.y() * ratio, client.width() * ratio,
                                client.height() * ratio)
                             .toRect();
    QImage shown = image->copy(pixels).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

// The widget painted whole, in the same format.
inline QImage FreshPixels(QWidget& widget)
{
    QImage fresh = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    fresh.setDevicePixelRatio(1);
    return fresh;
}
