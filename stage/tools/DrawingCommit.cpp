/*
 * Turns a finished drag into an element by mapping its client points to stage units and passing
 * them to the adder for the figure. CommitShapeDrag opens the edit scope, and AddGestureElement
 * turns away gestures that draw nothing before it chooses by sub-kind. Constrained corners,
 * rounded outlines and stroke fitting are worked out in client pixels and mapped last, so the
 * order of those two steps matters. Pencil and pen gestures rewrite the caller's point buffer on
 * the way.
 */
#include "stage/tools/DrawingCommit.h"

#include "editing/EditScope.h"
#include "editing/ElementAdders.h"
#include "editing/ShapeGenerators.h"
#include "stage/tools/PenPointBuffer.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Degrees per radian, as the line constraint measures its angle.
constexpr double DegreesPerRadian = 57.295780490442965;
// A stroke whose ends are this close (stage units, each axis) is closed.
constexpr double ClosingDistance = 4.0;

// Client pixels to stage units through the drag's view.
class CStageMapping
{
public:
    explicit CStageMapping(const CStageViewport& viewport) : m_viewport(viewport)
    {
        // The zoom is corrected in the mapping's own copy, before a point is mapped; the caller's
        // viewport keeps its value.
        if (m_viewport.zoom <= 0)
            m_viewport.zoom = 1;
    }
    CPointD ToStage(double x, double y) const { return CPointD(m_viewport.ToUnitsX(x), m_viewport.ToUnitsY(y)); }
    CPointD ToStage(CClientPoint p) const { return ToStage(p.x, p.y); }
    std::vector<CPointD> ToStage(const CPointD* points, int count) const
    {
        std::vector<CPointD> stage;
        stage.reserve(count);
        for (int i = 0; i < count; ++i)
            stage.push_back(ToStage(points[i].x, points[i].y));
        return stage;
    }

private:
    CStageViewport m_viewport;
};

// Sorts the corners per axis, so a drag from (50,80) to (10,20) gives the box (10,20)-(50,80). A
// drag along one axis still arrives here and makes a box of no height or width.
CElementInst* AddBox(int kind, const CStageMapping& map, CClientPoint a, CClientPoint b, int mode)
{
    const CPointD p = map.ToStage(std::min(a.x, b.x), std::min(a.y, b.y));
    const CPointD q = map.ToStage(std::max(a.x, b.x), std::max(a.y, b.y));
    return AddPrimitiveShape(kind, p.x, p.y, q.x, q.y, mode);
}

// Needs at least one point. Each axis is tested by itself, so ends 4 apart in both x and y still
// meet although they are about 5.7 apart.
bool EndsMeet(const std::vector<CPointD>& points)
{
    return std::fabs(points.front().x - points.back().x) <= ClosingDistance
           && std::fabs(points.front().y - points.back().y) <= ClosingDistance;
}

// Two points count only when they differ; three or more count even if they coincide.
bool HasStroke(const CPenPointBuffer& points)
{
    if (points.GetCount() < 2)
        return false;
    if (points.GetCount() > 2)
        return true;
    return !points.GetPoint(0).IsEqual(points.GetPoint(1));
}

// Ends that meet make the stroke filled, whether or not the gap is closed. Only with closeOnMeet
// does the last point move onto the first; otherwise a gap of up to 4 units stays in the outline.
CElementInst* AddStroke(CPenPointBuffer& buffer, const CStageMapping& map, bool closeOnMeet, int mode)
{
    std::vector<CPointD> points = map.ToStage(buffer.GetPoints(), buffer.GetCount());
    if (points.empty())
        return nullptr;
    const bool filled = EndsMeet(points);
    if (filled && closeOnMeet)
        points.back() = points.front();
    return AddStrokeElement(static_cast<int>(points.size()), points.data(), filled, mode);
}

} // namespace

