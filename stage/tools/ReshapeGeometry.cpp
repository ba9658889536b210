/*
 * Turns a drag on a displayed path into a change of the shape edge behind it. ComputeHitParam
 * finds where on the segment the drag point lies, and DragPathPoint writes the drag back: anchors
 * and controls are set directly, while a segment's body goes through BendSegment, which solves for
 * a new control point with ControlPointThrough. The segment views and drag points are in client
 * pixels and the edges in the shape's local coordinates, so ToLocal stands between them. The slope
 * and tangent functions work on plain points and touch no shape.
 */
#include "stage/tools/ReshapeGeometry.h"

#include "editing/FrameCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/PathSegment.h"
#include "model/geometry/ShapeModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this a divisor counts as zero: the quotient would not be a
// coordinate any more.
constexpr double Tiny = 1e-12;

// Projects the point on the chord by a dot product over the squared length. With a chord from (0,
// 0) to (100, 0), the point (25, 7) gives 0.25, and points beyond the ends give 0 or 1.
double ChordParam(const CPointD& p0, const CPointD& p2, const CPointD& point)
{
    const double dx = p2.x - p0.x, dy = p2.y - p0.y;
    const double l2 = dx * dx + dy * dy;
    if (l2 < Tiny)
        return 0.5;
    return std::clamp(((point.x - p0.x) * dx + (point.y - p0.y) * dy) / l2, 0.0, 1.0);
}

CPointD ToLocal(const CDisplayItem& item, double x, double y)
{
    item.ScreenToLocal(&x, &y);
    return CPointD(x, y);
}

// The grabbed element's shape alone takes the drag.
void OwnShape(const CReshapeHit& hit, const CDisplayItem& item)
{
    if (const CShapeModel* shape = hit.m_hitPoint->m_shape)
        OwnShapeAtPlayhead(item, shape->m_id);
}

// The anchor of a closed subpath's last edge is also the subpath's start.
void MoveSubpathStart(const CReshapeHit& hit, const CPointD& q)
{
    CShapePart* part = hit.m_hitPoint->m_part;
    if (!part || !part->IsFilled())
        return;
    // When the segment after the hit one is the contour's first, the subpath starts at the part's
    // own start point rather than at a move-to edge.
    if (hit.m_hitContour && hit.m_hitContour->m_segments.GetHead() == hit.m_hitNextPoint) {
        part->m_start = q;
        return;
    }
    CShapeEdge* marker = part->GetEdges().GetHead();
    // The walk stops at the hit edge, so the last move-to seen is the one that opened its subpath.
    for (CShapeEdge* edge = marker; edge && edge != hit.m_hitPoint->m_edge; edge = edge->GetNext())
        if (edge->IsMoveTo())
            marker = edge;
    if (marker)
        marker->m_anchor = q;
}

// A bend of the segment through the drag point; false when the drag does
// not bend it.
bool BendSegment(const CReshapeHit& hit, const CDisplayItem& item, double dx, double dy, double dragX, double dragY)
{
    const CPathSegment& segment = *hit.m_hitPoint;
    CShapeEdge& edge = *segment.m_edge;
    const bool straight = segment.IsStraight();
    // A drag along a straight axis-parallel segment slides along it.
    const bool alongVertical = straight && segment.m_axisAligned && segment.m_vertical;
    const bool alongHorizontal = straight && segment.m_axisAligned && !segment.m_vertical;
    // dx and dy are in local units here, while dragX and dragY are client pixels like the
    // segment's view.
    if (std::fabs(dx) <= 1 && std::fabs(dy) <= 1)
        return false;
    if (std::fabs(dx) <= 1 && alongVertical)
        return false;
    if (std::fabs(dy) <= 1 && alongHorizontal)
        return false;
    const CPointD& start = segment.m_view.start;
    const CPointD& end = segment.m_view.end;
    CPointD control;
    // The hit parameter stays fixed, so the spot that was grabbed ends up under the drag point.
    // Start (0, 0), end (100, 0), drag point (50, 20) and parameter 0.5 give the control (50, 40).
    if (!ControlPointThrough(start, CPointD(dragX, dragY), end, hit.m_hitParam, &control))
        return false;
    OwnShape(hit, item);
    const long long ex = static_cast<long long>(std::trunc(end.x - start.x));
    const long long ey = static_cast<long long>(std::trunc(end.y - start.y));
    const long long cx = static_cast<long long>(std::trunc(control.x - start.x));
    const long long cy = static_cast<long long>(std::trunc(control.y - start.y));
    // The cross product of the chord and the control's offset is 0 when the control lies on the
    // chord's line. With chord (100, 0) and offset (50, 40) it compares 0 with 4000, so the edge
    // becomes a curve.
    if (ey * cx == ex * cy) {
        edge.m_straight = 1;
        // A straight edge keeps its control equal to its anchor; DragPathPoint holds to the same
        // rule.
        edge.m_control = edge.m_anchor;
        const bool sameX = start.x == end.x;
        if (sameX || start.y == end.y) {
            edge.m_axisAligned = 1;
            edge.m_vertical = sameX ? 1 : 0;
        }
        return true;
    }
    edge.m_control = ToLocal(item, control.x, control.y);
    edge.m_straight = 0;
    return true;
}

} // namespace

double QuadraticSlopeAt(const CPointD& p0, const CPointD& c, const CPointD& p2, double t)
{
    // This is the derivative of the quadratic, 2((t - 1)P0 + (1 - 2t)C + tP2), taken for each
    // axis.
    const double dy = 2 * ((t - 1) * p0.y + t * p2.y) + (2 - 4 * t) * c.y;
    const double dx = 2 * ((t - 1) * p0.x + t * p2.x) + (2 - 4 * t) * c.x;
    return dy / dx;
}

