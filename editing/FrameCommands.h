#pragma once

// Keyframes where an edit lands, tweens marked for re-interpolation, the
// keyframe's sound and the snap of a dragged point onto a motion guide.
// The callers record the undo steps.

class CFrameModel;

// Record n of the layer (by id) of the current timeline becomes a keyframe;
// the keyframe before it is rebuilt when it starts a tween.
void MakeKeyFrameAt(int layerId, int frameNumber);
// The current layer's record at the playhead, made a keyframe when it was an
// in-between frame; null without one.
CFrameModel* EnsureKeyFrameAtPlayhead();
// After elements were deleted at the playhead: the tween that holds the
// record is rebuilt. The record, or null.
CFrameModel* MarkCurrentTweenDirty();
// The sound of the keyframe that owns the record at the playhead; tells the
// user when there is no such frame.
void SetFrameSound(int soundId);
// The foot point (view pixels) on the nearest path of the first element of
// the selected element's guide layer that comes within 11 pixels of (x, y),
// with that element's layer id, frame number and element id.
bool SnapToMotionGuide(double x, double y, double* outX, double* outY, int* layerId, int* frameNumber,
                       int* elementId);
