// What the selection drags do: move the selection or its transformation
// point, write a handle drag into the elements, select by rubber band, and
// the Reshape tool's split of a segment and its drag feedback.

#include "stage/DrawView.h"

#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapeModel.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "stage/FeedbackCurves.h"
#include "stage/tools/GridSnap.h"
#include "stage/tools/ReshapeGeometry.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF ReshapeFeedbackColor = RGB(255, 0, 60);

bool ShiftHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The common end of a drag: its feedback erased, the mouse released. False
// when no drag was on. The caller applies the drag and clears the state.
template <class Erase>
bool StopDrag(CDrawView& view, Erase erase)
{
    if (!view.Gesture().m_dragging)
        return false;
    erase();
    view.ReleaseMouseGrab();
    view.Gesture().m_dragging = false;
    return true;
}

CPointD ToElement(const CDisplayItem& item, const CPointD& p)
{
    double x = p.x, y = p.y;
    item.ScreenToLocal(&x, &y);
    return CPointD(x, y);
}

// The point of a straight segment S-E that a click c splits it at.
CPointD PointOnLine(const CPointD& s, const CPointD& e, const CPointD& c)
{
    const double runX = std::fabs(s.x - e.x), runY = std::fabs(s.y - e.y);
    if (runX * 100 >= 1) {
        const double k = (s.y - e.y) / (s.x - e.x);
        const double b = s.y - k * s.x;
        return runY < runX ? CPointD(c.x, b + k * c.x) : CPointD((c.y - b) / k, c.y);
    }
    if (runY * 100 >= 1)
        return CPointD((s.x + e.x) / 2, c.y);
    return c;
}

void DrawPiece(QPainter& dc, bool straight, const CPointD& s, const CPointD& c, const CPointD& e)
{
    if (straight)
        dc.drawLine(WholePoint(s), WholePoint(e));
    else
        DrawQuadratic(dc, s, c, e);
}

void DrawLegs(QPainter& dc, bool straight, const CPointD& s, const CPointD& c, const CPointD& e)
{
    if (straight)
        dc.drawLine(WholePoint(s), WholePoint(e));
    else
        dc.drawPolyline(QPolygon({WholePoint(s), WholePoint(c), WholePoint(e)}));
}

} // namespace

void CDrawView::KeepSelectionPointers()
{
    // A change resolves the selection, which may drop entries: the view's
    // pointers into it are taken anew.
    const CTimelineModel* timeline = GetCurrentTimeline();
    m_gesture.m_selection = timeline ? timeline->GetSelection().GetHead() : nullptr;
    bool kept = false;
    for (const CSelEntry* e = m_gesture.m_selection; e && !kept; e = e->GetNext())
        kept = e == m_primaryEntry;
    if (!kept)
        m_primaryEntry = nullptr;
}

void CDrawView::MoveSelectionByDrag()
{
    MoveSelection(m_gesture.m_dragX - m_gesture.m_dragStartX, m_gesture.m_dragY - m_gesture.m_dragStartY);
    m_paintState.m_rebuildDisplay = true;
}

void CDrawView::MovePivotByDrag()
{
    if (!m_primaryEntry || !m_primaryEntry->m_displayItem)
        return;
    const CDisplayItem& item = *m_primaryEntry->m_displayItem;
    const CPointD from = ToElement(item, CPointD(m_gesture.m_dragStartX, m_gesture.m_dragStartY));
    const CPointD to = ToElement(item, CPointD(m_gesture.m_dragX, m_gesture.m_dragY));
    MoveSelectionPivot(m_primaryEntry, to.x - from.x, to.y - from.y);
}

void CDrawView::SelectInRubberBand(int x0, int y0, int x1, int y1)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    if (!ShiftHeld())
        timeline->ClearSelection();
    m_gesture.m_selection = timeline->SelectInRect(CPointD(x0, y0), CPointD(x1, y1));
}

