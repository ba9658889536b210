#include "stage/StageGlobals.h"

uint8_t g_DisplayDepth = 0;
