// The drawing tools between press and release: the exclusive-or feedback
// on the window surface (drawn twice, it is gone), the point buffer and the
// Shift-constrained sub-kinds, and the commit into stage units.

#include "stage/DrawingTool.h"

#include "editing/ShapeGenerators.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DrawColor.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "stage/tools/DrawingCommit.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr COLORREF PenHandleColor = RGB(255, 102, 0);
// Exclusive-or with white flips every colour bit: black turns white and white turns black.
constexpr COLORREF InvertingPen = RGB(255, 255, 255);

// Both corners belong to the rectangle, so (10,10) and (20,15) give one 11 wide and 6 high.
QRect BoxOf(CClientPoint a, CClientPoint b)
{
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
}

QPolygonF PolygonOf(const CPenPointBuffer& points, int count)
{
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points.GetPoint(i).x, points.GetPoint(i).y);
    return polygon;
}

} // namespace

// The slot where the segment in progress starts. With 5 points that is slot 3 while a handle is
// dragged and slot 4 otherwise; when idle it is 0, which makes the whole path the feedback.
int CDrawingTool::PenFeedbackStart() const
{
    const CDrawView& v = m_view;
    const int count = m_penPoints.GetCount();
    if (v.Gesture().m_dragState == DragIdle)
        return 0;
    return std::max(0, v.Gesture().m_dragState == PenDraggingHandle ? count - 2 : count - 1);
}

// Walks the slots from `from` up to `to`. A straight segment uses one slot and ends at the next; a
// curve uses two, its handle and then its anchor. The last step can read as far as slot to + 1, so
// the slots past the count must already hold the rubber point and handle.
void CDrawingTool::DrawPenFigure(CSurfaceDC& dc, int from, int to, bool handleLines) const
{
    if (from >= to)
        return;
    auto at = [this](int i) { return QPointF(m_penPoints.GetPoint(i).x, m_penPoints.GetPoint(i).y); };
    QPainterPath path(at(from));
    std::vector<std::pair<QPointF, QPointF>> handles; // (control, anchor) of each curve
    std::vector<QPointF> pulled;                      // the handle being dragged
    for (int d = from; d < to;) {
        if (m_penPoints.GetFlag(d) == CPenPointBuffer::StraightFlag) {
            path.lineTo(at(d + 1));
            ++d;
            continue;
        }
        const QPointF p = at(d), h = at(d + 1), a = at(d + 2);
        // The control point mirrors the handle about the anchor: a = (10,10) and h = (14,12) give
        // c = (6,8).
        const QPointF c = 2 * a - h;
        // The quadratic p, c, a is raised to a cubic for QPainterPath, with its controls cut to
        // whole pixels. For x values 0, 10 and 20 they fall at 6 and 13 instead of 6.67 and 13.33.
        path.cubicTo(QPointF(std::trunc((p.x() + 2 * c.x()) / 3), std::trunc((p.y() + 2 * c.y()) / 3)),
                     QPointF(std::trunc((2 * c.x() + a.x()) / 3), std::trunc((2 * c.y() + a.y()) / 3)), a);
        handles.emplace_back(c, a);
        if (handleLines)
            pulled.push_back(h);
        d += 2;
    }
    dc.drawPath(path);
    if (handles.empty())
        return;
    // The handles use pens of their own, so the caller's pen is kept here and put back at the end.
    const QPen solid = dc.pen();
    dc.setPen(QPen(ToQColor(PenHandleColor), 0, Qt::DotLine));
    QPainterPath lines;
    for (size_t i = 0; i < handles.size(); ++i) {
        const auto& [c, a] = handles[i];
        lines.moveTo(a);
        lines.lineTo(c);
        // `pulled` is either empty or filled in step with `handles`, so one index serves both.
        if (i < pulled.size()) {
            lines.moveTo(pulled[i]);
            lines.lineTo(a);
        }
    }
    dc.drawPath(lines);
    dc.setPen(QPen(ToQColor(PenHandleColor), 0, Qt::SolidLine));
    for (const auto& [c, a] : handles) {
        dc.drawEllipse(c, 3, 3);
        dc.drawRect(QRectF(a.x() - 3, a.y() - 3, 6, 6));
    }
    dc.setPen(solid);
}

