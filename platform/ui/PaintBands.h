#pragma once

// Large areas drawn with QPainter on the calling thread. Qt's raster engine
// hands a fill or a copy of more than 95 device rows to its thread pool and
// sleeps until the pool is done: on a busy machine the wake-up costs more
// than the drawing, and the woken thread may go on on another core, away
// from its caches. Bands of at most 64 device rows stay on this thread.

#include "platform/Export.h"

#include <QRect>
#include <QTransform>

#include <algorithm>

// The rows of a band at the vertical scale to device pixels: at most 64
// device rows and a whole number of them; 0 where no such band exists.
KESTRAVA_EXPORT int UnthreadedBandRows(qreal scale);

// Calls draw with bands of the rectangle, top to bottom, that together cover
// it, toDevice mapping it to device pixels (a painter's device transform).
// The whole rectangle at once where the bands would not all start on a whole
// device pixel, or where the transform is more than one scale and a move.
template <class Draw>
void ForEachUnthreadedBand(const QRect& rect, const QTransform& toDevice, Draw draw)
{
    const bool uniform = toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22();
    const int rows = uniform ? UnthreadedBandRows(toDevice.m22()) : 0;
    const QPointF corner = toDevice.map(QPointF(rect.topLeft()));
    if (rows == 0 || rect.height() <= rows || corner != QPointF(corner.toPoint())) {
        draw(rect);
        return;
    }
    for (int y = rect.top(); y <= rect.bottom(); y += rows)
        draw(QRect(rect.left(), y, rect.width(), std::min(rows, rect.bottom() + 1 - y)));
}
