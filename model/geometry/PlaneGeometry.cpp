/*
 * Computes curve points, box transforms, distances and ellipse outlines from plain coordinates.
 * TransformBoxCorners produces the five points whose layout DecomposeCornerTransform and
 * ComputeBoxMatrix read back into scales and a matrix. QuadCurveSize sets the step count of
 * FlattenInto, which feeds both forms of FlattenQuadCurve, and FindEllipseAxes measures the points
 * of the vector form. The other form writes to the workspace's buffer, so its points last only
 * until the next such call. The segment functions branch off nearly vertical lines before they
 * divide by a difference in x.
 */
#include "model/geometry/PlaneGeometry.h"

#include "model/geometry/Truncation.h"
#include "model/document/Workspace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

bool IsBetween(double v, double a, double b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

bool CountsAsZero(double v)
{
    // Magnitudes below 0.0001 count as zero: 0.00005 becomes 0.5 and truncates to 0, while 0.0002
    // becomes 2.
    return TruncToInt(std::fabs(v) * 10000) < 1;
}

double Distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

// Calls add(point) for each flattened point; at most maxPoints of them.
template <class Add>
void FlattenInto(double x0, double y0, double cx, double cy, double x1, double y1, int maxPoints, Add add)
{
    CPointD last(x0, y0);
    add(last);
    int written = 1;
    const double length = QuadCurveSize(x0, y0, cx, cy, x1, y1);
    // The steps between the ends; the last point is always P1.
    const double steps = std::min(std::ceil(length), double(maxPoints - 1));
    // A length of 3.2 gives 4 steps and t = 1/3.2, 2/3.2 and 3/3.2, all below 1, and P1 follows
    // after the loop. When maxPoints cuts the steps, t is divided by the steps instead, so that
    // the wider steps still cover the whole curve. The limit of maxPoints - 1 keeps one place free
    // for P1. A length of 0 gives no steps, so nothing is divided by it.
    for (int r = 1; r < steps && written < maxPoints - 1; ++r) {
        const double t = r / (steps < length ? steps : length);
        const double u = 1 - t;
        const CPointD p(u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1);
        // Equal neighbours are dropped, so no two points in a row coincide; only added points
        // count towards the limit.
        if (p.x != last.x || p.y != last.y) {
            add(p);
            last = p;
            ++written;
        }
    }
    // P1 is left out only if the last added point already is P1, as for a curve shrunk to one
    // point.
    if (last.x != x1 || last.y != y1)
        add(CPointD(x1, y1));
}

} // namespace

double QuadCurveSize(double x0, double y0, double cx, double cy, double x1, double y1)
{
    const double chord = Distance(x0, y0, x1, y1);
    // With both ends at (0, 0) and the control at (10, 0) the chord is 0 and the polygon 20, so
    // the size is 10.
    const double polygon = Distance(x0, y0, cx, cy) + Distance(cx, cy, x1, y1);
    return std::max(chord, polygon / 2);
}

void TransformPoint(double* x, double* y, double a, double b, double c, double d)
{
    // Both inputs are read before either is written: y' needs the old x.
    const double x0 = *x;
    const double y0 = *y;
    *x = a * x0 - b * y0;
    *y = c * x0 + d * y0;
}

void TransformBoxCorners(double xs[5], double ys[5], const CPointD& p1, const CPointD& p2, double sx, double sy,
                         double a, double b, double c, double d)
{
    // The fifth point is the origin. Neither the scale nor the matrix moves it, so a caller that
    // wants an offset has to add it to all five points.
    const double px[5] = {p1.x, p2.x, p2.x, p1.x, 0.0};
    const double py[5] = {p1.y, p1.y, p2.y, p2.y, 0.0};
    for (int i = 0; i < 5; ++i) {
        xs[i] = px[i] * sx;
        ys[i] = py[i] * sy;
        TransformPoint(&xs[i], &ys[i], a, b, c, d);
    }
}

