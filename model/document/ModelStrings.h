/*
 * Lists the model's messages and default-name formats once, as a macro that pairs each symbol with
 * a number and an English text, and passes that list to the string table macro. The two functions
 * below it turn the name formats into names that are not yet in use.
 */
#pragma once

// The texts of the model and the default-name helper.

#include "platform/String.h"
#include "platform/StringList.h"

#include <functional>

// Placeholders must match, in order and type, the arguments given where a text is formatted:
// IDS_UNDO_STEP_NOT_SAVED takes one string, IDS_COMPONENT_READ_FAILED two strings and an unsigned
// long long. Numbers must stay distinct, or two symbols would mean the same entry. The scene,
// folder, symbol and layer formats are repeated as fallbacks in GetNameFormat, so a change to one
// belongs in both places. Each line but the last needs its trailing backslash, since the macro
// ends at the first line without one.
#define MODEL_STRINGS(X) \
    X(IDS_SCENE_NAME, 180, "Scene %d") \
    X(IDS_FOLDER_NAME, 195, "Folder %d") \
    X(IDS_DELETE_FOLDER_QUESTION, 216, "Deleting this layer folder will also delete the layers nested within it.Are you sure you want to delete this layer folder?") \
    X(IDS_SYMBOL_NAME, 250, "Symbol %d") \
    X(IDS_LAYER_NAME, 252, "Layer %d") \
    X(IDS_TIMELINE_ID_EXISTS, 20001, "Same id(%d) object has existed! failed.") \
    X(IDS_SCENE_NAME_EXISTS, 20002, "%s already exist!") \
    X(IDS_TOO_MANY_SCENES, 20003, "too many scenes created(must less than 32767)!") \
    X(IDS_LAYER_NAME_EXISTS, 20004, "The name already exists! Can't Create the layer.(error 0x00010) ") \
    X(IDS_TOO_MANY_LAYERS, 20005, "Too many layers! Can't Create any more.(error 0x00010) ") \
    X(IDS_TOO_MANY_SYMBOLS, 20006, "Too many symbols! Can't Create any more.(error 0x00010) ") \
    X(IDS_TOO_MANY_FILL_STYLES, 20007, "Too many fill styles defined!") \
    X(IDS_TOO_MANY_LINE_STYLES, 20008, "Too many line styles defined!") \
    X(IDS_UNDO_STEP_NOT_SAVED, 20009, "The undo step could not be recorded; it cannot be undone to.\n%s") \
    X(IDS_UNDO_STEP_NOT_RESTORED, 20010, "The undo step could not be restored; the movie is unchanged.\n%s") \
    X(IDS_TWEEN_OUT_OF_MEMORY, 20011, "not enough memory（002）!") \
    X(IDS_PLUGIN_NOT_LOADED, 20012, "The effect plug-in \"%s\" could not be loaded: %s") \
    X(IDS_PLUGIN_NO_ENTRY_POINT, 20013, "The effect plug-in \"%s\" has no entry point \"%s\".") \
    X(IDS_PLUGIN_EFFECT_FAILED, 20014, "The effect plug-in \"%s\" could not make effect %d of element %d.") \
    X(IDS_PLUGIN_BAD_OUTPUT, 20015, "The effect plug-in \"%s\" gave a broken result: %s.") \
    X(IDS_COMPONENT_NOT_EXPORTED, 20016, "The component %s could not be exported: %s") \
    X(IDS_COMPONENT_NOT_IMPORTED, 20017, "The component %s could not be imported: %s") \
    X(IDS_COMPONENT_READ_FAILED, 20018, "The component %s could not be imported: %s (at byte %llu of the file). Nothing was added to the movie.") \
    X(IDS_TEXT_CHARS_NOT_IN_CODE_PAGE, 20061, "The characters \"%s\" cannot be stored in the text glyph code page %s (the \"Glyph Code Page\" option) and were not inserted.") \
    X(IDS_FILE_TOO_OLD, 208, "This file is too old to open. Please try to open it by Kestrava %d.%d.%d.") \
    X(IDS_FILE_TOO_NEW, 210, "Kestrava version is too low to open this file that was created by Kestrava %d.%d.%d. Please install the last version and try again.")

// The list has no effect until it is handed over here, so a new text is added as a line in the
// list and not at this point.
KESTRAVA_STRING_TABLE(Model, MODEL_STRINGS)

// The format of a default name, loaded once; a built-in copy stands in when
// the table lacks the entry.
const CString& GetNameFormat(UINT id);

// The format applied to n; when that name is used, the name followed by
// "_1", "_2", ... until one is free.
CString MakeUniqueName(UINT formatId, int n, const std::function<bool(const CString&)>& isUsed);