// Leaves out the lines to the dragged handle and registers no feedback area; callers add the area
// themselves.
void CDrawingTool::DrawPlacedPenSegments(int from, int to)
{
    CDrawView& v = m_view;
    CSurfaceDC dc(v.GetWindowSurface().Image());
    v.BeginPreview(dc, v.GetPreviewColor(), Qt::SolidLine);
    DrawPenFigure(dc, from, to, false);
}

// The client pixels the current feedback may touch, joined from the drag box, the square's corner,
// the star's circle and the buffered points. It reads the live gesture, so it must be taken while
// that state still matches what is drawn.
QRect CDrawingTool::FeedbackBounds() const
{
    const CDrawView& v = m_view;
    const CClientPoint press{v.Gesture().m_dragStartX, v.Gesture().m_dragStartY};
    const CClientPoint current{v.Gesture().m_dragX, v.Gesture().m_dragY};
    // The square's corner also bounds the constrained line's end.
    QRect box = BoxOf(press, current) | BoxOf(press, SquareCorner(press, current));
    const int count = m_penPoints.GetCount();
    if (v.Gesture().m_toolSubKind == DrawStar && count <= 2) {
        // Until the star has its vertices, the feedback is a circle about the press point. A drag
        // of (3,4) gives r = 5 and a box 11 pixels wide.
        const int r = int(std::ceil(std::hypot(current.x - press.x, current.y - press.y)));
        box |= QRect(press.x - r, press.y - r, 2 * r + 1, 2 * r + 1);
    }
    // The pen reads the slots up to its rubber point and its handle.
    const bool pen = v.Gesture().m_toolSubKind == DrawPen;
    const int first = pen ? PenFeedbackStart() : 0;
    // The pen's rubber point and handle lie past the count, so the range goes beyond it but stops
    // at the buffer's last slot.
    const int last = pen ? std::min(count + 1, m_penPoints.GetCapacity() - 1) : count - 1;
    QRectF points;
    for (int i = first; i <= last; ++i) {
        const CPointD& p = m_penPoints.GetPoint(i);
        // Each point gets a 1 by 1 rectangle because a union with a QRectF of no size would ignore
        // it.
        points |= QRectF(p.x, p.y, 1, 1);
    }
    // A control point mirrors a handle about its anchor.
    if (pen)
        points.adjust(-points.width(), -points.height(), points.width(), points.height());
    // Rounds outward, so fractional points keep their edge pixels.
    return box | points.toAlignedRect();
}

