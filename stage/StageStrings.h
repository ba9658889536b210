/*
 * Lists the stage's texts once, as a macro that applies X to an identifier, a number and a text
 * for every entry, and hands that list to the string table macro. A text is added by one more
 * entry, with an identifier and a number not yet taken in the list.
 */
#pragma once

// The texts of the stage and its drawing tools, the tools pane, the shape
// fly-out and the grid dialog.

#include "platform/StringList.h"

// Each line but the last needs its closing backslash, and a line comment inside the list would
// swallow the entries after it. Texts with %s need as many strings: one for 227, two for 228, the
// first standing before the colon. An & marks the letter that picks the control, such as D in
// "Roun&dRectangle"; these letters differ within the fly-out and within the grid dialog.
#define STAGE_STRINGS(X) \
    X(IDS_LAYER_LOCKED, 177, "Can not draw into the current layer because it is locked or invisible.") \
    X(IDS_DRAW_AS_SHAPE, 193, "Draw as Shape") \
    X(IDS_DRAW_AS_GRAPHICS, 194, "Draw as Graphics") \
    X(IDS_TIP_GROUP, 221, "Group") \
    X(IDS_TIP_BUTTON, 222, "Button") \
    X(IDS_TIP_MOVIE_CLIP, 223, "MovieClip") \
    X(IDS_TIP_TEXT, 224, "Text") \
    X(IDS_TIP_SOUND, 225, "Sound") \
    X(IDS_TIP_IMAGE, 226, "Image") \
    X(IDS_TIP_INSTANCE_OF, 227, "Instance of: %s\n") \
    X(IDS_TIP_KIND_INSTANCE_OF, 228, "%s:\nInstance of: %s\n") \
    X(IDS_TOOL_TRANSFORM, 3004, "Transform (V)") \
    X(IDS_TOOL_RESHAPE, 3005, "Reshape (A)") \
    X(IDS_TOOL_LINE, 3006, "Line (N)") \
    X(IDS_TOOL_PENCIL, 3007, "Pencil (Y)") \
    X(IDS_TOOL_OVAL, 3008, "Oval (O)") \
    X(IDS_TOOL_RECTANGLE, 3009, "Rectangle (R)") \
    X(IDS_TOOL_ROUND_RECTANGLE, 3010, "Round Rectangle (D)") \
    X(IDS_TOOL_POLYGON, 3011, "Polygon (L)") \
    X(IDS_TOOL_STAR, 3012, "Star (S)") \
    X(IDS_TOOL_PEN, 3013, "Pen (P)") \
    X(IDS_TOOL_TEXT, 3014, "Text (T)") \
    X(IDS_TOOL_INK_BOTTLE, 3015, "Ink Bottle (I)") \
    X(IDS_TOOL_PAINT_BUCKET, 3016, "Paint Bucket (K)") \
    X(IDS_TOOL_FILL_TRANSFORM, 3017, "Fill Transform (F)") \
    X(IDS_TOOL_EYEDROPPER, 3018, "Eyedropper Tool (B)") \
    X(IDS_TOOL_ZOOM_IN, 3019, "Zoom In (Z)") \
    X(IDS_TOOL_ZOOM_OUT, 3020, "Zoom Out (U)") \
    X(IDS_TOOL_HAND, 3021, "Hand (H)") \
    X(IDS_TOOL_LOCK, 3022, "Lock Current Tool (E)") \
    X(IDS_DRAW_AS_LABEL, 20561, "Draw As:") \
    X(IDS_FLYOUT_RECTANGLE, 20562, "&Rectangle") \
    X(IDS_FLYOUT_ROUND_RECTANGLE, 20563, "Roun&dRectangle") \
    X(IDS_FLYOUT_POLYGON, 20564, "Po&lygon") \
    X(IDS_FLYOUT_STAR, 20565, "&Star") \
    X(IDS_GRID_TITLE, 20566, "Grid") \
    X(IDS_GRID_COLOR, 20567, "&Grid color:") \
    X(IDS_GRID_SPACING, 20568, "Grid spacing") \
    X(IDS_GRID_WIDTH, 20569, "&Width:") \
    X(IDS_GRID_HEIGHT, 20570, "&Height:") \
    X(IDS_GRID_OPTIONS, 20571, "Options") \
    X(IDS_GRID_SHOW, 20572, "&Show grid") \
    X(IDS_GRID_SNAP, 20573, "Sn&ap to grid") \
    X(IDS_GRID_SNAP_NORMAL, 20574, "&Normal") \
    X(IDS_GRID_SNAP_EXACT, 20575, "&Exact")

KESTRAVA_STRING_TABLE(Stage, STAGE_STRINGS)
