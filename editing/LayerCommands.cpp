/*
 * Decides which layer-list commands are offered for the current timeline and carries them out,
 * from menu ids as well as from clicks, renames and drops in the list. GetLayerCommandState only
 * reads the model, while RunLayerCommand sends an id to a helper that edits it. An editing helper
 * here opens a CEditScope before touching the model and calls Changed only after something really
 * changed, with flags naming what to refresh. Helpers that add or remove rows pass through
 * AfterRowsChanged first, so the layout matches the model by then. The expand and collapse ids go
 * straight to LayerFolderCommands, which does its own redrawing.
 */
#include "editing/LayerCommands.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/LayerFolderCommands.h"
#include "editing/LayerMoves.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>

namespace {

using namespace EditRefresh;

// A null layer is of no type, so the results of GetCurrentLayer and LayerAbove can be passed in
// unchecked.
bool IsType(const CLayerModel* layer, int type)
{
    return layer && layer->m_type == type;
}

// Walks from the head and returns null for the top layer. The layer must not be null: the last
// layer's GetNext would match it and the last layer would come back. KindState calls this only
// once the layer's type has matched.
const CLayerModel* LayerAbove(const CTimelineModel& timeline, const CLayerModel* layer)
{
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        if (p->GetNext() == layer)
            return p;
    return nullptr;
}

// The list is flat, so folders nested in other folders are tested too.
bool AnyFolder(const CTimelineModel& timeline, bool collapsed)
{
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        if (p->IsFolder() && p->m_collapsed == collapsed)
            return true;
    return false;
}

// A leader's or follower's command: checked on the leader (or follower)
// itself, offered there and on the layer types the model turns into it.
CLayerCommandState KindState(const CLayerModel* layer, int type, int convertible, bool followerOfAbove,
                             const CTimelineModel& timeline, int leader, int follower)
{
    // This comes before the test of the layer above, so a layer that already has the kind can be
    // switched off wherever it stands.
    if (IsType(layer, type))
        return {true, true};
    // For Masked, a Normal or Mask layer qualifies here, but only if the layer above is a Mask or
    // Masked one. A Normal layer under a Guide stays disabled, and so does the top layer, whose
    // LayerAbove is null.
    bool enabled = IsType(layer, CLayerModel::Normal) || IsType(layer, convertible);
    if (enabled && followerOfAbove) {
        const CLayerModel* above = LayerAbove(timeline, layer);
        enabled = IsType(above, leader) || IsType(above, follower);
    }
    return {enabled, false};
}

// The rows changed: the layout follows the model, the frame grid forgets
// its selection rectangle and sets its bars.
void AfterRowsChanged()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CTimelineLayout& layout = timeline->GetLayout();
    layout.Rebuild(timeline);
    layout.m_selectionRect.anchorFrame = layout.m_selectionRect.endFrame = 0;
    if (CTimelineViewBase* view = GetCurrentTimelineView())
        view->UpdateScrollBars();
}

// The layers the delete leaves when this one goes: whether any of them can
// hold frames. A timeline keeps at least one such layer.
bool LeavesADrawingLayer(const CTimelineModel& timeline, const CLayerModel& layer)
{
    // A folder's contents count as going with it. With A and B in folder F and C outside, deleting
    // F leaves C and is allowed; without C nothing but F's own layers exists and the answer is
    // false.
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        if (p != &layer && !p->IsFolder() && !layer.ContainsLayer(p))
            return true;
    return false;
}