void DecomposeCornerTransform(const double xs[5], const double ys[5], double w, double h, uint8_t* kind, double* tx,
                              double* ty, double* sx, double* sy, double* a, double* b, double* c, double* d)
{
    auto zeroed = [](double v) { return CountsAsZero(v) ? 0.0 : v; };
    // Differences that count as zero are made exactly 0 before atan2. For an edge pointing along
    // negative y, a tiny negative dx1 would otherwise turn alpha from +π to −π. Alpha measures the
    // edge from corner 2 to 1 against the y axis, beta the edge from corner 3 to 2 against the x
    // axis.
    const double dx1 = zeroed(xs[1] - xs[2]);
    const double dy1 = zeroed(ys[1] - ys[2]);
    const double alpha = std::atan2(dx1, dy1);
    const double dx2 = zeroed(xs[2] - xs[3]);
    const double dy2 = zeroed(ys[2] - ys[3]);
    // A leftward edge is a half turn either way; it counts as +π.
    const double beta = (dy2 == 0.0 && dx2 < 0) ? Pi : -std::atan2(dy2, dx2);

    const double l01 = Distance(xs[0], ys[0], xs[1], ys[1]);
    const double l12 = Distance(xs[1], ys[1], xs[2], ys[2]);
    const double l23 = Distance(xs[2], ys[2], xs[3], ys[3]);
    const double l03 = Distance(xs[0], ys[0], xs[3], ys[3]);
    // The first test accepts angles below 0.0001 radians and the second anything within 0.01 of a
    // quarter turn; the rest is a skew. In the first case a side that matches its original, or an
    // original side of zero, gives a scale of 1, which also avoids dividing by zero. The origin is
    // added to tx and ty at the end, so both need a value before the call.
    if (TruncToInt(alpha * 10000) == 0 && TruncToInt(beta * 10000) == 0) {
        *kind = BoxScaled;
        *sx = (CountsAsZero(l23 - w) || CountsAsZero(w)) ? 1.0 : std::fabs(l23 / w);
        *sy = (CountsAsZero(l12 - h) || CountsAsZero(h)) ? 1.0 : std::fabs(l12 / h);
    } else if (TruncToInt((std::fabs(alpha) - Pi / 2) * 100) == 0 && TruncToInt((std::fabs(beta) - Pi / 2) * 100) == 0) {
        *kind = BoxQuarterTurn;
        *a = std::cos(alpha);
        *b = std::sin(alpha);
        *c = -std::sin(alpha);
        *d = std::cos(alpha);
        // b and c of opposite signs: the x scale turns the other way, or
        // the box would come back mirrored (as the typed ±90° form does).
        *sx = -l01 / w;
        *sy = l03 / h;
    } else {
        *kind = BoxSkewed;
        *a = 1.0;
        *b = std::tan(-beta);
        *c = std::tan(-alpha);
        *d = 1.0;
        // With a and d fixed at 1 the scales come from the extents along the axes, not from the
        // edge lengths. An extent that matches its original gives exactly 1 or −1, by sign: ex =
        // 50 against w = −50 gives −1. Otherwise the ratio is used: ex = −75 against w = −50 gives
        // 1.5.
        const double ex = xs[0] - xs[1];
        const double ey = ys[0] - ys[3];
        *sx = CountsAsZero(std::fabs(ex) - std::fabs(w)) ? (w * ex < 0 ? -1.0 : 1.0) : ex / w;
        *sy = CountsAsZero(std::fabs(ey) - std::fabs(h)) ? (h * ey < 0 ? -1.0 : 1.0) : ey / h;
    }
    *tx += xs[4];
    *ty += ys[4];
}

void ComputeBoxMatrix(const double xs[5], const double ys[5], double w, double h, uint8_t* kind, double* tx,
                      double* ty, double* sx, double* sy, double* a, double* b, double* c, double* d)
{
    // The same decomposition for a box measured with y upwards: the height
    // and the turns of the axes change sign.
    DecomposeCornerTransform(xs, ys, w, -h, kind, tx, ty, sx, sy, a, b, c, d);
    // A plain scale needs no change here, since its scales are absolute values. After a quarter
    // turn of a positive w x h box the call above yields −l01/w and l03/−h, both negative, so
    // flipping them makes both positive.
    if (*kind == BoxSkewed) {
        *b = -*b;
        *c = -*c;
    } else if (*kind == BoxQuarterTurn) {
        // Bitmap boxes read the quarter turn with both scales as measured.
        *sx = -*sx;
        *sy = -*sy;
    }
}

