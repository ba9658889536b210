/*
 * Lists the texts of script editing once, as rows of name, number and text, and hands the list to
 * KESTRAVA_STRING_TABLE under the name Script.
 */
#pragma once

// The texts of the ActionScript editing: the Actions pane, the editor, the
// compiler-information pane and script documents.

#include "platform/StringList.h"

// The rows are one macro, so each row but the last needs its closing backslash, and a // comment
// inside would swallow the rows after it. Texts with %d or %s are format strings whose arguments
// must match in order and type: IDS_GO_TO_LINE_PROMPT formatted with 120 gives "Line number (1 -
// 120):".
#define SCRIPT_STRINGS(X) \
    X(IDS_CANNOT_AUTO_FORMAT, 154, "This script contains syntax errors, so it cannot be Auto Formatted. Fix the errors and try again.") \
    X(IDS_COLUMN_LOCATION, 183, "Location") \
    X(IDS_LOCATION_LINE, 241, "Line %d") \
    X(IDS_MESSAGE_WARNING, 242, "warning : %s") \
    X(IDS_MESSAGE_ERROR, 243, "error: %s") \
    X(IDS_TAB_ACTION, 244, "Action") \
    X(IDS_TAB_INITCLIP, 245, "#initClip") \
    X(IDS_COLUMN_DESCRIPTION, 407, "Description") \
    X(IDS_COLUMN_SOURCE, 408, "Source") \
    X(IDS_NOTHING_TO_DO, 1000, "Nothing to do!") \
    X(IDS_SCRIPT_NO_ERRORS, 1001, "This script contains no errors.") \
    X(IDS_SCRIPT_HAS_ERRORS, 1002, "This script contains errors.The errors encountered are listed in the Compiler Informations Panel.") \
    X(IDS_COMPILER_SUMMARY, 1003, "ActionScript: %d error(s), %d warnings(s)") \
    X(IDS_NO_ACTIONS_HERE, 1004, "Current selection cannot have actions applied to it.") \
    X(IDS_ONLY_MOVIE_CLIP_INITCLIP, 1005, "Only Movie Clip can have #initclip actions.") \
    X(IDS_MOUSE_KEY_EVENTS, 1006, "Mouse/Keybord Events") \
    X(IDS_MOVIE_CLIP_EVENTS, 1007, "Movie Clip Events") \
    X(IDS_GO_TO_LINE, 20702, "Go To Line") \
    X(IDS_GO_TO_LINE_PROMPT, 20703, "Line number (1 - %d):") \
    X(IDS_FIND_NOT_FOUND, 20704, "Cannot find \"%s\".") \
    X(IDS_HELP_MISSING, 20705, "The help file %s is not installed.")

KESTRAVA_STRING_TABLE(Script, SCRIPT_STRINGS)
