/*
 * Makes, compares, stores and flattens single edges of a shape's outline. An edge knows only its
 * control point and anchor, so its start is the anchor of the edge before it or the part's start,
 * and the caller must pass that to Flatten. The three flag bytes tell lines, curves and move-tos
 * apart, which is why the factories set them together.
 */
#include "model/geometry/ShapeEdge.h"

#include "model/geometry/PlaneGeometry.h"
#include "platform/Archive.h"

#include <cmath>

CShapeEdge* CShapeEdge::NewLine(double x0, double y0, double x1, double y1)
{
    auto* edge = new CShapeEdge;
    const bool horizontal = y0 == y1;
    edge->m_axisAligned = horizontal || x0 == x1;
    // Set for slanted lines as well, so it means upright only together with m_axisAligned: (0, 0)
    // to (10, 5) gives 0 and 1, (0, 0) to (0, 10) gives 1 and 1. A line of no length counts as
    // horizontal.
    edge->m_vertical = !horizontal;
    edge->m_control = edge->m_anchor = CPointD(x1, y1);
    return edge;
}

CShapeEdge* CShapeEdge::NewCurve(double cx, double cy, double x1, double y1)
{
    auto* edge = new CShapeEdge;
    edge->m_straight = 0;
    edge->m_axisAligned = 0;
    edge->m_vertical = 1;
    edge->m_control = CPointD(cx, cy);
    edge->m_anchor = CPointD(x1, y1);
    return edge;
}

CShapeEdge* CShapeEdge::NewMoveTo(double x, double y)
{
    auto* edge = new CShapeEdge;
    edge->m_straight = edge->m_axisAligned = edge->m_vertical = MoveToFlag;
    edge->m_control = edge->m_anchor = CPointD(x, y);
    return edge;
}

CShapeEdge* CShapeEdge::Clone() const
{
    auto* edge = new CShapeEdge;
    edge->m_straight = m_straight;
    edge->m_axisAligned = m_axisAligned;
    edge->m_vertical = m_vertical;
    edge->m_control = m_control;
    edge->m_anchor = m_anchor;
    return edge;
}

bool CShapeEdge::IsEqual(const CShapeEdge& other) const
{
    return m_straight == other.m_straight && m_axisAligned == other.m_axisAligned && m_vertical == other.m_vertical
        && m_control.x == other.m_control.x && m_control.y == other.m_control.y && m_anchor.x == other.m_anchor.x
        && m_anchor.y == other.m_anchor.y;
}

void CShapeEdge::Flatten(double startX, double startY, std::vector<CPointD>& points) const
{
    points.clear();
    const CPointD start(startX, startY);
    auto near = [&](const CPointD& p) { return std::fabs(p.x - startX) < 0.01 && std::fabs(p.y - startY) < 0.01; };
    // An edge whose curve has no extent is its two ends; a curve that leaves
    // and comes back to its start keeps its loop.
    if (IsStraight() || (near(m_anchor) && near(m_control))) {
        points = {start, m_anchor};
        return;
    }
    double cx = m_control.x - startX, cy = m_control.y - startY;
    double ax = m_anchor.x - startX, ay = m_anchor.y - startY;
    // Short curves are measured at the scale of a 5-pixel one.
    const double size = QuadCurveSize(0, 0, cx, cy, ax, ay);
    // Working relative to the start lets the factor be divided out again below. A size of 2 gives
    // 2.5, so the flatness limit of 0.01 means 0.004 in real units.
    const double factor = size < 5 ? 5 / size : 1.0;
    cx *= factor;
    cy *= factor;
    ax *= factor;
    ay *= factor;
    if (PointSegmentDistance(cx, cy, 0, 0, ax, ay) < 0.01) {
        points = {start, m_anchor};
        return;
    }
    FlattenQuadCurve(0, 0, cx, cy, ax, ay, points);
    for (CPointD& p : points)
        p = CPointD(p.x / factor + startX, p.y / factor + startY);
}

// Reading must follow the order in Store, where m_axisAligned comes before m_straight. The link to
// the next edge is not stored.
void CShapeEdge::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring())
        Store(ar);
    else
        ar >> m_anchor.x >> m_anchor.y >> m_control.x >> m_control.y >> m_axisAligned >> m_straight >> m_vertical;
}

void CShapeEdge::Store(CArchive& ar) const
{
    ar << m_anchor.x << m_anchor.y << m_control.x << m_control.y << m_axisAligned << m_straight << m_vertical;
}
