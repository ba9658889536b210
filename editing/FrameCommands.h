#pragma once

// Keyframes where an edit lands, tweens marked for re-interpolation, the
// keyframe's sound and the snap of a dragged point onto a motion guide, whose
// callers record the undo steps; and the frame grid's commands on the
// selected frame blocks with their update rules.

class CDisplayItem;
class CFrameModel;
class CTimelineLayout;

// Record n of the layer (by id) of the current timeline becomes a keyframe;
// the keyframe before it is rebuilt when it starts a tween.
void MakeKeyFrameAt(int layerId, int frameNumber);
// The record at the playhead of the layer (by id) of the current timeline,
// made a keyframe as MakeKeyFrameAt does when it was an in-between frame;
// null without one. An edit on the stage calls it for the layer of the
// element it edits, whichever layer is current, once it knows that it
// changes something and before it writes: the writers then give the new
// keyframe items of its own, and the keyframe before it keeps what it
// showed.
CFrameModel* EnsureKeyFrameAtPlayhead(int layerId);
// Before a stage edit writes the shape that a display item at the playhead
// shows: the item's frame becomes a keyframe, then the shape the element's
// own; on a guide layer the keyframe is kept as changed (KeepChangedFrames),
// so that the layers it guides follow the new path.
void OwnShapeAtPlayhead(const CDisplayItem& item, int shapeId);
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

// The frame grid's commands on the selected blocks of the layout, the current
// timeline's as rebuilt by the caller (null does nothing). A block on a row
// that shows a folder takes no part. Each that changes the movie runs in one
// edit scope (one undo step, none when nothing changed) and raises the action
// context of the frames.
//
// Insert, Convert: on a block of one frame the operation runs once with mode
// 0, else on every frame of the block with mode 1; the playhead and the
// selected frame go to the last frame processed.
void InsertFrameAtSelection(CTimelineLayout* layout);
void InsertKeyframeAtSelection(CTimelineLayout* layout);
void InsertBlankKeyframeAtSelection(CTimelineLayout* layout);
void ConvertSelectionToKeyframes(CTimelineLayout* layout);
// The stage's selection is cleared first.
void ConvertSelectionToBlankKeyframes(CTimelineLayout* layout);
// Clear and Remove free the shapes nothing shows any more; Remove keeps the
// playhead within the timeline's frames.
void ClearSelectedKeyframes(CTimelineLayout* layout);
void RemoveSelectedFrames(CTimelineLayout* layout);
// A tween starts on each frame of the blocks without one, except a keyframe
// that ends the tween before it; Remove takes away the tweens on the blocks'
// frames.
void CreateSelectionMotionTweens(CTimelineLayout* layout);
void RemoveSelectionMotionTweens(CTimelineLayout* layout);
// The frames clipboard (FrameClipboard.h): Cut leaves the playhead on the
// last cut frame (at most the frame count); Paste starts at the first
// block's last frame.
void CutSelectedFrames(CTimelineLayout* layout);
void CopySelectedFrames(const CTimelineLayout* layout);
void PasteOverSelectedFrames(CTimelineLayout* layout);

// The update rules. Insert and Convert: the current layer takes frames.
bool CurrentLayerTakesFrames();
// Some block before the first row without a layer starts on an existing
// frame.
bool CanRemoveSelectedFrames(const CTimelineLayout* layout);
bool SelectionHoldsKeyFrame(const CTimelineLayout* layout);
// Some block starts on a frame without a tween (Create) or with one (Remove).
bool CanCreateMotionTween(const CTimelineLayout* layout);
bool CanRemoveMotionTween(const CTimelineLayout* layout);
// Cut and Copy: one rectangle of whole rows, starting on an existing frame.
bool CanCopySelectedFrames(const CTimelineLayout* layout);
bool CanPasteFrames();

// The cell width of the current timeline's grid; button states keep their
// wide cells. Whether the timeline takes one.
bool CanSetCellWidth();
bool SetTimelineCellWidth(int width);
