#pragma once

#include <QBackingStore>
#include <QImage>
#include <QWidget>

// What a widget shows: its pixels in its window's backing store (a raster
// image under the offscreen platform) as the last paints left them, in the
// 32-bit format. Unlike QWidget::grab(), which paints the widget anew, this
// sees what partial repaints and moved pixels left behind. Null when the
// platform's store is not an image.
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
    return image->copy(pixels).convertToFormat(QImage::Format_RGB32);
}

// The widget painted whole, in the same format.
inline QImage FreshPixels(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
