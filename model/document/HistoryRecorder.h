#pragma once

// The model records undo steps through a recorder: by default the active
// movie document (AddHistoryToActiveDocument); tests install their own to
// see which steps the model records.

#include <functional>

// Records an undo step with a caption id and returns its result; 0 when
// nothing was recorded.
using HistoryRecorder = std::function<int(int captionId)>;

// Installs the recorder (empty: record nothing) and returns the previous one.
HistoryRecorder SetHistoryRecorder(HistoryRecorder recorder);
HistoryRecorder GetHistoryRecorder();

// Undo caption ids that the model uses.
constexpr int UNDO_CAPTION_FILL = 198;
constexpr int UNDO_CAPTION_LINE = 235;
