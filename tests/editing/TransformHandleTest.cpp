/*
 * Checks the geometry of dragging transform handles. The functions report how far each corner
 * moves, not where it ends up. TransformBoxByHandle turns a drag into such movements,
 * RotateBoxAroundPivot does so for a turn about a given pivot, and TrackScaleHandle then adjusts
 * existing movements and the pointer to keep the proportions, so it runs after the first.
 */
#include "editing/TransformHandles.h"
#include "model/geometry/DisplayItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A 100 x 50 frame at the origin: corners, then edge midpoints.
constexpr double FrameX[8] = {0, 100, 100, 0, 50, 100, 50, 0};
constexpr double FrameY[8] = {0, 0, 50, 50, 0, 25, 50, 25};

struct Deltas
{
    double x[8], y[8];
};

// The output starts out as the frame's own coordinates. A call that wrote nothing would leave
// values such as 100 behind and fail the check for zero movement.
Deltas DragHandle(int handle, double dx, double dy, double px, double py)
{
    Deltas out;
    std::copy(FrameX, FrameX + 8, out.x);
    std::copy(FrameY, FrameY + 8, out.y);
    TransformBoxByHandle(FrameX, FrameY, handle, dx, dy, 50, 25, px, py, out.x, out.y);
    return out;
}

void ExpectCornerDeltas(const double* xs, const double* ys, std::initializer_list<std::pair<double, double>> want,
                        const char* what)
{
    int i = 0;
    for (const auto& [x, y] : want) {
        EXPECT_NEAR(xs[i], x, 1e-9) << what << " corner " << i;
        EXPECT_NEAR(ys[i], y, 1e-9) << what << " corner " << i;
        ++i;
    }
}

TEST(TransformHandles, HandleDragsGiveTheCornersMovement)
{
    // Handle codes are one higher than the point index: 3 is corner 2 and 6 is the right midpoint.
    // The opposite corner 0 stays fixed.
    Deltas d = DragHandle(3, 10, 20, 110, 70);
    ExpectCornerDeltas(d.x, d.y, {{0, 0}, {10, 0}, {10, 20}, {0, 20}}, "corner 2 scaled");
    d = DragHandle(6, 30, 0, 130, 25);
    ExpectCornerDeltas(d.x, d.y, {{0, 0}, {30, 0}, {30, 0}, {0, 0}}, "right edge");
    // Corner 0 turned to where corner 2 was: half a turn about the centre.
    d = DragHandle(9, 0, 0, 100, 50);
    // Corner 1 goes from (100, 0) to (0, 50), a movement of (-100, 50).
    ExpectCornerDeltas(d.x, d.y, {{100, 50}, {-100, 50}, {-100, -50}, {100, -50}}, "rotation");
    for (int code : {0, 17, -4}) {
        d = DragHandle(code, 10, 10, 0, 0);
        ExpectCornerDeltas(d.x, d.y, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, "no handle");
    }
}

TEST(TransformHandles, OtherItemsTurnAboutTheirOwnPivot)
{
    const double xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    double ox[5], oy[5];
    RotateBoxAroundPivot(xs, ys, 5, 5, 5, 0, 0, 0, 2, 22, ox, oy, std::numbers::pi / 2);
    // A quarter turn counter-clockwise on the screen.
    ExpectCornerDeltas(ox, oy, {{0, 10}, {-10, 0}, {0, -10}, {10, 0}}, "quarter turn");
    // The registration point sits at (32, 22) in client pixels.
    EXPECT_NEAR(ox[4], -10, 1e-9);
    // From the pivot (5, 5) the point is offset by (27, 17). The quarter turn maps (x, y) to (y,
    // -x), giving (17, -27), a movement of (-10, -44).
    EXPECT_NEAR(oy[4], -44, 1e-9);
}

class ScaleHandle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TrackScaleHandle takes the original frame from the item's handles, so they must match
        // the frame the movements were computed from.
        std::copy(FrameX, FrameX + 8, m_item.m_handleX);
        std::copy(FrameY, FrameY + 8, m_item.m_handleY);
    }
    CDisplayItem m_item;
};

TEST_F(ScaleHandle, ShiftKeepsTheProportionsAboutTheOppositeCorner)
{
    // Corner 2 dragged to twice the width only.
    Deltas d = DragHandle(3, 100, 0, 200, 50);
    double x = 200, y = 50;
    m_item.TrackScaleHandle(3, d.x, d.y, &x, &y);
    // The width ratio is 200 / 100 = 2 and the height ratio 1. The larger one applies to both, so
    // the pointer's y becomes 50 * 2 = 100.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    ExpectCornerDeltas(d.x, d.y, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, "twice as wide and high");

    // Corner 0 dragged up by the frame's height: the left ratio (2) rules.
    d = DragHandle(1, 0, -50, 0, -50);
    x = 0, y = -50;
    m_item.TrackScaleHandle(1, d.x, d.y, &x, &y);
    // The left side grows from 50 to 100. Twice the width is 200, measured from the fixed right
    // side at 100, so x becomes -100.
    EXPECT_EQ(x, -100);
    EXPECT_EQ(y, -50);
    ExpectCornerDeltas(d.x, d.y, {{-100, -50}, {0, -50}, {0, 0}, {-100, 0}}, "left ratio rules");
}

TEST_F(ScaleHandle, AFrameWithoutEdgesStaysAsItIs)
{
    std::fill(m_item.m_handleX, m_item.m_handleX + 8, 5.0);
    std::fill(m_item.m_handleY, m_item.m_handleY + 8, 5.0);
    // With all handles on one point the width and height are zero and no ratio can be formed, so
    // movements and pointer must come back unchanged.
    double dxs[5] = {1, 2, 3, 4, 0}, dys[5] = {1, 2, 3, 4, 0};
    double x = 9, y = 9;
    m_item.TrackScaleHandle(2, dxs, dys, &x, &y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(dxs[2], 3);
    m_item.TrackScaleHandle(5, dxs, dys, &x, &y);
    EXPECT_EQ(dys[3], 4) << "an edge handle is not a corner";
}

} // namespace
