/*
 * Works out the new points of a selection's box while it is scaled, rotated or skewed, and finds
 * the handle under a point. The drag functions compute from the box passed in and not from an
 * earlier result, so dx and dy count from that box. Scaling slides corners along the box's sides
 * by intersecting lines, and differences are truncated to whole units, at times after magnifying
 * them, to catch degenerate cases. A drag that would collapse the box or is too small leaves the
 * output equal to the input.
 */
#include "model/geometry/TransformBox.h"

#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ScanRegion.h"
#include "model/geometry/Truncation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Pt
{
    double x, y;
};

// A line through p with the direction of the edge a-b. An edge whose x
// extent truncates to 0 counts as vertical.
struct Line
{
    Pt p;
    bool vertical;
    double slope;
};

// The point p need not lie on the edge, which only lends its direction. An edge from (10, 0) to
// (10.6, 50) is vertical, as 0.6 truncates to 0; one from (10, 0) to (14, 2) has slope 0.5.
Line LineThrough(Pt p, Pt a, Pt b)
{
    const double ex = b.x - a.x;
    if (TruncToInt(ex) == 0)
        return {p, true, 0};
    return {p, false, (b.y - a.y) / ex};
}

// Where the two lines meet; fallback when they cannot (both vertical or
// parallel).
Pt Intersect(const Line& l, const Line& m, Pt fallback)
{
    if (l.vertical && m.vertical)
        return fallback;
    if (l.vertical)
        return {l.p.x, m.p.y + m.slope * (l.p.x - m.p.x)};
    if (m.vertical)
        return {m.p.x, l.p.y + l.slope * (m.p.x - l.p.x)};
    if (l.slope == m.slope)
        return fallback;
    // Both line equations set equal and solved for x. Slope 1 through (0, 0) and slope -1 through
    // (0, 4) give 4 / 2 = 2, hence the point (2, 2).
    const double x = (m.p.y - l.p.y + l.slope * l.p.x - m.slope * m.p.x) / (l.slope - m.slope);
    return {x, l.p.y + l.slope * (x - l.p.x)};
}

void Copy(const double* from, double* to, int n)
{
    std::copy(from, from + n, to);
}

} // namespace

double RotateBoxPoints(const double xs[4], const double ys[4], double cx, double cy, double sx0, double sy0,
                       double sx1, double sy1, double outxs[4], double outys[4])
{
    // The difference is not reduced to a single turn; sine and cosine do not mind, but the caller
    // receives it as it is.
    const double angle = VectorAngle(sx1 - cx, -(sy1 - cy)) - VectorAngle(sx0 - cx, -(sy0 - cy));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        const double x = xs[i] - cx;
        const double y = ys[i] - cy;
        // The angle counts with y upward; the points have y downward.
        outxs[i] = cx + c * x + s * y;
        // A quarter turn (c = 0, s = 1) takes a point 10 to the right of the centre to 10 above
        // it, which is y = -10 here.
        outys[i] = cy - s * x + c * y;
    }
    return angle;
}

void DragBoxCorner(int k, const double xs[8], const double ys[8], double dx, double dy, double outxs[4],
                   double outys[4])
{
    Copy(xs, outxs, 4);
    Copy(ys, outys, 4);
    const Pt moved{xs[k] + dx, ys[k] + dy};
    // A corner dropped on the same whole pixel as another corner would flatten the box, so the
    // unchanged copy stands.
    for (int i = 0; i < 4; ++i)
        if (i != k && TruncToInt(moved.x) == TruncToInt(xs[i]) && TruncToInt(moved.y) == TruncToInt(ys[i]))
            return;
    const int n = (k + 1) % 4;
    const int p = (k + 3) % 4;
    const int o = (k + 2) % 4;
    auto corner = [&](int i) { return Pt{xs[i], ys[i]}; };
    outxs[k] = moved.x;
    outys[k] = moved.y;
    // Each neighbour stays on its side towards the fixed opposite corner, where the dragged edge
    // now crosses it. In a box from (0, 0) to (100, 50) with corner 0 at the top left, moving that
    // corner by (10, 5) puts corner 1 at (100, 5) and corner 3 at (10, 50).
    for (int neighbour : {n, p}) {
        const Line side = LineThrough(corner(neighbour), corner(neighbour), corner(o));
        const Line edge = LineThrough(moved, corner(k), corner(neighbour));
        const Pt at = Intersect(side, edge, moved);
        outxs[neighbour] = at.x;
        outys[neighbour] = at.y;
    }
}

