#pragma once

// The texts of the symbol library and its imports.

#include "platform/StringList.h"

#define LIBRARY_STRINGS(X) \
    X(IDS_IMPORT_IMAGE, 3109, "Import Image")

KESTRAVA_STRING_TABLE(Library, LIBRARY_STRINGS)