// Serves both the layer and the folder delete command, and takes the whole row selection rather
// than the current layer alone.
void DeleteSelectedLayers()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CTimelineLayout& layout = timeline->GetLayout();
    layout.Rebuild(timeline);
    // The ids first: each deletion renumbers the rows. With no row chosen
    // (after an open or an undo) the current layer is the one deleted, as
    // the update rules judge by it.
    std::vector<int> ids = layout.GetSelectedLayerIds();
    if (ids.empty())
        if (const CLayerModel* current = timeline->GetCurrentLayer())
            ids.push_back(current->m_id);
    CEditScope scope(UNDO_CAPTION_DELETE_LAYER);
    // Each id is looked up and judged afresh, because an earlier pass may have removed the layer
    // or made it the last one. If the timeline holds just A and B and both are selected, A goes
    // because B remains, then B is skipped.
    for (int id : ids) {
        const CLayerModel* layer = timeline->FindLayer(id);
        if (!layer || !LeavesADrawingLayer(*timeline, *layer))
            continue;
        // The layer count tells whether the delete took effect; a call that removes nothing does
        // not mark the scope.
        const int before = timeline->GetLayers().GetCount();
        timeline->DeleteLayer(id);
        if (timeline->GetLayers().GetCount() != before)
            scope.Changed();
    }
    if (!scope.HasChanged())
        return;
    // Shapes only the deleted layers showed go with them.
    DeleteUnusedShapes();
    AfterRowsChanged();
    scope.Changed(Frames | Explorer);
}

// Cuts the current layer alone, whatever rows are selected, under the delete caption. If the count
// stays the same it returns before the shapes, the layout or the scope are touched.
void CutLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CEditScope scope(UNDO_CAPTION_DELETE_LAYER);
    const int before = timeline->GetLayers().GetCount();
    timeline->CutCurrentLayer();
    if (timeline->GetLayers().GetCount() == before)
        return;
    DeleteUnusedShapes();
    AfterRowsChanged();
    scope.Changed(Frames | Explorer);
}

void InsertRow(bool folder)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CEditScope scope(UNDO_CAPTION_INSERT_LAYER);
    CTimelineLayout& layout = timeline->GetLayout();
    // Rebuilt before m_currentRow is read below, so the row belongs to the present list.
    layout.Rebuild(timeline);
    // The position is never below 1: current row 0 gives 1, row 3 gives 3. A folder is created
    // without a position. InsertNamedLayer reports failure as -1, NewLayerFolder as null.
    const bool made = folder ? timeline->NewLayerFolder(CString()) != nullptr
                             : InsertNamedLayer(CString(), std::max(1, layout.m_currentRow)) != -1;
    if (!made)
        return;
    AfterRowsChanged();
    scope.Changed(Frames | Explorer);
}

void PasteLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !GetWorkspace().GetLayerClip())
        return;
    CEditScope scope(UNDO_CAPTION_INSERT_LAYER);
    if (!timeline->PasteLayer())
        return;
    AfterRowsChanged();
    scope.Changed(Frames | Explorer | Library);
}

// Mask, Masked, Guide, Guided and Note: the current layer's kind.
template <class Change>
void ChangeLayerKind(Change change)
{
    // The callback edits the timeline and returns whether it did anything; on false, Changed is
    // not called. The rows stay as they are, so the layout is not rebuilt.
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CEditScope scope(UNDO_CAPTION_LAYER_STATE);
    if (change(*timeline))
        scope.Changed(Display | Stage | Layers | Timeline);
}

// Picks one of two model methods by the current layer's type: the Mask command calls
// ClearCurrentLayerMask on a Mask layer and MakeCurrentLayerMask on another kind. Callers take a
// null result as no change.
CLayerModel* ToggleKind(CTimelineModel& timeline, int type, CLayerModel* (CTimelineModel::*clear)(),
                        CLayerModel* (CTimelineModel::*make)())
{
    const CLayerModel* layer = timeline.GetCurrentLayer();
    return IsType(layer, type) ? (timeline.*clear)() : (timeline.*make)();
}

} // namespace