void DragBoxEdge(int k, const double xs[8], const double ys[8], double dx, double dy, double outxs[8],
                 double outys[8])
{
    Copy(xs, outxs, 8);
    Copy(ys, outys, 8);
    const int mid = 4 + k;
    const int opposite = 4 + (k + 2) % 4;
    const Pt moved{xs[mid] + dx, ys[mid] + dy};
    if (TruncToInt(moved.x) == TruncToInt(xs[opposite]) && TruncToInt(moved.y) == TruncToInt(ys[opposite]))
        return;
    outxs[mid] = moved.x;
    outys[mid] = moved.y;
    const int c1 = k;
    const int c2 = (k + 1) % 4;
    auto corner = [&](int i) { return Pt{xs[i], ys[i]}; };
    // With vertical sides the corners can only slide up or down, so they take dy alone.
    if (TruncToInt(xs[(k + 2) % 4] - xs[c2]) == 0) {
        outys[c1] += dy;
        outys[c2] += dy;
        return;
    }
    // Each corner slides along its side (c1 along 3-0 for edge 0, c2 along 1-2).
    const int sideEnd[2] = {(k + 3) % 4, (k + 2) % 4};
    // This test is finer than the one in LineThrough: only an x extent below a hundredth counts.
    // Such an edge stays vertical, and its corners take the x of the moved midpoint.
    const bool edgeVertical = TruncToInt(std::fabs(xs[c2] - xs[c1]) * 100) == 0;
    const Line across = LineThrough(moved, corner(c1), corner(c2));
    const int corners[2] = {c1, c2};
    for (int i = 0; i < 2; ++i) {
        const int c = corners[i];
        const Line side = LineThrough(corner(c), corner(c), corner(sideEnd[i]));
        Pt at;
        if (edgeVertical)
            at = side.vertical ? Pt{moved.x, ys[c]} : Pt{moved.x, ys[c] + side.slope * (moved.x - xs[c])};
        else
            at = Intersect(side, across, corner(c));
        outxs[c] = at.x;
        outys[c] = at.y;
    }
}

void SkewBoxEdge(int k, const double xs[8], const double ys[8], double dx, double dy, double outxs[8],
                 double outys[8])
{
    Copy(xs, outxs, 8);
    Copy(ys, outys, 8);
    if (TruncToInt(dx * 1000) == 0 && TruncToInt(dy * 1000) == 0)
        return;
    const int c1 = k;
    const int c2 = (k + 1) % 4;
    const double ex = xs[c2] - xs[c1];
    const double ey = ys[c2] - ys[c1];
    double moveX = 0, moveY = 0;
    if (TruncToInt(std::fabs(ex) * 1000) <= 0) {
        moveY = dy;
    } else if (TruncToInt(std::fabs(ey) * 1000) == 0) {
        moveX = dx;
    } else {
        const double slope = ey / ex;
        // Here dx is the horizontal share of the slide and dy plays no part. With slope 0.75 and
        // dx 4 the length is 5, which splits into 4 across and 3 down.
        const double length = dx * std::sqrt(1 + slope * slope);
        if (TruncToInt(length * 10) == 0)
            return;
        const double phi = std::atan(slope);
        // The sizes are made positive and then signed from dx and the slope, so that the move
        // follows the edge whichever way it leans.
        moveX = std::copysign(std::fabs(length * std::cos(phi)), dx);
        moveY = std::copysign(std::fabs(length * std::sin(phi)), dx * slope);
    }
    // Both corners move by the same vector, so the edge keeps its length and direction. The
    // midpoints in the output stay as they were.
    for (int c : {c1, c2}) {
        outxs[c] += moveX;
        outys[c] += moveY;
    }
}

