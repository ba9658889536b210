// What the selection drags do: move the selection or its transformation
// point, write a handle drag into the elements, select by rubber band, and
// the Reshape tool's split of a segment and its drag feedback; and the
// arrow keys' nudge.

#include "stage/SelectionTool.h"

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/FrameCommands.h"
#include "editing/ModifyCommands.h"
#include "editing/PaneCommands.h"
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
#include <string>

namespace {

// Drawn exclusive-or, so the pen's own color is not what shows: over the white stage it comes out
// as (0, 255, 195).
constexpr COLORREF ReshapeFeedbackColor = RGB(255, 0, 60);

bool ShiftHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Maps a point from the view's pixels into the item's own coordinates. ScreenToLocal changes its
// arguments in place, so it works on copies and the caller's point stays as it was.
CPointD ToElement(const CDisplayItem& item, const CPointD& p)
{
    double x = p.x, y = p.y;
    item.ScreenToLocal(&x, &y);
    return CPointD(x, y);
}

// The point of a straight segment S-E that a click c splits it at.
CPointD PointOnLine(const CPointD& s, const CPointD& e, const CPointD& c)
{
    // The longer run decides which coordinate of the click is kept, so the division by k happens
    // only when k is at least 1 in size. From (0,0) to (100,50), a click at (40,30) gives (40,20);
    // from (0,0) to (10,100), a click at (8,50) gives (5,50).
    const double runX = std::fabs(s.x - e.x), runY = std::fabs(s.y - e.y);
    if (runX * 100 >= 1) {
        const double k = (s.y - e.y) / (s.x - e.x);
        const double b = s.y - k * s.x;
        return runY < runX ? CPointD(c.x, b + k * c.x) : CPointD((c.y - b) / k, c.y);
    }
    // With less than a hundredth of a pixel between the x values the slope is of no use, so the
    // middle x is taken with the click's height. If both runs are that short the segment is
    // practically a point and the click itself is returned.
    if (runY * 100 >= 1)
        return CPointD((s.x + e.x) / 2, c.y);
    return c;
}

// One piece of the previewed contour. For a straight piece the control point is ignored, so
// callers may pass whatever the segment holds there.
void DrawPiece(QPainter& dc, bool straight, const CPointD& s, const CPointD& c, const CPointD& e)
{
    if (straight)
        dc.drawLine(WholePoint(s), WholePoint(e));
    else
        DrawQuadratic(dc, s, c, e);
}

// The construction lines of a piece: for a curve the two legs start-control-end, for a straight
// piece just the line between its ends.
void DrawLegs(QPainter& dc, bool straight, const CPointD& s, const CPointD& c, const CPointD& e)
{
    if (straight)
        dc.drawLine(WholePoint(s), WholePoint(e));
    else
        dc.drawPolyline(QPolygon({WholePoint(s), WholePoint(c), WholePoint(e)}));
}

} // namespace

// Common end of the drags. It returns false when no drag is running, and callers then write
// nothing, so a stray mouse release has no effect. The figure is erased by drawing it once more,
// so erase must run while the drag position and the items are still those of the last drawing; a
// caller changes the model only after this returns.
template <class Erase>
bool CSelectionTool::StopDrag(Erase erase)
{
    if (!m_view.Gesture().m_dragging)
        return false;
    erase();
    m_view.ReleaseMouseGrab();
    m_view.Gesture().m_dragging = false;
    return true;
}

// Brings the tool's pointers in line with the timeline's selection after an edit that may have
// replaced entries. The remembered primary entry is only compared by address with those in the
// list, not read, since it may no longer exist; if it isn't found it becomes null. Without a
// timeline both pointers end up null.
void CSelectionTool::KeepSelectionPointers()
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    m_view.Gesture().m_selection = timeline ? timeline->GetSelection().GetHead() : nullptr;
    bool kept = false;
    for (const CSelEntry* e = m_view.Gesture().m_selection; e && !kept; e = e->GetNext())
        kept = e == m_primaryEntry;
    if (!kept)
        m_primaryEntry = nullptr;
}

// Resolves the entries to display items again and then checks what the tool remembers. The order
// matters, because the test below reads the primary entry's item.
void CSelectionTool::TakeSelectionAnew()
{
    if (CTimelineModel* timeline = GetCurrentTimeline())
        timeline->ResolveSelection();
    KeepSelectionPointers();
    // The hit holds bare pointers to a contour and its segments. They are kept only while the
    // primary entry's item has the serial that HitPathPoint recorded; a missing item or another
    // serial resets the whole hit.
    const CDisplayItem* item = m_primaryEntry ? m_primaryEntry->m_displayItem : nullptr;
    if (!item || item->m_serial != m_hit.m_itemSerial)
        m_hit = CReshapeHit();
}

