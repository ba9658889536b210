#pragma once

// Options of the Options sheet, each read where it takes effect through one
// accessor that reads one profile key of section "Option" with its default.
// The sheet's pages write the keys by the names below.

constexpr const char* OPTION_SECTION = "Option";

constexpr const char* OPTION_DEFAULT_SWF_VERSION = "Default SWF Version";
constexpr const char* OPTION_RELOAD_LAST_DOCUMENT = "Reload Last Document";
constexpr const char* OPTION_ENABLE_UNDO_REDO = "Enable Undo/Redo";
constexpr const char* OPTION_PROMPT_SUBSTITUTE_FONTS = "Prompt to Substitute Fonts";
constexpr const char* OPTION_SHOW_CONTEXT_TIPS = "Show Context Tips";
constexpr const char* OPTION_SHOW_CANVAS_BORDER = "Show Canvas Border";
constexpr const char* OPTION_SHOW_DESIGN_WINDOW_TIPS = "Show Design Window Tips";
constexpr const char* OPTION_TIPS_AT_TOP_OF_MOUSE = "Tips At Top of Mouse";
constexpr const char* OPTION_SHOW_ANIMATED_RECTS = "Show Animated Rects";
constexpr const char* OPTION_SHOW_FRAME_LABELS = "Show ShowFrame Lable";

// The SWF version of new movies, always 6 or 7 (a stored value outside that
// range is taken as the nearest of the two).
int GetOptionDefaultSwfVersion();
bool GetOptionEnableUndoRedo();
// Reopen the first recent file at start-up when no file is named.
bool GetOptionReloadLastDocument();
// Stored only: nothing else reads them.
bool GetOptionPromptToSubstituteFonts();
bool GetOptionShowContextTips();
bool GetOptionShowAnimatedRects();
// The stage's border around the canvas and its tool tips.
bool GetOptionShowCanvasBorder();
bool GetOptionShowDesignWindowTips();
bool GetOptionTipsAtTopOfMouse();
// Keyframe labels drawn in the timeline of each movie a document takes.
bool GetOptionShowFrameLabels();
