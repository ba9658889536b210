// Zoom, fitting, scrolling, the rulers switch and the hand tool's pan.

#include "stage/DrawView.h"

#include "model/movie/TimelineModel.h"

#include <QWheelEvent>

#include <algorithm>

// Common last step for a changed viewport. Mode 3 is one of the two background modes for which the
// paint renders a new background instead of restoring the old one, and m_viewMoved has the display
// lists moved to the new origin or zoom. It asks for no paint itself: callers pair it with
// InvalidateView and Redraw, otherwise the cached picture could be shown again.
void CDrawView::StoreForRendering(const CStageViewport& viewport)
{
    StoreViewport(viewport);
    m_paintState.m_backgroundMode = 3;
    m_paintState.m_viewMoved = true;
}

// The zoom is passed on as given, so a caller that multiplies zooms limits it first, as
// ZoomByFactor does. Nothing is painted here either; SetZoomPercent and the wheel call Redraw
// afterwards.
void CDrawView::ZoomAt(int x, int y, double zoom)
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    viewport.ZoomAt(x, y, zoom, size(), MovieSize());
    // The picture shows the old zoom: the next paint takes the display to
    // the new one and draws it, whoever asked for the zoom.
    InvalidateView();
    StoreForRendering(viewport);
    UpdateScrollBars();
}

// The fixed point is the gesture's last drag point, so a caller that wants another centre must set
// m_dragX and m_dragY first. At zoom 1.5 a factor of 2 asks for 3.0, which is then held between
// MinZoom and MaxZoom.
void CDrawView::ZoomByFactor(double factor)
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    ZoomAt(m_gesture.m_dragX, m_gesture.m_dragY, std::clamp(viewport.zoom * factor, MinZoom, MaxZoom));
}

int CDrawView::GetZoomPercent() const
{
    CStageViewport viewport;
    // The cast cuts the fraction off: a zoom of 0.666 reads as 66. Without a viewport the answer
    // is 100.
    return GetViewport(&viewport) ? int(viewport.zoom * 100) : 100;
}

void CDrawView::SetZoomPercent(int percent)
{
    InvalidateView();
    // -1 leaves the zoom alone, though the view has already been invalidated. Other values zoom
    // about the middle of the client area, 150 giving a zoom of 1.5.
    if (percent == -1 || !CurrentTimeline())
        return;
    ZoomAt(width() / 2, height() / 2, percent * 0.01);
    Redraw();
}

// Leaves InvalidateView and Redraw to the caller, as ZoomFitInWindow and ZoomShowAll do around it.
void CDrawView::FitMovieInWindow()
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    viewport.FitMovie(size(), MovieSize());
    StoreForRendering(viewport);
    UpdateScrollBars();
}

void CDrawView::ZoomFitInWindow()
{
    InvalidateView();
    FitMovieInWindow();
    Redraw();
}

void CDrawView::ZoomShowAll()
{
    InvalidateView();
    CTimelineModel* timeline = CurrentTimeline();
    CStageViewport viewport;
    if (!timeline || !GetViewport(&viewport))
        return;
    // The content box comes from the display lists, in client pixels.
    if (m_paintState.m_rebuildDisplay)
        RebuildDisplay();
    else if (m_paintState.m_viewMoved)
        MoveDisplayToView();
    double left, top, right, bottom;
    // The lists had to be brought up to the current view first, since a box measured at an older
    // zoom or origin would be fitted wrongly. With no visible content to measure, the movie itself
    // is fitted.
    if (timeline->GetVisibleBounds(&left, &top, &right, &bottom)) {
        viewport.ShowBox(QRectF(QPointF(left, top), QPointF(right, bottom)), size(), MovieSize());
        StoreForRendering(viewport);
        UpdateScrollBars();
    } else {
        FitMovieInWindow();
    }
    Redraw();
}

void CDrawView::LayoutScrollBars()
{
    // The bars call back into Scroll and SetStageCursor through these lambdas, which hold `this`,
    // so the view must outlive them.
    m_scrollBars.Layout(
        *this, m_rulerWidth, [this](bool horizontal, int code, int position) { Scroll(horizontal, code, position); },
        [this](int cursorId) { SetStageCursor(cursorId); });
    InvalidateView();
    UpdateScrollBars();
}

void CDrawView::UpdateScrollBars()
{
    CStageViewport viewport;
    viewport.rulerWidth = m_rulerWidth;
    const bool known = GetViewport(&viewport);
    m_scrollBars.Update(viewport, known, size());
}


void CDrawView::OnHScroll(int code, int position)
{
    Scroll(true, code, position);
}

void CDrawView::OnVScroll(int code, int position)
{
    Scroll(false, code, position);
}

// Works on a local copy of the viewport, which takes effect only when StoreForRendering writes it
// back. A bar that cannot scroll in this direction leaves the view untouched.
void CDrawView::Scroll(bool horizontal, int code, int position)
{
    CStageViewport viewport;
    if (!m_scrollBars.CanScroll(horizontal) || !GetViewport(&viewport))
        return;
    if (m_scrollBars.Scroll(horizontal, code, position, viewport, size()))
        InvalidateView();
    StoreForRendering(viewport);
    Redraw();
}

void CDrawView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Accepted before any early return, so that Qt does not pass the event on to the parent
    // widget.
    event->accept();
    if (delta == 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // ZoomByFactor zooms about the drag point, so the middle of the view is put there first.
        m_gesture.m_dragX = width() / 2;
        m_gesture.m_dragY = height() / 2;
        ZoomByFactor(delta < 0 ? 2.0 : 0.5);
        Redraw();
        return;
    }
    const bool horizontal = (event->modifiers() & Qt::ControlModifier) != 0;
    CStageViewport viewport;
    if (!m_scrollBars.CanScroll(horizontal) || !GetViewport(&viewport))
        return;
    // The whole batch of steps first, then one repaint after the last.
    m_scrollBars.Wheel(horizontal, delta, viewport, size());
    InvalidateView();
    StoreForRendering(viewport);
    Redraw();
    // The repaint wiped the pen's path in progress off the surface.
    if (m_gesture.m_dragging)
        RedrawPenPath();
}

void CDrawView::OnViewRulers()
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    viewport.rulerWidth = viewport.rulerWidth == 0 ? RulerThickness : 0;
    // Kept in step with the viewport's width, because LayoutScrollBars reads the member. That call
    // also invalidates the view, so the Redraw below draws a new picture.
    m_rulerWidth = viewport.rulerWidth;
    StoreForRendering(viewport);
    LayoutScrollBars();
    Redraw();
}

// Both boxes come with exclusive right and bottom edges. TRUE means the view moved and was
// redrawn; FALSE means there was no viewport or no scroll was needed, and nothing is repainted.
BOOL CDrawView::ScrollRectIntoView(int boxLeft, int boxTop, int boxRight, int boxBottom, int visibleLeft,
                                   int visibleTop, int visibleRight, int visibleBottom)
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return FALSE;
    // A QRect made from two points includes its second point, hence the minus one: left 10 and
    // right 20 become columns 10 to 19, ten wide.
    if (!viewport.ScrollBoxIntoView(QRect(QPoint(boxLeft, boxTop), QPoint(boxRight - 1, boxBottom - 1)),
                                    QRect(QPoint(visibleLeft, visibleTop), QPoint(visibleRight - 1, visibleBottom - 1))))
        return FALSE;
    // The picture shows the old view: it is drawn for the new one.
    InvalidateView();
    StoreForRendering(viewport);
    UpdateScrollBars();
    Redraw();
    return TRUE;
}