CClientPoint ConstrainLineEnd(CClientPoint press, CClientPoint current, CClientPoint snapped)
{
    // The zero cases come first because the slope below divides by dx. With no movement at all,
    // the vertical case wins.
    const int dx = current.x - press.x, dy = current.y - press.y;
    if (dx == 0)
        return {press.x, snapped.y};
    if (dy == 0)
        return {snapped.x, press.y};
    // The cast drops the fraction, so the horizontal band reaches almost to 16 degrees: (100,28)
    // is 15.6 degrees and counts as 15, while (100,29) is 16.2 and goes diagonal.
    const int angle = static_cast<int>(std::fabs(std::atan(double(dy) / dx)) * DegreesPerRadian);
    if (angle <= 15)
        return {snapped.x, press.y};
    if (angle >= 75)
        return {press.x, snapped.y};
    // The diagonal ignores the snapped point. Press (10,10) and current (40,-10) give m = 30 and
    // the end (40,-20).
    const int m = std::max(std::abs(dx), std::abs(dy));
    return {press.x + (dx < 0 ? -m : m), press.y + (dy < 0 ? -m : m)};
}

CClientPoint SquareCorner(CClientPoint press, CClientPoint current)
{
    // Press (10,10) and current (4,30) give side 20 and the corner (-10,30). An axis without
    // movement extends right or down.
    const int side = std::max(std::abs(current.x - press.x), std::abs(current.y - press.y));
    return {current.x < press.x ? press.x - side : press.x + side, current.y < press.y ? press.y - side : press.y + side};
}

namespace {

CElementInst* AddGestureElement(const CDrawingGesture& g)
{
    const bool stroke = g.subKind == DrawPencil || g.subKind == DrawHorizontalRun || g.subKind == DrawVerticalRun
                        || g.subKind == DrawPen;
    // Strokes are judged by their buffer, since a pencil may end where it began; the other figures
    // need the pointer to have left the press point.
    if (stroke ? !g.points || !HasStroke(*g.points) : g.press.x == g.current.x && g.press.y == g.current.y)
        return nullptr;
    const CStageMapping map(g.viewport);
    switch (g.subKind) {
    case DrawLine: {
        const CPointD a = map.ToStage(g.press), b = map.ToStage(g.current);
        return AddLineElement(a.x, a.y, b.x, b.y, g.drawingMode);
    }
    case DrawConstrainedLine: {
        const CPointD a = map.ToStage(g.press), b = map.ToStage(ConstrainLineEnd(g.press, g.current, g.snapped));
        return AddLineElement(a.x, a.y, b.x, b.y, g.drawingMode);
    }
    case DrawRectangle:
        return AddBox(PrimitiveRectangle, map, g.press, g.current, g.drawingMode);
    case DrawOval:
        return AddBox(PrimitiveOval, map, g.press, g.current, g.drawingMode);
    case DrawSquare:
        return AddBox(PrimitiveRectangle, map, g.press, SquareCorner(g.press, g.current), g.drawingMode);
    case DrawCircle:
        return AddBox(PrimitiveOval, map, g.press, SquareCorner(g.press, g.current), g.drawingMode);
    case DrawRoundRectangle: {
        std::vector<CPointD> outline;
        // The radius applies in client pixels, before mapping, so the corner's size in stage units
        // depends on the viewport.
        ComputeRoundRectPoints(outline, g.press.x, g.press.y, g.current.x, g.current.y, g.cornerRadius);
        const std::vector<CPointD> points = map.ToStage(outline.data(), static_cast<int>(outline.size()));
        return AddClosedPathElement(static_cast<int>(points.size()), points.data(), g.drawingMode);
    }
    case DrawPolygon:
    case DrawStar: {
        // The test above checks the buffer only for strokes, so these two check it themselves.
        if (!g.points)
            return nullptr;
        const std::vector<CPointD> points = map.ToStage(g.points->GetPoints(), g.points->GetCount());
        return AddPolygonElement(static_cast<int>(points.size()), points.data(), g.drawingMode);
    }
    case DrawPencil:
    case DrawHorizontalRun:
    case DrawVerticalRun:
        // Fitting has to come before AddStroke maps the points, because its tolerances are client
        // pixels.
        g.points->FitFreehandStroke();
        return AddStroke(*g.points, map, false, g.drawingMode);
    case DrawPen:
        g.points->ExpandPenCurve();
        return AddStroke(*g.points, map, true, g.drawingMode);
    default:
        return nullptr;
    }
}
} // namespace

CElementInst* CommitShapeDrag(const CDrawingGesture& gesture)
{
    // The element is the drawing's change: inside the caller's scope it
    // becomes that action's one step.
    CEditScope scope(UNDO_CAPTION_DRAW);
    // The scope is marked changed only when an element was made; a gesture that draws nothing
    // leaves it unmarked.
    CElementInst* element = AddGestureElement(gesture);
    if (element)
        scope.Changed();
    return element;
}
