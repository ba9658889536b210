#pragma once

// The texts of the panels and their controls.

#include "platform/StringList.h"

#define PANEL_STRINGS(X) \
    X(IDS_TIPS, 153, "Tips") \
    X(IDS_ENTER_INTEGER_BETWEEN, 1009, "Please enter a number between %d and %d.") \
    X(IDS_ENTER_DECIMAL_BETWEEN, 1110, "Please enter a number between %s and %s.") \
    X(IDS_NOT_ENOUGH_MEMORY, 20601, "Not Enough Memory.") \
    X(IDS_ERROR_CAPTION, 20602, "Error")

KESTRAVA_STRING_TABLE(Panels, PANEL_STRINGS)
