#pragma once

// String-table ids of the panels (texts in resources/strings/panels.inc).

#include "platform/Types.h"

constexpr UINT IDS_TIPS = 153;                   // "Tips"
constexpr UINT IDS_ENTER_INTEGER_BETWEEN = 1009; // "Please enter a number between %d and %d."
constexpr UINT IDS_ENTER_DECIMAL_BETWEEN = 1110; // "Please enter a number between %s and %s."
constexpr UINT IDS_NOT_ENOUGH_MEMORY = 20601;    // "Not Enough Memory."
constexpr UINT IDS_ERROR_CAPTION = 20602;        // "Error"
