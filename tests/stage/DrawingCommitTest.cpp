/*
 * Checks how a finished drawing drag on the stage turns into a movie element. The first test
 * covers the pure geometry that constrains lines and squares in client pixels. The others fill a
 * gesture with a tool kind, press and current points, a point buffer and a viewport, commit it,
 * then look up the shape behind the new element and compare its placement, size, fill and edges.
 * Tools that draw through vertices read them from the fixture's point buffer, so a test fills that
 * buffer before it commits.
 */
#include "editing/EditingFixture.h"

#include "editing/ShapeGenerators.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "stage/tools/DrawingCommit.h"
#include "stage/tools/PenPointBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(DrawingConstraints, ShiftLinesSnapToEveryFortyFiveDegrees)
{
    const CClientPoint press{100, 100};
    // Both results depend on the drag's angle and its larger distance. The first case moves (100,
    // 17), about 10 degrees, so y returns to 100. The second moves (100, 90), about 42 degrees, so
    // both distances become 100 and the end is (200, 200).
    const struct {
        const char* what;
        CClientPoint current, end;
    } cases[] = {
        {"10 degrees: horizontal", {200, 117}, {200, 100}},
        {"45 degrees: diagonal of the larger distance", {200, 190}, {200, 200}},
        {"up and left", {10, 20}, {10, 10}},
        {"80 degrees: vertical", {118, 200}, {100, 200}},
        {"straight down", {100, 40}, {100, 40}},
    };
    for (const auto& c : cases) {
        const CClientPoint end = ConstrainLineEnd(press, c.current, c.current);
        EXPECT_EQ(end.x, c.end.x) << c.what;
        EXPECT_EQ(end.y, c.end.y) << c.what;
    }
    // The square lies in the drag's quadrant, its corner on the press point.
    const CClientPoint corner = SquareCorner(press, {80, 0});
    // The drag goes 20 left and 100 up; the larger distance becomes the side in both directions,
    // giving (0, 0).
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
}

// Drawn in a view at zoom 2 with the rulers shown: client (22, 22) is stage
// (0, 0). The current timeline keeps another mapping, which the commit must
// not take: the drag's view may not show the current timeline.
class DrawingCommit : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // Taken by mistake, this mapping would show at once: 100 client pixels are 200 units at
        // zoom 0.5, but 50 at the gesture's zoom 2.
        SetCurrentViewport(0, 0, 500, 500, 0.5, 0);
        m_viewport.zoom = 2.0;
        m_viewport.rulerWidth = 22;
    }
    // Passes a null element through as null, so one assertion on the shape also catches a commit
    // that made no element.
    static const CShapeModel* ShapeOf(const CElementInst* element)
    {
        return element ? FindShape(element->GetFirstRef()->m_id) : nullptr;
    }
    // The gesture points at the fixture's buffer rather than holding its own points, while the
    // viewport is given to it by assignment.
    CDrawingGesture Gesture(int subKind, CClientPoint press, CClientPoint current)
    {
        CDrawingGesture g;
        g.subKind = subKind;
        g.press = press;
        g.current = g.snapped = current;
        g.points = &m_points;
        g.cornerRadius = 12;
        g.viewport = m_viewport;
        return g;
    }
    // A round stroke from (cx + r, cy) that ends `gap` pixels short.
    void RoundStroke(double cx, double cy, double r, double gap)
    {
        const double end = 2 * std::numbers::pi - gap / r;
        // A step of 3 / r radians is 3 pixels along the arc, roughly 120 points at radius 60.
        for (double a = 0; a < end; a += 3 / r)
            m_points.AppendGrowing(std::round(cx + r * std::cos(a)), std::round(cy - r * std::sin(a)));
        m_points.AppendGrowing(cx + r, cy - gap);
    }
    CPenPointBuffer m_points;
    CStageViewport m_viewport;
};

