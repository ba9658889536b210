#pragma once

// The texts of the symbol library and its imports.

#include "platform/StringList.h"

#define LIBRARY_STRINGS(X) \
    X(IDS_DELETE_SYMBOL, 175, "Delete Symbol") \
    X(IDS_SYMBOL_IN_USE, 176, "Can not delete this symbol '%s', because it is used in the movie or other symbols in the library.") \
    X(IDS_IMAGE_IN_USE_AS_FILL, 178, "Can not delete image '%s', because it is used by other symbol(s) as fill style.") \
    X(IDS_IMPORT_IMAGE, 3109, "Import Image")

KESTRAVA_STRING_TABLE(Library, LIBRARY_STRINGS)