void CDrawView::SelectByRubberBand()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const bool add = ShiftHeld();
    if (std::abs(m_gesture.m_dragX - m_gesture.m_dragStartX) <= 1 && std::abs(m_gesture.m_dragY - m_gesture.m_dragStartY) <= 1) {
        timeline->SelectAtPoint(m_gesture.m_dragX, m_gesture.m_dragY, !add);
        m_gesture.m_selection = timeline->GetSelection().GetHead();
        DrawSelectionFrames();
        return;
    }
    SelectInRubberBand(m_gesture.m_dragStartX, m_gesture.m_dragStartY, m_gesture.m_dragX, m_gesture.m_dragY);
    if (m_gesture.m_selection) {
        BOOL inside = FALSE;
        if (m_gesture.m_toolType == 0 || m_gesture.m_toolType == ToolTransform)
            HitSelectionBox(m_gesture.m_dragX, m_gesture.m_dragY, &inside);
        else if (m_gesture.m_toolType == ToolReshape)
            HitPathPoint(m_gesture.m_dragX, m_gesture.m_dragY);
    }
    DrawSelectionFrames();
}

void CDrawView::TrackMoveDrag(int x, int y)
{
    DrawDragOutlines();
    const CGridSnapState grid = GetGridSnapState();
    if (grid.m_snapMode == SnapOff) {
        m_gesture.m_dragX = x;
        m_gesture.m_dragY = y;
    } else if (m_gesture.m_selection) {
        // The grabbed item's pivot lands on the grid; the mouse moves freely.
        const CSelEntry* grabbed = m_gesture.m_selection;
        for (const CSelEntry* e = m_gesture.m_selection; e; e = e->GetNext())
            if (e->m_primary) {
                grabbed = e;
                break;
            }
        if (grabbed->m_displayItem) {
            const int px = int(grabbed->m_displayItem->m_pivotX), py = int(grabbed->m_displayItem->m_pivotY);
            int qx = px + x - m_gesture.m_dragStartX, qy = py + y - m_gesture.m_dragStartY;
            SnapPointToGrid(grid, &qx, &qy);
            m_gesture.m_dragX = m_gesture.m_dragStartX + qx - px;
            m_gesture.m_dragY = m_gesture.m_dragStartY + qy - py;
        }
    }
    DrawDragOutlines();
}

void CDrawView::EndMoveDrag()
{
    if (!StopDrag(*this, [this] { DrawDragOutlines(); }))
        return;
    if (m_gesture.m_dragState == 10 && (m_gesture.m_dragX != m_gesture.m_dragStartX || m_gesture.m_dragY != m_gesture.m_dragStartY))
        MoveSelectionByDrag();
    m_gesture.m_dragState = 0;
    KeepSelectionPointers();
}

void CDrawView::EndTransformDrag()
{
    if (!StopDrag(*this, [this] { DrawTransformFeedback(false); }))
        return;
    if (m_gesture.m_dragState == 20 && m_primaryEntry) {
        CommitSelectionPointEdits(m_handleType);
        m_paintState.m_rebuildDisplay = true;
    }
    m_gesture.m_dragState = 0;
    KeepSelectionPointers();
}

void CDrawView::EndPivotDrag()
{
    if (!StopDrag(*this, [this] { DrawPivotFeedback(); }))
        return;
    if (m_gesture.m_dragState == 60) {
        MovePivotByDrag();
        m_paintState.m_rebuildDisplay = true;
    }
    m_gesture.m_dragState = 0;
    KeepSelectionPointers();
}

