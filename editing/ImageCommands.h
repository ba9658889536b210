#pragma once

// Pictures entering the current movie: a bitmap item from a file, and the
// movie clip that plays the frames of an animated image. Neither records an
// undo step nor refreshes a pane: the importer that calls them does.

#include "platform/String.h"

#include <vector>

class CBitmapItem;
class CMovieModel;
class CTimelineModel;

// The delay, in hundredths of a second, of a frame whose image gives none:
// such a frame lasts one movie frame.
constexpr int kDefaultFrameDelay = 0;

// Loads path + suffix as a new bitmap item of the current movie and returns
// its id; 0 without a current movie, and 0 after the message "Failed to
// create image!" with the reason when the file holds no picture.
int ImportBitmapFile(const char* path, const char* suffix);

// A new movie clip of the movie (the current one) showing the bitmaps one
// after the other, each on a keyframe of the clip's first layer, centred on
// the registration point and lasting its delay (hundredths of a second) at
// the movie's frame rate, at least one frame; an item without a delay takes
// kDefaultFrameDelay. The items must be in the movie already. Null when the
// movie has no room for another symbol.
CTimelineModel* CreateClipFromImageFrames(const std::vector<CBitmapItem*>& items, CMovieModel& movie,
                                          const std::vector<int>& delays);
