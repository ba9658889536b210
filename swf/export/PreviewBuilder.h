#pragma once

// A small SWF that shows one element alone, for the library's previews and
// the effect wizard: written on the calling thread, without a work.

class CElementInst;
class CMovieModel;

// The stage origin of the preview's scene: the element is placed from it.
constexpr double kPreviewOriginX = 1800.0;
constexpr double kPreviewOriginY = 1850.0;

// The result of WriteMovieFile (1 when written).
int BuildPreviewSwf(CMovieModel* movie, CElementInst* element, const char* path);
// The same, in the form handed to the effect wizard plug-in.
int BuildPreviewSwfCallback(CMovieModel* movie, CElementInst* element, const char* path);
