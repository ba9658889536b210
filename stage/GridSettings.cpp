/*
 * Sets the grid's starting values: hidden, colour zero, default spacing, no snapping.
 */
#include "stage/GridSettings.h"

#include "stage/tools/GridSnap.h"

bool g_GridShow = false;
COLORREF g_GridColor = 0;
int g_GridSpacingX = DefaultGridSpacing;
int g_GridSpacingY = DefaultGridSpacing;
uint8_t g_GridSnapMode = SnapOff;
