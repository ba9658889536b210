// Zoom, fitting, scrolling, the rulers switch and the hand tool's pan.

#include "stage/DrawView.h"

#include "model/movie/TimelineModel.h"
#include "panels/CustomScrollBar.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>

void CDrawView::StoreForRendering(const CStageViewport& viewport)
{
    StoreViewport(viewport);
    m_paintState.m_backgroundMode = 3;
    m_paintState.m_viewMoved = true;
}

void CDrawView::ZoomAt(int x, int y, double zoom)
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    viewport.ZoomAt(x, y, zoom, size(), MovieSize());
    StoreForRendering(viewport);
    UpdateScrollBars();
}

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
    return GetViewport(&viewport) ? int(viewport.zoom * 100) : 100;
}

void CDrawView::SetZoomPercent(int percent)
{
    InvalidateView();
    if (percent == -1 || !CurrentTimeline())
        return;
    ZoomAt(width() / 2, height() / 2, percent * 0.01);
    Redraw();
}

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
    if (!m_hScrollBar) {
        m_hScrollBar = new CCustomScrollBar(Qt::Horizontal, this);
        m_vScrollBar = new CCustomScrollBar(Qt::Vertical, this);
        connect(m_hScrollBar, &QScrollBar::actionTriggered, this, [this](int a) { OnScrollAction(true, a); });
        connect(m_vScrollBar, &QScrollBar::actionTriggered, this, [this](int a) { OnScrollAction(false, a); });
        // The view then holds the arrow as its shown cursor, so that the
        // tool's cursor is set again when the mouse comes back from a bar.
        for (CCustomScrollBar* bar : {m_hScrollBar, m_vScrollBar})
            connect(bar, &CCustomScrollBar::stageCursorRequested, this, [this](UINT id) { SetStageCursor(int(id)); });
    }
    const int r = m_rulerWidth;
    m_vScrollBar->setGeometry(width() - ScrollBarThickness, r, ScrollBarThickness,
                              std::max(0, height() - ScrollBarThickness - r));
    m_hScrollBar->setGeometry(r, height() - ScrollBarThickness, std::max(0, width() - ScrollBarThickness - r),
                              ScrollBarThickness);
    InvalidateView();
    UpdateScrollBars();
}

void CDrawView::UpdateScrollBars()
{
    if (!m_hScrollBar)
        return;
    CStageViewport viewport;
    viewport.rulerWidth = m_rulerWidth;
    const bool known = GetViewport(&viewport);
    auto apply = [](QScrollBar* bar, const CScrollState& s) {
        const QSignalBlocker block(bar);
        bar->setRange(0, s.maximum);
        bar->setPageStep(s.page);
        bar->setValue(s.position);
    };
    apply(m_hScrollBar, ScrollStateFor(known ? &viewport : nullptr, viewport.originX, viewport.VisibleWidth(size()),
                                       width()));
    apply(m_vScrollBar, ScrollStateFor(known ? &viewport : nullptr, viewport.originY,
                                       viewport.VisibleHeight(size()), height()));
}

void CDrawView::OnScrollAction(bool horizontal, int action)
{
    QScrollBar* bar = horizontal ? m_hScrollBar : m_vScrollBar;
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = PageDown; break;
    case QAbstractSlider::SliderMove: code = ThumbTrack; break;
    default: return;
    }
    Scroll(horizontal, code, bar->sliderPosition());
    // The bar shows the position the scroll chose.
    bar->setSliderPosition(bar->value());
}

void CDrawView::OnHScroll(int code, int position)
{
    Scroll(true, code, position);
}

void CDrawView::OnVScroll(int code, int position)
{
    Scroll(false, code, position);
}

