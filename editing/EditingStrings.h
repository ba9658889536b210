#pragma once

// The texts of the movie frame's commands.

#include "platform/StringList.h"

// The Play item's texts, then the messages of the frame, scene and
// library-item commands.
#define EDITING_STRINGS(X) \
    X(IDS_MOVIE_PLAY, 142, "&Play\nPlay") \
    X(IDS_MOVIE_STOP, 143, "&Stop\nStop") \
    X(IDS_NO_CURRENT_FRAME, 162, "There is no current frame to draw into. Please insert a frame or some frames first.") \
    X(IDS_DELETE_SYMBOL, 175, "Delete Symbol") \
    X(IDS_SYMBOL_IN_USE, 176, "Can not delete this symbol '%s', because it is used in the movie or other symbols in the library.") \
    X(IDS_IMAGE_IN_USE_AS_FILL, 178, "Can not delete image '%s', because it is used by other symbol(s) as fill style.") \
    X(IDS_INSTANCE_INSIDE_ITSELF, 179, "Can not create instance of '%s' inside itself.") \
    X(IDS_NO_KEYFRAME_TO_DRAW_INTO, 233, "There is no current frame to draw into. Also check that current frame is not an interpolated frame.") \
    X(IDS_FAILED_TO_CREATE_IMAGE, 20871, "Failed to create image!")

KESTRAVA_STRING_TABLE(Editing, EDITING_STRINGS)
