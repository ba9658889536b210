#pragma once

// The model records undo steps through a recorder: by default the document
// of the movie that changed (AddHistoryToMovieDocument); tests install their
// own to see which steps the model records. This is the one road of an undo
// step: AddHistory (CurrentMovie.h) -> the recorder -> CUntitledDoc.

#include "veltharn/UndoCaptionIds.h"

#include <functional>

// Records an undo step with a caption id and returns its result; 0 when
// nothing was recorded.
using HistoryRecorder = std::function<int(int captionId)>;

// Installs the recorder (empty: record nothing) and returns the previous one.
HistoryRecorder SetHistoryRecorder(HistoryRecorder recorder);
HistoryRecorder GetHistoryRecorder();
