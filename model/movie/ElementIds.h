#pragma once

// New element ids for copies of layers and timelines brought into a movie:
// every element takes a fresh id of the movie, and what names an element of
// the copy (a plain frame's origin id, a guide attachment, a selection entry)
// follows it.

#include <cstdint>

class CLayerModel;
class CMovieModel;
class CTimelineModel;

uint64_t CountElements(const CTimelineModel& timeline);
uint64_t CountElements(const CLayerModel& layer);

// False, after the movie's message and with nothing changed, when the movie
// has too few element ids left.
bool GiveNewElementIds(CTimelineModel& timeline, CMovieModel& movie);
bool GiveNewElementIds(CLayerModel& layer, CMovieModel& movie);
