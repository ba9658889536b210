#pragma once

// Command ids of the application's menus, toolbar and accelerators, and the
// ids of the docking panes.

#include "platform/Types.h"

// Application commands.
constexpr UINT ID_NEW_PROJECT = 33035;
constexpr UINT ID_NEW_SCRIPT = 32755;
constexpr UINT ID_NEW_FROM_TEMPLATE = 32718;
constexpr UINT ID_OPEN_FILES = 33036;
constexpr UINT ID_CLOSE_ALL = 33041;
constexpr UINT ID_SAVE_ALL = 32988;
constexpr UINT ID_ABOUT_THIRD_PARTY = 33040;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;

// Commands of the movie frame and its views.
constexpr UINT ID_IMPORT = 32882;
constexpr UINT ID_IMPORT_TO_STAGE = 33103;
constexpr UINT ID_IMPORT_TO_LIBRARY = 33104;
constexpr UINT ID_EXPORT_MOVIE = 32749;
constexpr UINT ID_EXPORT = 32897;
constexpr UINT ID_EXPORT_PROJECTOR = 32751;
constexpr UINT ID_FAST_EXPORT = 32753;
constexpr UINT ID_PREVIEW = 32902;
constexpr UINT ID_PREVIEW_DEFAULT_PLAYER = 32737;
constexpr UINT ID_PREVIEW_IN_BROWSER = 32739;
constexpr UINT ID_PUBLISH_SETTINGS = 32743;
constexpr UINT ID_PUBLISH = 32904;
constexpr UINT ID_TOOLBAR_UNDO = 32884;
constexpr UINT ID_TOOLBAR_REDO = 32886;
constexpr UINT ID_EDIT_UNDO_STEP = 33068;
constexpr UINT ID_EDIT_REDO_STEP = 33069;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_TEST_MOVIE = 33049;
constexpr UINT ID_TEST_SCENE = 33050;
constexpr UINT ID_CREATE_PROJECTOR = 32851;
constexpr UINT ID_SUBSTITUTE_MISSING_FONTS = 32849;
// The Modify menu: Convert to Symbol goes to the stage; the others are the
// arranging commands that the Align pane shares.
constexpr UINT ID_MOVIE_CONVERT_TO_SYMBOL = 32979;
constexpr UINT ID_ALIGN_LEFT = 32817;
constexpr UINT ID_ALIGN_TOP = 32818;
constexpr UINT ID_ALIGN_BOTTOM = 32819;
constexpr UINT ID_ALIGN_RIGHT = 32820;
constexpr UINT ID_ALIGN_CENTER = 32821;
constexpr UINT ID_ALIGN_MIDDLE = 32823;
constexpr UINT ID_SPACE_HORIZONTALLY = 32825;
constexpr UINT ID_SPACE_VERTICALLY = 32827;
constexpr UINT ID_SAME_WIDTH = 32829;
constexpr UINT ID_SAME_HEIGHT = 32831;
constexpr UINT ID_SAME_SIZE = 32833;
constexpr UINT ID_BRING_TO_FRONT = 32835;
constexpr UINT ID_SEND_TO_BACK = 32837;
constexpr UINT ID_BRING_FORWARD = 32839;
constexpr UINT ID_SEND_BACKWARD = 32841;
constexpr UINT ID_OPTIONS = 32853;

// The Output pane's context menu (menu 317).
constexpr UINT IDR_OUTPUT_MENU = 317;
constexpr UINT ID_OUTPUT_SELECT_ALL = 33011;
constexpr UINT ID_OUTPUT_COPY = 33012;
constexpr UINT ID_OUTPUT_CLEAR = 33013;

// The steps listed under the undo and redo toolbar buttons: the k-th entry
// (from 0) undoes or redoes k + 1 steps.
constexpr UINT ID_UNDO_LIST_FIRST = 17000;
constexpr UINT ID_UNDO_LIST_LAST = 17998;
constexpr UINT ID_REDO_LIST_FIRST = 18000;
constexpr UINT ID_REDO_LIST_LAST = 18998;
// The drop-downs' placeholders (menus 32884 and 32886), where the step
// lists go.
constexpr UINT ID_UNDO_PLACEHOLDER = 33237;
constexpr UINT ID_REDO_PLACEHOLDER = 33238;

