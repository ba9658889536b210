#pragma once

// The texts of the symbol library and its imports.

#include "platform/StringList.h"

// The import's messages and titles, then the Convert to Symbol dialog's
// messages and its texts.
#define LIBRARY_STRINGS(X) \
    X(IDS_UNKNOWN_EXTENSION, 131, "Unknown file extension.Please change the file extension to one of the recognizable format.") \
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
    X(IDS_CONVERT_CANCEL, 20941, "Ca&ncel")

KESTRAVA_STRING_TABLE(Library, LIBRARY_STRINGS)