double QuadraticParamAt(const CPointD& p0, const CPointD& c, const CPointD& p2, const CPointD& point)
{
    // m and r are the factors of t squared in x and y. Multiplying the x equation by r and the y
    // equation by m and subtracting removes the squared term, which leaves a linear equation in t
    // without a choice between two roots.
    const double m = p0.x - 2 * c.x + p2.x;
    const double r = p0.y - 2 * c.y + p2.y;
    const double denominator = r * (2 * c.x - 2 * p0.x) - m * (2 * c.y - 2 * p0.y);
    if (std::fabs(denominator) < Tiny)
        return ChordParam(p0, p2, point);
    // For P0 (0, 0), C (50, 40), P2 (100, 0) and the point (50, 20), m is 0 and r is -80, so t is
    // -4000 / -8000 = 0.5. A point off the curve may give a t outside 0 to 1.
    const double t = (m * (p0.y - point.y) - r * (p0.x - point.x)) / denominator;
    return std::isfinite(t) ? t : ChordParam(p0, p2, point);
}

bool ControlPointThrough(const CPointD& p0, const CPointD& point, const CPointD& p2, double t, CPointD* control)
{
    // Solves l*l*P0 + 2*t*l*C + t*t*P2 = point for C. The divisor is the weight of C, which
    // vanishes at both ends, where the control has no influence on the curve.
    const double l = 1 - t;
    const double divisor = 2 * t * l;
    if (!std::isfinite(divisor) || std::fabs(divisor) < Tiny)
        return false;
    control->x = std::trunc((point.x - l * l * p0.x - t * t * p2.x) / divisor + 0.5);
    control->y = std::trunc((point.y - l * l * p0.y - t * t * p2.y) / divisor + 0.5);
    return true;
}

bool IntersectTangent(const CPointD& q0, const CPointD& q1, const CPointD& point, double slope, CPointD* out)
{
    if (!std::isfinite(slope))
        return false;
    // A nearly vertical line has no usable slope, so its middle x is taken and only y is computed
    // from the tangent.
    if (std::fabs(q1.x - q0.x) <= 0.01) {
        out->x = (q0.x + q1.x) / 2;
        out->y = point.y + slope * (out->x - point.x);
        return true;
    }
    const double s = (q1.y - q0.y) / (q1.x - q0.x);
    if (std::fabs(s - slope) < Tiny)
        return false;
    // Setting both line equations equal gives x. The line from (0, 0) to (10, 10) and a tangent of
    // slope 0 through (0, 4) give x = 4 / 1 and then y = 4.
    out->x = (point.y - q0.y - point.x * slope + q0.x * s) / (s - slope);
    out->y = point.y + slope * out->x - point.x * slope;
    return true;
}

double ComputeHitParam(const CReshapeHit& hit, double dragX, double dragY)
{
    if (!hit.m_hitPoint)
        return 0.0;
    const CSegmentPoints& view = hit.m_hitPoint->m_view;
    const CPointD drag(dragX, dragY);
    if (!hit.m_hitPoint->IsStraight())
        return QuadraticParamAt(view.start, view.control, view.end, drag);
    const double length = std::hypot(view.end.x - view.start.x, view.end.y - view.start.y);
    // The middle is a parameter that ControlPointThrough can still solve for, unlike 0 or 1.
    if (length < Tiny)
        return 0.5;
    // This is a ratio of distances and not a projection, so it is never negative but exceeds 1
    // when the drag point is farther from the start than the end is.
    return std::hypot(dragX - view.start.x, dragY - view.start.y) / length;
}

bool DragPathPoint(const CReshapeHit& hit, const CDisplayItem& item, double startX, double startY, double dragX,
                   double dragY)
{
    if (!hit.m_hitPoint || !hit.m_hitPoint->m_edge)
        return false;
    CShapeEdge& edge = *hit.m_hitPoint->m_edge;
    CShapeModel* shape = hit.m_hitPoint->m_shape;
    const CPointD s = ToLocal(item, startX, startY);
    const CPointD q = ToLocal(item, dragX, dragY);
    const int kind = hit.m_hitPointKind;
    // Checked before OwnShape, so that a drag with no part to write to leaves the shape alone.
    if (kind == HitContourStart && !hit.m_hitPoint->m_part)
        return false;
    // A bend copies only once it is known to change the edge.
    if (kind == HitControlPoint || kind == HitEndAnchor || kind == HitContourStart)
        OwnShape(hit, item);
    switch (kind) {
    case HitControlPoint:
        edge.m_control = q;
        if (edge.IsStraight())
            edge.m_anchor = q;
        break;
    case HitEndAnchor:
        edge.m_anchor = q;
        if (edge.IsStraight())
            edge.m_control = q;
        // Where the segment does not join the next one, the subpath's start is stored separately
        // and has to follow the anchor.
        if (!hit.m_hitPoint->JoinsNext() && hit.m_hitNextPoint)
            MoveSubpathStart(hit, q);
        break;
    case HitContourStart:
        hit.m_hitPoint->m_part->m_start = q;
        break;
    case HitSegmentBody:
        // The press point matters only here, where the length and direction of the drag decide
        // whether the segment bends at all.
        if (!BendSegment(hit, item, q.x - s.x, q.y - s.y, dragX, dragY))
            return false;
        break;
    default:
        return false;
    }
    if (shape)
        shape->MarkEdgesChanged();
    InvalidateEditedShape(shape);
    return true;
}
