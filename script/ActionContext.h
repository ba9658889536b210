#pragma once

// What the Actions pane reads of the current selection, and the one
// notification of a selection change beyond the views. The readers stand
// where the command layer's own will come: the primary selected element, the
// frame record at the playhead and the keyframe that owns a frame.

class CElementInst;
class CFrameModel;
class CLayerModel;

CElementInst* GetPrimarySelectedElement();
// The current layer's record at the playhead; with orLast, the layer's last
// record when the playhead is past its frames.
CFrameModel* GetFrameRecord(bool orLast);
// The frame itself when it is a keyframe, else the keyframe it belongs to.
CFrameModel* FindLayerKeyFrame(const CLayerModel* layer, CFrameModel* frame);

// Sent after every change of the selection or of the current timeline: the
// Actions pane loads the script of the new selection.
void NotifyActionContextChanged();