// Applies the whole way from the drag's start in one step, since tracking has only moved outlines
// and left the elements alone.
void CSelectionTool::MoveSelectionByDrag()
{
    CDrawView& v = m_view;
    MoveSelection(v.Gesture().m_dragX - v.Gesture().m_dragStartX, v.Gesture().m_dragY - v.Gesture().m_dragStartY);
    v.PaintState().m_rebuildDisplay = true;
}

// Moves the primary entry's pivot by the drag, measured in the item's own coordinates. Both ends
// are mapped and then subtracted, so a constant offset in the mapping cancels out; mapping the
// pixel difference as if it were a point would add that offset to the result.
void CSelectionTool::MovePivotByDrag()
{
    const CDrawView& v = m_view;
    if (!m_primaryEntry || !m_primaryEntry->m_displayItem)
        return;
    const CDisplayItem& item = *m_primaryEntry->m_displayItem;
    const CPointD from = ToElement(item, CPointD(v.Gesture().m_dragStartX, v.Gesture().m_dragStartY));
    const CPointD to = ToElement(item, CPointD(v.Gesture().m_dragX, v.Gesture().m_dragY));
    MoveSelectionPivot(m_primaryEntry, to.x - from.x, to.y - from.y);
}

// Without Shift the old selection is cleared before the rectangle is applied; with Shift the
// rectangle is applied to the selection as it stands. The view's selection pointer takes the head
// that SelectInRect returns.
void CSelectionTool::SelectInRubberBand(int x0, int y0, int x1, int y1)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    if (!ShiftHeld())
        timeline->ClearSelection();
    m_view.Gesture().m_selection = timeline->SelectInRect(CPointD(x0, y0), CPointD(x1, y1));
}

void CSelectionTool::SelectByRubberBand()
{
    CDrawView& v = m_view;
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const bool add = ShiftHeld();
    // A band that moved at most one pixel each way counts as a click: from (100,100) to (101,99)
    // selects at a point, to (102,100) selects by rectangle. Shift adds in both cases.
    if (std::abs(v.Gesture().m_dragX - v.Gesture().m_dragStartX) <= 1 && std::abs(v.Gesture().m_dragY - v.Gesture().m_dragStartY) <= 1) {
        timeline->SelectAtPoint(v.Gesture().m_dragX, v.Gesture().m_dragY, !add);
        v.Gesture().m_selection = timeline->GetSelection().GetHead();
        v.DrawSelectionFrames();
        return;
    }
    SelectInRubberBand(v.Gesture().m_dragStartX, v.Gesture().m_dragStartY, v.Gesture().m_dragX, v.Gesture().m_dragY);
    // Hit tests the release point right away, for the results the tests leave in the tool: the
    // primary entry with its handle and cursor, or the path point for Reshape. The return values
    // and the inside flag aren't needed.
    if (v.Gesture().m_selection) {
        int inside = 0;
        if (v.Gesture().m_toolType == 0 || v.Gesture().m_toolType == ToolTransform)
            HitSelectionBox(v.Gesture().m_dragX, v.Gesture().m_dragY, &inside);
        else if (v.Gesture().m_toolType == ToolReshape)
            HitPathPoint(v.Gesture().m_dragX, v.Gesture().m_dragY);
    }
    v.DrawSelectionFrames();
}

// Erases the outlines at the old drag position, moves the position and draws them again. Both
// drawings must happen on every path, even where the position stays, or the exclusive-or drawing
// would leave a figure behind or lose it.
void CSelectionTool::TrackMoveDrag(int x, int y)
{
    CDrawView& v = m_view;
    DrawDragOutlines();
    const CGridSnapState grid = v.GetGridSnapState();
    if (grid.m_snapMode == SnapOff) {
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
    } else if (v.Gesture().m_selection) {
        // The grabbed item's pivot lands on the grid; the mouse moves freely.
        const CSelEntry* grabbed = v.Gesture().m_selection;
        // The first entry marked primary is the one that snaps; without a mark it is the first of
        // the selection.
        for (const CSelEntry* e = v.Gesture().m_selection; e; e = e->GetNext())
            if (e->m_primary) {
                grabbed = e;
                break;
            }
        if (grabbed->m_displayItem) {
            // The drag position is worked back from the snapped pivot, so it may differ from the
            // mouse. With the pivot at 103, the start at 50 and the mouse at 60, the pivot would
            // land at 113; if the grid makes that 120, the drag position becomes 50 + 120 - 103 =
            // 67, and the outlines move by 17.
            const int px = int(grabbed->m_displayItem->m_pivotX), py = int(grabbed->m_displayItem->m_pivotY);
            int qx = px + x - v.Gesture().m_dragStartX, qy = py + y - v.Gesture().m_dragStartY;
            SnapPointToGrid(grid, &qx, &qy);
            v.Gesture().m_dragX = v.Gesture().m_dragStartX + qx - px;
            v.Gesture().m_dragY = v.Gesture().m_dragStartY + qy - py;
        }
    }
    DrawDragOutlines();
}