void CDrawView::Scroll(bool horizontal, int code, int position)
{
    QScrollBar* bar = horizontal ? m_hScrollBar : m_vScrollBar;
    CStageViewport viewport;
    if (!bar || bar->maximum() - bar->minimum() < 1 || !GetViewport(&viewport))
        return;
    double& origin = horizontal ? viewport.originX : viewport.originY;
    const double limit = horizontal ? viewport.PanLimitX(size()) : viewport.PanLimitY(size());
    const CScrollResult result = ScrollAxis(origin, viewport.zoom, limit, code, position, bar->minimum(),
                                            bar->maximum(), bar->value());
    if (result.moved) {
        origin = result.origin;
        const QSignalBlocker block(bar);
        bar->setValue(result.position);
        InvalidateView();
    }
    StoreForRendering(viewport);
    Redraw();
}

void CDrawView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        InvalidateView();
        m_gesture.m_dragX = width() / 2;
        m_gesture.m_dragY = height() / 2;
        ZoomByFactor(delta < 0 ? 2.0 : 0.5);
        Redraw();
        return;
    }
    const bool horizontal = (event->modifiers() & Qt::ControlModifier) != 0;
    QScrollBar* bar = horizontal ? m_hScrollBar : m_vScrollBar;
    CStageViewport viewport;
    if (!bar || bar->maximum() - bar->minimum() < 1 || !GetViewport(&viewport))
        return;
    // The whole batch of steps first, then one repaint after the last.
    const int lines = QApplication::wheelScrollLines();
    const int steps = lines < 0 ? 1 : std::abs(delta) * lines / 120;
    const int code = lines < 0 ? (delta > 0 ? PageUp : PageDown) : (delta > 0 ? LineUp : LineDown);
    double& origin = horizontal ? viewport.originX : viewport.originY;
    const double limit = horizontal ? viewport.PanLimitX(size()) : viewport.PanLimitY(size());
    for (int i = 0; i < steps; ++i) {
        const CScrollResult r = ScrollAxis(origin, viewport.zoom, limit, code, 0, bar->minimum(), bar->maximum(),
                                           bar->value());
        origin = r.origin;
        const QSignalBlocker block(bar);
        bar->setValue(r.position);
    }
    InvalidateView();
    StoreForRendering(viewport);
    Redraw();
}

void CDrawView::OnViewRulers()
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    viewport.rulerWidth = viewport.rulerWidth == 0 ? RulerThickness : 0;
    m_rulerWidth = viewport.rulerWidth;
    StoreForRendering(viewport);
    LayoutScrollBars();
    Redraw();
}

BOOL CDrawView::ScrollRectIntoView(int boxLeft, int boxTop, int boxRight, int boxBottom, int visibleLeft,
                                   int visibleTop, int visibleRight, int visibleBottom)
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return FALSE;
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

void CDrawView::StartHandDrag(int x, int y)
{
    GetViewport(&m_panStartView);
    m_gesture.m_dragStartX = m_gesture.m_dragX = x;
    m_gesture.m_dragStartY = m_gesture.m_dragY = y;
}

void CDrawView::TrackHandDrag(int x, int y)
{
    m_paintState.m_viewMoved = true;
    m_gesture.m_dragX = x;
    m_gesture.m_dragY = y;
    PanToDragPoint();
    Redraw();
}

void CDrawView::PanToDragPoint()
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    const double z = viewport.zoom;
    auto pan = [z](double& origin, double saved, int from, int to, double limit) {
        if (origin < 0 || origin > limit)
            return false;
        origin = std::clamp(saved - (to - from) / z, 0.0, limit);
        return true;
    };
    const bool x = pan(viewport.originX, m_panStartView.originX, m_gesture.m_dragStartX, m_gesture.m_dragX, viewport.PanLimitX(size()));
    const bool y = pan(viewport.originY, m_panStartView.originY, m_gesture.m_dragStartY, m_gesture.m_dragY, viewport.PanLimitY(size()));
    if (!x && !y)
        return;
    StoreViewport(viewport);
    InvalidateView();
    m_paintState.m_backgroundMode = 3;
    UpdateScrollBars();
}
