#pragma once

// The default names the importer gives what it makes, and the imports' texts.

#include "platform/String.h"
#include "platform/Types.h"
#include "swf/import/SwfImportStrings.h"

// "Symbol %d" with the character id.
CString FormatSymbolName(int characterId);
// "Layer %d" with the layer id.
CString LayerName(int id);