// Draws the figure for the current gesture and buffer, and erases it when called again with the
// same state. A change to the sub-kind, drag point, pen state or buffer therefore belongs between
// two calls: one before it to erase, one after it to draw.
void CDrawingTool::DrawShapeFeedback()
{
    CDrawView& v = m_view;
    v.AddFeedbackArea(FeedbackBounds());
    CSurfaceDC dc(v.GetWindowSurface().Image());
    // The text box's black dotted pen would leave an exclusive-or picture
    // unchanged: its outline inverts what it crosses instead.
    const bool textBox = v.Gesture().m_toolSubKind == DrawTextBox;
    v.BeginPreview(dc, textBox ? InvertingPen : v.GetPreviewColor(),
                 v.GetPreviewStyle() == Qt::DotLine || textBox ? Qt::DotLine : Qt::SolidLine);
    const CClientPoint press{v.Gesture().m_dragStartX, v.Gesture().m_dragStartY};
    const CClientPoint current{v.Gesture().m_dragX, v.Gesture().m_dragY};
    const int count = m_penPoints.GetCount();
    switch (v.Gesture().m_toolSubKind) {
    case DrawLine:
        dc.drawLine(press.x, press.y, current.x, current.y);
        break;
    case DrawRectangle:
        dc.drawRect(BoxOf(press, current));
        break;
    case DrawRoundRectangle:
        // The corner radius field acts as a diameter here: a value of 10 rounds with a radius of
        // 5.
        if (m_cornerRadius <= 1)
            dc.drawRect(BoxOf(press, current));
        else
            dc.drawRoundedRect(BoxOf(press, current), m_cornerRadius / 2.0, m_cornerRadius / 2.0);
        break;
    case DrawOval:
        dc.drawEllipse(BoxOf(press, current));
        break;
    case DrawCircle:
        dc.drawEllipse(BoxOf(press, SquareCorner(press, current)));
        break;
    case DrawSquare:
        dc.drawRect(BoxOf(press, SquareCorner(press, current)));
        break;
    case DrawConstrainedLine: {
        // Snapping works on copies. The angle comes from the raw pointer and the end from the
        // snapped one, as at the commit.
        int sx = current.x, sy = current.y;
        v.SnapPoint(&sx, &sy);
        const CClientPoint end = ConstrainLineEnd(press, current, {sx, sy});
        dc.drawLine(press.x, press.y, end.x, end.y);
        break;
    }
    case DrawPolygon:
        // The buffer is empty while the pointer is on the press point, and then nothing is drawn.
        if (count >= 2)
            dc.drawPolygon(PolygonOf(m_penPoints, count));
        break;
    case DrawStar:
        // The star has two phases: a dotted circle showing the radius, then the outline once the
        // buffer holds more than two vertices.
        if (count <= 2) {
            const double r = std::hypot(current.x - press.x, current.y - press.y);
            dc.setPen(QPen(ToQColor(v.GetPreviewColor()), 0, Qt::DotLine));
            dc.drawEllipse(QPointF(press.x, press.y), r, r);
        } else {
            dc.drawPolygon(PolygonOf(m_penPoints, count));
        }
        break;
    case DrawPencil:
    case DrawHorizontalRun:
    case DrawVerticalRun:
        dc.drawPolyline(PolygonOf(m_penPoints, count));
        break;
    case DrawPen:
        // Ending at the count takes in the segment that leads to the rubber point.
        DrawPenFigure(dc, PenFeedbackStart(), count, v.Gesture().m_dragState != DragIdle);
        break;
    case DrawTextBox: {
        // The box is never smaller than a line of text.
        v.Gesture().m_dragX = std::max(v.Gesture().m_dragX, v.Gesture().m_dragStartX + MinTextBoxSize);
        v.Gesture().m_dragY = std::max(v.Gesture().m_dragY, v.Gesture().m_dragStartY + MinTextBoxSize);
        // The corner is read from the gesture, since `current` was taken before the clamp. The
        // clamped point stays in the gesture, so the next call repeats this box and erases it.
        dc.drawPolygon(QPolygon({QPoint(press.x, press.y), QPoint(v.Gesture().m_dragX, press.y), QPoint(v.Gesture().m_dragX, v.Gesture().m_dragY),
                                 QPoint(press.x, v.Gesture().m_dragY)}));
        break;
    }
    default:
        break;
    }
}