CLayerCommandState GetLayerCommandState(UINT id)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return {};
    const CLayerModel* layer = timeline->GetCurrentLayer();
    const bool folder = layer && layer->IsFolder();
    // Folders count here too, so one layer and one folder make two.
    const bool several = timeline->GetLayers().GetCount() >= 2;
    switch (id) {
    case ID_MOVIE_INSERT_LAYER:
    case ID_LAYER_INSERT_FOLDER:
    case ID_LAYER_RENAME:
        return {true, false};
    // Tells apart two ids that run the same delete: for a given current layer at most one of
    // Delete and Delete Folder is enabled.
    case ID_LAYER_DELETE:
    case ID_LAYER_CUT:
        return {several && !folder, false};
    case ID_LAYER_DELETE_FOLDER:
        return {several && folder, false};
    case ID_LAYER_COPY:
        return {layer && !folder, false};
    case ID_LAYER_PASTE:
        return {GetWorkspace().GetLayerClip() != nullptr, false};
    case ID_LAYER_NOTE:
        return {layer && !folder, layer && layer->IsNoteLayer()};
    // The two zeros are unused, since a leader's state does not depend on the layer above.
    case ID_LAYER_MASK:
        return KindState(layer, CLayerModel::Mask, CLayerModel::Masked, false, *timeline, 0, 0);
    case ID_LAYER_MASKED:
        return KindState(layer, CLayerModel::Masked, CLayerModel::Mask, true, *timeline, CLayerModel::Mask,
                         CLayerModel::Masked);
    case ID_LAYER_GUIDE:
        return KindState(layer, CLayerModel::Guide, CLayerModel::Guided, false, *timeline, 0, 0);
    case ID_LAYER_GUIDED:
        return KindState(layer, CLayerModel::Guided, CLayerModel::Guide, true, *timeline, CLayerModel::Guide,
                         CLayerModel::Guided);
    // The folder flag is false for a null layer, so the && keeps m_collapsed from being read
    // through one.
    case ID_LAYER_EXPAND_FOLDER:
        return {folder && layer->m_collapsed, false};
    case ID_LAYER_COLLAPSE_FOLDER:
        return {folder && !layer->m_collapsed, false};
    // Both of the all-folder commands are enabled when some folders are open and others closed.
    case ID_LAYER_EXPAND_ALL:
        return {AnyFolder(*timeline, true), false};
    case ID_LAYER_COLLAPSE_ALL:
        return {AnyFolder(*timeline, false), false};
    default:
        return {};
    }
}

// True means the id was recognised, not that anything changed: a command that finds nothing to do
// still returns true.
bool RunLayerCommand(UINT id)
{
    switch (id) {
    case ID_MOVIE_INSERT_LAYER:
        InsertRow(false);
        break;
    case ID_LAYER_INSERT_FOLDER:
        InsertRow(true);
        break;
    case ID_LAYER_DELETE:
    case ID_LAYER_DELETE_FOLDER:
        DeleteSelectedLayers();
        break;
    case ID_LAYER_CUT:
        CutLayer();
        break;
    case ID_LAYER_COPY:
        if (CTimelineModel* timeline = GetCurrentTimeline())
            timeline->CopyCurrentLayer();
        break;
    case ID_LAYER_PASTE:
        PasteLayer();
        break;
    case ID_LAYER_NOTE:
        ChangeLayerKind([](CTimelineModel& timeline) {
            // ToggleCurrentLayerNote returns nothing, so the presence of a current layer stands in
            // for its result.
            if (!timeline.GetCurrentLayer())
                return false;
            ToggleCurrentLayerNote();
            return true;
        });
        break;
    case ID_LAYER_MASK:
        ChangeLayerKind([](CTimelineModel& t) {
            return ToggleKind(t, CLayerModel::Mask, &CTimelineModel::ClearCurrentLayerMask,
                              &CTimelineModel::MakeCurrentLayerMask) != nullptr;
        });
        break;
    case ID_LAYER_MASKED:
        ChangeLayerKind([](CTimelineModel& t) {
            return ToggleKind(t, CLayerModel::Masked, &CTimelineModel::ReleaseMaskedLayers,
                              &CTimelineModel::MakeCurrentLayerMasked) != nullptr;
        });
        break;
    case ID_LAYER_GUIDE:
        ChangeLayerKind([](CTimelineModel& t) {
            return ToggleKind(t, CLayerModel::Guide, &CTimelineModel::ClearCurrentLayerGuide,
                              &CTimelineModel::MakeCurrentLayerGuide) != nullptr;
        });
        break;
    case ID_LAYER_GUIDED:
        ChangeLayerKind([](CTimelineModel& t) {
            return ToggleKind(t, CLayerModel::Guided, &CTimelineModel::ReleaseGuidedLayers,
                              &CTimelineModel::MakeCurrentLayerGuided) != nullptr;
        });
        break;
    case ID_LAYER_EXPAND_FOLDER:
        ExpandLayerFolder();
        break;
    case ID_LAYER_COLLAPSE_FOLDER:
        CollapseLayerFolder();
        break;
    case ID_LAYER_EXPAND_ALL:
        ExpandAllLayerFolders();
        break;
    case ID_LAYER_COLLAPSE_ALL:
        CollapseAllLayerFolders();
        break;
    default:
        return false;
    }
    return true;
}

