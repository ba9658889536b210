#pragma once

// Changes that the stage's drags make to the selected elements of the
// current timeline: a move (or a copy with Ctrl), a move of one element's
// transformation point, and the write-back of a handle drag. They change
// the model and drop the cached displays; the repaint and the undo step are
// the caller's.

#include <utility>
#include <vector>

class CLayerModel;
class CSelEntry;

// Moves the selected elements drawn at the playhead by (dx, dy) client
// pixels; with Ctrl held each element stays and a copy moves instead. Each
// changed frame becomes a keyframe.
void MoveSelection(double dx, double dy);
// Moves the transformation point of the entry's element by (dx, dy) in the
// element's own coordinates.
void MoveSelectionPivot(const CSelEntry* entry, double dx, double dy);
// Writes the corner and origin offsets that a handle drag left in the
// entries (client pixels) into their elements' matrices. Entries whose
// points moved less than 2 pixels stay as they are. Each changed frame
// becomes a keyframe first, so that a tween rebuild keeps the change.
void CommitSelectionPointEdits(int handleKind);

// Each (layer, frame) once: the record becomes a keyframe (an in-between
// keeps what it shows) and the layer recomputes its tweens.
void KeepChangedFrames(const std::vector<std::pair<CLayerModel*, int>>& frames);
