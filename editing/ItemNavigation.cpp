/*
 * Takes the editor to a place in the current movie given by ids: it opens the timeline, then sets
 * the current layer, the playhead and the selection. GoToItemRef is lenient: once the timeline is
 * open, a layer, frame or element that is not found is passed over and the result is still 1. The
 * Navigate functions are strict: they resolve their ids into an ExplorerTarget first, and only a
 * complete target reaches OpenExplorerTarget, which changes the editor's state.
 */
#include "editing/ItemNavigation.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/SelectionCommands.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

int GoToItemRef(int timelineKind, int timelineId, int layerId, int frameNumber, int elementId)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = movie ? movie->FindTimeline(timelineKind, timelineId) : nullptr;
    if (!timeline)
        return 0;
    // A scene alone on the edit path, a symbol after the path's scene.
    if (!OpenTimeline(timeline->m_id, false, true))
        return 0;
    timeline->ClearSelection();
    // An unknown layer leaves the timeline's first layer current.
    timeline->SetCurrentLayer(layerId);
    // Read back because it may not be layerId: after an unknown id, the frame and element are
    // looked up in the first layer, and the selection names that layer's id.
    CLayerModel* layer = timeline->GetCurrentLayer();
    CFrameModel* frame = layer ? layer->FindFrameByNumber(frameNumber) : nullptr;
    if (frame) {
        timeline->SetSelectedFrame(frame->m_number);
        timeline->SetCurrentFrame(frame->m_number);
        if (elementId && frame->FindElement(elementId))
            SelectElementRefs(layer->m_id, frame->m_number, {elementId});
    }
    if (CStageViewBase* stage = GetCurrentStageView()) {
        stage->PaintState().m_fitted = false;
        stage->PaintState().m_backgroundMode = 3;
    }
    RefreshSceneViews();
    SetActionContext(ActionContextKind::Unset);
    return 1;
}

namespace {

// What the explorer names, resolved in the current movie; layerId 0 takes
// the timeline's first layer.
struct ExplorerTarget
{
    CTimelineModel* timeline = nullptr;
    CLayerModel* layer = nullptr;
    int frame = 1;
};

// Only looks things up, so a failure leaves the editor as it was, and target is written only on
// success. An elementId of 0 skips the element check.
bool ResolveExplorerTarget(int timelineId, int layerId, int frameNumber, int elementId, ExplorerTarget* target)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = movie ? movie->FindTimelineById(timelineId) : nullptr;
    if (!timeline)
        return false;
    CLayerModel* layer = layerId ? timeline->FindLayer(layerId) : timeline->GetLayers().GetHead();
    if (!layer)
        return false;
    CFrameModel* record = layer->FindFrameByNumber(frameNumber);
    if (!record || (elementId && !record->FindElement(elementId)))
        return false;
    *target = {timeline, layer, frameNumber};
    return true;
}

// False when the target was not opened (a group no free id could split).
bool OpenExplorerTarget(const ExplorerTarget& target, int elementId, bool wholeTimeline)
{
    // Comes before the opening, so the selection is gone even when OpenTimeline refuses.
    ClearSelection();
    if (!OpenTimeline(target.timeline->m_id, false, true))
        return false;
    target.timeline->SetCurrentLayer(target.layer->m_id);
    target.timeline->SetSelectedFrame(target.frame);
    target.timeline->SetCurrentFrame(target.frame);
    SelectCurrentFrameCell();
    if (wholeTimeline)
        InvalidateCurrentTimeline();
    // A scene leaves symbol editing through the movies bar, which records
    // its own step.
    if (CMoviesBarBase* bar = GetActiveMoviesBar(); bar && target.timeline->m_kind == CTimelineModel::Scene)
        bar->OnSceneNameClick();
    RefreshScenePanel();
    RedrawLayers();
    RedrawTimeline();
    // Waits until the layer and playhead stand on the element's frame, and precedes the stage
    // redraw.
    if (elementId)
        SelectElementRefs(target.layer->m_id, target.frame, {elementId});
    RedrawStageAll(true);
    SetActionContext(ActionContextKind::Unset);
    return true;
}

} // namespace

bool NavigateToTimeline(int timelineId)
{
    ExplorerTarget target;
    if (!ResolveExplorerTarget(timelineId, 0, 1, 0, &target))
        return false;
    CMovieModel* movie = GetCurrentMovie();
    // Compared before the opening, which changes the path's tail. For the timeline already at the
    // tail the target is still opened, with the playhead on frame 1, but the result is false.
    const bool another = movie->GetEditPathTail() != target.timeline;
    return OpenExplorerTarget(target, 0, true) && another;
}

bool NavigateToLayer(int timelineId, int layerId)
{
    ExplorerTarget target;
    // Layer id 0 is refused here because the resolver would take it for the first layer.
    if (!layerId || !ResolveExplorerTarget(timelineId, layerId, 1, 0, &target))
        return false;
    return OpenExplorerTarget(target, 0, false);
}

bool NavigateToFrame(int timelineId, int layerId, int frameNumber)
{
    ExplorerTarget target;
    if (!layerId || !ResolveExplorerTarget(timelineId, layerId, frameNumber, 0, &target))
        return false;
    return OpenExplorerTarget(target, 0, false);
}

bool NavigateToElement(int timelineId, int layerId, int frameNumber, int elementId)
{
    ExplorerTarget target;
    // Without the test for elementId 0, the resolver would accept the frame alone and the call
    // would return true with nothing selected.
    if (!layerId || !elementId || !ResolveExplorerTarget(timelineId, layerId, frameNumber, elementId, &target))
        return false;
    return OpenExplorerTarget(target, elementId, false);
}
