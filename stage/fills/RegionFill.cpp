/*
 * Unpacks a colour value into red, green, blue and percent alpha and blends that one colour over
 * the pixels of a region; a result with zero alpha ends the fill before any span is walked.
 */
#include "stage/fills/RegionFill.h"

#include "model/movie/ColorXform.h"
#include "stage/fills/RegionFillPixels.h"

namespace regionfill {

Rgba TransformedColor(int color, const CColorXform* xforms)
{
    const uint32_t word = uint32_t(color);
    // A top byte of 0x96 is 150 and is held to 100.
    Rgba c{int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF), std::min(int(word >> 24), 100)};
    if (xforms)
        xforms->Apply(c.r, c.g, c.b, c.a);
    return c;
}

} // namespace regionfill

using namespace regionfill;

void FillRegionSolid(const CPixelCanvas& canvas, const CScanRegion& region, int color, const CColorXform* xforms)
{
    const Rgba c = TransformedColor(color, xforms);
    if (c.a == 0)
        return;
    ForFormat(canvas, [&](auto pixel) {
        using Pixel = decltype(pixel);
        ForEachRegionPixel<Pixel>(canvas, region, [&c](int, int, uint8_t* p) { Blend<Pixel>(p, c); });
    });
}
