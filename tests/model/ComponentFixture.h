#pragma once

// A movie with nested symbols and every kind of dependency, for the tests of
// component files and clipboard pastes.

#include "model/movie/MovieModel.h"

#include <gtest/gtest.h>

struct SymbolMovieIds
{
    int line = 0;
    int bitmapFill = 0;
    int partFill = 0;
    int bitmap = 0;
    int sound = 0;
    int shape = 0;
    int graphic = 0;
    int movieClip = 0;
    // Present in the movie but used by nothing collected.
    int unusedFill = 0;
    int unusedShape = 0;
};

// A 4x4 image of one colour.
std::unique_ptr<CBitmapItem> MakeBitmap(unsigned rgb);
// A new symbol timeline of the movie with its library element.
CTimelineModel* NewSymbol(CMovieModel& movie, int timelineKind);
// An element showing the item, on top of the record, with a new id of the
// current movie.
CElementInst* PlaceItem(CFrameModel& record, int kind, int id);
CFrameModel& FirstFrame(const CTimelineModel& timeline);

// Builds into the current movie: a movie clip whose first layer holds a
// keyframe with a sound (start, 3 loops, fade in) and two elements showing
// the graphic, followed by two plain frames; the graphic shows the shape
// twice; the shape has the line, a fill tiling the bitmap (negative id) and a
// part with a fill of its own.
SymbolMovieIds BuildSymbolMovie(CMovieModel& movie);

// Every id and counter of a movie: its body as bytes.
std::vector<uint8_t> MovieBytes(CMovieModel& movie);
