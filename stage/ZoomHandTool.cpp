// Zoom In, Zoom Out and the Hand on the stage.

#include "stage/ZoomHandTool.h"

#include "editing/CommandLayer.h"
#include "editing/ToolCommands.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"

#include <algorithm>

void CZoomHandTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType == ToolHand) {
        if (!v.Gesture().m_dragging) {
            v.Gesture().m_dragging = true;
            v.Gesture().m_dragState = DragHandPress;
            v.SetStageCursor(CursorHand);
        }
        return;
    }
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = point.x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = point.y;
    v.Gesture().m_dragging = true;
    v.Gesture().m_dragState = DragZoomClick;
}

void CZoomHandTool::Drag(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType != ToolHand)
        return;
    if (v.Gesture().m_dragState == DragHandPress) {
        StartHandDrag(point.x, point.y);
        v.Gesture().m_dragState = DragPanning;
        v.SetStageCursor(CursorHand);
    } else if (v.Gesture().m_dragState == DragPanning) {
        v.SetStageCursor(CursorHand);
        TrackHandDrag(point.x, point.y);
    }
}

int CZoomHandTool::HoverCursor(const CToolPoint&)
{
    m_view.UpdateToolCursor();
    return m_view.Gesture().m_cursorId;
}

bool CZoomHandTool::Release(const CToolPoint&)
{
    CDrawView& v = m_view;
    if (!v.Gesture().m_dragging)
        return true;
    if (v.Gesture().m_toolType == ToolHand) {
        v.Gesture().m_dragging = false;
        v.SetStageCursor(CursorHand);
        return true;
    }
    if (v.Gesture().m_toolType == ToolZoomOut)
        v.EndZoomOutClick();
    else
        v.EndZoomInClick();
    v.Redraw();
    return true;
}

void CZoomHandTool::Cancel()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType == ToolHand) {
        v.Gesture().m_dragging = false;
        v.Gesture().m_dragState = DragIdle;
        return;
    }
    if (v.Gesture().m_dragState != DragZoomClick)
        v.Gesture().m_dragState = DragZoomCancelled;
    if (v.Gesture().m_toolType == ToolZoomIn)
        v.EndZoomInClick();
    else
        v.EndZoomOutClick();
}

void CZoomHandTool::Shift(bool)
{
}

void CZoomHandTool::StartHandDrag(int x, int y)
{
    CDrawView& v = m_view;
    v.GetViewport(&m_panStartView);
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
}

void CZoomHandTool::TrackHandDrag(int x, int y)
{
    CDrawView& v = m_view;
    v.PaintState().m_viewMoved = true;
    v.Gesture().m_dragX = x;
    v.Gesture().m_dragY = y;
    PanToDragPoint();
    v.Redraw();
}

void CZoomHandTool::PanToDragPoint()
{
    CDrawView& v = m_view;
    CStageViewport viewport;
    if (!v.GetViewport(&viewport))
        return;
    const double z = viewport.zoom;
    auto pan = [z](double& origin, double saved, int from, int to, double limit) {
        if (origin < 0 || origin > limit)
            return false;
        origin = std::clamp(saved - (to - from) / z, 0.0, limit);
        return true;
    };
    const CStageViewport& start = m_panStartView;
    const bool x = pan(viewport.originX, start.originX, v.Gesture().m_dragStartX, v.Gesture().m_dragX, viewport.PanLimitX(v.size()));
    const bool y = pan(viewport.originY, start.originY, v.Gesture().m_dragStartY, v.Gesture().m_dragY, viewport.PanLimitY(v.size()));
    if (!x && !y)
        return;
    v.StoreViewport(viewport);
    v.InvalidateView();
    v.PaintState().m_backgroundMode = 3;
    v.UpdateScrollBars();
}

void CZoomHandTool::EndZoomClick(double factor)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging) {
        v.InvalidateView();
        v.Gesture().m_dragging = false;
    }
    if (v.Gesture().m_dragState == DragZoomClick) {
        v.ZoomByFactor(factor);
        CMovieFrameBase* frame = GetActiveMovieFrameBase();
        if (CMoviesBarBase* bar = frame ? frame->GetMoviesBar() : nullptr) {
            CString text;
            text.Format("%d%%", v.GetZoomPercent());
            bar->SetZoomText(text.GetString());
        }
    }
    v.Gesture().m_dragState = DragIdle;
}