void RenameLayer(int layerId, const CString& name)
{
    // An unchanged name returns before the scope opens, so confirming the same text leaves no undo
    // step.
    CLayerModel* layer = FindLayer(layerId);
    if (!layer || layer->m_name == name)
        return;
    CEditScope scope(UNDO_CAPTION_RENAME_LAYER);
    layer->m_name = name;
    scope.Changed(Layers | Explorer);
}

CLayerColumnClick ClickLayerColumn(int x, int y)
{
    // The scope must open before the hit tests, because they flip the flags themselves when they
    // hit. A miss leaves without calling Changed.
    CEditScope scope(UNDO_CAPTION_LAYER_STATE);
    // The header's state: 1 all became shown (eye) or locked (lock), 0 the
    // opposite, -1 a row.
    int state = -1;
    // A hit on the eye column short-circuits the lock test, so one click changes one column.
    const bool eye = HitTestLayerEyeColumn(x, y, &state);
    if (!eye && !HitTestLayerLockColumn(x, y, &state))
        return CLayerColumnClick::None;
    scope.Changed(Display | Stage | Layers);
    if (state < 0)
        return CLayerColumnClick::Row;
    // State 1 means shown for the eye but locked for the lock, hence the comparison with eye. Eye
    // 1 and lock 0 give AllShownOrUnlocked; eye 0 and lock 1 give AllHiddenOrLocked.
    return (state == 1) == eye ? CLayerColumnClick::AllShownOrUnlocked : CLayerColumnClick::AllHiddenOrLocked;
}

void ToggleCurrentFolder()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* folder = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!folder || !folder->IsFolder())
        return;
    CEditScope scope(UNDO_CAPTION_EXPAND_FOLDER);
    if (folder->m_collapsed)
        timeline->ExpandFolder(folder);
    else
        timeline->CollapseFolder(folder, true);
    // Folding alters the rows, so the layout is rebuilt before the scroll bars are set.
    // AfterRowsChanged is not used here, so the frame selection rectangle is left alone.
    timeline->GetLayout().Rebuild(timeline);
    if (CTimelineViewBase* view = GetCurrentTimelineView())
        view->UpdateScrollBars();
    scope.Changed(Frames);
}

bool DropSelectedLayers(const std::vector<int>& layerIds, int anchorLayerId, int targetId, bool dropAbove)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    CEditScope scope(UNDO_CAPTION_MOVE_LAYERS);
    // Layers are passed as ids because their rows change with the move; the loop below reads m_row
    // only after the model has renumbered them.
    if (!DropLayers(*timeline, layerIds, targetId, dropAbove))
        return false;
    // The moved layers stay selected at their new rows.
    CTimelineLayout& layout = timeline->GetLayout();
    layout.Rebuild(timeline);
    layout.ClearRowSelection(true);
    for (int id : layerIds)
        if (const CLayerModel* layer = timeline->FindLayer(id))
            layout.ClickRow(2, layer->m_row);
    // Set after the clicks so that this value is the one that stands. If the anchor layer is not
    // found, the layout keeps its own.
    if (const CLayerModel* anchor = timeline->FindLayer(anchorLayerId))
        layout.m_anchorRow = anchor->m_row;
    layout.SelectFramesOfRows();
    scope.Changed(Frames | Explorer);
    return true;
}
