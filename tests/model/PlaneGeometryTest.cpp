/*
 * Checks plane geometry and box transforms against hand-worked numbers: angles, distances,
 * crossings, flattened curves, box drags, handle hits and ellipse outlines. Most tests run a local
 * table of cases through one or two functions and print the case's name or inputs when a value is
 * off. Results come back mostly through pointers and arrays, so some are preset to odd values such
 * as 99 or 7 to show whether they were written. A box is a pair of x and y arrays with corners at
 * 0 to 3, followed by either a shift at 4 or the edge midpoints at 4 to 7. Two tests are round
 * trips from a transform to corners and back.
 */
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/TransformBox.h"
#include "model/document/Workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

TEST(PlaneGeometry, EasingAndAngles)
{
    // The fraction is the frame over the span less one: 3 / (5 - 1) = 0.75. Easing 1 squares it to
    // 0.5625, and the last frame, 4 / 4, stays at 1 even under easing -1.
    EXPECT_DOUBLE_EQ(EasedTweenFraction(3, 5, 0.0), 0.75);
    EXPECT_DOUBLE_EQ(EasedTweenFraction(3, 5, 1.0), 0.5625);
    EXPECT_DOUBLE_EQ(EasedTweenFraction(4, 5, -1.0), 1.0);
    // A span of one frame is only its start; no division by zero.
    EXPECT_EQ(EasedTweenFraction(0, 1, 0.5), 0.0);
    EXPECT_EQ(EasedTweenFraction(0, 0, 0.5), 0.0);

    // Angles run from 0 up to 2π, not from -π to π as with atan2: (0, -1) must give 3π/2, not
    // -π/2. The zero vector has no direction and is pinned to 0.
    const struct
    {
        double x, y, angle;
    } angles[] = {{0, 0, 0},          {0, 1, Pi / 2},         {0, -1, 3 * Pi / 2}, {1, 1, Pi / 4},
                  {-1, 1, 3 * Pi / 4}, {-1, -1, 5 * Pi / 4}, {1, -1, 7 * Pi / 4}, {-2, 0, Pi}};
    for (const auto& c : angles)
        EXPECT_NEAR(VectorAngle(c.x, c.y), c.angle, 1e-12) << c.x << "," << c.y;
}