double EasedTweenFraction(int i, int n, double e)
{
    // One step would make n − 1 zero in the division below.
    if (n < 2)
        return 0.0;
    const double t = double(i) / (n - 1);
    // At the middle step t = 0.5, e = 1 gives 0.25, e = 0 gives 0.5 and e = −1 gives 0.75:
    // positive e starts slowly, negative e starts fast.
    return t * t * e + t * (1 - e);
}

double VectorAngle(double x, double y)
{
    // The y axis is handled apart because y / x has no value there; the zero vector gets angle 0.
    if (x == 0)
        return y == 0 ? 0.0 : (y > 0 ? Pi / 2 : 3 * Pi / 2);
    // The angle is found in the first quadrant and then mirrored into the right one: (−1, 1) gives
    // π/4 and then 3π/4, (1, −1) gives 7π/4.
    const double a = std::atan(std::fabs(y / x));
    if (y >= 0)
        return x >= 0 ? a : Pi - a;
    return x < 0 ? Pi + a : 2 * Pi - a;
}

void FlattenQuadCurve(double x0, double y0, double cx, double cy, double x1, double y1,
                      std::vector<CPointD>& points)
{
    points.clear();
    // The vector could grow further, but the same limit as for the shared buffer makes both forms
    // return the same points.
    FlattenInto(x0, y0, cx, cy, x1, y1, CWorkspace::CurvePointCount, [&points](const CPointD& p) { points.push_back(p); });
}

int FlattenQuadCurve(double x0, double y0, double cx, double cy, double x1, double y1)
{
    CPointD* buffer = GetCurvePointBuffer();
    if (!buffer)
        return 0;
    // FlattenInto stops at CurvePointCount points, P1 included, which is what bounds the index
    // into the buffer.
    int count = 0;
    FlattenInto(x0, y0, cx, cy, x1, y1, CWorkspace::CurvePointCount,
                [&](const CPointD& p) { buffer[count++] = p; });
    return count;
}

CPointD* GetCurvePointBuffer()
{
    return GetWorkspace().GetCurvePoints();
}

double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2)
{
    // A nearly vertical segment is taken as the vertical line at its mean x, as its slope would be
    // huge or undefined.
    if (std::fabs(x1 - x2) < 0.05)
        return IsBetween(py, y1, y2) ? std::fabs(2 * px - x1 - x2) / 2 : NotBesideSegment;
    // Beside means outside the range of x, not past the perpendicular at an end: for (0, 0)-(10,
    // 10) the point (11, 11) gets NotBesideSegment although the end is near.
    if (!IsBetween(px, x1, x2))
        return NotBesideSegment;
    if (std::fabs(y1 - y2) < 0.05)
        return std::fabs(2 * py - y1 - y2) / 2;
    const double s = (y2 - y1) / (x2 - x1);
    // Distance from the line y = s·x + k. For (0, 0)-(10, 10) and P = (5, 7) it is |7 − 5| / √2,
    // about 1.41.
    return std::fabs(py - px * s - (y1 - x1 * s)) / std::sqrt(s * s + 1);
}

bool IsPointOnSegment(double px, double py, double x1, double y1, double x2, double y2)
{
    // The doubled difference is compared with 0.1, so P may lie up to 0.05 from the mean x.
    if (std::fabs(x1 - x2) < 0.05)
        return std::fabs(2 * px - x1 - x2) < 0.1 && IsBetween(py, y1, y2);
    if (!IsBetween(px, x1, x2))
        return false;
    if (std::fabs(y1 - y2) < 0.05)
        return std::fabs(2 * py - y1 - y2) < 0.1;
    const double s = (y2 - y1) / (x2 - x1);
    // This tolerance is measured along y, not across the segment, so steep segments are matched
    // more strictly: at slope 3 it allows only about 0.016 across.
    return std::fabs(y1 + s * (px - x1) - py) < 0.05;
}

