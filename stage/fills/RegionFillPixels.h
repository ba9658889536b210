#pragma once

// What the region fills share: the spans of a region inside the canvas, the
// percent blend over the pixel already there, and a colour through its
// transforms.

#include "model/geometry/ScanRegion.h"
#include "stage/surface/PixelCanvas.h"

#include <algorithm>

class CColorXform;

namespace regionfill {

// Left uninitialised when declared bare, so that a table of them on the
// stack costs nothing until it is written.
struct Rgba
{
    int r, g, b;
    // Percent, 0..100.
    int a;
};

// Splits a colour value and runs it through the transforms.
Rgba TransformedColor(int color, const CColorXform* xforms);

// Calls f(x, y, pixel) for each pixel of the region inside the canvas.
template <class Pixel, class F>
void ForEachRegionPixel(const CPixelCanvas& canvas, const CScanRegion& region, F f)
{
    region.ForEachSpan([&](int y, int left, int right) {
        if (y < 0 || y >= canvas.height)
            return;
        left = std::max(left, 0);
        right = std::min(right, canvas.width);
        uint8_t* p = canvas.Row(y) + ptrdiff_t(left) * Pixel::Bytes;
        for (int x = left; x < right; ++x, p += Pixel::Bytes)
            f(x, y, p);
    });
}

// Writes the colour at alpha percent over the pixel: 100 writes it, 0 keeps
// the pixel, anything between mixes in whole numbers.
template <class Pixel>
inline void Blend(uint8_t* p, const Rgba& c)
{
    if (c.a >= 100) {
        Pixel::Write(p, c.r, c.g, c.b);
        return;
    }
    if (c.a <= 0)
        return;
    int r, g, b;
    Pixel::Read(p, r, g, b);
    const int keep = 100 - c.a;
    Pixel::Write(p, (r * keep + c.r * c.a) / 100, (g * keep + c.g * c.a) / 100, (b * keep + c.b * c.a) / 100);
}

// Runs the per-format loop: f is called with the pixel type as a template
// argument object.
template <class F>
void ForFormat(const CPixelCanvas& canvas, F f)
{
    if (canvas.depth == 32)
        f(CPixel32());
    else
        f(CPixel16());
}

} // namespace regionfill
