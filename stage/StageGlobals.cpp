/*
 * Defines the settings shared by the stage views, with their starting values.
 */
#include "stage/StageGlobals.h"

uint8_t g_DisplayDepth = 0;
uint8_t g_GridShow = 0;
COLORREF g_GridColor = 0;
uint8_t g_GridSpacingX = DefaultGridSpacing;
uint8_t g_GridSpacingY = DefaultGridSpacing;
uint8_t g_GridSnapMode = 0;