TEST(PlaneGeometry, DistancesToSegments)
{
    // When the foot of the perpendicular falls past an end, as for (12, 0) against x from 0 to 10,
    // the result is the marker NotBesideSegment instead of a distance. Upright segments and
    // swapped ends have rows of their own because neither may change the answer. The point (0, 2)
    // has its foot on the diagonal at (1, 1), hence √2.
    const struct
    {
        double px, py, x1, y1, x2, y2, distance;
        // Being on the segment allows a small gap: 0.04 away counts, √2 away does not. A point
        // past the end does not count even when it lies on the same line.
        bool on;
    } cases[] = {
        {5, 3, 0, 0, 10, 0, 3, false},
        {12, 0, 0, 0, 10, 0, NotBesideSegment, false},
        {5, 0.04, 10, 0, 0, 0, 0.04, true},
        {2, 5, 0, 0, 0, 10, 2, false},
        {0.04, 5, 0, 10, 0, 0, 0.04, true},
        {0, 11, 0, 0, 0, 10, NotBesideSegment, false},
        {0, 2, 0, 0, 4, 4, std::sqrt(2.0), false},
        {2, 2.01, 0, 0, 4, 4, 0.01 / std::sqrt(2.0), true},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PointSegmentDistance(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.distance, 1e-9) << c.px << "," << c.py;
        EXPECT_EQ(IsPointOnSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.on) << c.px << "," << c.py;
    }

    double fx, fy;
    // Here the foot is held to the segment: (12, 1) would land at (12, 0), so the end (10, 0)
    // comes back and the distance is √(2² + 1²) = √5. PointSegmentDistance answers
    // NotBesideSegment for a point placed like that.
    EXPECT_DOUBLE_EQ(PerpendicularFoot(0, 0, 10, 0, 12, 1, &fx, &fy), std::sqrt(5.0));
    EXPECT_EQ(fx, 10);
    EXPECT_EQ(fy, 0);
    EXPECT_NEAR(PerpendicularFoot(0, 0, 10, 10, 0, 10, &fx, &fy), std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(fx, 5, 1e-12);
    EXPECT_NEAR(fy, 5, 1e-12);
    // Past the start, the distance is taken to the end point (0, 0): √(3² + 4²) = 5.
    EXPECT_DOUBLE_EQ(DistanceToSegment(0, 0, 10, 0, -3, 4), 5);
}

TEST(PlaneGeometry, PerpendicularIntersections)
{
    // Each call passes A with slope m1, then B with slope m2. The answer is where the line through
    // B crosses the line through A that stands at right angles to m1.
    double x, y;
    // Line through B (0, 10) with slope 0 meets the perpendicular to slope 1 through A (5, 0).
    EXPECT_TRUE(PerpendicularIntersection(5, 0, 1, 0, 10, 0, &x, &y));
    // The perpendicular is y = -(x - 5), which reaches y = 10 at x = -5.
    EXPECT_NEAR(x, -5, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);
    // A flat m1: the vertical through A.
    EXPECT_TRUE(PerpendicularIntersection(3, 0, 0.000001, 0, 1, 2, &x, &y));
    // A slope of 0.000001 already counts as flat, so x is exactly 3 and B's line gives y = 1 + 2 ·
    // 3 = 7.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 7);
    // A and B coincide, and both lines pass through that point whatever their slopes.
    EXPECT_TRUE(PerpendicularIntersection(4, 4, 2, 4, 4, 7, &x, &y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);
    // Parallel lines never meet: B comes back, no NaN.
    EXPECT_FALSE(PerpendicularIntersection(0, 0, 1, 3, 2, -1, &x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
}

TEST(PlaneGeometry, PointsAlongLines)
{
    // The two functions measure from opposite ends. PointAlongSegment steps d from (x1, y1) back
    // towards (x0, y0), so 4 on a length of 10 gives 6; PointAtDistance starts at (x0, y0) and
    // gives 4. The sign of d makes no difference in the second row. In the last row d equals the
    // length 5, so each lands on the opposite end.
    const struct
    {
        double x0, y0, x1, y1, d, alongX, alongY, atX, atY;
    } cases[] = {
        {0, 0, 10, 0, 4, 6, 0, 4, 0},
        {0, 0, 10, 0, -4, 6, 0, 4, 0},
        {0, 0, 10, 0, 14, -4, 0, -14, 0},
        {0, 0, 0, 10, 3, 0, 7, 0, 3},
        {0, 10, 0, 0, 3, 0, 3, 0, 7},
        {0, 0, 3, 4, 5, 0, 0, 3, 4},
    };
    for (const auto& c : cases) {
        double x, y;
        PointAlongSegment(c.x0, c.y0, c.x1, c.y1, c.d, &x, &y);
        EXPECT_NEAR(x, c.alongX, 1e-12);
        EXPECT_NEAR(y, c.alongY, 1e-12);
        PointAtDistance(c.x0, c.y0, c.x1, c.y1, c.d, &x, &y);
        EXPECT_NEAR(x, c.atX, 1e-12) << c.d;
        EXPECT_NEAR(y, c.atY, 1e-12) << c.d;
    }
}

TEST(PlaneGeometry, FlatteningCurves)
{
    std::vector<CPointD> points;
    // With the control point midway on a straight line, x advances evenly, and the flattening
    // gives one point per unit with both ends included: 11 points.
    FlattenQuadCurve(0, 0, 5, 0, 10, 0, points);
    ASSERT_EQ(points.size(), 11u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_DOUBLE_EQ(points[i].x, i);

    // Ends that meet: the loop out to y = 50 and back survives.
    FlattenQuadCurve(0, 0, 0, 100, 0, 0, points);
    double reach = 0;
    for (const CPointD& p : points)
        reach = std::max(reach, p.y);
    EXPECT_GT(points.size(), 50u);
    // Halfway along, the control point weighs one half, so the curve turns back at 0.5 · 100 = 50.
    EXPECT_NEAR(reach, 50, 0.01);

    // A curve far longer than the buffer flattens whole within it.
    FlattenQuadCurve(0, 0, 500000, 200000, 1000000, 0, points);
    EXPECT_LE(points.size(), size_t(CWorkspace::CurvePointCount));
    // The count must also come close to the limit: a long curve is spread over nearly the whole
    // buffer, and its last point is still the curve's own end.
    EXPECT_GT(points.size(), size_t(CWorkspace::CurvePointCount - 10));
    EXPECT_EQ(points.front().x, 0);
    EXPECT_EQ(points.back().x, 1000000);
    EXPECT_EQ(points.back().y, 0);
    EXPECT_NEAR(points[points.size() / 2].y, 100000, 100);

    // The shared buffer takes the same points and never more than it holds.
    EXPECT_EQ(FlattenQuadCurve(0, 0, 5, 0, 10, 0), 11);
    EXPECT_EQ(GetCurvePointBuffer()[10].x, 10);
    EXPECT_LE(FlattenQuadCurve(0, 0, 500000, 200000, 1000000, 0), CWorkspace::CurvePointCount);
    // Three coinciding points give a single point, not an empty result.
    EXPECT_EQ(FlattenQuadCurve(3, 3, 3, 3, 3, 3), 1);
}

TEST(PlaneGeometry, BoxMatrices)
{
    // The box measures 100 by 50 before the transform, so corners 200 wide and 25 high mean scales
    // of 2 and 0.5. The 7s are the presets of a to d, which a BoxScaled result must leave alone.
    // In the skewed row the side runs 20 across for 50 down, so c = 20 / 50 = 0.4.
    const struct
    {
        const char* what;
        double xs[5], ys[5];
        uint8_t kind;
        double sx, sy, a, b, c, d;
    } cases[] = {
        {"plain", {0, 100, 100, 0, 0}, {50, 50, 0, 0, 0}, BoxScaled, 1, 1, 7, 7, 7, 7},
        {"scaled", {0, 200, 200, 0, 0}, {25, 25, 0, 0, 0}, BoxScaled, 2, 0.5, 7, 7, 7, 7},
        {"quarter turn", {50, 50, 0, 0, 0}, {0, 100, 100, 0, 0}, BoxQuarterTurn, 1, 1, 0, 1, -1, 0},
        {"skewed", {0, 100, 120, 20, 0}, {0, 0, 50, 50, 0}, BoxSkewed, -1, 1, 1, 0, std::tan(std::atan2(-20.0, -50.0)), 1},
    };
    for (const auto& c : cases) {
        uint8_t kind = 99;
        double tx = 1, ty = 2, sx = 0, sy = 0, a = 7, b = 7, cc = 7, d = 7;
        double xs[5], ys[5];
        std::copy(c.xs, c.xs + 5, xs);
        std::copy(c.ys, c.ys + 5, ys);
        // Entry 4 is the shift of the box and is added to the incoming tx and ty: 1 + 10 = 11 and
        // 2 + 20 = 22.
        xs[4] = 10;
        ys[4] = 20;
        ComputeBoxMatrix(xs, ys, 100, 50, &kind, &tx, &ty, &sx, &sy, &a, &b, &cc, &d);
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_NEAR(sx, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(sy, c.sy, 1e-9) << c.what;
        EXPECT_NEAR(a, c.a, 1e-9) << c.what;
        EXPECT_NEAR(b, c.b, 1e-9) << c.what;
        EXPECT_NEAR(cc, c.c, 1e-9) << c.what;
        EXPECT_NEAR(d, c.d, 1e-9) << c.what;
        EXPECT_EQ(tx, 11) << c.what;
        EXPECT_EQ(ty, 22) << c.what;
    }

    double xs[5], ys[5];
    // Corner 2 comes from (3, 4) with y negated: (3, -4) scales to (6, -4), and the turn makes
    // that (4, 6).
    TransformBoxCorners(xs, ys, CPointD(1, 2), CPointD(3, 4), 2, 1, 0, -1, 1, 0);
    // Scaled (2, 1) then x' = −y, y' = x.
    EXPECT_EQ(xs[2], 4);
    EXPECT_EQ(ys[2], 6);
    EXPECT_EQ(xs[4], 0);
}

// An element's box carried through its transform and decomposed again gives
// back the transform, in the element's form x' = a·sx·x − c·sy·y,
// y' = b·sx·x + d·sy·y (y downwards).
TEST(PlaneGeometry, CornerDecompositionGivesBackTheElementsTransform)
{
    struct Case
    {
        const char* what;
        double sx, sy, b, c;
    };
    const double turn = std::tan(30 * 3.14159265358979323846 / 180);
    // For a turn, a and d stay 1 and the cosine moves into the scale: at 30 degrees the scale is
    // 0.866 and b = c = 0.577, whose product is the sine, 0.5.
    const Case cases[] = {
        {"plain", 1, 1, 0, 0},
        {"scaled", 2, 0.5, 0, 0},
        {"turned 30 degrees", std::cos(std::atan(turn)), std::cos(std::atan(turn)), turn, turn},
        {"skewed", 1.5, 1, 0.25, 0},
    };
    for (const Case& c : cases) {
        double xs[5], ys[5];
        // TransformBoxCorners takes the element's c before its b, so the two change places in this
        // call.
        TransformBoxCorners(xs, ys, CPointD(-10, -5), CPointD(30, 15), c.sx, c.sy, 1, c.c, c.b, 1);
        uint8_t kind = 99;
        double tx = 7, ty = 9, sx = 0, sy = 0, a = 0, b = 0, cc = 0, d = 0;
        // The size is the first corner minus the second, -10 - 30 = -40 and -5 - 15 = -20, hence
        // both are negative.
        DecomposeCornerTransform(xs, ys, -40, -20, &kind, &tx, &ty, &sx, &sy, &a, &b, &cc, &d);
        if (c.b == 0 && c.c == 0 && c.sx == 1 && c.sy == 1) {
            // The unturned box: the usual form with no skew.
            EXPECT_EQ(kind, BoxSkewed) << c.what;
        }
        EXPECT_NEAR(sx, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(sy, c.sy, 1e-9) << c.what;
        if (kind == BoxSkewed) {
            EXPECT_NEAR(b, c.b, 1e-9) << c.what;
            EXPECT_NEAR(cc, c.c, 1e-9) << c.what;
        }
        // The origin did not move: nor does the registration point.
        EXPECT_EQ(tx, 7) << c.what;
        EXPECT_EQ(ty, 9) << c.what;
    }
}

// The axis-aligned box (0, 0)-(100, 50) with its edge midpoints.
struct Box
{
    // Corners run from the top left through the top right; midpoint 4 + i lies between corner i
    // and the next, so 5 is the right edge's (100, 25).
    double xs[8] = {0, 100, 100, 0, 50, 100, 50, 0};
    double ys[8] = {0, 0, 50, 50, 0, 25, 50, 25};
};

TEST(PlaneGeometry, BoxDrags)
{
    const Box box;
    double ox[8], oy[8];

    // The two numbers are a movement, not a position: corner 2 goes from (100, 50) to (110, 70).
    // Corner 0 stays fixed, corner 1 takes the new x and corner 3 the new y.
    DragBoxCorner2(box.xs, box.ys, 10, 20, ox, oy);
    const double corner2[2][4] = {{0, 110, 110, 0}, {0, 0, 70, 70}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(ox[i], corner2[0][i]) << i;
        EXPECT_DOUBLE_EQ(oy[i], corner2[1][i]) << i;
    }
    // Onto another corner: nothing changes.
    DragBoxCorner0(box.xs, box.ys, 100.4, 0.3, ox, oy);
    // Corner 0 would land at (100.4, 0.3), close enough to corner 1 at (100, 0) to count as on it,
    // which would leave the box no width.
    EXPECT_EQ(ox[0], 0);
    EXPECT_EQ(oy[0], 0);
    EXPECT_EQ(ox[1], 100);

    // The right edge follows the new midpoint's x; the top edge only moves in y.
    DragBoxEdge1(box.xs, box.ys, 10, 3, ox, oy);
    EXPECT_DOUBLE_EQ(ox[1], 110);
    EXPECT_DOUBLE_EQ(oy[1], 0);
    EXPECT_DOUBLE_EQ(ox[2], 110);
    EXPECT_DOUBLE_EQ(oy[2], 50);
    EXPECT_EQ(ox[0], 0);
    DragBoxEdge0(box.xs, box.ys, 4, -10, ox, oy);
    EXPECT_DOUBLE_EQ(oy[0], -10);
    EXPECT_DOUBLE_EQ(oy[1], -10);
    EXPECT_DOUBLE_EQ(ox[0], 0);
    // Onto the opposite midpoint: nothing changes.
    DragBoxEdge0(box.xs, box.ys, 0, 50, ox, oy);
    EXPECT_EQ(oy[0], 0);
    EXPECT_EQ(oy[4], 0);

    // Skewing slides an edge along itself: the top edge uses only the 10 in x, and the right edge
    // below only the 5 in y.
    SkewBoxEdge0(box.xs, box.ys, 10, 7, ox, oy);
    EXPECT_DOUBLE_EQ(ox[0], 10);
    EXPECT_DOUBLE_EQ(ox[1], 110);
    EXPECT_DOUBLE_EQ(oy[0], 0);
    SkewBoxEdge1(box.xs, box.ys, 7, 5, ox, oy);
    EXPECT_DOUBLE_EQ(oy[1], 5);
    EXPECT_DOUBLE_EQ(oy[2], 55);
    EXPECT_DOUBLE_EQ(ox[1], 100);
    // A movement this small counts as none, so the corner stays exactly where it was.
    SkewBoxEdge1(box.xs, box.ys, 0.0001, 0.0009, ox, oy);
    EXPECT_EQ(oy[1], 0);
    // On a slanted edge the x movement is kept and y follows the slope. The edge from (0, 10) to
    // (10, 0) loses 1 in y for each 1 in x, so a drag of (4, 0) shifts both corners by (4, -4).
    const double diamond[2][8] = {{0, 10, 20, 10}, {10, 0, 10, 20}};
    SkewBoxEdge0(diamond[0], diamond[1], 4, 0, ox, oy);
    EXPECT_NEAR(ox[0], 4, 1e-9);
    EXPECT_NEAR(oy[0], 6, 1e-9);
    EXPECT_NEAR(ox[1], 14, 1e-9);
    EXPECT_NEAR(oy[1], -4, 1e-9);

    // A quarter turn (counter-clockwise as seen with y upward) about the centre.
    const double angle = RotateBoxPoints(box.xs, box.ys, 50, 25, 60, 25, 50, 15, ox, oy);
    // This turn takes an offset (x, y) from the centre to (y, -x): corner 0's offset (-50, -25)
    // becomes (-25, 50), which is the point (25, 75).
    EXPECT_NEAR(angle, Pi / 2, 1e-12);
    // Corner 0, up and left of the centre, goes down and left of it, as the
    // pointer turned from right of the centre to above it.
    EXPECT_NEAR(ox[0], 25, 1e-9);
    EXPECT_NEAR(oy[0], 75, 1e-9);
}

TEST(PlaneGeometry, TransformHandleHits)
{
    const Box box;
    // The diamond separates a handle's number from its direction: its top corner lies on the
    // centre line, so it scales vertically, not diagonally. The points (66, 12) and (88, 66) used
    // below lie 4 / √2 ≈ 2.8 outside their edges.
    const double diamond[2][8] = {{50, 100, 50, 0, 75, 75, 25, 25}, {0, 50, 100, 50, 25, 75, 75, 25}};
    // Handles count from 1 at the corners, 5 at the midpoints, 9 in the rotation zones and 13
    // along the edges for skewing. Distance decides between them: 3.9 beside a corner still
    // scales, 2 beyond an edge still counts as inside, and 3.5 beyond it skews.
    const struct
    {
        const char* what;
        const double* xs;
        const double* ys;
        double x, y;
        TransformHit hit;
    } cases[] = {
        {"top-left corner", box.xs, box.ys, 1, 1, {1, 0, 1, CursorScaleDiagonalDown}},
        {"top-right corner", box.xs, box.ys, 103.9, -2, {2, 0, 2, CursorScaleDiagonalUp}},
        {"corner on the centre line", diamond[0], diamond[1], 50, 1, {1, 0, 1, CursorScaleVertical}},
        {"top midpoint", box.xs, box.ys, 50, 0, {5, 1, 1, CursorScaleVertical}},
        {"right midpoint", box.xs, box.ys, 100, 25, {6, 2, 2, CursorScaleHorizontal}},
        {"inside", box.xs, box.ys, 30, 30, {InsideBox, 0, 0, 0}},
        {"just outside an edge", box.xs, box.ys, 30, 52, {InsideBox, 0, 0, 0}},
        {"rotation zone", box.xs, box.ys, -5, -2, {9, 0, 1, CursorRotate}},
        {"skew the top", box.xs, box.ys, 30, -3.5, {13, 1, 1, CursorSkewHorizontal}},
        {"skew the right", box.xs, box.ys, 103.5, 35, {14, 2, 2, CursorSkewVertical}},
        {"skew a falling edge", diamond[0], diamond[1], 66, 12, {13, 1, 4, CursorSkewDiagonalDown}},
        {"skew a rising edge", diamond[0], diamond[1], 88, 66, {14, 2, 3, CursorSkewDiagonalUp}},
        {"nothing", box.xs, box.ys, 300, 300, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const TransformHit hit = HitTestTransformHandles(c.xs, c.ys, c.x, c.y);
        EXPECT_EQ(hit.handle, c.hit.handle) << c.what;
        EXPECT_EQ(hit.part, c.hit.part) << c.what;
        EXPECT_EQ(hit.subPart, c.hit.subPart) << c.what;
        EXPECT_EQ(hit.cursor, c.hit.cursor) << c.what;
    }
}

TEST(PlaneGeometry, EllipseOutlines)
{
    // The outline is eight quadratic arcs of 45 degrees. Even points lie on it and odd points are
    // control points where the neighbouring tangents meet, which is where tan 22.5° and sin 45°
    // come from.
    const double t = std::tan(Pi / 8), s = std::sin(Pi / 4);
    CPointD circle[16];
    ComputeEllipseControlPoints(10, 20, 10, 10.5, circle);
    EXPECT_EQ(circle[0].x, 0);
    EXPECT_EQ(circle[0].y, 20);
    EXPECT_DOUBLE_EQ(circle[4].y, 9.5);
    EXPECT_DOUBLE_EQ(circle[12].y, 30.5);
    // Radii of 10 and 10.5 are near enough that the points between the axes use 10 alone: point 3
    // sits at 20 - 10 = 10, while points 4 and 12 keep 10.5.
    EXPECT_DOUBLE_EQ(circle[1].y, 20 - 10 * t);
    EXPECT_DOUBLE_EQ(circle[3].y, 10);

    CPointD e[16];
    ComputeEllipseControlPoints(0, 0, 40, 10, e);
    const double expected[16][2] = {{-40, 0},         {-40, -10 * t},  {-40 * s, -10 * s}, {-40 * t, -10},
                                    {0, -10},         {40 * t, -10},   {40 * s, -10 * s},  {40, -10 * t},
                                    {40, 0},          {40, 10 * t},    {40 * s, 10 * s},   {40 * t, 10},
                                    {0, 10},          {-40 * t, 10},   {-40 * s, 10 * s},  {-40, 10 * t}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(e[i].x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(e[i].y, expected[i][1]) << i;
    }

    double ex[16], ey[16];
    for (int i = 0; i < 16; ++i) {
        ex[i] = e[i].x;
        ey[i] = e[i].y;
    }
    const double boxX[4] = {-40, 40, 40, -40}, boxY[4] = {-10, -10, 10, 10};
    double fx, fy, nx, ny;
    FindEllipseAxes(boxX, boxY, ex, ey, &fx, &fy, &nx, &ny);
    EXPECT_EQ(fx, -40);
    EXPECT_EQ(fy, 0);
    EXPECT_EQ(nx, 0);
    EXPECT_EQ(ny, -10);

    // Sheared, the axes are found on the flattened outline.
    const double shear = 0.8;
    double sx[16], sbx[4];
    for (int i = 0; i < 16; ++i)
        sx[i] = ex[i] + shear * ey[i];
    for (int i = 0; i < 4; ++i)
        sbx[i] = boxX[i] + shear * boxY[i];
    FindEllipseAxes(sbx, boxY, sx, ey, &fx, &fy, &nx, &ny);
    const double far = std::hypot(fx, fy), near = std::hypot(nx, ny);
    // Only even entries lie on the outline. The near axis gets 0.05 of slack because a flattened
    // outline has no point exactly on the axis for certain.
    for (int i = 0; i < 16; i += 2) {
        EXPECT_GE(far + 1e-9, std::hypot(sx[i], ey[i])) << i;
        EXPECT_LE(near - 0.05, std::hypot(sx[i], ey[i])) << i;
    }
    // Shearing keeps the area, so the half axes still multiply to 40 · 10 = 400. The long one
    // grows past 40, which pushes the short one below 10.
    EXPECT_LT(near, 10);
}

} // namespace

// A quarter-turned box decomposes into numbers that, applied as an element's
// matrix (scale, then x' = a·x − c·y, y' = b·x + d·y), put its corners back.
TEST(PlaneGeometry, QuarterTurnedBoxesDecomposeIntoTheirOwnCorners)
{
    struct Case
    {
        const char* what;
        double turn, sx, sy;
    };
    // The cosine of this value comes out near 6e-17, not 0, so the turned corners line up with the
    // axes only to within rounding.
    const double quarter = std::acos(-1.0) / 2;
    const Case cases[] = {
        {"a quarter turn", quarter, 1, 1},
        {"a quarter turn back", -quarter, 1, 1},
        {"a scaled quarter turn", quarter, 2, 0.5},
    };
    for (const Case& c : cases) {
        const double ca = std::cos(c.turn), sa = std::sin(c.turn);
        double xs[5], ys[5];
        // TransformBoxCorners maps x' = a·x − b·y, y' = c·x + d·y.
        TransformBoxCorners(xs, ys, CPointD(-10, -5), CPointD(30, 15), c.sx, c.sy, ca, sa, sa, ca);
        uint8_t kind = 99;
        double tx = 0, ty = 0, sx = 0, sy = 0, a = 0, b = 0, cc = 0, d = 0;
        DecomposeCornerTransform(xs, ys, -40, -20, &kind, &tx, &ty, &sx, &sy, &a, &b, &cc, &d);
        double back[5], backY[5];
        // Comparing rebuilt corners instead of a, b, c and d leaves the decomposition free in the
        // form it picks. As before, the element's c goes in ahead of its b.
        TransformBoxCorners(back, backY, CPointD(-10, -5), CPointD(30, 15), sx, sy, a, cc, b, d);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(back[i], xs[i], 1e-6) << c.what << " corner " << i << " kind " << int(kind);
            EXPECT_NEAR(backY[i], ys[i], 1e-6) << c.what << " corner " << i << " kind " << int(kind);
        }
    }
}
