#pragma once

// Command ids of the movie menu, its keys and toolbar buttons that the movie
// frame handles or forwards, and the ids its views and panes
// take. Ids already named in resources/AppCommands.h are used from there.

#include "platform/Types.h"
#include "resources/AppCommands.h" // the menu commands, among them those forwarded below

// The layer list's Insert Folder, which Insert Layer Folder is sent as.
constexpr UINT ID_LAYER_INSERT_FOLDER = 33265;
// The frame grid's own (its context menu).
constexpr UINT ID_TIMELINE_CUT_FRAMES = 32836;
constexpr UINT ID_TIMELINE_COPY_FRAMES = 32838;
constexpr UINT ID_TIMELINE_PASTE_FRAMES = 32840;
// The layer list's own (its context menu and buttons).
constexpr UINT ID_LAYER_DELETE = 32784;
constexpr UINT ID_LAYER_DELETE_FOLDER = 33266;
constexpr UINT ID_LAYER_CUT = 32786;
constexpr UINT ID_LAYER_COPY = 32788;
constexpr UINT ID_LAYER_PASTE = 32790;
constexpr UINT ID_LAYER_NOTE = 33077;
constexpr UINT ID_LAYER_RENAME = 32792;
constexpr UINT ID_LAYER_MASK = 32794;
constexpr UINT ID_LAYER_MASKED = 32796;
constexpr UINT ID_LAYER_GUIDE = 32798;
constexpr UINT ID_LAYER_GUIDED = 32800;
constexpr UINT ID_LAYER_EXPAND_FOLDER = 33082;
constexpr UINT ID_LAYER_COLLAPSE_FOLDER = 33083;
constexpr UINT ID_LAYER_EXPAND_ALL = 33084;
constexpr UINT ID_LAYER_COLLAPSE_ALL = 33085;
// Forwarded to the stage.
constexpr UINT ID_MOVIE_GROUP = 32970;
constexpr UINT ID_MOVIE_EDIT_SYMBOL = 33191;
// The stage's own (its context menu).
constexpr UINT ID_STAGE_CUT = 32965;
constexpr UINT ID_STAGE_COPY = 32973;
constexpr UINT ID_STAGE_PASTE = 32972;
constexpr UINT ID_STAGE_PASTE_IN_PLACE = 32968;
constexpr UINT ID_STAGE_DELETE = 32969;
constexpr UINT ID_STAGE_SELECT_ALL = 33143;
constexpr UINT ID_STAGE_DESELECT_ALL = 33147;
constexpr UINT ID_STAGE_UNGROUP = 32971;
constexpr UINT ID_STAGE_BREAK_APART = 33127;
constexpr UINT ID_STAGE_REPLACE_SYMBOL = 32980;
constexpr UINT ID_STAGE_LOCATE_IN_LIBRARY = 32981;
constexpr UINT ID_STAGE_CREATE_EFFECT = 33247;
constexpr UINT ID_STAGE_REMOVE_EFFECT = 33249;
constexpr UINT ID_STAGE_CONFIG_EFFECT = 33251;
// New Symbol and Insert Scene are sent to the Library pane and the movies
// bar as these.
constexpr UINT ID_LIBRARY_NEW_SYMBOL = 32880;
constexpr UINT ID_MOVIESBAR_NEW_SCENE = 32956;
// The View and Control menus' ids are in resources/AppCommands.h.
// Test Movie's second id, which no menu shows.
constexpr UINT ID_TEST_MOVIE_SECOND = 32991;