// Erases the old feedback, updates the state for the sub-kind, then draws the new. With another
// tool type it only records the pointer.
void CDrawingTool::TrackShapeDrag(int x, int y)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType != ToolDrawing) {
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        return;
    }
    DrawShapeFeedback();
    const int count = m_penPoints.GetCount();
    switch (v.Gesture().m_toolSubKind) {
    case DrawPencil: {
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        if (count >= 2) {
            // A point in line with the last two replaces the last.
            const CPointD& a = m_penPoints.GetPoint(count - 2);
            const CPointD& b = m_penPoints.GetPoint(count - 1);
            // Equal cross products mean the three points are in line: (0,0), (2,1) and (4,2) give
            // 2 on both sides, so (4,2) replaces (2,1). This also holds when the pointer doubles
            // back along the line or the last two points coincide.
            if ((b.x - a.x) * (y - b.y) == (b.y - a.y) * (x - b.x)) {
                m_penPoints.SetPoint(count - 1, x, y);
                break;
            }
        }
        m_penPoints.AppendGrowing(x, y);
        break;
    }
    case DrawHorizontalRun:
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        // Only x follows the pointer; y stays at the run's own height, whatever the pointer does.
        if (count > 0)
            m_penPoints.SetPoint(count - 1, x, m_penPoints.GetPoint(count - 1).y);
        break;
    case DrawVerticalRun:
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        if (count > 0)
            m_penPoints.SetPoint(count - 1, m_penPoints.GetPoint(count - 1).x, y);
        break;
    case DrawPen:
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        m_penPath.Move(x, y);
        // PenFeedbackStart reads the gesture's state, so the copy must be current before the
        // feedback is drawn again.
        v.Gesture().m_dragState = m_penPath.GetDragState();
        break;
    case DrawPolygon:
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        if (x == v.Gesture().m_dragStartX && y == v.Gesture().m_dragStartY) {
            m_penPoints.SetCount(0);
        } else {
            std::vector<CPointD> vertices;
            ComputeRegularPolygon(vertices, v.Gesture().m_dragStartX, v.Gesture().m_dragStartY, x, y, m_polygonSides);
            m_penPoints.Replace(vertices);
        }
        break;
    case DrawStar:
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        // With two points or fewer, only the circle grows, and the drag point is enough for that.
        if (count > 2) {
            const long long dx = x - v.Gesture().m_dragStartX, dy = y - v.Gesture().m_dragStartY;
            const long long sx = m_starPointX - v.Gesture().m_dragStartX, sy = m_starPointY - v.Gesture().m_dragStartY;
            // Compares squared distances from the centre. At the same distance as the star point,
            // such as (3,4) against (5,0), both 25, the previous vertices stay.
            if (dx * dx + dy * dy != sx * sx + sy * sy) {
                std::vector<CPointD> vertices;
                ComputeStarPolygon(vertices, v.Gesture().m_dragStartX, v.Gesture().m_dragStartY, m_starPointX, m_starPointY, x, y,
                                   m_starPoints);
                m_penPoints.Replace(vertices);
            }
        }
        break;
    default:
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        break;
    }
    DrawShapeFeedback();
    v.ShowFeedback();
}

// Switches to the Shift variant and back in the middle of a drag. When the sub-kind already fits
// the key, `next` stays as it was and nothing is redrawn, so repeated calls are harmless.
void CDrawingTool::ApplyShift(bool held)
{
    CDrawView& v = m_view;
    static constexpr int kinds[][2] = {
        {DrawOval, DrawCircle}, {DrawRectangle, DrawSquare}, {DrawLine, DrawConstrainedLine}};
    const bool pencil = v.Gesture().m_toolSubKind == DrawPencil;
    const bool run = v.Gesture().m_toolSubKind == DrawHorizontalRun || v.Gesture().m_toolSubKind == DrawVerticalRun;
    int next = v.Gesture().m_toolSubKind;
    for (const auto& k : kinds)
        if (v.Gesture().m_toolSubKind == k[held ? 0 : 1])
            next = k[held ? 1 : 0];
    if (held && pencil) {
        next = DrawHorizontalRun;
        const int count = m_penPoints.GetCount();
        if (count >= 2) {
            const CPointD& last = m_penPoints.GetPoint(count - 1);
            const CPointD& before = m_penPoints.GetPoint(count - 2);
            // The pencil's last step picks the axis: from (8,5) to (10,10), dx is 2 and dy is 5,
            // so the run is vertical. With fewer than two points it is horizontal.
            const double dx = std::fabs(last.x - before.x), dy = std::fabs(last.y - before.y);
            if (dx < dy)
                next = DrawVerticalRun;
            else if (dx == dy && count >= 3) {
                const CPointD& third = m_penPoints.GetPoint(count - 3);
                if (std::fabs(last.x - third.x) != std::fabs(last.y - third.y))
                    next = DrawVerticalRun;
            }
        }
    } else if (!held && run) {
        next = DrawPencil;
    }
    if (next == v.Gesture().m_toolSubKind)
        return;
    // Has to erase before the sub-kind and the buffer change, or it would draw a different figure
    // over the old one.
    DrawShapeFeedback();
    v.Gesture().m_toolSubKind = next;
    // The pencil buffer grows on demand, so the run's extra point always fits.
    if (held && pencil && m_penPoints.GetCount() > 0) {
        // The last point is doubled: the original stays as the start of the run and the moves
        // shift only the copy.
        const CPointD last = m_penPoints.GetPoint(m_penPoints.GetCount() - 1);
        m_penPoints.AppendGrowing(last.x, last.y);
    } else if (!held && run) {
        // The run locked one coordinate, so the pointer's real position is added for the pencil to
        // go on from.
        m_penPoints.AppendGrowing(v.Gesture().m_dragX, v.Gesture().m_dragY);
    }
    DrawShapeFeedback();
    v.ShowFeedback();
}