// The order of the tests sets the priority: corners, edge midpoints, the inside, the rotate rings
// and last the skew bands. The later tests rely on the earlier ones having returned.
TransformHit HitTestTransformHandles(const double xs[8], const double ys[8], double px, double py)
{
    // Twentieths of a pixel from the box centre.
    const double centreX = (xs[0] + xs[2]) / 2;
    const double centreY = (ys[0] + ys[2]) / 2;
    int hx[8], hy[8];
    for (int i = 0; i < 8; ++i) {
        hx[i] = TruncToInt((xs[i] - centreX) * 20);
        hy[i] = TruncToInt((ys[i] - centreY) * 20);
    }
    const int x = TruncToInt((px - centreX) * 20);
    const int y = TruncToInt((py - centreY) * 20);
    // 80 twentieths are 4 pixels, so a handle is a square reaching 4 pixels each way from its
    // point.
    auto near = [&](int i) { return std::abs(x - hx[i]) <= 80 && std::abs(y - hy[i]) <= 80; };

    for (int i = 0; i < 4; ++i) {
        if (!near(i))
            continue;
        // The cursor follows where the corner lies from the centre and not its index, so it suits
        // a turned box too. With y downward, equal signs mean upper left or lower right.
        const int cursor = hx[i] == 0                      ? CursorScaleVertical
            : (hx[i] > 0) == (hy[i] > 0) && hy[i] != 0 ? CursorScaleDiagonalDown
                                                           : CursorScaleDiagonalUp;
        return {FirstCornerHandle + i, 0, i + 1, cursor};
    }
    for (int i = 0; i < 4; ++i) {
        if (!near(4 + i))
            continue;
        const double ex = xs[(i + 1) % 4] - xs[i];
        const double ey = ys[(i + 1) % 4] - ys[i];
        const int cursor = std::fabs(ey) <= std::fabs(ex) ? CursorScaleVertical : CursorScaleHorizontal;
        return {FirstEdgeHandle + i, i + 1, i + 1, cursor};
    }
    const QPointF quad[4] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}, {xs[3], ys[3]}};
    bool inside = CScanRegion::PolygonContainsPixel(quad, 4, TruncToInt(px), TruncToInt(py));
    // Points up to 2.5 pixels off the outline still count as inside.
    for (int i = 0; i < 4 && !inside; ++i)
        inside = PointSegmentDistance(px, py, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4]) < 2.5;
    if (inside)
        return {InsideBox, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // A ring from 4 to 8 pixels around the corner; only its part outside the box is left by
        // now.
        const double d = std::hypot(x - hx[i], y - hy[i]);
        if (d > 80 && d < 160)
            return {FirstRotateHandle + i, 0, i + 1, CursorRotate};
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ex = hx[j] - hx[i];
        const double ey = hy[j] - hy[i];
        const double length2 = ex * ex + ey * ey;
        if (length2 == 0)
            continue;
        // t is the position along the edge, 0 to 1, and distance the gap to its line. For an edge
        // from (0, 0) to (1000, 0) and a point at (250, -60) they are 0.25 and 60, or 3 pixels.
        const double t = ((x - hx[i]) * ex + (y - hy[i]) * ey) / length2;
        const double distance = std::fabs((x - hx[i]) * ey - (y - hy[i]) * ex) / std::sqrt(length2);
        if (t < 0 || t > 1 || distance > 80)
            continue;
        // The absolute values fold every direction into 0 to 90 degrees; the signs matter only for
        // the two diagonal cursors.
        const double degrees = std::atan2(std::fabs(ey), std::fabs(ex)) * 180 / std::numbers::pi;
        int cursor;
        if (degrees <= 25)
            cursor = CursorSkewHorizontal;
        else if (degrees >= 65)
            cursor = CursorSkewVertical;
        else
            cursor = (ex > 0) == (ey > 0) ? CursorSkewDiagonalDown : CursorSkewDiagonalUp;
        // The sub-part numbers the skew cursors from 1 (horizontal) to 4 (diagonal down), so it
        // depends on their values being consecutive.
        return {FirstSkewHandle + i, i + 1, cursor - CursorSkewHorizontal + 1, cursor};
    }
    return {};
}
