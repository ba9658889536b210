// Bitmap fills: each pixel of the region samples the nearest bitmap pixel
// through the inverse of the box's transform.

#include "stage/fills/RegionFill.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ColorXform.h"
#include "stage/fills/RegionFillPixels.h"

#include <cmath>
#include <cstdlib>

using namespace regionfill;

namespace {

// Wraps (tiled) or clamps a sample position into 0..size − 1.
int Fold(double position, int size, bool tiled)
{
    // Converting a double outside int's range is undefined, so the position is bounded before the
    // cast.
    const int i = int(std::clamp(position, -1e9, 1e9));
    if (tiled) {
        // The remainder takes the sign of i: with size 4, −1 gives −1 and wraps to 3, while −4
        // gives 0.
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(i, 0, size - 1);
}

} // namespace

void FillRegionBitmap(const CPixelCanvas& canvas, const CScanRegion& region, double a, double b, const double xs[4],
                      const double ys[4], int bitmapId, const CColorXform* xforms)
{
    CBitmapItem* item = FindBitmap(std::abs(bitmapId));
    if (!item || item->GetImage().isNull())
        return;
    if (item->GetPixelBuffer().empty() && !item->BuildPixelBuffer(nullptr, 0))
        return;
    const int u = item->GetWidth(), v = item->GetHeight();
    const std::vector<uint8_t>& source = item->GetPixelBuffer();
    // sample() indexes the buffer without a check of its own, so four bytes for each pixel must be
    // there.
    if (u <= 0 || v <= 0 || source.size() < size_t(u) * v * 4)
        return;

    // The box relative to the centre with y pointing up; the right and
    // bottom corners are the last pixels inside it.
    double bx[5] = {xs[0] - a, xs[1] - a - 1, xs[2] - a - 1, xs[3] - a, 0};
    // With b = 50, a box from y 0 to 100 gives 50 at the top and −49 at the bottom.
    double by[5] = {b - ys[0], b - ys[1], b - ys[2] + 1, b - ys[3] + 1, 0};
    uint8_t kind = 0;
    double tx = 0, ty = 0, sx = 1, sy = 1, m1 = 1, m2 = 0, m3 = 0, m4 = 1;
    ComputeBoxMatrix(bx, by, -u, -v, &kind, &tx, &ty, &sx, &sy, &m1, &m2, &m3, &m4);
    const double det = m2 * m3 + m1 * m4;
    const bool rotated = kind != 0 && det != 0;
    if (rotated) {
        // Divided by det, the terms solve dx = m1·X − m3·Y and dy = m2·X + m4·Y for X and Y in
        // sample().
        m1 /= det, m2 /= det, m3 /= det, m4 /= det;
    }
    // A zero scale becomes factor 0 instead of a division by zero; each pixel then samples the
    // middle column.
    const double invX = sx == 0 ? 0.0 : 1 / sx;
    const double invY = sy == 0 ? 0.0 : 1 / sy;
    const bool tiled = bitmapId < 0;
    auto sample = [&](int x, int y) {
        const double dx = x - a, dy = y - b;
        const double X = rotated ? m3 * dy + m4 * dx : dx;
        const double Y = rotated ? m1 * dy - m2 * dx : dy;
        // X counts from the box centre, so half the width is added: with u = 100 and invX = 0.5, X
        // = −60 gives −30 + 50 = column 20.
        const int column = Fold(std::trunc(X * invX + 0.5 * u), u, tiled);
        const int row = Fold(std::trunc(Y * invY + 0.5 * v), v, tiled);
        return &source[(size_t(row) * u + column) * 4];
    };
    // With no alpha and no transforms there is nothing to blend: the three colour bytes are copied
    // as they are and the fourth byte of the canvas pixel is left alone.
    if (canvas.depth == 32 && !xforms && !item->HasAlpha()) {
        ForEachRegionPixel<CPixel32>(canvas, region, [&](int x, int y, uint8_t* p) {
            const uint8_t* s = sample(x, y);
            p[0] = s[0], p[1] = s[1], p[2] = s[2];
        });
        return;
    }
    ForFormat(canvas, [&](auto pixel) {
        using Pixel = decltype(pixel);
        ForEachRegionPixel<Pixel>(canvas, region, [&](int x, int y, uint8_t* p) {
            const uint8_t* s = sample(x, y);
            // Source bytes lie blue, green, red, alpha, the reverse of Rgba's colour order.
            Rgba c{s[2], s[1], s[0], std::min<int>(s[3], 100)};
            if (xforms)
                xforms->Apply(c.r, c.g, c.b, c.a);
            Blend<Pixel>(p, c);
        });
    });
}