// Erases the outlines first and only then moves the elements, and only in drag state 10 and if the
// mouse really moved. The pointers are checked last, because the move may have changed the
// selection's entries.
void CSelectionTool::EndMoveDrag()
{
    CDrawView& v = m_view;
    if (!StopDrag([this] { DrawDragOutlines(); }))
        return;
    if (v.Gesture().m_dragState == 10 && v.Gesture().Moved())
        MoveSelectionByDrag();
    v.Gesture().m_dragState = 0;
    KeepSelectionPointers();
}

// Erases with false, so that the boxes last drawn are drawn again rather than computed anew. The
// corners that tracking left in the entries are then written into the elements; the result tells
// whether anything changed. This applies only to drag state 20 with a primary entry.
bool CSelectionTool::EndTransformDrag()
{
    CDrawView& v = m_view;
    if (!StopDrag([this] { DrawTransformFeedback(false); }))
        return false;
    bool changed = false;
    if (v.Gesture().m_dragState == 20 && m_primaryEntry) {
        changed = CommitSelectionPointEdits(m_handleType);
        v.PaintState().m_rebuildDisplay = true;
    }
    v.Gesture().m_dragState = 0;
    KeepSelectionPointers();
    return changed;
}

// The circle is erased while the item still has its old pivot, since the feedback is placed from
// that pivot plus the drag. Only then is the new pivot written.
bool CSelectionTool::EndPivotDrag()
{
    CDrawView& v = m_view;
    if (!StopDrag([this] { DrawPivotFeedback(); }))
        return false;
    // A pivot pressed and let go where it was stays.
    const bool changed = v.Gesture().m_dragState == 60 && v.Gesture().Moved() && m_primaryEntry
                      && m_primaryEntry->m_displayItem;
    if (changed) {
        MovePivotByDrag();
        v.PaintState().m_rebuildDisplay = true;
    }
    v.Gesture().m_dragState = 0;
    KeepSelectionPointers();
    return changed;
}

// The selection pointers are checked again only when the nudge reports that it did something.
void CSelectionTool::NudgeSelection(int dx, int dy)
{
    if (NudgeSelectedElements(dx, dy))
        KeepSelectionPointers();
}