// Does nothing, and leaves m_drawnElement alone, unless the drag was marked for commit.
void CDrawingTool::CommitShapeDrag()
{
    CDrawView& v = m_view;
    if (!v.Gesture().m_commitOnEnd)
        return;
    CDrawingGesture gesture;
    gesture.subKind = v.Gesture().m_toolSubKind;
    gesture.press = {v.Gesture().m_dragStartX, v.Gesture().m_dragStartY};
    gesture.current = {v.Gesture().m_dragX, v.Gesture().m_dragY};
    gesture.snapped = gesture.current;
    v.SnapPoint(&gesture.snapped.x, &gesture.snapped.y);
    // The tool's own buffer is handed over, and the commit rewrites pencil and pen points in it.
    // Feedback drawn from it afterwards may no longer match what is on the surface.
    gesture.points = &m_penPoints;
    gesture.cornerRadius = m_cornerRadius;
    gesture.drawingMode = v.GetDrawMode();
    v.GetViewport(&gesture.viewport);
    // The leading :: selects the free function; without it the name would find this method.
    m_drawnElement = ::CommitShapeDrag(gesture);
}

void CDrawingTool::ReleasePenSegment(int x, int y)
{
    CDrawView& v = m_view;
    DrawShapeFeedback();
    // Taken before Release, which may change the count and the drag state that the start is
    // derived from.
    const int from = PenFeedbackStart();
    m_penPath.Release(x, y);
    v.Gesture().m_dragState = m_penPath.GetDragState();
    v.Gesture().m_dragX = x;
    v.Gesture().m_dragY = y;
    // The placed segment is drawn once and stays.
    DrawPlacedPenSegments(from, m_penPoints.GetCount() - 1);
    // The placed segment registers no area itself, so the bounds are widened here before the next
    // segment's feedback is drawn.
    v.AddFeedbackArea(FeedbackBounds() | BoxOf({v.Gesture().m_dragStartX, v.Gesture().m_dragStartY}, {x, y}));
    DrawShapeFeedback();
    v.ShowFeedback();
}

// Starts with both buffer points and both drag corners on the press point. No erasing call is
// needed, as this drag has drawn nothing yet, and the first feedback already widens the box to its
// minimum size.
void CDrawingTool::BeginTextBoxDrag(int x, int y)
{
    CDrawView& v = m_view;
    m_penPoints.SetCount(0);
    m_penPoints.SetPoint(0, x, y);
    m_penPoints.SetPoint(1, x, y);
    m_penPoints.SetCount(2);
    v.SetPreviewPen(0, Qt::DotLine);
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
    v.Gesture().m_dragging = true;
    v.Gesture().m_commitOnEnd = true;
    ClearSelection();
    DrawShapeFeedback();
    v.ShowFeedback();
}

void CDrawingTool::EndTextBoxDrag()
{
    // Erases while the gesture is still intact; clearing the commit mark then makes
    // CommitShapeDrag return early.
    EraseDragFeedback();
    m_view.Gesture().m_commitOnEnd = false;
}

// Expects a surface without the pen figure, since a second exclusive-or copy would erase the
// first. The two calls split the path at PenFeedbackStart, so no segment is drawn twice; when idle
// the split is at 0 and the feedback draws everything.
void CDrawingTool::RedrawPenPath()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolSubKind != DrawPen || m_penPoints.GetCount() == 0)
        return;
    // The finished segments, then the one in progress as the moves erase
    // it.
    DrawPlacedPenSegments(0, PenFeedbackStart());
    // Finished segments can lie outside FeedbackBounds, so the whole view is marked.
    v.AddFeedbackArea(v.rect());
    DrawShapeFeedback();
    v.ShowFeedback();
}
