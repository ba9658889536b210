#pragma once

// The texts of the SWF build: the checks of the optional modules, the export's
// progress and its problems.

#include "platform/StringList.h"

#define SWF_STRINGS(X) \
    X(IDS_NO_TEMPLATES_MODULE, 255, "%s cann't detect any templates modules, please install templates modules and try again.") \
    X(IDS_NO_EFFECTS_MODULE, 256, "%s cann't detect any effects modules, please install effects modules and try again.") \
    X(IDS_EXPORT_MOVIE, 1128, "Export Movie") \
    X(IDS_CREATE_SCENE_DONE, 13100, "Create Scene %d completely") \
    X(IDS_CREATE_LAYER_DONE, 13101, "Create Layer %d Completely") \
    X(IDS_CREATE_FRAME_DONE, 13102, "Create Frame %d Completely") \
    X(IDS_CREATE_ELEMENT_DONE, 13103, "Create Element%d Completely;") \
    X(IDS_CREATE_EMPTY_FRAME_DONE, 13104, "Create Element Completely") \
    X(IDS_SYMBOL_SHOWS_ITSELF, 13105, "The symbol \"%s\" shows itself, directly or through other symbols; it is left out where it would show itself again.") \
    X(IDS_SOUND_NOT_CONVERTED, 13106, "The sound \"%s\" could not be converted for export; it is left out.") \
    X(IDS_EXPORT_WRITE_FAILED, 13107, "The movie could not be written to \"%s\":\n%s")

KESTRAVA_STRING_TABLE(Swf, SWF_STRINGS)
