/*
 * Applies note, insert, fold and column clicks to the current timeline's model. The eye and lock
 * tests share HitTestLayerColumn, which changes the flags as part of testing, so a click must be
 * tested once only. No edit scope is opened here. The fold functions redraw when done, while the
 * note, insert and column functions leave the refresh to their caller.
 */
#include "editing/LayerFolderCommands.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"

namespace {

// Height of the header above the first row of the layer list.
constexpr int kLayerHeaderHeight = 23;

void RedrawAfterFolderChange()
{
    RedrawLayers();
    RedrawTimeline();
    RedrawStage(true);
}

// Which column a click tests: the show column lies one row height left of
// the lock column, which ends at the row's right edge.
enum class LayerColumn { Show, Lock };

// The two ranges touch without overlapping. With right 200 and h 20, Show covers x 162 to 180 and
// Lock 181 to 200.
bool InColumn(LayerColumn column, int x, int right, int h)
{
    if (column == LayerColumn::Show)
        return x >= right - 2 * h + 2 && x <= right - h;
    return x >= right - h + 1 && x <= right;
}

// True for an empty list. Passing IsEditable with expected false asks whether all layers are
// locked.
bool AllLayers(const CTimelineModel& timeline, bool (CLayerModel::*test)() const, bool expected)
{
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        if ((layer->*test)() != expected)
            return false;
    return true;
}

bool HitTestLayerColumn(LayerColumn column, int x, int y, int* state)
{
    *state = -1;
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    CTimelineLayout& layout = timeline->GetLayout();
    const int h = layout.m_rowHeight;
    const bool show = column == LayerColumn::Show;
    for (const auto& row : layout.GetRows()) {
        // The row's bottom line is left out: with bottom 43 and h 20, y from 24 to 42 hits.
        if (!InColumn(column, x, row->right, h) || y < row->bottom - h + 1 || y > row->bottom - 1)
            continue;
        CLayerModel* layer = timeline->FindLayer(row->layerId);
        if (!layer)
            return false;
        if (show)
            timeline->SetLayerVisible(layer, !layer->IsVisible());
        else
            timeline->SetLayerEditable(layer, !layer->IsEditable());
        return true;
    }
    // The header has no rectangle of its own, so it borrows the first row's right edge; the empty
    // test must precede front(). Valid y runs from 0 to 22.
    if (layout.GetRows().empty() || !InColumn(column, x, layout.GetRows().front()->right, h) || y < 0
        || y >= kLayerHeaderHeight)
        return false;
    // The header: all shown hides all, else all are shown; none editable
    // unlocks all, else all are locked.
    const bool allSet = show ? AllLayers(*timeline, &CLayerModel::IsVisible, true)
                             : AllLayers(*timeline, &CLayerModel::IsEditable, false);
    // allSet is fixed before this loop changes the flags it was read from. The loop walks the
    // model, not the rows, so layers without a row change too. With one of three layers hidden,
    // allSet is false, all become shown and state is 1; with all three locked, all are unlocked
    // and state is 0.
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        if (show)
            timeline->SetLayerVisible(layer, !allSet);
        else
            timeline->SetLayerEditable(layer, allSet);
    }
    *state = allSet ? 0 : 1;
    return true;
}

} // namespace

void ToggleCurrentLayerNote()
{
    if (CLayerModel* layer = GetCurrentLayer())
        layer->ToggleNoteLayer();
}

int InsertNamedLayer(const CString& name, int position)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    // A missing timeline and a failed insert both end as null, and so as -1.
    CLayerModel* layer = timeline ? timeline->InsertLayer(name, position, false)
                                  : nullptr;
    return layer ? layer->m_id : -1;
}

// Only ever opens, where ToggleCurrentFolder flips; if the current layer is no folder, nothing is
// redrawn.
void ExpandLayerFolder()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* folder = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!folder || !folder->IsFolder())
        return;
    timeline->ExpandFolder(folder);
    RedrawAfterFolderChange();
}

void CollapseLayerFolder()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* folder = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!folder || !folder->IsFolder())
        return;
    timeline->CollapseFolder(folder, true);
    RedrawAfterFolderChange();
}

// Redraws whenever there is a timeline, even if no folder was closed.
void ExpandAllLayerFolders()
{
    if (CTimelineModel* timeline = GetCurrentTimeline()) {
        timeline->ExpandAllFolders();
        RedrawAfterFolderChange();
    }
}

void CollapseAllLayerFolders()
{
    if (CTimelineModel* timeline = GetCurrentTimeline()) {
        timeline->CollapseAllFolders();
        RedrawAfterFolderChange();
    }
}

bool HitTestLayerEyeColumn(int x, int y, int* state)
{
    return HitTestLayerColumn(LayerColumn::Show, x, y, state);
}

bool HitTestLayerLockColumn(int x, int y, int* state)
{
    return HitTestLayerColumn(LayerColumn::Lock, x, y, state);
}
