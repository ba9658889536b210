#pragma once

// The movie's own properties: name, stage size, frame rate and background.

#include "platform/String.h"
#include "platform/Types.h"

// Stores the five values in the current movie; the stage renders its
// background anew, the timeline and the movie panel are refreshed, and an
// undo step is recorded when anything differed. False without a movie or
// when nothing changed.
bool SetMovieProperties(const CString& name, int width, int height, float frameRate, COLORREF background);
