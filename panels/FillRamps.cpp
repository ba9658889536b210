/*
 * Turns gradient stops into lookup ramps and paints a fill over a grid background in a plain byte
 * buffer. Stops go through SortStops and then BuildRamp; RenderPreview reads the result by column
 * for a linear fill and by distance from the centre for a radial one. Background, output and pixel
 * helpers must agree on one PixelDepth, since it decides both the stride and the byte layout. No
 * state is kept between calls.
 */
#include "panels/FillRamps.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGridGrey = 0xB4B4B4;
constexpr int kGridSpacing = 15;

// Integer division rounds down: ratio 128 on a length of 120 gives 15360 / 255, position 60.
int Position(int ratio, int length)
{
    return ratio * length / 255;
}

uint8_t BlendChannel(int background, int color, double a)
{
    return static_cast<uint8_t>(background * (1.0 - a) + color * a);
}

bool IsOpaque(int alpha)
{
    return alpha == 100 || alpha == -1;
}

} // namespace

MixerStops SortStops(const MixerStops& stops)
{
    MixerStops sorted = stops;
    // The sort has to be stable: two stops at one ratio form a hard edge, and their order decides
    // which colour lies on which side.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CMixerStop& a, const CMixerStop& b) { return a.ratio < b.ratio; });
    return sorted;
}

CColorRamp BuildRamp(const MixerStops& sorted, int length)
{
    CColorRamp ramp;
    if (sorted.empty() || length < 0)
        return ramp;
    ramp.colors.reserve(static_cast<size_t>(length) + 1);
    ramp.alphas.reserve(static_cast<size_t>(length) + 1);
    const auto put = [&ramp](COLORREF color, double alpha) {
        ramp.colors.push_back(color);
        ramp.alphas.push_back(alpha);
    };
    // Positions up to and including the first stop take its colour. Each segment below then starts
    // one past its left stop, so no position is written twice.
    const CMixerStop& first = sorted.front();
    if (first.ratio > 0)
        for (int q = 0; q <= Position(first.ratio, length); ++q)
            put(first.color, first.alpha);
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const CMixerStop& a = sorted[i];
        const CMixerStop& b = sorted[i + 1];
        const int from = Position(a.ratio, length);
        const int span = Position(b.ratio, length) - from;
        // Stops that share a position have a span of 0 and skip this loop, which also avoids
        // dividing by zero. From black at 0 to white at 255 over length 100, the first entry has t
        // = 0.01 and channel value 2, and the last has t = 1 and 255.
        for (int k = 1; k <= span; ++k) {
            const double t = static_cast<double>(k) / span;
            const auto channel = [t](int x, int y) { return static_cast<uint8_t>(x + (y - x) * t); };
            const COLORREF color = a.color == b.color
                                       ? a.color
                                       : RGB(channel(GetRValue(a.color), GetRValue(b.color)),
                                             channel(GetGValue(a.color), GetGValue(b.color)),
                                             channel(GetBValue(a.color), GetBValue(b.color)));
            const double alpha = a.alpha == b.alpha ? a.alpha : a.alpha + (b.alpha - a.alpha) * t;
            put(color, alpha);
        }
    }
    const CMixerStop& last = sorted.back();
    // The last colour runs on to the end. A single stop at ratio 0 gets all its entries here, for
    // positions 1 to length.
    if (last.ratio != 255)
        for (int q = Position(last.ratio, length) + 1; q <= length; ++q)
            put(last.color, last.alpha);
    return ramp;
}

int RadialRampLength(int width, int height)
{
    return static_cast<int>((std::max(width, height) + 1) * 0.5);
}

int BytesPerPixel(PixelDepth depth)
{
    return depth == PixelDepth::Bits32 ? 4 : 2;
}

