#include "stage/surface/PixelCopy.h"

#include <cstring>

namespace {

// The rectangle of `from` moved by `offset` into `to`; the rectangle lies
// inside both.
void CopyRows(QImage& to, const QImage& from, const QRect& r, QPoint offset)
{
    const int bytes = to.depth() / 8;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(to.scanLine(y + offset.y()) + (r.left() + offset.x()) * bytes,
                    from.constScanLine(y) + r.left() * bytes, size_t(r.width()) * bytes);
}

} // namespace

void CopyPixels(QImage& to, const QImage& from, const QRect& rect)
{
    const QRect r = rect & to.rect() & from.rect();
    if (!r.isEmpty())
        CopyRows(to, from, r, QPoint());
}

void PutPixels(QImage& to, QPoint at, const QImage& from)
{
    const QRect r = from.rect() & to.rect().translated(-at);
    if (!r.isEmpty())
        CopyRows(to, from, r, at);
}

void ShiftPixels(QImage& image, const QRect& area, int dx, int dy)
{
    const QRect a = area & image.rect();
    const QRect to = a.translated(dx, dy) & a;
    if (to.isEmpty())
        return;
    const int bytes = image.depth() / 8;
    // Rows in the order that reads each source row before it is written.
    const int first = dy > 0 ? to.bottom() : to.top();
    const int step = dy > 0 ? -1 : 1;
    for (int i = 0, y = first; i < to.height(); ++i, y += step)
        std::memmove(image.scanLine(y) + to.left() * bytes, image.constScanLine(y - dy) + (to.left() - dx) * bytes,
                     size_t(to.width()) * bytes);
}
