/*
 * Plays the movie in the view: each tick of the view's own timer repaints the stage and then moves
 * the playhead on, until the advance reports the end and playback is stopped.
 */
#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/PlayheadCommands.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <QTimerEvent>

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
    if (CTimelineViewBase* view = GetCurrentTimelineView())
        view->ScrollToCurrentFrame();
    m_paintState.m_rebuildDisplay = true;
    Redraw();
    // The advance comes after Redraw; when it fails, the stop gets a Redraw of its own and no cell
    // is selected.
    if (!AdvancePlayback(*movie, *timeline)) {
        StopPlayback();
        Redraw();
        return;
    }
    SelectCurrentFrameCell();
}
