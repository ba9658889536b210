// The view's side of the tools: the press, moves and release handed to the
// object of the tool in use (StageTool.h), the hover's tip, and the ends of
// the drags that the tools share.

#include "stage/DrawView.h"

#include "stage/DrawingTool.h"

#include "editing/CommandLayer.h"
#include "editing/DrawCommands.h"
#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "editing/ShapeGenerators.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/DrawColor.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/StringTable.h"
#include "stage/StageGlobals.h"
#include "stage/StageInput.h"
#include "stage/StageStrings.h"
#include "stage/tools/DrawingCommit.h"
#include "stage/tools/GridSnap.h"

#include <algorithm>

// The type stored here is what ToolFor is later asked for, so a press must read it before it is
// dispatched.
void CDrawView::ReadCurrentTool()
{
    int radius = 0, sides = 0, points = 0;
    GetToolSettings(&m_gesture.m_toolType, &m_gesture.m_toolSubKind, &radius, &sides, &points);
    m_drawingTool->SetShapeSettings(radius, std::max(sides, 1), ClampStarPoints(points));
}

// Types without a case give null, and callers must allow for it: a press or drag then does
// nothing, a hover keeps the gesture's cursor, and FinishDrag ends the drag itself. The view keeps
// ownership of the object returned.
CStageTool* CDrawView::ToolFor(int toolType) const
{
    switch (toolType) {
    case 0:
    case ToolTransform:
    case ToolReshape:
        return m_selectionTool.get();
    case ToolDrawing:
        return m_drawingTool.get();
    case ToolInkBottle:
    case ToolPaintBucket:
    case ToolFillTransform:
    case ToolEyedropper:
        return m_paintTool.get();
    case ToolZoomIn:
    case ToolZoomOut:
    case ToolHand:
        return m_zoomHandTool.get();
    default:
        return nullptr;
    }
}

CToolPoint CDrawView::MakeToolPoint(int x, int y, bool shift) const
{
    CToolPoint point;
    point.x = x;
    point.y = y;
    point.shift = shift;
    point.known = GetViewport(&point.viewport);
    // The view's own ruler width replaces the one stored with the timeline, so the tool converts
    // pixels with the rulers as they are now.
    point.viewport.rulerWidth = m_rulerWidth;
    return point;
}

void CDrawView::SnapPoint(int* x, int* y) const
{
    const CGridSnapState grid = GetGridSnapState();
    if (grid.m_snapMode != SnapOff)
        SnapPointToGrid(grid, x, y);
}

void CDrawView::OnSnapToGrid()
{
    // Loose snapping switches to normal, not off, so from there it takes two calls to turn
    // snapping off.
    g_GridSnapMode = g_GridSnapMode == SnapOff || g_GridSnapMode == SnapLoose ? SnapNormal : SnapOff;
    RedrawStageAll(true);
}

void CDrawView::OnToolButtonDown(int x, int y, bool shift)
{
    // During a drag that goes on between clicks the tool and its settings stay as they were, even
    // if another tool has been chosen since.
    if (!m_gesture.m_dragging)
        ReadCurrentTool();
    CToolPoint point = MakeToolPoint(x, y, shift);
    // Taken before the reset below, since the tool could not otherwise tell which state the press
    // interrupted.
    point.pressState = m_gesture.m_dragState;
    m_gesture.m_dragState = DragIdle;
    m_gesture.m_pressed = {};
    if (m_textEditor) {
        m_textSession.PressInEditor(x, y);
        return;
    }
    if (!CanUseToolOnLayer(m_gesture.m_toolType))
        return;
    if (CStageTool* tool = ToolFor(m_gesture.m_toolType))
        tool->Press(point);
}

// Sets up an outline drawn in XOR, where drawing the same outline a second time restores what was
// under it. Pen width 0 is Qt's cosmetic pen, one pixel wide at any scale.
void CDrawView::BeginPreview(CSurfaceDC& dc, COLORREF color, Qt::PenStyle style) const
{
    dc.SetXor(true);
    dc.setClipRect(StageClipRect());
    dc.setPen(QPen(ToQColor(color), 0, style));
    dc.setBrush(Qt::NoBrush);
}

