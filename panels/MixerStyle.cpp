/*
 * Turns the mixer's values into one style, either a line or a fill, and applies it as the current
 * one. BuildMixerStyle only computes; ApplyMixerStyle makes the change, with the line flag
 * choosing between the two setters.
 */
#include "panels/MixerStyle.h"

#include "editing/CurrentStyles.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"

namespace {

// Narrower than this the line is off.
constexpr float kMinLineWidth = 0.05f;

} // namespace

bool IsStrokeWidth(float width)
{
    // The hairline is a special width matched exactly, so it counts as a stroke even if it lies
    // below the minimum.
    return width >= kMinLineWidth || width == CLineStyle::HairlineWidth;
}

CMixerStyle BuildMixerStyle(const CMixerValues& values)
{
    CMixerStyle style;
    if (values.editsLine) {
        style.line = true;
        // A width that is no stroke becomes 0, but the style still addresses the line, not the
        // fill.
        style.width = IsStrokeWidth(values.width) ? values.width : 0.0f;
        style.color = values.lineColor;
        style.alpha = values.alpha;
        return style;
    }
    switch (values.fillType) {
    case CFillStyle::Solid:
        style.fillKind = CFillStyle::Solid;
        style.color = values.fillColor;
        style.alpha = values.alpha;
        break;
    case CFillStyle::LinearGradient:
    case CFillStyle::RadialGradient:
        style.fillKind = values.fillType;
        for (const CMixerStop& stop : SortStops(values.stops)) {
            style.ratios.push_back(stop.ratio);
            // Alpha goes in the top byte, as SetFromArrays reads it: alpha 50 with colour 0x0000FF
            // gives 0x320000FF.
            style.colors.push_back((static_cast<COLORREF>(stop.alpha) << 24) | (stop.color & 0xFFFFFF));
        }
        break;
    case CFillStyle::Bitmap:
        style.fillKind = CFillStyle::Bitmap;
        // The sign carries the tiling: bitmap 7 is passed as -7 when tiled.
        style.bitmapId = values.tiled ? -values.bitmapId : values.bitmapId;
        break;
    default:
        style.fillKind = CFillStyle::None;
        break;
    }
    return style;
}

bool ApplyMixerStyle(const CMixerStyle& style, bool record)
{
    if (style.line)
        return SetCurrentLineStyle(true, style.width, style.color, style.alpha, record);
    // For fills other than gradients the arrays are empty and the count is 0.
    return SetCurrentFillStyle(style.fillKind, style.color, style.alpha, static_cast<int>(style.ratios.size()),
                        style.ratios.data(), style.colors.data(), style.bitmapId, record);
}
