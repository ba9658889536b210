#include "editing/PlayheadCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>

namespace {

// Keeps the playhead inside the frame area.
void ScrollToPlayhead(CTimelineLayout& layout, int playhead)
{
    if (!layout.ScrollFrameIntoView(playhead))
        return;
    if (CTimelineViewBase* view = GetCurrentTimelineView())
        view->UpdateScrollBars();
}

// The playhead to n, the timeline scrolled after it and the views redrawn;
// clearFirst says whether the selected frame is cleared before the move.
int MovePlayhead(int n, bool clearFirst)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return 0;
    if (clearFirst)
        timeline->SetSelectedFrame(-1);
    GoToFrame(n);
    ScrollToPlayhead(timeline->GetLayout(), timeline->GetCurrentFrame());
    if (!clearFirst)
        timeline->SetSelectedFrame(-1);
    SelectCurrentLayerRow();
    InvalidateCurrentTimeline();
    RedrawStage(true);
    RedrawLayers();
    RedrawTimeline();
    return timeline->GetCurrentFrame();
}

} // namespace

int GoToFirstFrame()
{
    return MovePlayhead(1, true);
}

int GoToLastFrame()
{
    return MovePlayhead(GetFrameCount(), true);
}

int StepForward()
{
    const int playhead = GetCurrentFrame();
    return MovePlayhead(playhead < GetFrameCount() ? playhead + 1 : playhead, false);
}

int StepBackward()
{
    const int playhead = GetCurrentFrame();
    return MovePlayhead(playhead > 1 ? playhead - 1 : playhead, false);
}

void RunPlayheadCommand(int (*move)())
{
    CEditScope scope(UNDO_CAPTION_MOVE_PLAYHEAD);
    const int before = GetCurrentFrame();
    if (move() != before)
        scope.Changed();
}

CMovieModel* ToggleLoopPlayback()
{
    CMovieModel* movie = GetCurrentMovie();
    if (movie)
        movie->m_loopPlayback = !movie->m_loopPlayback;
    return movie;
}

CMovieModel* TogglePlayAllScenes()
{
    CMovieModel* movie = GetCurrentMovie();
    if (movie)
        movie->m_playAllScenes = !movie->m_playAllScenes;
    return movie;
}
