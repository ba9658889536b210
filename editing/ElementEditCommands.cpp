/*
 * Carries out the stage's edit commands and answers when they are available. Cut, Paste and Delete
 * open an edit scope with their undo caption and report a change to it, with the panes to refresh,
 * only when the operation did something. Select All and Deselect All open no scope and redraw the
 * panes themselves. The Can functions only read state.
 */
#include "editing/ElementEditCommands.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// Some layer shows a keyframe at the playhead; with content, one that holds
// an element.
bool HasKeyFrameAtPlayhead(bool withContent)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const int frame = GetCurrentFrame();
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        // The playhead's frame is taken back to the keyframe it belongs to, so a keyframe that
        // starts earlier counts too. One such layer is enough.
        const CFrameModel* keyframe = FindLayerKeyFrame(layer, layer->GetFrame(frame));
        if (keyframe && (!withContent || !keyframe->IsEmpty()))
            return true;
    }
    return false;
}

} // namespace

void EditCut()
{
    CEditScope scope(UNDO_CAPTION_CUT_OR_DELETE);
    if (CutSelection())
        scope.Changed(EditRefresh::Timeline | EditRefresh::Explorer | EditRefresh::SelectionPanes);
}

bool EditPaste(bool inPlace)
{
    CLayerModel* layer = GetCurrentLayer();
    // Having no layer counts as handled, because false is kept for the locked layer that the user
    // is told about.
    if (!layer)
        return true;
    // Tested before the scope is opened, so a refused paste never starts an undo step.
    if (!layer->IsEditable())
        return false;
    CEditScope scope(UNDO_CAPTION_PASTE);
    if (PasteClipboard(inPlace) != 0)
        scope.Changed(EditRefresh::Timeline | EditRefresh::Library | EditRefresh::Explorer
                      | EditRefresh::SelectionPanes);
    return true;
}

void EditDelete()
{
    CEditScope scope(UNDO_CAPTION_CUT_OR_DELETE);
    if (DeleteSelectedElements() != 0)
        scope.Changed(EditRefresh::Timeline | EditRefresh::SelectionPanes | EditRefresh::Explorer);
}

bool EditSelectAll(CSelEntry** primary)
{
    // On this way out primary is left unwritten, so the caller must not read it after false.
    if (!GetCurrentTimeline())
        return false;
    *primary = SelectAllOnStage();
    SetSelectedFrame(-1);
    SelectCurrentLayerRow();
    RedrawLayers();
    RedrawTimeline();
    RedrawStage(true);
    SetActionContext(ActionContextKind::Stage);
    return true;
}

void EditDeselectAll()
{
    // The selection is emptied first, so that the redraws below already show the new state.
    ClearSelection();
    SetSelectedFrame(-1);
    SelectCurrentLayerRow();
    RedrawLayers();
    RedrawTimeline();
    InvalidateCurrentTimeline();
    RedrawStage(true);
    SetActionContext(ActionContextKind::Stage);
}

bool CanPasteElements()
{
    return GetWorkspace().GetElementClip() != nullptr;
}

bool CanSelectAllElements()
{
    return HasKeyFrameAtPlayhead(true);
}

bool CanDeselectAll()
{
    // An existing selection list alone is not enough; a layer must also show a keyframe, though it
    // may be an empty one.
    return GetSelectionList() != nullptr && HasKeyFrameAtPlayhead(false);
}
