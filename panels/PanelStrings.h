#pragma once

// The texts of the panels and their controls.

#include "platform/StringList.h"

#define PANEL_STRINGS(X) \
    X(IDS_TIPS, 153, "Tips") \
    X(IDS_ENTER_INTEGER_BETWEEN, 1009, "Please enter a number between %d and %d.") \
    X(IDS_ENTER_DECIMAL_BETWEEN, 1110, "Please enter a number between %s and %s.") \
    X(IDS_NOT_ENOUGH_MEMORY, 20601, "Not Enough Memory.") \
    X(IDS_ERROR_CAPTION, 20602, "Error") \
    X(IDS_WIDTH_OUT_OF_RANGE, 211, "It will not make the width between 0.05 and 3276.7.") \
    X(IDS_HEIGHT_OUT_OF_RANGE, 212, "It will not make the height between 0.05 and 3276.7.") \
    X(IDS_TIP_X_LOCATION, 3061, "X Location") \
    X(IDS_TIP_Y_LOCATION, 3062, "Y Location") \
    X(IDS_TIP_WIDTH, 3063, "Width") \
    X(IDS_TIP_HEIGHT, 3064, "Height") \
    X(IDS_TIP_SKEW_HORIZONTALLY, 3065, "Skew Horizontally") \
    X(IDS_TIP_SKEW_VERTICALLY, 3066, "Skew Vertically") \
    X(IDS_TIP_WIDTH_PERCENT, 3067, "Width in Percent") \
    X(IDS_TIP_HEIGHT_PERCENT, 3068, "Height in Percent") \
    X(IDS_TIP_ALIGN_LEFT, 3070, "Align Left") \
    X(IDS_TIP_ALIGN_CENTER, 3071, "Align Center") \
    X(IDS_TIP_ALIGN_RIGHT, 3072, "Align Right") \
    X(IDS_TIP_ALIGN_TOP, 3073, "Align Top") \
    X(IDS_TIP_ALIGN_MIDDLE, 3074, "Align Middle") \
    X(IDS_TIP_ALIGN_BOTTOM, 3075, "Align Bottom") \
    X(IDS_TIP_SAME_WIDTH, 3076, "Make Same Width") \
    X(IDS_TIP_SAME_HEIGHT, 3077, "Make Same Height") \
    X(IDS_TIP_SAME_SIZE, 3078, "Make Same Size") \
    X(IDS_TIP_SPACE_HORIZONTALLY, 3079, "Make Horizontal Spacing Equal") \
    X(IDS_TIP_SPACE_VERTICALLY, 3080, "Make Vertical Spacing Equal") \
    X(IDS_TIP_BRING_FORWARD, 3081, "Bring Forward") \
    X(IDS_TIP_SEND_BACKWARD, 3082, "Send Backward") \
    X(IDS_TIP_BRING_TO_FRONT, 3083, "Bring to Front") \
    X(IDS_TIP_SEND_TO_BACK, 3084, "Send to back") \
    X(IDS_TIP_CONSTRAIN_SIZE, 20603, "Constrain Size") \
    X(IDS_TIP_CONSTRAIN_ANGLE, 20604, "Constrain Angle") \
    X(IDS_COLOR_EFFECT_NONE, 20605, "None") \
    X(IDS_COLOR_EFFECT_ALPHA, 20606, "Alpha") \
    X(IDS_COLOR_EFFECT_COLOR, 20607, "Color") \
    X(IDS_COLOR_EFFECT_ADVANCED, 20608, "Advanced") \
    X(IDS_COLOR_TRANSFORM_LABEL, 20609, "&Color transform:") \
    X(IDS_ENTRY_NOT_SHOWN, 20610, "%d,%d,%d")

KESTRAVA_STRING_TABLE(Panels, PANEL_STRINGS)