COLORREF ReadPixel(const uint8_t* p, PixelDepth depth)
{
    if (depth == PixelDepth::Bits32)
        return RGB(p[2], p[1], p[0]);
    // The 16-bit layout is 5-6-5 with the low byte first. The lost low bits come back as zeros, so
    // white reads as 248, 252, 248.
    const int red = p[1] & 0xF8;
    const int green = (((p[1] & 0x07) << 3) | (p[0] >> 5)) << 2;
    const int blue = (p[0] & 0x1F) << 3;
    return RGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

void WritePixel(uint8_t* p, PixelDepth depth, COLORREF color)
{
    const int red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    if (depth == PixelDepth::Bits32) {
        p[0] = static_cast<uint8_t>(blue);
        p[1] = static_cast<uint8_t>(green);
        p[2] = static_cast<uint8_t>(red);
        return;
    }
    // Green is split over both bytes. Grey 180 has the green value 45: its low three bits (5) join
    // blue 22 to make 182, and its high bits (5) join red 176 to make 181.
    p[0] = static_cast<uint8_t>(((green >> 2) & 0x07) << 5 | (blue >> 3));
    p[1] = static_cast<uint8_t>((red & 0xF8) | (green >> 5));
}

void BlendPixel(const uint8_t* background, uint8_t* out, PixelDepth depth, COLORREF color, double a)
{
    const COLORREF under = ReadPixel(background, depth);
    WritePixel(out, depth,
               RGB(BlendChannel(GetRValue(under), GetRValue(color), a), BlendChannel(GetGValue(under), GetGValue(color), a),
                   BlendChannel(GetBValue(under), GetBValue(color), a)));
}

std::vector<uint8_t> BuildPreviewBackground(int width, int height, PixelDepth depth)
{
    const int bytes = BytesPerPixel(depth);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * bytes);
    const auto at = [&](int x, int y) { return buffer.data() + (static_cast<size_t>(y) * width + x) * bytes; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WritePixel(at(x, y), depth, kWhite);
    if (height <= 16)
        return buffer;
    // Lines run from 15 and stop two pixels short of the far edge. A 120 x 18 picture gets one
    // horizontal line, at y = 15, covering x = 0 to 117.
    for (int y = kGridSpacing; y < height; y += kGridSpacing)
        for (int x = 0; x < width - 2; ++x)
            WritePixel(at(x, y), depth, kGridGrey);
    for (int x = kGridSpacing; x < width; x += kGridSpacing)
        for (int y = 0; y < height - 2; ++y)
            WritePixel(at(x, y), depth, kGridGrey);
    return buffer;
}

std::vector<uint8_t> RenderPreview(const CPreviewFill& fill, const std::vector<uint8_t>& background, int width,
                                   int height, PixelDepth depth)
{
    std::vector<uint8_t> out = background;
    const int bytes = BytesPerPixel(depth);
    // A background too small for the stated size is returned as it came, so the offsets below stay
    // inside both buffers.
    if (width <= 0 || height <= 0 || background.size() < static_cast<size_t>(width) * height * bytes)
        return out;
    const bool opaque = IsOpaque(fill.alpha);
    const double fillOpacity = opaque ? 1.0 : fill.alpha / 100.0;
    // Every pixel is computed from the background, however often it is hit.
    const auto put = [&](int x, int y, COLORREF color, double a) {
        const size_t offset = (static_cast<size_t>(y) * width + x) * bytes;
        BlendPixel(background.data() + offset, out.data() + offset, depth, color, a);
    };
    // In a translucent gradient the opacity comes from the ramp's own alphas alone; the fill's
    // alpha is not multiplied in. It only decides whether those alphas count.
    const auto entryOpacity = [opaque](const CColorRamp& ramp, int i) { return opaque ? 1.0 : ramp.alphas[i] / 100.0; };

    switch (fill.mode) {
    case kPreviewNone:
    case kPreviewSolid: {
        const COLORREF color = fill.mode == kPreviewSolid ? fill.color : kWhite;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                put(x, y, color, fillOpacity);
        break;
    }
    case kPreviewLinear: {
        if (!fill.linear || fill.linear->Count() == 0)
            break;
        const CColorRamp& ramp = *fill.linear;
        for (int x = 0; x < width; ++x) {
            // A ramp may have fewer entries than the picture has columns; the last entry then
            // covers the rest.
            const int i = std::min(x, ramp.Count() - 1);
            for (int y = 0; y < height; ++y)
                put(x, y, ramp.colors[i], entryOpacity(ramp, i));
        }
        break;
    }
    case kPreviewRadial: {
        if (!fill.radial || fill.radial->Count() == 0 || width < height)
            break;
        const CColorRamp& ramp = *fill.radial;
        const int radius = std::min(RadialRampLength(width, height), ramp.Count());
        const int cx = width / 2, cy = height / 2;
        // Scaling y by the aspect ratio makes the rings ellipses that reach both edges together.
        // At 120 x 18, x = 60 and y = 9 are both 60 from the centre; with the added 0.5 that
        // exceeds radius - 1, so both take entry 59, the last one.
        const double k = static_cast<double>(width) / height;
        for (int y = 0; y <= (height + 1) / 2; ++y)
            for (int x = 0; x <= (width + 1) / 2; ++x) {
                const double d = std::sqrt(double(x) * x + (y * k) * (y * k)) + 0.5;
                const int i = d <= radius - 1 ? static_cast<int>(d) : radius - 1;
                // One quadrant is computed and mirrored. Points on the axes come up more than
                // once, which is harmless as put blends from the untouched background; mirrored
                // points outside the picture are dropped.
                for (const auto& [px, py] : {std::pair{cx + x, cy + y}, std::pair{cx - x, cy + y},
                                             std::pair{cx + x, cy - y}, std::pair{cx - x, cy - y}})
                    if (px >= 0 && px < width && py >= 0 && py < height)
                        put(px, py, ramp.colors[i], entryOpacity(ramp, i));
            }
        break;
    }
    default:
        break;
    }
    return out;
}