double PerpendicularFoot(double x0, double y0, double x1, double y1, double px, double py, double* fx, double* fy)
{
    if (std::fabs(x0 - x1) < 0.001) {
        *fx = (x0 + x1) / 2;
        *fy = py;
    } else if (std::fabs(y0 - y1) < 0.001) {
        *fx = px;
        *fy = (y0 + y1) / 2;
    } else {
        const double m = (y1 - y0) / (x1 - x0);
        // The foot is where the segment's line meets the line through P with slope u. For (0,
        // 0)-(4, 4) and P = (4, 0), m is 1 and u is −1, which gives (2, 2). As m and u have
        // opposite signs, u − m is not zero.
        const double u = -1 / m;
        *fx = (y1 - py - x1 * m + u * px) / (u - m);
        *fy = py - u * (px - *fx);
    }
    const double length = Distance(x0, y0, x1, y1);
    if (Distance(x0, y0, *fx, *fy) > length) {
        *fx = x1;
        *fy = y1;
    } else if (Distance(x1, y1, *fx, *fy) > length) {
        *fx = x0;
        *fy = y0;
    }
    return Distance(px, py, *fx, *fy);
}

double DistanceToSegment(double x0, double y0, double x1, double y1, double px, double py)
{
    double fx, fy;
    return PerpendicularFoot(x0, y0, x1, y1, px, py, &fx, &fy);
}

bool PerpendicularIntersection(double ax, double ay, double m1, double bx, double by, double m2, double* x,
                               double* y)
{
    // Coinciding points lie on both lines, whatever the slopes.
    if (ax == bx && ay == by) {
        *x = ax;
        *y = ay;
        return true;
    }
    // For m1 near 0 the line through A is vertical, so x is ax and 1 / m1 is never formed. An
    // infinite m2 shows up as a y that isn't finite.
    if (std::fabs(m1) < 0.00001) {
        *x = ax;
        *y = by + m2 * (ax - bx);
        return std::isfinite(*y);
    }
    // by + m2·(x − bx) = ay − (x − ax) / m1
    const double denominator = m2 + 1 / m1;
    const double ix = (ay - by + m2 * bx + ax / m1) / denominator;
    const double iy = by + m2 * (ix - bx);
    // The divisions come before this test because a zero denominator only yields an infinity or
    // NaN in floating point. With m1 = 1 and m2 = −1 the lines are parallel, the denominator is 0
    // and B is returned.
    if (denominator == 0 || !std::isfinite(ix) || !std::isfinite(iy)) {
        *x = bx;
        *y = by;
        return false;
    }
    *x = ix;
    *y = iy;
    return true;
}

void PointAlongSegment(double x0, double y0, double x1, double y1, double d, double* x, double* y)
{
    const double distance = std::fabs(d);
    // Segments without length also end here, which keeps length above zero in the division below.
    if (std::fabs(x1 - x0) < 0.00001) {
        *x = (x0 + x1) / 2;
        *y = y0 < y1 ? y1 - distance : y1 + distance;
        return;
    }
    // For (0, 0)-(10, 0) and d = 3 the result is (7, 0). A distance beyond the length runs on past
    // P0.
    const double length = Distance(x0, y0, x1, y1);
    *x = x1 + (x0 - x1) / length * distance;
    *y = y1 + (y0 - y1) / length * distance;
}

void PointAtDistance(double x0, double y0, double x1, double y1, double d, double* x, double* y)
{
    if (std::fabs(x1 - x0) < 0.0001) {
        *x = (x0 + x1) / 2;
        const double direction = y1 >= y0 ? 1.0 : -1.0;
        const double toward = y0 + direction * d;
        *y = IsBetween(toward, y0, y1) ? toward : y0 - direction * d;
        return;
    }
    const double length = Distance(x0, y0, x1, y1);
    const double ux = (x1 - x0) / length;
    const double uy = (y1 - y0) / length;
    const double toward = x0 + ux * d;
    // For (0, 0)-(10, 0), d = 4 gives x = 4, but d = 12 would pass P1 and gives x = −12. Testing x
    // alone is enough, since the ends differ in x and the point moves along their line.
    const double sign = IsBetween(toward, x0, x1) ? 1.0 : -1.0;
    *x = x0 + sign * ux * d;
    *y = y0 + sign * uy * d;
}

