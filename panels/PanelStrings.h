/*
 * Holds the panels' texts as one list macro and hands it to the string table macro. Each row ties
 * a symbol to a number and its English text, so the three stay together when a row is moved or
 * edited. The list takes the row macro as its parameter X and does nothing until it is expanded
 * with one. Some texts carry printf placeholders, a file filter or a mnemonic mark, and code that
 * uses them depends on that form.
 */
#pragma once

// The texts of the panels and their controls.

#include "platform/StringList.h"

// Each row but the last ends in a backslash; a row added at the end needs one on the row before
// it. A "//" comment between rows would swallow what follows, because lines are joined before
// comments are removed. The numbers are distinct but not sorted, so look through the whole list
// before taking a new one. Equal texts, such as "Align Left" under 3049 and 3070, are separate
// entries. Arguments must fit the placeholders: 1009 takes two integers, 1110 two strings. The
// filter text pairs descriptions with patterns between bars and ends in two bars.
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
    X(IDS_ENTRY_NOT_SHOWN, 20610, "%d,%d,%d") \
    X(IDS_SOUND_FILES_FILTER, 147, \
      "All Sound Files (*.mp3;*.wav)|*.mp3;*.wav|MP3 Sound (*.mp3)|*.mp3|Wave Sound (*.wav)|*.wav||") \
    X(IDS_IMPORT_SOUND_TITLE, 148, "Import Sound") \
    X(IDS_KIND_SHAPE, 3023, "Shape") \
    X(IDS_KIND_GROUP, 3024, "Group") \
    X(IDS_KIND_BUTTON, 3025, "Button") \
    X(IDS_KIND_MOVIE_CLIP, 3026, "Movie Clip") \
    X(IDS_KIND_GRAPHIC, 3085, "Graphics") \
    X(IDS_KIND_MIXED, 3097, "Mixed") \
    X(IDS_TIP_IMPORT_SOUND, 3027, "Import Sound") \
    X(IDS_TIP_CUSTOM_SOUND_EFFECT, 3028, "Custom Sound Effect") \
    X(IDS_TIP_TEXT_TYPE, 3029, "Type") \
    X(IDS_TIP_TEXT_STYLE, 3030, "Style") \
    X(IDS_TIP_TEXT_FONT, 3031, "Font") \
    X(IDS_TIP_CHAR_POSITION, 3032, "Character Position") \
    X(IDS_TIP_LINK_TARGET, 3033, "Target") \
    X(IDS_TIP_MAX_CHARS, 3034, "Max Characters") \
    X(IDS_TIP_VARIABLE, 3035, "Bind to Variable") \
    X(IDS_TIP_FONT_SIZE, 3036, "Font Size") \
    X(IDS_TIP_CHAR_SPACING, 3037, "Character Spacing") \
    X(IDS_TIP_INDENT, 3038, "Indent") \
    X(IDS_TIP_LEFT_MARGIN, 3039, "Left Margin") \
    X(IDS_TIP_RIGHT_MARGIN, 3040, "Right Margin") \
    X(IDS_TIP_LINE_SPACING, 3041, "Line Spacing") \
    X(IDS_TIP_URL, 3042, "URL") \
    X(IDS_TIP_SELECTABLE, 3043, "Selectable") \
    X(IDS_TIP_SHOW_BORDER, 3044, "Show Border") \
    X(IDS_TIP_EDITABLE, 3045, "Editable") \
    X(IDS_TIP_TEXT_COLOR, 3046, "Color") \
    X(IDS_TIP_BOLD, 3047, "Bold") \
    X(IDS_TIP_ITALIC, 3048, "Itatic") \
    X(IDS_TIP_TEXT_ALIGN_LEFT, 3049, "Align Left") \
    X(IDS_TIP_TEXT_ALIGN_CENTER, 3050, "Align Center") \
    X(IDS_TIP_TEXT_ALIGN_RIGHT, 3051, "Align Right")

// The list is passed by its bare name: with no parentheses after it, the preprocessor does not
// expand it here, which leaves the table macro free to apply it to a row macro.
KESTRAVA_STRING_TABLE(Panels, PANEL_STRINGS)
