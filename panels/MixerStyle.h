#pragma once

// What the colour mixer hands to the workspace for the well it edits: the
// line (SetCurrentLineStyle) or the fill of one kind (SetCurrentFillStyle).

#include "panels/FillRamps.h"
#include "platform/Types.h"

#include <vector>

// The mixer's values that a style is built from.
struct CMixerValues
{
    bool editsLine = false;
    float width = 1.0f; // the width edit
    COLORREF lineColor = 0;
    COLORREF fillColor = 0;
    int alpha = 100; // the A edit
    int fillType = 0; // 0 none .. 4 bitmap
    MixerStops stops;
    int bitmapId = 0; // the grid's bitmap, 0 for none
    bool tiled = false;
};

struct CMixerStyle
{
    bool line = false;
    // The line: enabled always, so that width 0 stays a line.
    float width = 0.0f;
    // The line's or the solid fill's colour.
    COLORREF color = 0;
    int alpha = 0;
    int fillKind = 0;
    std::vector<int> ratios;
    std::vector<COLORREF> colors;
    // Negative for a tiled bitmap.
    int bitmapId = 0;
    bool operator==(const CMixerStyle&) const = default;
};

// Whether a line of this width shows as a stroke: from 0.05 up, and the
// hairline, which draws at every scale; narrower is no line.
bool IsStrokeWidth(float width);
CMixerStyle BuildMixerStyle(const CMixerValues& values);
// Hands the style to the workspace and the selection; whether a selected
// element changed.
bool ApplyMixerStyle(const CMixerStyle& style, bool record);
