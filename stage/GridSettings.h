#pragma once

// The stage grid, process-wide and not saved: shown or not, its colour, its
// spacing in stage units and the snap mode (GridSnapMode). The spacing
// starts at 24 x 24, so that a grid shown before its dialog was ever opened
// is a grid and not every pixel.

#include "platform/Types.h"

#include <cstdint>

constexpr int DefaultGridSpacing = 24;

extern bool g_GridShow;
extern COLORREF g_GridColor;
extern int g_GridSpacingX;
extern int g_GridSpacingY;
extern uint8_t g_GridSnapMode;