// Splits the hit segment where it was clicked. It works only on a hit on the segment's body, and
// only if the mouse stayed within one pixel of the press; otherwise it returns false and changes
// nothing. Points are found in view pixels and mapped into the element as they are stored.
bool CSelectionTool::SplitPathSegment()
{
    const CDrawView& v = m_view;
    CPathSegment* const hitPoint = m_hit.m_hitPoint;
    if (!m_primaryEntry || !m_primaryEntry->m_displayItem || !hitPoint || !hitPoint->m_edge || !hitPoint->m_part
        || m_hit.m_hitPointKind != HitSegmentBody || std::abs(v.Gesture().m_dragX - v.Gesture().m_dragStartX) > 1
        || std::abs(v.Gesture().m_dragY - v.Gesture().m_dragStartY) > 1)
        return false;
    const CDisplayItem& item = *m_primaryEntry->m_displayItem;
    // This comes before the edge is read from the hit, so the changes below go to the edge the hit
    // names after the call.
    if (hitPoint->m_shape)
        OwnShapeAtPlayhead(item, hitPoint->m_shape->m_id);
    CShapeEdge& edge = *hitPoint->m_edge;
    const CSegmentPoints& view = hitPoint->m_view;
    const CPointD click(v.Gesture().m_dragX, v.Gesture().m_dragY);
    // There is no return between here and InsertAfter, so the new edge always reaches the part's
    // list.
    auto* added = new CShapeEdge;
    if (hitPoint->IsStraight()) {
        const CPointD point = ToElement(item, PointOnLine(view.start, view.end, click));
        added->m_straight = 1;
        added->m_axisAligned = edge.m_axisAligned;
        added->m_vertical = edge.m_vertical;
        // The new edge takes the old end point, so it must be read before the old edge is
        // shortened to the split point. If an edge ends at (100,0) and is split at (40,0), the old
        // one then ends at (40,0) and the new one at (100,0).
        added->m_control = edge.m_anchor;
        added->m_anchor = edge.m_anchor;
        edge.m_anchor = point;
        edge.m_control = point;
    } else {
        const CPointD& s = view.start;
        const CPointD& c = view.control;
        const CPointD& e = view.end;
        // The halves should meet smoothly at the click: the tangent there is cut with the leg from
        // the start for the first half's control point, and with the leg from the end for the
        // second's.
        const double t = QuadraticParamAt(s, c, e, click);
        m_hit.m_hitParam = t;
        const double slope = QuadraticSlopeAt(s, c, e, t);
        CPointD first, second;
        // A vertical tangent, or one parallel to a control leg, meets the
        // legs nowhere: the halves of the curve at t have their controls
        // on the legs at t.
        if (!IntersectTangent(s, c, click, slope, &first) || !IntersectTangent(e, c, click, slope, &second)) {
            // If either cut fails, both controls are replaced together. For a start (0,0), control
            // (50,100), end (100,0) and t = 0.5 they are (25,50) and (75,50).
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
    // The new edge must come directly after the one it was split from, since the order of the list
    // is the order along the contour.
    hitPoint->m_part->GetEdges().InsertAfter(&edge, added);
    if (hitPoint->m_shape)
        hitPoint->m_shape->MarkEdgesChanged();
    InvalidateEditedShape(hitPoint->m_shape);
    return true;
}

// Draws the hit segment as it would look with the grabbed point at the mouse, solid for the
// outline and dotted for the legs. The segment itself isn't changed, so a second call at the same
// position draws the same figure and thereby erases it.
void CSelectionTool::DrawPathPointFeedback()
{
    CDrawView& v = m_view;
    const CPathSegment* const hitPoint = m_hit.m_hitPoint;
    if (!hitPoint)
        return;
    const CSegmentPoints& seg = hitPoint->m_view;
    const bool straight = hitPoint->IsStraight();
    const CPointD m(v.Gesture().m_dragX, v.Gesture().m_dragY);
    v.SetPreviewPen(ReshapeFeedbackColor, Qt::SolidLine);
    v.BeginPreview();
    QPainter& dc = v.PreviewDC();
    const QPen solid(QColor(255, 0, 60), 0);
    QPen dotted(solid);
    dotted.setStyle(Qt::DotLine);
    switch (m_hit.m_hitPointKind) {
    case HitEndAnchor: {
        dc.setPen(solid);
        DrawPiece(dc, straight, seg.start, seg.control, m);
        // Two segments meet at an end anchor, so the following one is drawn too, starting at the
        // mouse. It may be null, and then only the hit segment moves.
        const CPathSegment* next = m_hit.m_hitNextPoint;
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
        // The body of a segment is dragged by bending it. Within one pixel nothing bends, and
        // neither does a horizontal or vertical line pulled along itself, such as a vertical one
        // with dx = 1 and dy = 30.
        const int dx = v.Gesture().m_dragX - v.Gesture().m_dragStartX, dy = v.Gesture().m_dragY - v.Gesture().m_dragStartY;
        const bool still = std::abs(dx) <= 1 && std::abs(dy) <= 1;
        const bool slides = straight && ((std::abs(dx) <= 1 && hitPoint->m_axisAligned && hitPoint->m_vertical) ||
                                         (std::abs(dy) <= 1 && hitPoint->m_axisAligned && !hitPoint->m_vertical));
        CPointD control = seg.control;
        // The control point is sought so that the curve passes through the mouse at the parameter
        // where it was grabbed, so ComputeHitParam has to run before the drag is drawn. A straight
        // segment that bends is drawn as a curve from then on.
        const bool bends =
            !still && !slides && ControlPointThrough(seg.start, m, seg.end, m_hit.m_hitParam, &control);
        dc.setPen(solid);
        DrawPiece(dc, straight && !bends, seg.start, control, seg.end);
        dc.setPen(dotted);
        DrawLegs(dc, straight && !bends, seg.start, control, seg.end);
        break;
    }
    default:
        break;
    }
    v.EndPreview();
}

// The callback takes no position of its own but reads it from the gesture, so the same one serves
// for erasing and for drawing.
void CSelectionTool::TrackPathPointDrag(int x, int y)
{
    m_view.MoveFeedback(x, y, [this] { DrawPathPointFeedback(); });
}
