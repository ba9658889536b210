/*
 * Keeps the library's texts in one list macro, where each row ties an identifier to a number and
 * an English text. The list is expanded once below to make the string table, and code then names a
 * text by its identifier. LibraryText turns such an id into a QString for widgets, while messages
 * with placeholders are given by id together with their arguments, as the sound preview does with
 * IDS_SOUND_CANNOT_PLAY. The numbers do not follow the order of the rows: IDS_MENU_IMPORT, 21323,
 * stands after IDS_LINKAGE_CLASS, 21358. Look through the whole list before giving a new row a
 * number.
 */
#pragma once

// The texts of the symbol library and its imports.

#include "platform/StringList.h"
#include "platform/StringTable.h"

#include <QString>

// The import's messages and titles, the Convert to Symbol dialog's messages
// and texts, then the Library pane's, its menu's and its dialogs' texts.
#define LIBRARY_STRINGS(X) \
    X(IDS_UNKNOWN_EXTENSION, 131, "Unknown file extension. Please change the file extension to one of the recognizable formats.") \
    X(IDS_IMPORT_UNKNOWN_EXTENSION, 21440, "%s: unknown file extension. The library imports pictures (%s), sounds (%s) and movie components (%s); please change the file extension to one of these.") \
    X(IDS_IMPORT_FILTER, 144, "All Formats |*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png;*.mp3;*.wav;*.kvc|Image Files (*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|Sound Files (*.mp3;*.wav)|*.mp3;*.wav|Movie Component Files(*.kvc)|*.kvc|All Files (*.*)|*.*||") \
    X(IDS_IMPORT, 145, "Import") \
    X(IDS_IMPORT_IMAGE, 3109, "Import Image") \
    X(IDS_SYMBOL_NAME_EMPTY, 160, "There is no name.Would you like to use the default name?") \
    X(IDS_SYMBOL_NAME_TAKEN, 161, "The name \"%s\" is already taken. Please use a different name.") \
    X(IDS_CONVERT_TO_SYMBOL_TITLE, 20931, "Convert to Symbol") \
    X(IDS_CONVERT_SYMBOL_NAME, 20932, "&Symbol name:") \
    X(IDS_CONVERT_TO, 20933, "Convert to:") \
    X(IDS_CONVERT_GRAPHICS, 20934, "&Graphics") \
    X(IDS_CONVERT_MOVIE_CLIP, 20935, "&Movie Clip") \
    X(IDS_CONVERT_BUTTON, 20936, "&Button") \
    X(IDS_CONVERT_OPTION, 20937, "Option") \
    X(IDS_CONVERT_ITSELF, 20938, "&Convert this symbol itself ") \
    X(IDS_CONVERT_WRAP, 20939, "C&reate a new symbol to wrap this symbol") \
    X(IDS_CONVERT_OK, 20940, "OK") \
    X(IDS_CONVERT_CANCEL, 20941, "Ca&ncel") \
    X(IDS_COLUMN_SYMBOL, 205, "Symbol") \
    X(IDS_COLUMN_TYPE, 217, "Type") \
    X(IDS_COLUMN_LINKAGE, 218, "Linkage") \
    X(IDS_COLUMN_CLASS, 219, "Class") \
    X(IDS_TYPE_GRAPHICS, 220, "Graphics") \
    X(IDS_TYPE_GROUP, 21301, "Group") \
    X(IDS_TYPE_BUTTON, 21302, "Button") \
    X(IDS_TYPE_MOVIE_CLIP, 21303, "MovieClip") \
    X(IDS_TYPE_TEXT, 21304, "Text") \
    X(IDS_TYPE_SOUND, 21305, "Sound") \
    X(IDS_TYPE_IMAGE, 21306, "Image") \
    X(IDS_TIP_NEW_SYMBOL, 3053, "New Symbol") \
    X(IDS_TIP_NEW_FOLDER, 3054, "New Folder") \
    X(IDS_TIP_DELETE, 3055, "Delete") \
    X(IDS_MENU_NEW_SYMBOL, 21310, "&New Symbol...") \
    X(IDS_MENU_NEW_FOLDER, 21311, "Ne&w Folder") \
    X(IDS_MENU_COPY, 21312, "&Copy") \
    X(IDS_MENU_PASTE, 21313, "&Paste") \
    X(IDS_MENU_DELETE, 21314, "&Delete") \
    X(IDS_MENU_DUPLICATE, 21315, "D&uplicate") \
    X(IDS_MENU_RENAME, 21316, "&Rename...") \
    X(IDS_MENU_TYPE, 21317, "&Type") \
    X(IDS_MENU_TYPE_MOVIE_CLIP, 21318, "&Movie Clip") \
    X(IDS_MENU_TYPE_BUTTON, 21319, "&Button") \
    X(IDS_MENU_TYPE_GRAPHIC, 21320, "&Graphic") \
    X(IDS_MENU_EDIT_SYMBOL, 21321, "&Edit Symbol...") \
    X(IDS_MENU_LINKAGE, 21322, "&Linkage...") \
    X(IDS_RENAME_TITLE, 21330, "Rename") \
    X(IDS_RENAME_PROMPT, 21331, "Enter a new name:") \
    X(IDS_NEW_SYMBOL_TITLE, 21340, "New Symbol") \
    X(IDS_NEW_SYMBOL_NAME, 21341, "&Symbol name:") \
    X(IDS_NEW_SYMBOL_TYPE, 21342, "Symbol type:") \
    X(IDS_NEW_SYMBOL_MOVIE_CLIP, 21343, "&Movie Clip") \
    X(IDS_NEW_SYMBOL_BUTTON, 21344, "&Button") \
    X(IDS_NEW_SYMBOL_GRAPHICS, 21345, "&Graphics") \
    X(IDS_LINKAGE_TITLE, 21350, "Export for runtime sharing") \
    X(IDS_LINKAGE_LABEL, 21351, "Linkage:") \
    X(IDS_LINKAGE_NONE, 21352, "&None") \
    X(IDS_LINKAGE_EXPORT, 21353, "&Export for runtime sharing") \
    X(IDS_LINKAGE_IMPORT, 21354, "&Import for runtime sharing") \
    X(IDS_LINKAGE_FIRST_FRAME, 21355, "&Export in &first frame") \
    X(IDS_LINKAGE_IDENTIFIER, 21356, "I&dentifier:") \
    X(IDS_LINKAGE_URL, 21357, "&URL:") \
    X(IDS_LINKAGE_CLASS, 21358, "&As 2.0 Class:") \
    X(IDS_MENU_IMPORT, 21323, "Imp&ort...") \
    X(IDS_MENU_EXPORT, 21324, "E&xport...") \
    X(IDS_COMPONENT_FILTER, 192, "Movie Component Files(*.kvc)|*.kvc||") \
    X(IDS_EXPORT_MP3, 196, "Export Mp3") \
    X(IDS_EXPORT_WAVE, 229, "Export Wave") \
    X(IDS_EXPORT_COMPONENT, 230, "Export Component") \
    X(IDS_EXPORT_IMAGE, 231, "Export Image") \
    X(IDS_FILE_EXISTS_REPLACE, 209, "This file name has existed. Do you want to replace the existed file?") \
    X(IDS_EXPORT_IMAGE_FILTER, 21360, "All Image Files (*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png||") \
    X(IDS_EXPORT_MP3_FILTER, 21361, "Mp3 File(*.mp3)|*.mp3||") \
    X(IDS_EXPORT_WAVE_FILTER, 21362, "Wave File(*.wav)|*.wav||") \
    X(IDS_NOT_AVAILABLE_PREVIEW, 3090, "not available preview") \
    X(IDS_REPLACE_SYMBOL_TITLE, 21370, "Replace Symbol") \
    X(IDS_REPLACE_BUTTON, 21371, "&Replace") \
    X(IDS_REPLACE_CANCEL, 21372, "&Cancel") \
    X(IDS_NO_PREVIEW, 21373, "No preview available") \
    X(IDS_BACK_COLOR, 21374, "Back Color") \
    X(IDS_PLAY_STOP, 21375, "Play/Stop") \
    X(IDS_MENU_PROPERTIES, 21325, "Propert&ies...") \
    X(IDS_PROPERTIES_TITLE, 21380, "Properties") \
    X(IDS_PROP_NAME, 21381, "&Name:") \
    X(IDS_PROP_PATH, 21382, "&Path:") \
    X(IDS_PROP_BROWSE, 21383, "&Browse...") \
    X(IDS_PROP_UPDATE, 21384, "&Update...") \
    X(IDS_PROP_IMAGE_INFO, 21385, "Image information") \
    X(IDS_PROP_DIMENSIONS, 21386, "Dimensions:") \
    X(IDS_PROP_SIZE, 21387, "Size:") \
    X(IDS_PROP_DEPTH, 21388, "Depth:") \
    X(IDS_PROP_IMAGE_EXPORT, 21389, "Image export settings") \
    X(IDS_PROP_FORMAT, 21390, "&Format:") \
    X(IDS_PROP_JPEG, 21391, "JPEG(lossy compression)") \
    X(IDS_PROP_PNG, 21392, "PNG(lossless compression)") \
    X(IDS_PROP_ORIGINAL_JPEG, 21393, "Use original &JPEG quality") \
    X(IDS_PROP_CUSTOM_QUALITY, 21394, "Use &custom quality(0-100):") \
    X(IDS_PROP_SOUND_INFO, 21395, "Sound information") \
    X(IDS_PROP_SAMPLE_RATE_INFO, 21396, "Sample rate:") \
    X(IDS_PROP_CHANNELS, 21397, "Channels:") \
    X(IDS_PROP_BIT_RATE_INFO, 21398, "Bit rate:") \
    X(IDS_PROP_DURATION, 21399, "Duration:") \
    X(IDS_PROP_SOUND_EXPORT, 21400, "Sound export settings") \
    X(IDS_PROP_DOCUMENT_QUALITY, 21401, "Use quality of &document publish settings ") \
    X(IDS_PROP_ORIGINAL_MP3, 21402, "Use original MP3 qualit&y") \
    X(IDS_PROP_CUSTOM_SOUND, 21403, "Use custom &quality") \
    X(IDS_PROP_SAMPLE_RATE, 21404, "Samp&le rate:") \
    X(IDS_PROP_HZ, 21405, "Hz") \
    X(IDS_PROP_BIT_RATE, 21406, "Bit &rate:") \
    X(IDS_PROP_KBPS, 21407, "Kbps") \
    X(IDS_PROP_MONO, 21408, "M&ono") \
    X(IDS_PROP_STEREO, 21409, "S&tereo") \
    X(IDS_ENTER_IMAGE_PATH, 21410, "Please enter the full path of the image file.") \
    X(IDS_LOAD_IMAGE_FAILED, 156, "Load image file failured!") \
    X(IDS_NO_INSTANCE_FOUND, 203, "Didn't find any instance referencing this symbol.") \
    X(IDS_NO_GRAPHICS_FOUND, 206, "Didn't find any graphics referencing this image.") \
    X(IDS_NO_FRAME_FOUND, 207, "Didn't find any frame referencing this sound.") \
    X(IDS_COLUMN_INSTANCE, 204, "Instance") \
    X(IDS_COLUMN_PARENT_SYMBOL, 3091, "Parent Symbol") \
    X(IDS_COLUMN_LAYER, 3092, "Layer") \
    X(IDS_COLUMN_FRAME, 3093, "Frame") \
    X(IDS_VIEW_INSTANCES_TITLE, 21420, "View Instances") \
    X(IDS_VIEW_FRAMES_TITLE, 21421, "View Frames") \
    X(IDS_VIEW_GRAPHICS_TITLE, 21422, "View Graphics") \
    X(IDS_INSTANCES_LABEL, 21423, "Instance(s) referencing this symbol:") \
    X(IDS_FRAMES_LABEL, 21424, "Key frame(s) referencing this sound:") \
    X(IDS_GRAPHICS_LABEL, 21425, "Graphics referencing this image:") \
    X(IDS_REPLACE_SYMBOL_BUTTON, 21426, "&Replace Symbol...") \
    X(IDS_REPLACE_SELECTED, 21427, "Replace Symbol of &Selected Instances...") \
    X(IDS_REPLACE_ALL, 21428, "Replace Symbol of &All Instances...") \
    X(IDS_CLOSE, 21429, "Close") \
    X(IDS_CLOSE_ACCEL, 21430, "&Close") \
    X(IDS_MENU_FIND_INSTANCE, 21431, "&Find First Instance") \
    X(IDS_MENU_VIEW_INSTANCES, 21432, "&View All Instances...") \
    X(IDS_MENU_FIND_SOUND_FRAME, 21433, "&Find First KeyFrame Using This Sound...") \
    X(IDS_MENU_VIEW_SOUND_FRAMES, 21434, "&View All KeyFrame Using This Sound...") \
    X(IDS_MENU_FIND_IMAGE_SHAPE, 21435, "&Find First Shape Filled With This Image...") \
    X(IDS_MENU_VIEW_IMAGE_SHAPES, 21436, "&View All Shape Filled With This Image...") \
    X(IDS_DELETE_FOLDER_WITH_ITEMS, 21437, "The folder \"%s\" is not empty. Delete it together with the items in it?") \
    X(IDS_DELETE_FOLDERS_WITH_ITEMS, 21438, "The folders %s are not empty. Delete them together with the items in them?") \
    X(IDS_SOUND_CANNOT_PLAY, 21439, "The sound \"%s\" cannot be played: no sound output device accepts it.")

// Hands the macro the list's name, to be expanded with a row macro of three arguments, so every
// row needs all three, and every row but the last a closing backslash. Edits to a text must keep
// its special marks. The %s places are filled in order: IDS_IMPORT_UNKNOWN_EXTENSION takes four
// strings, the last three for pictures, sounds and components. Filters are pairs of label and
// patterns split by bars and closed by two: IDS_COMPONENT_FILTER holds one pair, IDS_IMPORT_FILTER
// five. An ampersand marks the next letter as the keyboard mnemonic, so "&Paste" answers to P.
KESTRAVA_STRING_TABLE(Library, LIBRARY_STRINGS)

// A text of the table for a widget.
inline QString LibraryText(UINT id)
{
    // Looks the id up at each call and converts the result: LibraryText(IDS_PLAY_STOP) asks for
    // 21375, whose text in the list is "Play/Stop". Nothing is filled in or stripped here. A text
    // with %s comes back with the placeholder still in it, so it has to be formatted before it is
    // shown, and ampersands stay for buttons, menus and labels to read as mnemonics. The parameter
    // is a plain UINT, so the compiler accepts any number and does not check that it belongs to
    // this list. Being inline, the function can be defined in a header that several sources
    // include.
    return LoadResString(id).ToQString();
}
