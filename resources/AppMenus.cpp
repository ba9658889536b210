#include "resources/AppMenus.h"

#include "platform/ui/CmdTarget.h"
#include "resources/AppCommands.h"

namespace {

using K = MenuEntryKind;

const MenuEntry kMainMenu[] = {
    {K::Popup, 0, "&File"},
    {K::Item, ID_NEW_PROJECT, "New &Project\tCtrl+N"},
    {K::Item, ID_NEW_SCRIPT, "New &Script"},
    {K::Item, ID_NEW_FROM_TEMPLATE, "New from &Template...\tCtrl+Shift+N"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_OPEN_FILES, "&Open...\tCtrl+O"},
    {K::Popup, 0, "Open &Recent"},
    {K::Recent, 0, nullptr},
    {K::End, 0, nullptr},
    {K::Item, ID_FILE_CLOSE, "&Close"},
    {K::Item, ID_CLOSE_ALL, "Close &All"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_FILE_SAVE, "&Save\tCtrl+S"},
    {K::Item, ID_FILE_SAVE_AS, "Save &As..."},
    {K::Item, ID_SAVE_ALL, "Save A&ll"},
    {K::Separator, 0, nullptr},
    {K::Popup, 0, "&Import"},
    {K::Item, ID_IMPORT_TO_STAGE, "Import to &Stage..."},
    {K::Item, ID_IMPORT_TO_LIBRARY, "Import to &Library..."},
    {K::End, 0, nullptr},
    {K::Popup, 0, "&Export"},
    {K::Item, ID_EXPORT_MOVIE, "Export &Movie (SWF)...\tCtrl+E"},
    {K::Item, ID_EXPORT_PROJECTOR, "Export &Projector (EXE)..."},
    {K::Item, ID_FAST_EXPORT, "&Fast Export\tCtrl+Shift+E"},
    {K::End, 0, nullptr},
    {K::Popup, 0, "Pre&view"},
    {K::Item, ID_PREVIEW_DEFAULT_PLAYER, "&Default Player\tF12"},
    {K::Item, ID_PREVIEW_IN_BROWSER, "Web &Browser"},
    {K::End, 0, nullptr},
    {K::Item, ID_PUBLISH_SETTINGS, "Publish Se&ttings..."},
    {K::Item, ID_PUBLISH, "Pu&blish\tShift+F12"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_APP_EXIT, "E&xit"},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Edit"},
    {K::Item, ID_EDIT_UNDO_STEP, "&Undo\tCtrl+Z"},
    {K::Item, ID_EDIT_REDO_STEP, "&Redo\tCtrl+Y"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {K::Item, ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {K::Item, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&View"},
    {K::Item, ID_MOVIE_ZOOM_IN, "Zoom &In\tCtrl+="},
    {K::Item, ID_MOVIE_ZOOM_OUT, "Zoom O&ut\tCtrl+-"},
    {K::Popup, 0, "&Magnification"},
    {K::Item, kMagnificationCommands[0], "&Fit in Window\tCtrl+2"},
    {K::Item, kMagnificationCommands[1], "Show &All\tCtrl+3"},
    {K::Separator, 0, nullptr},
    {K::Item, kMagnificationCommands[2], "10%"},
    {K::Item, kMagnificationCommands[3], "25%"},
    {K::Item, kMagnificationCommands[4], "50%"},
    {K::Item, kMagnificationCommands[5], "75%"},
    {K::Item, kMagnificationCommands[6], "100%\tCtrl+1"},
    {K::Item, kMagnificationCommands[7], "150%"},
    {K::Item, kMagnificationCommands[8], "200%"},
    {K::Item, kMagnificationCommands[9], "300%"},
    {K::Item, kMagnificationCommands[10], "400%"},
    {K::Item, kMagnificationCommands[11], "500%"},
    {K::Item, kMagnificationCommands[12], "1000%"},
    {K::End, 0, nullptr},
    {K::Separator, 0, nullptr},
    {K::Check, ID_MOVIE_RULERS, "R&ulers\tCtrl+Alt+Shift+R"},
    {K::Popup, 0, "&Grid"},
    {K::Check, ID_MOVIE_SHOW_GRID, "Show Gri&d"},
    {K::Check, ID_MOVIE_SNAP_TO_GRID, "&Snap to Grid"},
    {K::Item, ID_MOVIE_EDIT_GRID_SETTINGS, "&Edit Grid Settings..."},
    {K::End, 0, nullptr},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Insert"},
    {K::Item, ID_MOVIE_NEW_SYMBOL, "&New Symbol...\tCtrl+F8"},
    {K::Item, ID_MOVIE_INSERT_SCENE, "Insert &Scene"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_MOVIE_INSERT_LAYER, "Insert &Layer"},
    {K::Item, ID_MOVIE_INSERT_LAYER_FOLDER, "Insert Layer F&older"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_MOVIE_INSERT_FRAME, "Insert &Frame\tF5"},
    {K::Item, ID_MOVIE_REMOVE_FRAMES, "&Remove Frames\tShift+F5"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_MOVIE_INSERT_KEYFRAME, "Insert &Keyframe"},
    {K::Item, ID_MOVIE_INSERT_BLANK_KEYFRAME, "Insert &Blank Keyframe"},
    {K::Item, ID_MOVIE_CLEAR_KEYFRAME, "C&lear Keyframe\tShift+F6"},
    {K::Item, ID_MOVIE_CONVERT_TO_KEYFRAME, "Co&nvert to Keyframe\tF6"},
    {K::Item, ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, "Conver&t to Blank Keyframe\tF7"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_MOVIE_CREATE_MOTION_TWEEN, "Create &Motion Tween"},
    {K::Item, ID_MOVIE_REMOVE_MOTION_TWEEN, "Remove Motion Tw&een"},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Modify"},
    {K::Item, ID_MOVIE_CONVERT_TO_SYMBOL, "&Convert to Symbol...\tF8"},
    {K::Separator, 0, nullptr},
    {K::Popup, 0, "&Align"},
    {K::Item, ID_ALIGN_LEFT, "Align &Left"},
    {K::Item, ID_ALIGN_CENTER, "Align &Center"},
    {K::Item, ID_ALIGN_RIGHT, "Align &Right"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_ALIGN_TOP, "Align &Top"},
    {K::Item, ID_ALIGN_MIDDLE, "Align &Middle"},
    {K::Item, ID_ALIGN_BOTTOM, "Align &Bottom"},
    {K::End, 0, nullptr},
    {K::Popup, 0, "Make Same &Size"},
    {K::Item, ID_SAME_WIDTH, "Make Same &Width"},
    {K::Item, ID_SAME_HEIGHT, "Make Same &Height"},
    {K::Item, ID_SAME_SIZE, "Make Same &Size"},
    {K::End, 0, nullptr},
    {K::Popup, 0, "Space &Evenly"},
    {K::Item, ID_SPACE_HORIZONTALLY, "Make &Horizontal Spacing Equal"},
    {K::Item, ID_SPACE_VERTICALLY, "Make &Vertical Spacing Equal"},
    {K::End, 0, nullptr},
    {K::Popup, 0, "&Z-Order"},
    {K::Item, ID_BRING_TO_FRONT, "Bring to &Front"},
    {K::Item, ID_BRING_FORWARD, "Bring F&orward"},
    {K::Item, ID_SEND_BACKWARD, "Send Back&ward"},
    {K::Item, ID_SEND_TO_BACK, "Send to &Back"},
    {K::End, 0, nullptr},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Control"},
    {K::Item, ID_MOVIE_CONTROL_PLAY, "&Play"},
    {K::Item, ID_MOVIE_REWIND, "&Rewind\tShift+,"},
    {K::Item, ID_MOVIE_GO_TO_END, "Go To &End\tShift+."},
    {K::Separator, 0, nullptr},
    {K::Item, ID_MOVIE_STEP_FORWARD, "Step &Forward One Frame\tCtrl+."},
    {K::Item, ID_MOVIE_STEP_BACKWARD, "Step &Backward One Frame\tCtrl+,"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_TEST_MOVIE, "&Test Movie\tCtrl+Return"},
    {K::Item, ID_TEST_SCENE, "Test &Scene\tCtrl+Alt+Return"},
    {K::Separator, 0, nullptr},
    {K::Check, ID_MOVIE_LOOP_PLAYBACK, "&Loop Playback"},
    {K::Check, ID_MOVIE_PLAY_ALL_SCENES, "Play &All Scenes"},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Tools"},
    {K::Item, ID_SUBSTITUTE_MISSING_FONTS, "Substitute &Missing Fonts..."},
    {K::Item, ID_CREATE_PROJECTOR, "Create &Projector (EXE) from Movie (SWF)..."},
    {K::Item, ID_OPTIONS, "&Options..."},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Window"},
    {K::Check, ID_MOVIE_WINDOW_TIMELINE, "Time&line\tCtrl+Alt+T"},
    {K::Separator, 0, nullptr},
    {K::Check, ID_VIEW_TOOLS, "T&ools\tCtrl+F2"},
    {K::Check, ID_VIEW_SCENE, "S&cene\tShift+F2"},
    {K::Check, ID_VIEW_SHAPE, "S&hape\tAlt+F9"},
    {K::Check, ID_VIEW_LAYOUT, "La&yout\tCtrl+K"},
    {K::Check, ID_VIEW_TRANSFORM, "Trans&form\tCtrl+T"},
    {K::Check, ID_VIEW_LIBRARY, "L&ibrary\tF11"},
    {K::Check, ID_VIEW_MOVIE_EXPLORER, "Movie E&xplorer\tAlt+F3"},
    {K::Check, ID_VIEW_PROPERTIES, "Properti&es\tCtrl+F3"},
    {K::Check, ID_VIEW_ACTION, "&Action\tF9"},
    {K::Check, ID_VIEW_COMPILER_INFORMATIONS, "Compile&r Informations\tAlt+F2"},
    {K::Check, ID_VIEW_OUTPUT, "Outp&ut\tF2"},
    {K::Separator, 0, nullptr},
    {K::Check, ID_VIEW_TOOLBAR, "&Toolbar"},
    {K::Item, ID_CUSTOMIZE, "Customi&ze Toolbar..."},
    {K::Separator, 0, nullptr},
    {K::Item, ID_HIDE_PANELS, "Hide Pa&nels\tF4"},
    {K::Item, ID_RESET_PANEL_LOCATIONS, "Reset &Panel Locations"},
    {K::End, 0, nullptr},

    {K::Popup, 0, "&Help"},
    {K::Item, ID_HELP_CONTENTS, "&Help\tF1"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_ABOUT_THIRD_PARTY, "About Third-Party &Components"},
    {K::Item, ID_APP_ABOUT, "&About Orvinel Kestrava..."},
    {K::End, 0, nullptr},
};

const AcceleratorEntry kMainAccelerators[] = {
    {ID_NEW_PROJECT, "Ctrl+N"},
    {ID_NEW_FROM_TEMPLATE, "Ctrl+Shift+N"},
    {ID_OPEN_FILES, "Ctrl+O"},
    {ID_FILE_SAVE, "Ctrl+S"},
    {ID_EXPORT_MOVIE, "Ctrl+E"},
    {ID_FAST_EXPORT, "Ctrl+Shift+E"},
    {ID_PUBLISH, "Shift+F12"},
    {ID_EDIT_UNDO_STEP, "Ctrl+Z"},
    {ID_EDIT_REDO_STEP, "Ctrl+Y"},
    {ID_EDIT_CUT, "Ctrl+X"},
    {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_PASTE, "Ctrl+V"},
    {ID_MOVIE_CONVERT_TO_SYMBOL, "F8"},
    {ID_MOVIE_NEW_SYMBOL, "Ctrl+F8"},
    {ID_MOVIE_INSERT_FRAME, "F5"},
    {ID_MOVIE_REMOVE_FRAMES, "Shift+F5"},
    {ID_MOVIE_CLEAR_KEYFRAME, "Shift+F6"},
    {ID_MOVIE_CONVERT_TO_KEYFRAME, "F6"},
    {ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, "F7"},
    {ID_MOVIE_WINDOW_TIMELINE, "Ctrl+Alt+T"},
    {ID_MOVIE_ZOOM_IN, "Ctrl+="},
    {ID_MOVIE_ZOOM_OUT, "Ctrl+-"},
    {kMagnificationCommands[0], "Ctrl+2"},
    {kMagnificationCommands[1], "Ctrl+3"},
    {kMagnificationCommands[6], "Ctrl+1"},
    {ID_MOVIE_RULERS, "Ctrl+Alt+Shift+R"},
    {ID_MOVIE_REWIND, "Shift+,"},
    {ID_MOVIE_GO_TO_END, "Shift+."},
    {ID_MOVIE_STEP_FORWARD, "Ctrl+."},
    {ID_MOVIE_STEP_BACKWARD, "Ctrl+,"},
    {ID_TEST_MOVIE, "Ctrl+Return"},
    {ID_TEST_SCENE, "Ctrl+Alt+Return"},
    {ID_PREVIEW_DEFAULT_PLAYER, "F12"},
    {ID_VIEW_TOOLS, "Ctrl+F2"},
    {ID_VIEW_SCENE, "Shift+F2"},
    {ID_VIEW_SHAPE, "Alt+F9"},
    {ID_VIEW_LAYOUT, "Ctrl+K"},
    {ID_VIEW_TRANSFORM, "Ctrl+T"},
    {ID_VIEW_LIBRARY, "F11"},
    {ID_VIEW_MOVIE_EXPLORER, "Alt+F3"},
    {ID_VIEW_PROPERTIES, "Ctrl+F3"},
    {ID_VIEW_ACTION, "F9"},
    {ID_VIEW_COMPILER_INFORMATIONS, "Alt+F2"},
    {ID_VIEW_OUTPUT, "F2"},
    {ID_HIDE_PANELS, "F4"},
    {ID_HELP_CONTENTS, "F1"},
};

const ToolbarEntry kMainToolbar[] = {
    {ID_FILE_NEW, "New"},
    {ID_OPEN_FILES, "Open"},
    {0, nullptr},
    {ID_FILE_SAVE, "Save"},
    {ID_SAVE_ALL, "Save All"},
    {0, nullptr},
    {ID_IMPORT, "Import"},
    {0, nullptr},
    {ID_EDIT_CUT, "Cut"},
    {ID_EDIT_COPY, "Copy"},
    {ID_EDIT_PASTE, "Paste"},
    {0, nullptr},
    {ID_TOOLBAR_UNDO, "Undo"},
    {ID_TOOLBAR_REDO, "Redo"},
    {0, nullptr},
    {ID_TEST_MOVIE, "Test Movie"},
    {ID_PREVIEW, "Preview in Player/Browser"},
    {ID_EXPORT, "Export"},
    {ID_PUBLISH, "Publish"},
    {0, nullptr},
    {ID_APP_ABOUT, "About"},
};

const MenuEntry kUndoMenu[] = {{K::Item, ID_UNDO_PLACEHOLDER, "[UNDO]"}};
const MenuEntry kRedoMenu[] = {{K::Item, ID_REDO_PLACEHOLDER, "[REDO]"}};

const MenuEntry kOutputMenu[] = {
    {K::Item, ID_OUTPUT_SELECT_ALL, "Select All"},
    {K::Item, ID_OUTPUT_COPY, "Copy"},
    {K::Item, ID_OUTPUT_CLEAR, "Clear"},
};

} // namespace

const MenuEntry* GetOutputMenu(size_t& count)
{
    count = sizeof(kOutputMenu) / sizeof(kOutputMenu[0]);
    return kOutputMenu;
}

const MenuEntry& GetHistoryMenuEntry(bool redo)
{
    return redo ? kRedoMenu[0] : kUndoMenu[0];
}

const MenuEntry* GetMainMenu(size_t& count)
{
    count = sizeof(kMainMenu) / sizeof(kMainMenu[0]);
    return kMainMenu;
}

const AcceleratorEntry* GetMainAccelerators(size_t& count)
{
    count = sizeof(kMainAccelerators) / sizeof(kMainAccelerators[0]);
    return kMainAccelerators;
}

const ToolbarEntry* GetMainToolbar(size_t& count)
{
    count = sizeof(kMainToolbar) / sizeof(kMainToolbar[0]);
    return kMainToolbar;
}
