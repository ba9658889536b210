#pragma once

// The texts of the application: its title, document types, splash steps,
// pane titles and messages.

#include "platform/StringList.h"

#define APP_STRINGS(X) \
    X(IDS_APP_TITLE, 57344, "Kestrava") \
    X(IDS_MOVIE_DOC, 129, "\nMovie \nMovie \nKestrava Project (.kvp)\n.kvp\nMDI.Document\nUntitled Document") \
    X(IDS_SCRIPT_DOC, 130, "\nScript \nScript \nAction Script (.as)\n.as\nMDI.Document\nScript Document") \
    X(IDS_SPLASH_SCRIPT_TEMPLATE, 134, "Loading script document template...") \
    X(IDS_SPLASH_MOVIE_TEMPLATE, 135, "Loading movie document template...") \
    X(IDS_SPLASH_SCRIPT_TEMPLATE_2, 136, "Loading script document template...") \
    X(IDS_SPLASH_WORKSPACE, 137, "Build working space...") \
    X(IDS_SPLASH_FONTS, 138, "Load system fonts...") \
    X(IDS_SPLASH_SHOW, 139, "Show main window...") \
    X(IDS_SPLASH_LOADING, 140, "Loading... ") \
    X(IDS_ABOUT_WARNING, 155, "Warning: this computer program is protected by copyright law and international treaties. Unauthorized reproduction or distribution of this program, or any portion of it, may result in severe civil and criminal penalties.") \
    X(IDS_PANE_TOOLS, 163, "Tools\nTools") \
    X(IDS_PANE_SHAPE, 164, "Shape\nShape") \
    X(IDS_PANE_SCENE, 165, "Scene\nScene") \
    X(IDS_PANE_TRANSFORM, 166, "Transform\nTransform") \
    X(IDS_PANE_LAYOUT, 167, "Layout\nLayout") \
    X(IDS_PANE_LIBRARY, 168, "Library\nLibrary") \
    X(IDS_PANE_MOVIE_EXPLORER, 169, "Movie Explorer\nMovie Explorer") \
    X(IDS_PANE_PROPERTIES, 171, "Properties\nProperties") \
    X(IDS_PANE_ACTION, 172, "Action\nAction") \
    X(IDS_PANE_OUTPUT, 173, "Output\nOutput") \
    X(IDS_PANE_COMPILER_INFORMATIONS, 174, "Compiler Informations\nCompiler Informations") \
    X(IDS_LICENSE_OPEN_FAILED, 186, "Failed to open the License file LGPL.txt: \r\n%s") \
    X(IDS_WIZARD_MISSING, 191, "Because failed in loading wizard.dll, Kestrava can not create movie from template.") \
    X(IDS_NO_MISSING_FONTS, 199, "No missing fonts found!") \
    X(IDS_MENUBAR, 234, "Menubar") \
    X(IDS_TOOLBAR, 235, "Toolbar") \
    X(IDS_OPEN_FILTER, 404, "All Formats (*.as;*.swf;*.kvp)|*.as;*.swf;*.kvp|Action Script Files(*.as)|*.as|Kestrava Project(*.kvp)|*.kvp|Flash Movie(*.swf)|*.swf|All Files (*.*)|*.*||") \
    X(IDS_CHARACTERS_SELECTED, 3088, "%d characters were selected") \
    X(IDS_OPTIONS, 3098, "Options") \
    X(IDS_NEW_MENU, 9162, "New Menu") \
    X(IDS_ALL_COMMANDS, 9169, "All Commands") \
    X(IDS_BUILT_IN_MENUS, 9174, "Built-in Menus") \
    X(IDS_INDICATOR_CAPS, 59137, "CAP") \
    X(IDS_INDICATOR_NUM, 59138, "NUM") \
    X(IDS_INDICATOR_SCRL, 59139, "SCRL") \
    X(IDS_HIDE_PANELS, 3099, "Hide Pa&nels") \
    X(IDS_SHOW_PANELS, 3100, "Show Pa&nels") \
    X(IDS_WIZARD_PATH_EXISTS, 20205, "The wizard's project \"%s\" already exists; the new movie was left untitled so that saving asks for a name.") \
    X(IDS_EMPTY_PANE, 20206, "%s pane") \
    X(IDS_FILE_NOT_FOUND, 20207, "Cannot open '%s': there is no such file.") \
    X(IDS_CUSTOMIZE, 20208, "Customize") \
    X(IDS_CUSTOMIZE_COMMANDS, 20209, "Commands") \
    X(IDS_CUSTOMIZE_TOOLBARS, 20210, "Toolbars") \
    X(IDS_CUSTOMIZE_CATEGORIES, 20211, "Categories:") \
    X(IDS_CUSTOMIZE_COMMAND_LIST, 20212, "Commands (drag one onto the toolbar):") \
    X(IDS_CUSTOMIZE_RESET, 20213, "&Reset") \
    X(IDS_CUSTOMIZE_CLOSE, 20214, "Close")

KESTRAVA_STRING_TABLE(App, APP_STRINGS)
