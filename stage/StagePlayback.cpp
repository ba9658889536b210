#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <QTimerEvent>

namespace {

// The scene after the timeline in the movie's scene list; the first scene
// after the last one when wrapping. Null when there is none to go to.
CTimelineModel* NextScene(CMovieModel& movie, const CTimelineModel& timeline, bool wrap)
{
    CTimelineModel* next = timeline.GetNext();
    if (!next && wrap)
        next = movie.GetTimelineList(CTimelineModel::Scene)->GetHead();
    return next;
}

void GoToScene(CMovieModel& movie, CTimelineModel* scene)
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

void CDrawView::timerEvent(QTimerEvent* event)
{
    if (m_timerId && event->timerId() == m_timerId)
        OnPlaybackTick();
    else
        CView::timerEvent(event);
}

void CDrawView::OnPlaybackTick()
{
    // The caret's blink owns the timer while a text is edited.
    if (m_textEditor)
        return;
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = CurrentTimeline();
    if (!movie || !timeline)
        return;
    const int current = timeline->GetCurrentFrame();
    const int count = timeline->GetFrameCount();
    if (CTimelineViewBase* view = GetCurrentTimelineView())
        view->ScrollToCurrentFrame();
    m_paintState.m_rebuildDisplay = true;
    Redraw();

    if (current < count) {
        timeline->SetCurrentFrame(current + 1);
        timeline->SetSelectedFrame(current + 1);
    } else {
        // Only scenes follow one another; a symbol being edited loops or
        // stops on its own timeline.
        const bool allScenes = movie->m_playAllScenes && timeline->m_kind == CTimelineModel::Scene;
        CTimelineModel* next = allScenes ? NextScene(*movie, *timeline, movie->m_loopPlayback) : nullptr;
        if (next) {
            GoToScene(*movie, next);
        } else if (movie->m_loopPlayback) {
            timeline->SetCurrentFrame(1);
            timeline->SetSelectedFrame(1);
        } else {
            StopPlayback();
            Redraw();
            return;
        }
    }
    SelectCurrentFrameCell();
}
