#pragma once

// The texts of the stage and its drawing tools.

#include "platform/StringList.h"

#define STAGE_STRINGS(X) \
    X(IDS_NO_CURRENT_FRAME, 162, "There is no current frame to draw into. Please insert a frame or some frames first.")

KESTRAVA_STRING_TABLE(Stage, STAGE_STRINGS)
