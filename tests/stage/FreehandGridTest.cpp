/*
 * Checks the fitting of a pen stroke into a path and the snapping of points to the grid, with no
 * view. The stroke tests send raw points through Fit and examine the path it returns: even indexes
 * hold end points, odd ones the control points between them, so n edges take 2n + 1 points. The
 * snapping tests build their own grid state, except the last, which reads the program's globals.
 */
#include "stage/StageGlobals.h"
#include "stage/tools/GridSnap.h"
#include "stage/tools/PenPointBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<CPointD> Fit(const std::vector<CPointD>& raw)
{
    CPenPointBuffer buffer;
    for (const CPointD& point : raw)
        buffer.AppendGrowing(point.x, point.y);
    buffer.FitFreehandStroke();
    return std::vector<CPointD>(buffer.GetPoints(), buffer.GetPoints() + buffer.GetCount());
}

// Plain pairs let EXPECT_EQ compare a whole path at once and print both sides when they differ.
std::vector<std::pair<double, double>> Pairs(const std::vector<CPointD>& points)
{
    std::vector<std::pair<double, double>> pairs;
    for (const CPointD& p : points)
        pairs.emplace_back(p.x, p.y);
    return pairs;
}

using P = std::vector<std::pair<double, double>>;

TEST(FreehandFit, ShortStrokesBecomeAPointOrOneStraightEdge)
{
    // A straight edge's control point is its midpoint with the fraction cut off: 3 and 10 give
    // 6.5, kept as 6, and -3 and -10 give -6, where rounding down would give -7.
    const struct {
        const char* what;
        std::vector<CPointD> raw;
        P fitted;
    } cases[] = {
        {"all within 2 pixels", {{5, 5}, {6, 6}, {7, 5}, {5, 6.5}}, {{5, 5}}},
        {"two kept points", {{0, 0}, {1, 1}, {10, 0}}, {{0, 0}, {5, 0}, {10, 0}}},
        {"three collinear points", {{0, 0}, {10, 0}, {20, 0}}, {{0, 0}, {10, 0}, {20, 0}}},
        {"midpoints truncate towards zero", {{3, 3}, {10, 10}}, {{3, 3}, {6, 6}, {10, 10}}},
        {"negative midpoints too", {{-3, -3}, {-10, -10}}, {{-3, -3}, {-6, -6}, {-10, -10}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pairs(Fit(c.raw)), c.fitted) << c.what;
}

TEST(FreehandFit, AnLShapedStrokeKeepsItsCorner)
{
    const std::vector<CPointD> raw = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}};
    // The corner (20, 0) must come out at index 2, an end point; as a control point it would be
    // rounded off.
    EXPECT_EQ(Pairs(Fit(raw)), (P{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}}));
}

// A recorded-like stroke: a mouse sampled at whole pixels along an arc.
std::vector<CPointD> ArcStroke(int count, double radius, double step)
{
    std::vector<CPointD> raw;
    for (int i = 0; i < count; ++i) {
        // Arc length over radius gives the angle, so step is the distance between samples: 60 of
        // them 3 apart on radius 80 span about 127 degrees.
        const double a = i * step / radius;
        raw.emplace_back(std::round(radius * std::cos(a)), std::round(radius * std::sin(a) + 0.3 * std::sin(i / 7.0)));
    }
    return raw;
}

TEST(FreehandFit, AnArcTurnsIntoQuadraticsThroughRawPoints)
{
    const std::vector<CPointD> raw = ArcStroke(60, 80, 3);
    const std::vector<CPointD> fitted = Fit(raw);
    ASSERT_EQ(fitted.size() % 2, 1u);
    EXPECT_LT(fitted.size(), raw.size());
    EXPECT_EQ(Pairs({fitted.front()}), Pairs({raw.front()}));
    int rawControls = 0;
    for (size_t i = 1; i < fitted.size(); i += 2) {
        const bool isRaw = std::any_of(raw.begin(), raw.end(), [&](const CPointD& p) {
            return p.x == fitted[i].x && p.y == fitted[i].y;
        });
        rawControls += isRaw;
    }
    EXPECT_GT(rawControls, 0) << "bends keep stroke points as control points";
    for (const CPointD& p : fitted) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(std::hypot(p.x, p.y), 90.0) << "the path stays near the arc";
    }
}

TEST(FreehandFit, ALongStrokeOutgrowsTheBufferSafely)
{
    // A zig-zag keeps nearly every point: the fitted path may need more
    // slots than the stroke had.
    std::vector<CPointD> raw;
    // Neighbours lie 3 across and 4 down, so 5 pixels apart, too far to be thinned out. An edge
    // between each two would take 2 * 3000 - 1 = 5999 points.
    for (int i = 0; i < 3000; ++i)
        raw.emplace_back(i * 3, (i % 2) * 4);
    const std::vector<CPointD> fitted = Fit(raw);
    EXPECT_EQ(fitted.size() % 2, 1u);
    EXPECT_EQ(Pairs({fitted.back()}), Pairs({raw.back()}));
}

TEST(GridSnap, ModesSnapByFloorOnBothSidesOfTheOrigin)
{
    // Lines lie at origin + n * step: with step 10 and origin 5, -14 is one past the line at -15.
    // In the exact mode the half step goes up, so of 24, 11 gives 0 and 12 gives 24.
    const struct {
        uint8_t mode;
        int step, origin, x, y;
        int snappedX, snappedY;
    } cases[] = {
        {SnapOff, 10, 0, 3, 3, 3, 3},
        {SnapNormal, 10, 0, 3, 3, 0, 3},     // y: 3 < 10 / 3 fails in whole pixels
        {SnapNormal, 10, 0, 7, 7, 10, 10},
        {SnapNormal, 10, 5, -14, -14, -15, -15}, // left of and above the origin
        {SnapNormal, 10, 0, -8, -2, -10, 0},
        {SnapLoose, 10, 0, 1, 9, 0, 10},
        {SnapLoose, 10, 0, 5, 3, 5, 3},
        {SnapWide, 10, 0, 3, 7, 0, 10},
        {SnapWide, 10, 0, 6, 5, 6, 5},
        {SnapExact, 24, 0, 11, 12, 0, 24},
        {SnapExact, 24, 0, -11, -13, 0, -24},
        {SnapExact, 0, 0, 11, 13, 11, 13}, // a grid of size 0
    };
    for (const auto& c : cases) {
        CGridSnapState grid{c.step, c.step, c.origin, c.origin, c.mode};
        int x = c.x, y = c.y;
        SnapPointToGrid(grid, &x, &y);
        EXPECT_EQ(x, c.snappedX) << int(c.mode) << " x " << c.x;
        EXPECT_EQ(y, c.snappedY) << int(c.mode) << " y " << c.y;
    }
}

// Holds only while tests run earlier in the same process put the grid globals back.
TEST(GridSnap, TheGridStartsAt24By24)
{
    EXPECT_EQ(g_GridSpacingX, 24);
    EXPECT_EQ(g_GridSpacingY, 24);
    EXPECT_EQ(g_GridShow, 0);
    EXPECT_EQ(g_GridSnapMode, SnapOff);
}

} // namespace
