#pragma once

#include "panels/CustomScrollBar.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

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

// What the view shows beside the surface it copies from, both as device
// pixels addressed at a ratio of 1, with the places of the view's scroll
// bars covered on both; each bar is checked to show what it paints whole.
inline std::pair<QImage, QImage> ShownBesideSurface(QWidget& view, const QImage& surface)
{
    QImage shown = ShownPixels(view);
    QImage picture = surface.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    picture.setDevicePixelRatio(1);
    for (CCustomScrollBar* bar : view.findChildren<CCustomScrollBar*>()) {
        EXPECT_TRUE(ShownPixels(*bar) == FreshPixels(*bar)) << "the bar along " << bar->orientation();
        const QRect under(bar->geometry().topLeft() * ratio, bar->size() * ratio);
        if (!shown.isNull())
            QPainter(&shown).fillRect(under, Qt::black);
        QPainter(&picture).fillRect(under, Qt::black);
    }
    return {shown, picture};
}
