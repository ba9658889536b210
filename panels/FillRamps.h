#pragma once

// What the fill previews draw, without a widget: gradient stops sorted by
// ratio, the colour ramps built from them, and the preview picture blended
// over its white-and-grid background at 32 or 16 bits per pixel.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// One gradient stop as the colour mixer edits it.
struct CMixerStop
{
    int id = 0;
    int ratio = 0;
    int alpha = 100; // percent
    COLORREF color = 0; // without alpha
    bool operator==(const CMixerStop&) const = default;
};
using MixerStops = std::vector<CMixerStop>;

// Ordered by ratio; equal ratios keep their order.
MixerStops SortStops(const MixerStops& stops);

// A ramp of colours with their alphas (percent), one entry per position.
struct CColorRamp
{
    std::vector<COLORREF> colors;
    std::vector<double> alphas;
    int Count() const { return static_cast<int>(colors.size()); }
};

// The ramp over positions 0..length of stops sorted by ratio (ratio r sits
// at r x length / 255). A first stop at ratio 0 writes nothing for
// position 0, so such a ramp has length entries.
CColorRamp BuildRamp(const MixerStops& sorted, int length);
// The radial ramp's length for a picture of this size.
int RadialRampLength(int width, int height);

// Pixel layouts of the preview's buffers.
enum class PixelDepth { Bits32 = 32, Bits16 = 16 };
int BytesPerPixel(PixelDepth depth);

// A colour at opacity a (0..1) over the background pixel, written to out.
void BlendPixel(const uint8_t* background, uint8_t* out, PixelDepth depth, COLORREF color, double a);
// The colour of a pixel of the buffer.
COLORREF ReadPixel(const uint8_t* p, PixelDepth depth);
void WritePixel(uint8_t* p, PixelDepth depth, COLORREF color);

// The preview's background: white, with grey grid lines every 15 pixels
// when the picture is taller than 16.
std::vector<uint8_t> BuildPreviewBackground(int width, int height, PixelDepth depth);

// Fill modes of the preview.
enum PreviewMode { kPreviewNone = 0, kPreviewSolid = 1, kPreviewLinear = 2, kPreviewRadial = 3 };

struct CPreviewFill
{
    int mode = kPreviewSolid;
    COLORREF color = 0;
    // Percent; 100 (or -1) draws opaquely and ignores the stops' alphas.
    int alpha = 100;
    const CColorRamp* linear = nullptr;
    const CColorRamp* radial = nullptr;
};

// The preview's picture of width x height pixels, from the background
// (same size and depth). Opaque "none" is white; a radial picture taller
// than wide stays background.
std::vector<uint8_t> RenderPreview(const CPreviewFill& fill, const std::vector<uint8_t>& background, int width,
                                   int height, PixelDepth depth);
