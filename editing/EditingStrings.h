/*
 * Holds the command texts as one X-macro list, each entry giving a constant, its number and its
 * text, and builds the Editing string table from it. The numbers are distinct but do not follow
 * the order of the list: 141 comes after 233, and 20857 after 20872. Texts with %s or %d are
 * printf formats, so a changed text must keep its placeholders in number, type and order;
 * IDS_PROJECTOR_FAILED takes two strings, for example. In the file filters, bars separate each
 * label from its pattern and a double bar ends the list, so IDS_PUBLISH_FILTER holds two pairs.
 */
#pragma once

// The texts of the movie frame's commands.

#include "platform/StringList.h"

// The Play item's texts, then the messages of the frame, scene and
// library-item commands, then those of the name, linkage and folder checks
// (LibraryNameChecks.h), then the export, preview and publish commands'
// dialog titles, filters and messages, then that of a group no scene reaches.
#define EDITING_STRINGS(X) \
    X(IDS_MOVIE_PLAY, 142, "&Play\nPlay") \
    X(IDS_MOVIE_STOP, 143, "&Stop\nStop") \
    X(IDS_NO_DEFAULT_PLAYER, 150, "Program didn't detect the default flash player.Do you want to select a player now?") \
    X(IDS_SHELL_OPEN_FAILED, 151, "Shell execute failured, error code : %d .") \
    X(IDS_NO_CURRENT_FRAME, 162, "There is no current frame to draw into. Please insert a frame or some frames first.") \
    X(IDS_DELETE_SYMBOL, 175, "Delete Symbol") \
    X(IDS_SYMBOL_IN_USE, 176, "Can not delete this symbol '%s', because it is used in the movie or other symbols in the library.") \
    X(IDS_IMAGE_IN_USE_AS_FILL, 178, "Can not delete image '%s', because it is used by other symbol(s) as fill style.") \
    X(IDS_INSTANCE_INSIDE_ITSELF, 179, "Can not create instance of '%s' inside itself.") \
    X(IDS_PUBLISH, 181, "Publish") \
    X(IDS_PUBLISH_FILTER, 182, "All formats(*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||") \
    X(IDS_EXPORT_PROJECTOR, 187, "Export Projector") \
    X(IDS_MOVIE_FILTER, 188, "Flash Movie(*.swf)|*.swf||") \
    X(IDS_PROJECTOR_FILTER, 189, "Flash Projector(*.exe)|*.exe||") \
    X(IDS_OPEN_FLASH_MOVIE, 190, "Open Flash Movie") \
    X(IDS_NO_KEYFRAME_TO_DRAW_INTO, 233, "There is no current frame to draw into. Also check that current frame is not an interpolated frame.") \
    X(IDS_LINKAGE_NOT_UNIQUE, 141, "You must specify a unique identifier to export or import this symbol") \
    X(IDS_FOLDER_NOT_EMPTY, 197, "One or more folders are not empty and can not be deleted.") \
    X(IDS_DELETE_FOLDER, 198, "Delete Folder") \
    X(IDS_NAME_IN_USE, 3094, "This name is already being used,Please input another name!") \
    X(IDS_ENTER_A_NAME, 3095, "Please enter a name.") \
    X(IDS_PROJECTOR_FAILED, 20851, "The projector could not be made at \"%s\":\n%s") \
    X(IDS_NO_TEMPORARY_FILE, 20852, "No temporary file could be made in \"%s\".") \
    X(IDS_REPLACE_PUBLISHED_MOVIE, 20853, "\"%s\" already exists.\nDo you want to replace it?") \
    X(IDS_PAGE_WRITE_FAILED, 20854, "The page could not be written to \"%s\":\n%s") \
    X(IDS_OPEN_WITH, 20855, "Open With") \
    X(IDS_PROGRAM_NOT_STARTED, 20856, "\"%s\" could not be started to open \"%s\".") \
    X(IDS_NO_BROWSER, 20859, "No browser was found for the preview page \"%s\".\nDo you want to choose one now?") \
    X(IDS_FAILED_TO_CREATE_IMAGE, 20871, "Failed to create image!") \
    X(IDS_GROUP_REACHED_BY_NO_SCENE, 20872, "The group can not be opened: no scene shows it, only groups that no scene shows.") \
    X(IDS_UNDO_STEP, 20857, "&Undo %s") \
    X(IDS_REDO_STEP, 20858, "&Redo %s")

// The list goes in by its name alone, so it is not expanded here and the table macro can supply
// its own X. A new entry belongs inside the list above, where every line but the last ends in a
// backslash; a line without one would cut the list short there.
KESTRAVA_STRING_TABLE(Editing, EDITING_STRINGS)
