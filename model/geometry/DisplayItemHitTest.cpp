// What lies under the mouse in a display item: its fill, its outlines, its
// path points.

#include "model/geometry/DisplayItem.h"

#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ScanRegion.h"

#include <cmath>

namespace {

constexpr double OutlineReach = 2.0;
constexpr double ThinBox = 2.5;
constexpr double SegmentReach = 0.5;
constexpr int TextItemKind = 7;

int Orientation(const CPointD& a, const CPointD& b)
{
    if (std::fabs(b.x - a.x) < 3)
        return CDisplayItem::AlongVertical;
    if (std::fabs(b.y - a.y) < 3)
        return CDisplayItem::AlongHorizontal;
    return CDisplayItem::AlongSlant;
}

// The point lies in the 6-pixel square around (px, py) that the stage
// offers for grabbing a path point.
bool IsNear(int x, int y, const CPointD& p)
{
    return x >= p.x - 3 && x <= p.x + 2 && y >= p.y - 3 && y <= p.y + 2;
}

// The first segment of the figure that holds the segment.
CPathSegment* FigureStart(const CPathContour& contour, const CPathSegment* segment)
{
    CPathSegment* start = contour.m_segments.GetHead();
    for (CPathSegment* s = start; s && s != segment; s = s->GetNext())
        if (!s->JoinsNext())
            start = s->GetNext();
    return start;
}

// Calls test(a, b) on each piece of the segment: the whole of a straight
// one, the pieces between the flattened points of a curve.
template <class Test>
bool AnyPiece(const CPathSegment& s, Test test)
{
    if (s.IsStraight() || s.m_view.points.size() < 2)
        return test(s.m_view.start, s.m_view.end);
    const std::vector<CPointD>& points = s.m_view.points;
    for (size_t i = 1; i < points.size(); ++i)
        if (test(points[i - 1], points[i]))
            return true;
    return false;
}

} // namespace

bool CDisplayItem::OutlineAccepts(int x, int y) const
{
    const QPointF quad[4] = {{m_handleX[0], m_handleY[0]},
                             {m_handleX[1], m_handleY[1]},
                             {m_handleX[2], m_handleY[2]},
                             {m_handleX[3], m_handleY[3]}};
    if (CScanRegion::PolygonContainsPixel(quad, 4, x, y))
        return true;
    // A box too thin to hold pixels accepts points on its edges.
    const bool thin
        = PointSegmentDistance(m_handleX[0], m_handleY[0], m_handleX[1], m_handleY[1], m_handleX[2], m_handleY[2])
            < ThinBox
        || PointSegmentDistance(m_handleX[2], m_handleY[2], m_handleX[1], m_handleY[1], m_handleX[0], m_handleY[0])
            < ThinBox;
    if (!thin)
        return false;
    for (int i = 0; i < 4; ++i)
        if (IsPointOnSegment(x, y, m_handleX[i], m_handleY[i], m_handleX[(i + 1) % 4], m_handleY[(i + 1) % 4]))
            return true;
    return false;
}

bool CDisplayItem::HitTest(int x, int y, int* part, int* orientation, bool testFill, bool testOutline) const
{
    if (m_contours.IsEmpty() && m_kind == TextItemKind) {
        const TransformHit hit = PtInBounds(x, y);
        const bool onHandle = hit.handle >= FirstCornerHandle && hit.handle < FirstRotateHandle;
        if (onHandle || hit.handle == InsideBox) {
            *part = HitFill;
            return true;
        }
        return false;
    }
    // Fills lie inside the shapes' bounds and outlines are tested inside
    // the box only, so a point well outside the box hits nothing.
    double left, top, right, bottom;
    GetBounds(&left, &top, &right, &bottom);
    if (x < left - OutlineReach || x > right + OutlineReach || y < top - OutlineReach || y > bottom + OutlineReach)
        return false;
    int accepted = -1; // not yet asked
    for (const CPathContour* c = m_contours.GetHead(); c; c = c->GetNext()) {
        // Kinds 3 and 4 name no drawable path.
        if (c->m_kind == 3 || c->m_kind == 4)
            continue;
        if (testFill && c->m_fill.m_type != CFillStyle::None)
            if (const CScanRegion* region = c->GetRegion(); region && region->Contains(x, y)) {
                *part = HitFill;
                return true;
            }
        if (!testOutline)
            continue;
        if (accepted < 0)
            accepted = OutlineAccepts(x, y);
        if (!accepted)
            continue;
        for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext()) {
            const bool hit = AnyPiece(*s, [&](const CPointD& a, const CPointD& b) {
                if (PointSegmentDistance(x, y, a.x, a.y, b.x, b.y) > OutlineReach)
                    return false;
                *orientation = Orientation(a, b);
                return true;
            });
            if (hit) {
                *part = HitOutline;
                return true;
            }
        }
    }
    return false;
}

CPathContour* CDisplayItem::HitTestPathPoint(int x, int y, CPathSegment** segment, CPathSegment** neighbour,
                                             int* part, int* cursor) const
{
    if (m_mixed) {
        *segment = *neighbour = nullptr;
        return nullptr;
    }
    for (CPathContour* c = m_contours.GetHead(); c; c = c->GetNext()) {
        CPathSegment* first = c->m_segments.GetHead();
        if (!first)
            continue;
        if (!c->IsFilled() && IsNear(x, y, first->m_view.start)) {
            *part = OpenPathStart;
            *segment = first;
            *neighbour = first->GetNext();
            *cursor = CursorAnchor;
            return c;
        }
        for (CPathSegment* s = first; s; s = s->GetNext()) {
            if (IsNear(x, y, s->m_view.end)) {
                *part = AnchorPoint;
                *cursor = CursorAnchor;
            } else if (IsNear(x, y, s->m_view.control)) {
                *part = ControlPoint;
                *cursor = CursorControl;
            } else if (!IsNear(x, y, s->m_view.start)
                       && AnyPiece(*s, [&](const CPointD& a, const CPointD& b) {
                              return PointSegmentDistance(x, y, a.x, a.y, b.x, b.y) < SegmentReach;
                          })) {
                *part = OnSegment;
                *cursor = CursorSegment;
            } else {
                continue;
            }
            *segment = s;
            *neighbour = s->JoinsNext() ? s->GetNext() : c->IsFilled() ? FigureStart(*c, s) : nullptr;
            return c;
        }
    }
    *segment = *neighbour = nullptr;
    *cursor = CursorNoPoint;
    return nullptr;
}
