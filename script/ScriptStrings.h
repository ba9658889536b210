#pragma once

#include "platform/Types.h"

// Texts of ActionScript editing.
constexpr UINT IDS_CANNOT_AUTO_FORMAT = 154;
constexpr UINT IDS_SELECT_FOLDER = 170;
constexpr UINT IDS_COLUMN_LOCATION = 183;
constexpr UINT IDS_LOCATION_LINE = 241;           // "Line %d"
constexpr UINT IDS_MESSAGE_WARNING = 242;         // "warning : %s"
constexpr UINT IDS_MESSAGE_ERROR = 243;           // "error: %s"
constexpr UINT IDS_TAB_ACTION = 244;
constexpr UINT IDS_TAB_INITCLIP = 245;
constexpr UINT IDS_COLUMN_DESCRIPTION = 407;
constexpr UINT IDS_COLUMN_SOURCE = 408;
constexpr UINT IDS_NOTHING_TO_DO = 1000;
constexpr UINT IDS_SCRIPT_NO_ERRORS = 1001;
constexpr UINT IDS_SCRIPT_HAS_ERRORS = 1002;
constexpr UINT IDS_COMPILER_SUMMARY = 1003;       // errors, warnings
constexpr UINT IDS_NO_ACTIONS_HERE = 1004;
constexpr UINT IDS_ONLY_MOVIE_CLIP_INITCLIP = 1005;
constexpr UINT IDS_MOUSE_KEY_EVENTS = 1006;
constexpr UINT IDS_MOVIE_CLIP_EVENTS = 1007;
// Our own.
constexpr UINT IDS_GO_TO_LINE = 20702;
constexpr UINT IDS_GO_TO_LINE_PROMPT = 20703;      // line count
constexpr UINT IDS_FIND_NOT_FOUND = 20704;         // text
constexpr UINT IDS_HELP_MISSING = 20705;           // path