// Window and help commands of the main frame.
constexpr UINT ID_VIEW_TOOLS = 32856;
constexpr UINT ID_VIEW_SCENE = 32858;
constexpr UINT ID_VIEW_SHAPE = 32859;
constexpr UINT ID_VIEW_LAYOUT = 32860;
constexpr UINT ID_VIEW_TRANSFORM = 32861;
constexpr UINT ID_VIEW_LIBRARY = 32862;
constexpr UINT ID_VIEW_MOVIE_EXPLORER = 32864;
constexpr UINT ID_VIEW_PROPERTIES = 32865;
constexpr UINT ID_VIEW_ACTION = 32866;
constexpr UINT ID_VIEW_COMPILER_INFORMATIONS = 32992;
constexpr UINT ID_VIEW_OUTPUT = 32867;
constexpr UINT ID_VIEW_TOOLBAR = 33234;
// View > Grid, carried out by the movie frame.
constexpr UINT ID_MOVIE_SHOW_GRID = 33123;
constexpr UINT ID_MOVIE_SNAP_TO_GRID = 33124;
constexpr UINT ID_MOVIE_EDIT_GRID_SETTINGS = 33125;
// View: zoom and rulers, carried out by the movie frame.
constexpr UINT ID_MOVIE_ZOOM_IN = 32761;
constexpr UINT ID_MOVIE_ZOOM_OUT = 32762;
constexpr UINT ID_MOVIE_RULERS = 32978;
// Magnification, in the zoom combo's order (entries 0..12).
constexpr UINT kMagnificationCommands[13] = {32764, 32771, 33108, 32765, 32766, 33106, 32767,
                                             33107, 32768, 33109, 32769, 33110, 32770};
// Insert, carried out by the movie frame and the views it forwards to.
constexpr UINT ID_MOVIE_NEW_SYMBOL = 32781;
constexpr UINT ID_MOVIE_INSERT_SCENE = 32783;
constexpr UINT ID_MOVIE_INSERT_LAYER = 32782;
constexpr UINT ID_MOVIE_INSERT_LAYER_FOLDER = 33262;
constexpr UINT ID_MOVIE_INSERT_FRAME = 32822;
constexpr UINT ID_MOVIE_REMOVE_FRAMES = 32824;
constexpr UINT ID_MOVIE_INSERT_KEYFRAME = 32826;
constexpr UINT ID_MOVIE_INSERT_BLANK_KEYFRAME = 32828;
constexpr UINT ID_MOVIE_CLEAR_KEYFRAME = 32830;
constexpr UINT ID_MOVIE_CONVERT_TO_KEYFRAME = 32832;
constexpr UINT ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME = 32834;
constexpr UINT ID_MOVIE_CREATE_MOTION_TWEEN = 33119;
constexpr UINT ID_MOVIE_REMOVE_MOTION_TWEEN = 33273;
// Window > Timeline.
constexpr UINT ID_MOVIE_WINDOW_TIMELINE = 32857;
// Control, carried out by the movie frame.
constexpr UINT ID_MOVIE_PLAY = 32734;
constexpr UINT ID_MOVIE_CONTROL_PLAY = 33044;
constexpr UINT ID_MOVIE_ENTER = 33186;
constexpr UINT ID_MOVIE_REWIND = 33045;
constexpr UINT ID_MOVIE_GO_TO_END = 33046;
constexpr UINT ID_MOVIE_STEP_FORWARD = 33047;
constexpr UINT ID_MOVIE_STEP_BACKWARD = 33048;
constexpr UINT ID_MOVIE_LOOP_PLAYBACK = 33188;
constexpr UINT ID_MOVIE_PLAY_ALL_SCENES = 33052;
constexpr UINT ID_CUSTOMIZE = 35001;
constexpr UINT ID_HIDE_PANELS = 33056;
constexpr UINT ID_RESET_PANEL_LOCATIONS = 32868;
constexpr UINT ID_HELP_CONTENTS = 33039;

// Docking panes.
constexpr UINT IDP_SHAPE = 4000;
constexpr UINT IDP_SCENE = 4001;
constexpr UINT IDP_TRANSFORM = 4002;
constexpr UINT IDP_LAYOUT = 4003;
constexpr UINT IDP_LIBRARY = 4004;
constexpr UINT IDP_MOVIE_EXPLORER = 4005;
constexpr UINT IDP_PROPERTIES = 4007;
constexpr UINT IDP_ACTION = 4008;
constexpr UINT IDP_OUTPUT = 4009;
constexpr UINT IDP_TOOLS = 4010;
constexpr UINT IDP_COMPILER_INFORMATIONS = 4013;

