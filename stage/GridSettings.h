#pragma once

// The grid a stage view paints and snaps with: shown, colour, spacing in
// stage pixels and snap mode (the modes of GridSnap.h). Each view keeps its
// own, not saved. The spacing starts at 24 x 24, so that a grid shown before
// its dialog was ever opened is a grid and not every pixel.

#include "platform/Types.h"

#include <cstdint>

constexpr uint8_t DefaultGridSpacing = 24;

struct CGridSettings
{
    uint8_t show = 0;
    COLORREF color = 0;
    uint8_t spacingX = DefaultGridSpacing;
    uint8_t spacingY = DefaultGridSpacing;
    uint8_t snapMode = 0;

    bool operator==(const CGridSettings&) const = default;
};