TEST_F(DrawingCommit, EachFigureBecomesAnElementInStageUnits)
{
    // The expected x and y are the centre of the figure's bounds, in stage units. For the line,
    // client (22, 22) to (122, 72) is stage (0, 0) to (50, 25), so its centre is (25, 12.5). The
    // square's larger distance, 100 pixels, sets both sides to 50 units.
    const struct {
        const char* what;
        int subKind;
        CClientPoint press, current;
        double x, y, width, height;
    } cases[] = {
        {"line", DrawLine, {22, 22}, {122, 72}, 25, 12.5, 50, 25},
        {"rectangle dragged up and left", DrawRectangle, {122, 122}, {22, 72}, 25, 37.5, 50, 25},
        {"oval", DrawOval, {22, 22}, {62, 42}, 10, 5, 20, 10},
        {"square from the press point up and left", DrawSquare, {122, 122}, {102, 22}, 25, 25, 50, 50},
        {"circle", DrawCircle, {22, 22}, {42, 82}, 15, 15, 30, 30},
        {"rounded rectangle", DrawRoundRectangle, {22, 22}, {122, 82}, 25, 15, 50, 30},
        {"constrained line", DrawConstrainedLine, {22, 22}, {122, 39}, 25, 0, 50, 0},
    };
    for (const auto& c : cases) {
        const CElementInst* element = CommitShapeDrag(Gesture(c.subKind, c.press, c.current));
        const CShapeModel* shape = ShapeOf(element);
        ASSERT_TRUE(shape) << c.what;
        EXPECT_DOUBLE_EQ(element->m_translateX, c.x) << c.what;
        EXPECT_DOUBLE_EQ(element->m_translateY, c.y) << c.what;
        EXPECT_DOUBLE_EQ(shape->m_right - shape->m_left, c.width) << c.what;
        EXPECT_DOUBLE_EQ(shape->m_bottom - shape->m_top, c.height) << c.what;
    }
    EXPECT_FALSE(CommitShapeDrag(Gesture(DrawRectangle, {50, 50}, {50, 50}))) << "no movement, no shape";
    EXPECT_FALSE(CommitShapeDrag(Gesture(DrawTextBox, {50, 50}, {90, 90})));
}

TEST_F(DrawingCommit, PolygonsAndStarsTakeTheirVertices)
{
    std::vector<CPointD> star;
    ComputeStarPolygon(star, 122, 122, 142, 122, 162, 122, 5);
    for (size_t i = 0; i < star.size(); ++i)
        m_points.SetPoint(int(i), star[i].x, star[i].y);
    m_points.SetCount(int(star.size()));
    const CShapeModel* shape = ShapeOf(CommitShapeDrag(Gesture(DrawStar, {122, 122}, {162, 122})));
    ASSERT_TRUE(shape);
    const CShapePart* part = shape->GetParts().GetHead();
    EXPECT_TRUE(part->IsFilled());
    // Five star points alternate with five inner vertices, hence ten edges.
    EXPECT_EQ(part->GetEdges().GetCount(), 10);
}

TEST_F(DrawingCommit, StrokesCloseWhenTheirEndsMeet)
{
    // 8 pixels at zoom 2 are 4 stage units: closed; 10 pixels stay open.
    for (const auto& [gap, closed] : {std::pair{8.0, true}, std::pair{10.0, false}}) {
        // The buffer is shared by both rounds; without emptying it the second stroke would be
        // added to the first.
        m_points.SetCount(0);
        RoundStroke(200, 200, 60, gap);
        const CShapeModel* shape = ShapeOf(CommitShapeDrag(Gesture(DrawPencil, {260, 200}, {260, 200})));
        ASSERT_TRUE(shape) << gap;
        EXPECT_EQ(shape->GetParts().GetHead()->IsFilled(), closed) << gap;
        EXPECT_LT(m_points.GetCount(), 150) << "the stroke was fitted";
    }
    m_points.SetCount(1);
    EXPECT_FALSE(CommitShapeDrag(Gesture(DrawPencil, {0, 0}, {0, 0}))) << "a single point";
}

TEST_F(DrawingCommit, APenPathClosesOnItsFirstAnchor)
{
    // The last click lies 3 pixels right of and below the first, near enough to close the path.
    const CPointD clicks[] = {{22, 22}, {122, 22}, {122, 122}, {25, 25}};
    for (int i = 0; i < 4; ++i) {
        m_points.SetPoint(i, clicks[i].x, clicks[i].y);
        m_points.SetFlag(i, CPenPointBuffer::StraightFlag);
    }
    m_points.SetCount(4);
    const CShapeModel* shape = ShapeOf(CommitShapeDrag(Gesture(DrawPen, {22, 22}, {25, 25})));
    ASSERT_TRUE(shape);
    const CShapePart* part = shape->GetParts().GetHead();
    EXPECT_TRUE(part->IsFilled());
    // The closing edge must end exactly on the start, not at the click's own place, 1.5 units away
    // on each axis.
    EXPECT_TRUE(part->GetEdges().GetTail()->m_anchor.IsEqual(part->m_start)) << "the last anchor is the first";
}

} // namespace
