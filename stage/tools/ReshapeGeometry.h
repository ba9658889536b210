#pragma once

// Geometry of the Reshape tool: parameters and slopes on quadratic
// segments, the control point that makes a segment pass through a dragged
// point, tangent intersections, and the write-back of a finished drag of a
// point or segment into the shape. Nothing here returns or stores a NaN or
// an infinity: where a formula would divide by zero the function says so.

#include "model/geometry/PointD.h"

#include <cstdint>

class CDisplayItem;
class CPathContour;
class CPathSegment;

// dy/dx of the segment P0, C, P2 at t.
double QuadraticSlopeAt(const CPointD& p0, const CPointD& c, const CPointD& p2, double t);
// The parameter t of a point on the segment P0, C, P2: exact for a point on
// a curved segment; for a straight segment (the formula's denominator 0)
// the point's projection on the chord, within 0 to 1, and 0.5 for a segment
// without length.
double QuadraticParamAt(const CPointD& p0, const CPointD& c, const CPointD& p2, const CPointD& point);
// The control point, in whole pixels, of the segment from P0 to P2 that
// passes through the point at t; false (nothing written) at t = 0 or 1.
bool ControlPointThrough(const CPointD& p0, const CPointD& point, const CPointD& p2, double t, CPointD* control);
// Where the line through Q0 and Q1 meets the line through the point with
// the slope; false (nothing written) when they are parallel.
bool IntersectTangent(const CPointD& q0, const CPointD& q1, const CPointD& point, double slope, CPointD* out);

// What a Reshape press hit (the stage's hit state).
enum ReshapeHitKind { HitContourStart = -1, HitControlPoint = 0, HitEndAnchor = 1, HitSegmentBody = 2 };
struct CReshapeHit
{
    CPathSegment* m_hitPoint = nullptr;
    CPathSegment* m_hitNextPoint = nullptr;
    int m_hitPointKind = HitControlPoint;
    CPathContour* m_hitContour = nullptr;
    double m_hitParam = 0.0;
    // The serial of the display item whose segments these are: they go
    // with it.
    uint64_t m_itemSerial = 0;
};

// The parameter on the hit display segment of the drag point (client
// pixels); 0 without a hit segment.
double ComputeHitParam(const CReshapeHit& hit, double dragX, double dragY);

// Writes a finished Reshape drag from the press point to the drag point
// (client pixels) into the shape edge behind the hit segment; the item is
// the display item of the element grabbed. Returns whether the shape
// changed (its flattening and the current timeline's displays are then
// dropped).
bool DragPathPoint(const CReshapeHit& hit, const CDisplayItem& item, double startX, double startY, double dragX,
                   double dragY);
