#pragma once

// Settings every stage view shares: the display depth the canvas follows
// and the grid (shown, colour, spacing in stage pixels, snap mode 0 off,
// 2 normal, 4 exact), not saved. All start at 0 but the spacing, which
// starts at 24 x 24, so that a grid shown before its dialog was ever opened
// is a grid and not every pixel.

#include "platform/Types.h"

#include <cstdint>

constexpr uint8_t DefaultGridSpacing = 24;

extern uint8_t g_DisplayDepth;
extern uint8_t g_GridShow;
extern COLORREF g_GridColor;
extern uint8_t g_GridSpacingX;
extern uint8_t g_GridSpacingY;
extern uint8_t g_GridSnapMode;
