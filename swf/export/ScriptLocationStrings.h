#pragma once

// The texts that say where a compiled script came from.

#include "platform/StringList.h"

#define SCRIPT_LOCATION_STRINGS(X) \
    X(IDS_LOCATION_INITCLIP, 236, "Symbol = %s, ") \
    X(IDS_LOCATION_SCENE_FRAME, 237, "Scene = %s, Layer = %s, Frame = %d, ") \
    X(IDS_LOCATION_SYMBOL_FRAME, 238, "Symbol = %s, Layer = %s, Frame = %d, ") \
    X(IDS_LOCATION_SCENE_INSTANCE, 239, "Scene = %s, Layer = %s, Frame = %d, Instance = %s, ") \
    X(IDS_LOCATION_SYMBOL_INSTANCE, 240, "Symbol = %s, Layer = %s, Frame = %d, Instance = %s, ")

KESTRAVA_STRING_TABLE(ScriptLocation, SCRIPT_LOCATION_STRINGS)
