#pragma once

// The model records undo steps on the active movie document through a
// recorder that the editing layer installs, so that the model does not
// depend on the documents and windows above it.

#include <functional>

// Records an undo step with a caption id and returns its result; 0 when
// nothing was recorded.
using HistoryRecorder = std::function<int(int captionId)>;

// Installs the recorder (empty to remove it) and returns the previous one.
HistoryRecorder SetHistoryRecorder(HistoryRecorder recorder);
HistoryRecorder GetHistoryRecorder();

// Undo caption ids that the model uses.
constexpr int UNDO_CAPTION_FILL = 198;
constexpr int UNDO_CAPTION_LINE = 235;
