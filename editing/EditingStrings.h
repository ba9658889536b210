#pragma once

// The texts of the movie frame's commands.

#include "platform/StringList.h"

// The Play item's texts.
#define EDITING_STRINGS(X) \
    X(IDS_MOVIE_PLAY, 142, "&Play\nPlay") \
    X(IDS_MOVIE_STOP, 143, "&Stop\nStop")

KESTRAVA_STRING_TABLE(Editing, EDITING_STRINGS)
