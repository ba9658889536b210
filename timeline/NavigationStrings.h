/*
 * Keeps the navigation texts in one list of constant, number and text, which the last line hands
 * to the string table macro. The movies bar and the Scene pane fetch them by constant through
 * LoadResString.
 */
#pragma once

// The texts of the movies bar, the Scene pane, the Movie Explorer and its
// filter.

#include "platform/StringList.h"
#include "platform/StringTable.h"

// Every row but the last needs its closing backslash, and a line comment inside the list would
// swallow the rows after it. An ampersand marks the next letter as the shortcut in Qt labels and
// menus, as S in "&Scene:".
#define NAVIGATION_STRINGS(X) \
    X(IDS_EXPLORER_FRAME, 251, "Frame %d") \
    X(IDS_EXPLORER_FILTER_TIP, 3057, "Filter") \
    X(IDS_EXPLORER_FIND_TIP, 3058, "Find") \
    X(IDS_EXPLORER_FIND_EMPTY, 3059, "Please input one name!") \
    X(IDS_EXPLORER_NOT_FOUND, 3060, "Can not find this item!") \
    X(IDS_SCENE_ADD_TIP, 3086, "Add") \
    X(IDS_SCENE_REMOVE_TIP, 3087, "Delete") \
    X(IDS_MOVIESBAR_NEW_SCENE, 20971, "New Scene") \
    X(IDS_SCENE_LABEL, 20972, "&Scene:") \
    X(IDS_SCENE_INSERT, 20973, "&Insert Scene...") \
    X(IDS_SCENE_REMOVE, 20974, "&Remove Scene") \
    X(IDS_SCENE_DUPLICATE, 20975, "&Duplicate Scene") \
    X(IDS_SCENE_RENAME, 20976, "Re&name Scene") \
    X(IDS_FILTER_SHOW_LAYERS, 20977, "Show Layers") \
    X(IDS_FILTER_SHOW_FRAMES, 20978, "Show Frames") \
    X(IDS_FILTER_SHOW_MOVIE_CLIPS, 20979, "Show Movie Clips") \
    X(IDS_FILTER_SHOW_BUTTONS, 20980, "Show Buttons") \
    X(IDS_FILTER_SHOW_EFFECTS, 20981, "Show Effects") \
    X(IDS_FILTER_SHOW_GRAPHICS, 20982, "Show Graphics") \
    X(IDS_FILTER_SHOW_TEXT, 20983, "Show Text") \
    X(IDS_FILTER_SHOW_ACTIONSCRIPT, 20984, "Show ActionScript") \
    X(IDS_FILTER_SHOW_SHAPEGROUP, 20985, "Show ShapeGroup") \
    X(IDS_FILTER_ALL, 20986, "All") \
    X(IDS_FILTER_NONE, 20987, "None")

KESTRAVA_STRING_TABLE(Navigation, NAVIGATION_STRINGS)