void CDrawView::SplitPathSegment()
{
    if (!m_primaryEntry || !m_primaryEntry->m_displayItem || !m_hitPoint || !m_hitPoint->m_edge ||
        !m_hitPoint->m_part || m_hitPointKind != HitSegmentBody || std::abs(m_gesture.m_dragX - m_gesture.m_dragStartX) > 1 ||
        std::abs(m_gesture.m_dragY - m_gesture.m_dragStartY) > 1)
        return;
    const CDisplayItem& item = *m_primaryEntry->m_displayItem;
    CShapeEdge& edge = *m_hitPoint->m_edge;
    const CSegmentPoints& view = m_hitPoint->m_view;
    const CPointD click(m_gesture.m_dragX, m_gesture.m_dragY);
    auto* added = new CShapeEdge;
    if (m_hitPoint->IsStraight()) {
        const CPointD point = ToElement(item, PointOnLine(view.start, view.end, click));
        added->m_straight = 1;
        added->m_axisAligned = edge.m_axisAligned;
        added->m_vertical = edge.m_vertical;
        added->m_control = edge.m_anchor;
        added->m_anchor = edge.m_anchor;
        edge.m_anchor = point;
        edge.m_control = point;
    } else {
        const CPointD& s = view.start;
        const CPointD& c = view.control;
        const CPointD& e = view.end;
        const double t = QuadraticParamAt(s, c, e, click);
        m_hitParam = t;
        const double slope = QuadraticSlopeAt(s, c, e, t);
        CPointD first, second;
        // A vertical tangent, or one parallel to a control leg, meets the
        // legs nowhere: the halves of the curve at t have their controls
        // on the legs at t.
        if (!IntersectTangent(s, c, click, slope, &first) || !IntersectTangent(e, c, click, slope, &second)) {
            first = CPointD(s.x + t * (c.x - s.x), s.y + t * (c.y - s.y));
            second = CPointD(c.x + t * (e.x - c.x), c.y + t * (e.y - c.y));
        }
        added->m_straight = 0;
        added->m_axisAligned = 0;
        added->m_vertical = 1;
        added->m_control = ToElement(item, second);
        added->m_anchor = edge.m_anchor;
        edge.m_anchor = ToElement(item, click);
        edge.m_control = ToElement(item, first);
    }
    m_hitPoint->m_part->GetEdges().InsertAfter(&edge, added);
    if (m_hitPoint->m_shape)
        m_hitPoint->m_shape->MarkEdgesChanged();
    InvalidateCurrentTimeline();
}

void CDrawView::DrawPathPointFeedback()
{
    if (!m_hitPoint)
        return;
    const CSegmentPoints& seg = m_hitPoint->m_view;
    const bool straight = m_hitPoint->IsStraight();
    const CPointD m(m_gesture.m_dragX, m_gesture.m_dragY);
    m_previewColor = ReshapeFeedbackColor;
    m_previewStyle = Qt::SolidLine;
    BeginPreview();
    QPainter& dc = *m_previewDC;
    const QPen solid(QColor(255, 0, 60), 0);
    QPen dotted(solid);
    dotted.setStyle(Qt::DotLine);
    switch (m_hitPointKind) {
    case HitEndAnchor: {
        dc.setPen(solid);
        DrawPiece(dc, straight, seg.start, seg.control, m);
        const CPathSegment* next = m_hitNextPoint;
        if (next)
            DrawPiece(dc, next->IsStraight(), m, next->m_view.control, next->m_view.end);
        dc.setPen(dotted);
        DrawLegs(dc, straight, seg.start, seg.control, m);
        if (next)
            DrawLegs(dc, next->IsStraight(), m, next->m_view.control, next->m_view.end);
        break;
    }
    case HitContourStart:
        dc.setPen(solid);
        DrawPiece(dc, straight, m, seg.control, seg.end);
        dc.setPen(dotted);
        DrawLegs(dc, false, m, seg.control, seg.end);
        break;
    case HitControlPoint:
        dc.setPen(solid);
        if (straight)
            dc.drawLine(WholePoint(seg.start), WholePoint(m));
        else
            DrawQuadratic(dc, seg.start, m, seg.end);
        dc.setPen(dotted);
        DrawLegs(dc, straight, seg.start, m, seg.end);
        break;
    case HitSegmentBody: {
        const int dx = m_gesture.m_dragX - m_gesture.m_dragStartX, dy = m_gesture.m_dragY - m_gesture.m_dragStartY;
        const bool still = std::abs(dx) <= 1 && std::abs(dy) <= 1;
        const bool slides = straight && ((std::abs(dx) <= 1 && m_hitPoint->m_axisAligned && m_hitPoint->m_vertical) ||
                                         (std::abs(dy) <= 1 && m_hitPoint->m_axisAligned && !m_hitPoint->m_vertical));
        CPointD control = seg.control;
        const bool bends = !still && !slides && ControlPointThrough(seg.start, m, seg.end, m_hitParam, &control);
        dc.setPen(solid);
        DrawPiece(dc, straight && !bends, seg.start, control, seg.end);
        dc.setPen(dotted);
        DrawLegs(dc, straight && !bends, seg.start, control, seg.end);
        break;
    }
    default:
        break;
    }
    EndPreview();
}

void CDrawView::TrackPathPointDrag(int x, int y)
{
    MoveFeedback(x, y, [this] { DrawPathPointFeedback(); });
}
