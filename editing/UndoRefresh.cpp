#include "editing/CommandLayer.h"

#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/TimelineModel.h"

namespace {

// Redo repaints the stage before the layer and
// timeline views.
void RefreshAfterHistoryMove(bool redo)
{
    CTimelineViewBase* timeline = GetCurrentTimelineView();
    if (!timeline)
        return;
    timeline->UpdateScrollBars();
    auto redrawRows = [] {
        RedrawLayers();
        RedrawTimeline();
    };
    auto redrawStage = [] {
        if (CStageViewBase* stage = GetCurrentStageView()) {
            stage->PaintState().m_fitted = false;
            stage->PaintState().m_backgroundMode = 3;
            stage->PaintState().m_rebuildDisplay = true;
            stage->Redraw();
        }
    };
    if (redo) {
        redrawStage();
        redrawRows();
    } else {
        redrawRows();
        redrawStage();
    }
    RebuildMovieExplorer();
    RefreshLibraryPane();
    UpdateMoviesBar(redo ? 2 : 1);
    RefreshScenePanel();
    RefreshColorMixerBitmaps();
    // The scripts too came back from the step: the Actions pane reloads
    // even the target it shows.
    SetActionContext(ActionContextKind::Stage, true);
}

} // namespace

void UndoAndRefresh(CUntitledDoc* document, unsigned steps)
{
    if (!document)
        return;
    document->Undo(steps);
    RefreshAfterHistoryMove(false);
}

void RedoAndRefresh(CUntitledDoc* document, unsigned steps)
{
    if (!document)
        return;
    document->Redo(steps);
    RefreshAfterHistoryMove(true);
}