// update() only queues the paint, so the flag has to stay set on return, unlike in ShowSurface.
// The dirty area is grown by 5 pixels on each side and then emptied, ready to collect the next
// feedback.
void CDrawView::ShowFeedback()
{
    m_showSurfaceOnly = true;
    if (!m_feedbackDirty.isEmpty())
        update(m_feedbackDirty.adjusted(-5, -5, 5, 5));
    m_feedbackDirty = QRect();
}

void CDrawView::ShowSurface(const QRegion& region)
{
    // repaint() paints before it returns, so the flag cannot outlive it.
    m_showSurfaceOnly = true;
    repaint(region);
    m_showSurfaceOnly = false;
}

void CDrawView::TrackToolDrag(int x, int y, bool shift)
{
    if (m_textEditor) {
        m_tips.Hide();
        m_textSession.TrackDrag(x, y);
        return;
    }
    if (!m_gesture.m_dragging) {
        // The hover comes first because it clears the tip's text and may set it anew through
        // HitTestHover; Track then works with the text for this point.
        TrackHover(x, y);
        m_tips.Track(x, y);
        return;
    }
    m_tips.Hide();
    if (CStageTool* tool = ToolFor(m_gesture.m_toolType))
        tool->Drag(MakeToolPoint(x, y, shift));
}

void CDrawView::TrackHover(int x, int y)
{
    // Only a hit test names what the tip shows; the other tools show none.
    m_tips.ClearText();
    CStageTool* tool = ToolFor(m_gesture.m_toolType);
    const int cursor = tool ? tool->HoverCursor(MakeToolPoint(x, y, false)) : m_gesture.m_cursorId;
    // The tool has set its own cursor, so the scroll bar check is skipped as well.
    if (cursor == 0)
        return;
    // The bars are recognised by position: in a view 600 high the bottom one starts at y 583.
    const bool onBottomBar = x >= m_rulerWidth && x <= width() && y >= height() - ScrollBarThickness;
    const bool onRightBar = x >= width() - ScrollBarThickness && y >= m_rulerWidth && y <= height();
    SetStageCursor(onBottomBar || onRightBar ? int(CursorScrollArrow) : cursor);
}

CDisplayItem* CDrawView::HitTestHover(int x, int y)
{
    m_tips.ClearText();
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    CDisplayItem* item = HitTestDisplayItem(x, y);
    if (!item || m_textEditor)
        return item;
    // Set before the layer is checked, so an element on a hidden or locked layer that is hit still
    // names itself in the tip, although the caller gets null.
    m_tips.SetTextFor(*item);
    const CLayerModel* layer = timeline->FindLayer(item->m_layerId);
    return layer && layer->IsVisible() && layer->IsEditable() ? item : nullptr;
}

void CDrawView::FollowSelection()
{
    GoToSelection(GetSelectionList());
    RedrawLayers();
    RedrawTimeline();
}

void CDrawView::KeepDragEdit(CEditScope& scope)
{
    scope.Changed();
    Redraw();
}

void CDrawView::BackToTransformTool()
{
    if (!m_keepTool)
        PressToolButton(TransformToolButton);
}

void CDrawView::FinishDrag(int x, int y)
{
    // Checked before the text editor, whose branch leaves m_dragging alone; a box resize with the
    // editor open would otherwise never end here.
    if (m_gesture.m_dragState == DragTextBoxResize && m_gesture.m_dragging) {
        m_gesture.m_dragging = false;
        m_gesture.m_dragState = DragIdle;
        Redraw();
        return;
    }
    if (m_textEditor) {
        if (m_gesture.m_dragState == DragTextSelection)
            m_textSession.RestartCaretTimer(400);
        m_gesture.m_dragState = DragIdle;
        return;
    }
    // Read before Release, which may clear the flag.
    const bool wasDragging = m_gesture.m_dragging;
    CStageTool* tool = ToolFor(m_gesture.m_toolType);
    // False means the drag goes on past this release, so its state must survive and the selection
    // is not followed yet.
    if (tool && !tool->Release(MakeToolPoint(x, y, false)))
        return;
    if (!tool)
        m_gesture.m_dragging = false;
    if (wasDragging)
        FollowSelection();
    // A drawing drag that goes on (the star after its first release, the
    // pen between clicks) keeps its state.
    if (!(m_gesture.m_toolType == ToolDrawing && m_gesture.m_dragging))
        m_gesture.m_dragState = DragIdle;
}

