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
    const int selected = timeline->GetSelection().GetCount();
    GoToFrame(n);
    ScrollToPlayhead(timeline->GetLayout(), timeline->GetCurrentFrame());
    if (!clearFirst)
        timeline->SetSelectedFrame(-1);
    SelectCurrentLayerRow();
    InvalidateCurrentTimeline();
    RedrawStage(true);
    RedrawLayers();
    RedrawTimeline();
    // The panes stop showing the elements the frame left behind.
    if (timeline->GetSelection().GetCount() != selected)
        NotifyActionContext();
    return timeline->GetCurrentFrame();
}

// The scene after the timeline in the movie's scene list; the first scene
// after the last one when wrapping. Null when there is none to go to.
CTimelineModel* NextScene(CMovieModel& movie, const CTimelineModel& timeline, bool wrap)
{
    CTimelineModel* next = timeline.GetNext();
    if (!next && wrap)
        next = movie.GetTimelineList(CTimelineModel::Scene)->GetHead();
    return next;
}

// Playback goes on in the scene from its first frame.
void PlayIntoScene(CMovieModel& movie, CTimelineModel* scene)
{
    movie.SetCurrentTimeline(scene);
    movie.SetEditPath(scene);
    RedrawLayers();
    RebuildMovieExplorer();
    RefreshScenePanel();
    scene->SetSelectedFrame(1);
    scene->SetCurrentFrame(1);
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
        scope.Moved();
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

bool AdvancePlayback(CMovieModel& movie, CTimelineModel& timeline)
{
    const int current = timeline.GetCurrentFrame();
    if (current < timeline.GetFrameCount()) {
        timeline.SetCurrentFrame(current + 1);
        timeline.SetSelectedFrame(current + 1);
        return true;
    }
    // Only scenes follow one another; a symbol being edited loops or stops
    // on its own timeline.
    const bool allScenes = movie.m_playAllScenes && timeline.m_kind == CTimelineModel::Scene;
    if (CTimelineModel* next = allScenes ? NextScene(movie, timeline, movie.m_loopPlayback) : nullptr) {
        PlayIntoScene(movie, next);
        return true;
    }
    if (!movie.m_loopPlayback)
        return false;
    timeline.SetCurrentFrame(1);
    timeline.SetSelectedFrame(1);
    return true;
}
