#pragma once

// The texts of the symbol library and its imports.

#include "platform/StringList.h"

#define LIBRARY_STRINGS(X) \
    X(IDS_UNKNOWN_EXTENSION, 131, "Unknown file extension.Please change the file extension to one of the recognizable format.") \
    X(IDS_IMPORT_FILTER, 144, "All Formats |*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png;*.mp3;*.wav;*.kvc|Image Files (*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|Sound Files (*.mp3;*.wav)|*.mp3;*.wav|Movie Component Files(*.kvc)|*.kvc|All Files (*.*)|*.*||") \
    X(IDS_IMPORT, 145, "Import") \
    X(IDS_IMPORT_IMAGE, 3109, "Import Image")

KESTRAVA_STRING_TABLE(Library, LIBRARY_STRINGS)
