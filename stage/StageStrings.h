#pragma once

// The texts of the stage and its drawing tools.

#include "platform/StringList.h"

#define STAGE_STRINGS(X) \
    X(IDS_NO_CURRENT_FRAME, 162, "There is no current frame to draw into. Please insert a frame or some frames first.") \
    X(IDS_TIP_GROUP, 221, "Group") \
    X(IDS_TIP_BUTTON, 222, "Button") \
    X(IDS_TIP_MOVIE_CLIP, 223, "MovieClip") \
    X(IDS_TIP_TEXT, 224, "Text") \
    X(IDS_TIP_SOUND, 225, "Sound") \
    X(IDS_TIP_IMAGE, 226, "Image") \
    X(IDS_TIP_INSTANCE_OF, 227, "Instance of: %s\n") \
    X(IDS_TIP_KIND_INSTANCE_OF, 228, "%s:\nInstance of: %s\n")

KESTRAVA_STRING_TABLE(Stage, STAGE_STRINGS)