void ComputeEllipseControlPoints(double cx, double cy, double rx, double ry, CPointD points[16])
{
    // Each arc covers 45 degrees, and its control lies where the tangents at its two anchors meet.
    // For a radius of 10 the first four points are (−10, 0), (−10, −4.14), (−7.07, −7.07) and
    // (−4.14, −10), relative to the centre.
    const double t = std::tan(Pi / 8);
    const double s = std::sin(Pi / 4);
    // Off-axis points of a near circle take rx alone.
    const double ty = std::fabs(rx - ry) <= 1 ? rx : ry;
    // One quarter from the left axis point up to the top one; the others mirror it.
    const double qx[4] = {-rx, -rx, -rx * s, -rx * t};
    const double qy[4] = {0, -ty * t, -ty * s, -ty};
    // Index 0 has no mirror image across the x axis: 16 wraps to 0, and points 0 and 8 are simply
    // written twice with the same values. Points 4 and 12 lie outside the reach of this loop and
    // are set after it.
    for (int i = 0; i < 4; ++i) {
        points[i] = CPointD(cx + qx[i], cy + qy[i]);
        points[8 - i] = CPointD(cx - qx[i], cy + qy[i]);
        points[8 + i] = CPointD(cx - qx[i], cy - qy[i]);
        points[(16 - i) % 16] = CPointD(cx + qx[i], cy - qy[i]);
    }
    points[4] = CPointD(cx, cy - ry);
    points[12] = CPointD(cx, cy + ry);
}

void FindEllipseAxes(const double boxX[4], const double boxY[4], const double ellipseX[16], const double ellipseY[16],
                     double* farX, double* farY, double* nearX, double* nearY)
{
    const double centreX = (ellipseX[0] + ellipseX[8]) / 2;
    const double centreY = (ellipseY[0] + ellipseY[8]) / 2;
    auto squared = [&](double x, double y) { return (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY); };
    const double diagonal1 = std::pow(boxX[2] - boxX[0], 2) + std::pow(boxY[2] - boxY[0], 2);
    const double diagonal2 = std::pow(boxX[3] - boxX[1], 2) + std::pow(boxY[3] - boxY[1], 2);
    // A parallelogram with equal diagonals is a rectangle. The comparison is between squared
    // lengths, so the allowance of 4 is in squared units too.
    if (std::fabs(diagonal1 - diagonal2) < 4) {
        // An unskewed ellipse: its axes end at outline points 0 and 4.
        const bool firstFarther = squared(ellipseX[0], ellipseY[0]) >= squared(ellipseX[4], ellipseY[4]);
        const int far = firstFarther ? 0 : 4;
        const int near = firstFarther ? 4 : 0;
        *farX = ellipseX[far];
        *farY = ellipseY[far];
        *nearX = ellipseX[near];
        *nearY = ellipseY[near];
        return;
    }
    // A negative value means that no point has been measured yet, so the first point becomes both
    // the farthest and the nearest.
    double largest = -1, smallest = -1;
    std::vector<CPointD> points;
    // Four of the eight arcs are enough: the other half mirrors them through the centre and has
    // the same distances.
    for (int arc = 0; arc < 8; arc += 2) {
        FlattenQuadCurve(ellipseX[arc], ellipseY[arc], ellipseX[arc + 1], ellipseY[arc + 1], ellipseX[arc + 2],
                         ellipseY[arc + 2], points);
        for (const CPointD& p : points) {
            const double d = squared(p.x, p.y);
            if (largest < 0 || d > largest) {
                largest = d;
                *farX = p.x;
                *farY = p.y;
            }
            if (smallest < 0 || d < smallest) {
                smallest = d;
                *nearX = p.x;
                *nearY = p.y;
            }
        }
    }
}
