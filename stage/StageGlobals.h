#pragma once

// Settings every stage view shares: the display depth the canvas follows
// and the grid (shown, colour, spacing in stage pixels, snap mode 0 off,
// 2 normal, 4 exact), all 0 at start and not saved.

#include "platform/Types.h"

#include <cstdint>

extern uint8_t g_DisplayDepth;
extern uint8_t g_GridShow;
extern COLORREF g_GridColor;
extern uint8_t g_GridSpacingX;
extern uint8_t g_GridSpacingY;
extern uint8_t g_GridSnapMode;
