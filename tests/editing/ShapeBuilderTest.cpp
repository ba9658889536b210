/*
 * Checks how pointer coordinates become placed drawing elements, in three stages. Generators fill
 * point lists, builders turn a box or points into a shape model made of parts and edges, and
 * adders store that shape in the current movie and place an element on the frame. The first two
 * stages are tested without a movie. The adder tests use the fixture's document, workspace and
 * journal, and go from a placed element to its shape through the id in the element's first
 * reference. FinishDrawing runs after an adder and turns the new element into a selection and one
 * undo step.
 */
#include "EditingFixture.h"

#include "editing/DrawCommands.h"
#include "editing/ElementAdders.h"
#include "editing/ShapeBuilders.h"
#include "editing/ShapeGenerators.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The tolerance of 1e-9 absorbs the rounding of sine, cosine and tangent, so expected points can
// be written as plain numbers.
void ExpectPoint(const CPointD& point, double x, double y, const char* what)
{
    EXPECT_NEAR(point.x, x, 1e-9) << what;
    EXPECT_NEAR(point.y, y, 1e-9) << what;
}

// Copies the linked list into a vector so that tests can index and count the edges. The pointers
// are borrowed from the part and dangle once the owning shape is destroyed.
std::vector<const CShapeEdge*> Edges(const CShapePart& part)
{
    std::vector<const CShapeEdge*> edges;
    for (const CShapeEdge* edge = part.GetEdges().GetHead(); edge; edge = edge->GetNext())
        edges.push_back(edge);
    return edges;
}

TEST(PointGenerators, RegularPolygonTurnsTheFirstVertexClockwise)
{
    std::vector<CPointD> points;
    // The centre is (10, 10) and the first vertex (20, 10), so the radius is 10 and each step is
    // 360 / 4 = 90 degrees. The offset (10, 0) turns into (0, 10), which gives vertex 1 at (10,
    // 20).
    ComputeRegularPolygon(points, 10, 10, 20, 10, 4);
    ASSERT_EQ(points.size(), 4u);
    ExpectPoint(points[0], 20, 10, "vertex 0");
    ExpectPoint(points[1], 10, 20, "vertex 1 (below: y grows downwards)");
    ExpectPoint(points[2], 0, 10, "vertex 2");
    ExpectPoint(points[3], 10, 0, "vertex 3");
    // A count of 1 or less still yields one point. The list still holds four points from the call
    // above, so a size of 1 also shows that the old contents are replaced, not appended to.
    for (int n : {1, 0, -3}) {
        ComputeRegularPolygon(points, 10, 10, 20, 10, n);
        ASSERT_EQ(points.size(), 1u) << n;
    }
}

TEST(PointGenerators, StarTakesTheFartherPointAsItsOuterVertex)
{
    // The generator returns the number of points written, two for each point of the star: 5 gives
    // 10.
    std::vector<CPointD> points;
    // A at 10, B at 20: B is outer vertex 0, inner radius 10.
    ASSERT_EQ(ComputeStarPolygon(points, 0, 0, 10, 0, 0, -20, 5), 10);
    ExpectPoint(points[0], 0, -20, "outer 0");
    // Even indexes are outer vertices at radius 20 and odd ones inner vertices at radius 10.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(std::hypot(points[i].x, points[i].y), i % 2 ? 10.0 : 20.0, 1e-9) << i;
    // The inner vertex lies halfway (in angle) between its outer neighbours.
    const double a0 = std::atan2(points[0].y, points[0].x), a2 = std::atan2(points[2].y, points[2].x);
    // Outer vertex 0 lies at -90 degrees and the next one 72 degrees on at -18, so the inner one
    // is at -54. A plain average works because none of these angles crosses the jump of atan2 at
    // 180 degrees.
    EXPECT_NEAR(std::atan2(points[1].y, points[1].x), (a0 + a2) / 2, 1e-9);
    // Equal distances: B is outer and the inner radius equals the outer one.
    ComputeStarPolygon(points, 0, 0, 0, 15, 15, 0, 3);
    ExpectPoint(points[0], 15, 0, "B outer on a tie");
    EXPECT_NEAR(std::hypot(points[1].x, points[1].y), 15.0, 1e-9);
}

TEST(PointGenerators, StarPointCountsAreSafeForAnyStoredValue)
{
    // Stored counts below 3 become 3 and counts above 50 become 50; both limits and the values
    // between them pass through unchanged. The two extreme integers would expose arithmetic that
    // overflows before the clamp.
    const struct { int stored, used; } cases[] = {
        {INT_MIN, 3}, {-1, 3}, {0, 3}, {3, 3}, {5, 5}, {50, 50}, {51, 50}, {199, 50}, {INT_MAX, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampStarPoints(c.stored), c.used) << c.stored;
    std::vector<CPointD> points;
    // A count of zero is reported as zero points and leaves the list empty, unlike the polygon
    // generator, which still gives one point.
    EXPECT_EQ(ComputeStarPolygon(points, 0, 0, 10, 0, 20, 0, 0), 0);
    EXPECT_TRUE(points.empty());
    // More points than any fixed working array would hold.
    EXPECT_EQ(ComputeStarPolygon(points, 0, 0, 10, 0, 20, 0, 300), 600);
    // The generator does not apply the limit of 50 itself: 300 gives 600 points. A caller that
    // wants the limit has to pass the count through ClampStarPoints first.
    EXPECT_EQ(points.size(), 600u);
}

TEST(PointGenerators, EllipseUsesTheCircleCaseWithinOneUnit)
{
    // The oval consists of eight quadratic arcs of 45 degrees. The tangents at the two ends of
    // such an arc meet tan(22.5 degrees), about 0.414, times the radius away from the axis anchor,
    // and that is where the control point goes.
    const double t = std::tan(M_PI / 8);
    // Eight pairs of points: anchors at even indexes, controls at odd ones, beginning at the left
    // end of the horizontal axis.
    CPointD points[16];
    // Radii 10 and 11 differ by one unit, so the control's y is taken from rx: -10 * 0.414 = -4.14
    // instead of -4.56. The anchors still use the real ry.
    ComputeEllipseControlPoints(0, 0, 10, 11, points);
    ExpectPoint(points[1], -10, -10 * t, "circle case: control from rx");
    ExpectPoint(points[4], 0, -11, "axis anchor keeps ry");
    // A difference of two units is past the limit, so the control's y follows ry: -12 * 0.414 =
    // -4.97.
    ComputeEllipseControlPoints(0, 0, 10, 12, points);
    ExpectPoint(points[1], -10, -12 * t, "ellipse case");
    ExpectPoint(points[12], 0, 12, "bottom anchor");
}

TEST(PointGenerators, RoundRectangleIsAClosedListOfArcsAndSides)
{
    std::vector<CPointD> points;
    // The corners are passed bottom right first, yet the list starts at the left side, so their
    // order does not matter here. A corner size of 20 is a diameter and gives a radius of 10.
    ComputeRoundRectPoints(points, 100, 50, 0, 0, 20);
    // Each corner takes four points for its arc (control, anchor, control, anchor) and two for the
    // side after it. Four corners make 24, and the start point in front brings the last index to
    // 24.
    ASSERT_EQ(points.size(), size_t(RoundRectPointCount));
    ExpectPoint(points[0], 0, 10, "start: top of the left side");
    ExpectPoint(points[4], 10, 0, "end of the first arc");
    ExpectPoint(points[10], 100, 10, "right side top");
    ExpectPoint(points[16], 90, 50, "bottom right arc end");
    ExpectPoint(points[22], 0, 40, "left side bottom");
    ExpectPoint(points[24], points[0].x, points[0].y, "closed");
    // A side is a pair whose control equals its anchor, the form BuildPathShape reads as a
    // straight edge. The comparison is therefore exact, without a tolerance.
    for (int side : {5, 11, 17, 23}) {
        EXPECT_EQ(points[side].x, points[side + 1].x) << side;
        EXPECT_EQ(points[side].y, points[side + 1].y) << side;
    }
    // A corner size wider than the box takes half the width across.
    ComputeRoundRectPoints(points, 0, 0, 10, 100, 30);
    // Each radius is limited by its own dimension: min(30, 10) / 2 = 5 across and min(30, 100) / 2
    // = 15 down, so the corner becomes elliptical.
    ExpectPoint(points[4], 5, 0, "rx = w / 2");
    ExpectPoint(points[0], 0, 15, "ry = c / 2");
    // Corner size 0: a plain rectangle whose arcs have no length.
    ComputeRoundRectPoints(points, 0, 0, 10, 10, 0);
    for (int i = 0; i <= 4; ++i)
        ExpectPoint(points[i], 0, 0, "collapsed arc");
}

TEST(ShapeBuilders, RectangleOvalLineAndPathLayTheirEdges)
{
    // The box spans -10 to 10 across and -5 to 5 down, centred on the origin, which is why the
    // side midpoints below are (10, 0) and (0, -5).
    const CShapeBox box{-10, -5, 10, 5, 0, 0, -10, -5, 10, 5};
    // The builder hands over a raw pointer that the caller owns, hence the unique_ptr around each
    // result.
    std::unique_ptr<CShapeModel> rect(BuildRectangleShape(box, 2, 3));
    const CShapePart* part = rect->GetParts().GetHead();
    ASSERT_TRUE(part);
    EXPECT_EQ(rect->m_id, -1);
    EXPECT_TRUE(part->IsFilled());
    // Despite its name this slot is in use: it holds the 3 passed as the builder's third argument.
    EXPECT_EQ(part->m_reserved[1], 3);
    ExpectPoint(rect->m_fillGeometry.second, 10, 0, "right-middle");
    ExpectPoint(rect->m_fillGeometry.third, 0, -5, "top-middle");
    std::vector<int> vertical;
    for (const CShapeEdge* edge : Edges(*part)) {
        EXPECT_TRUE(edge->IsStraight());
        EXPECT_EQ(edge->m_axisAligned, 1);
        vertical.push_back(edge->m_vertical);
    }
    // The sides alternate, starting with a horizontal one. Comparing the whole vector also fixes
    // the number of edges at four.
    EXPECT_EQ(vertical, (std::vector<int>{0, 1, 0, 1}));

    std::unique_ptr<CShapeModel> oval(BuildOvalShape(box, 2, 3));
    const auto arcs = Edges(*oval->GetParts().GetHead());
    ASSERT_EQ(arcs.size(), 8u);
    ExpectPoint(oval->GetParts().GetHead()->m_start, -10, 0, "oval start");
    ExpectPoint(arcs.back()->m_anchor, -10, 0, "oval closes");
    EXPECT_FALSE(arcs[0]->IsStraight());

    std::unique_ptr<CShapeModel> line(BuildLineShape(box, 2));
    EXPECT_EQ(line->m_fillStyleId, 0);
    EXPECT_FALSE(line->GetParts().GetHead()->IsFilled());
    ExpectPoint(line->m_fillGeometry.second, -10, -5, "the line keeps its start");

    // Even count: a straight edge first; a pair whose control equals its
    // anchor is straight, with flags from its own ends.
    const CPointD path[] = {{0, 0}, {0, 10}, {5, 15}, {10, 10}, {10, 0}, {10, 0}};
    std::unique_ptr<CShapeModel> open(BuildPathShape(box, 3, 2, 6, path, false));
    EXPECT_EQ(open->m_fillStyleId, 0) << "the fill is kept only for a filled path";
    const auto edges = Edges(*open->GetParts().GetHead());
    // Six points give one straight edge to (0, 10) and then (6 - 2) / 2 = 2 control and anchor
    // pairs, three edges in total.
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_TRUE(edges[0]->IsStraight());
    EXPECT_EQ(edges[0]->m_vertical, 1);
    EXPECT_FALSE(edges[1]->IsStraight());
    EXPECT_TRUE(edges[2]->IsStraight());
    // The last edge runs from the previous anchor (10, 10) to (10, 0). Both ends share x = 10, so
    // it counts as axis-aligned and vertical.
    EXPECT_EQ(edges[2]->m_axisAligned, 1);
    EXPECT_EQ(edges[2]->m_vertical, 1);
}

class ElementAdders : public EditingFixture
{
protected:
    CFrameModel* Keyframe() const { return GetCurrentLayer()->GetFrame(1); }
    // Reads through the current movie, so it must not be called while the workspace has none.
    int ShapeCount() const { return GetCurrentMovie()->GetShapes().GetCount(); }
};

TEST_F(ElementAdders, SmallOvalsAndRectanglesAreTwoUnitsAboutTheMidpoint)
{
    for (int kind : {PrimitiveOval, PrimitiveRectangle}) {
        // The drag is 0 wide and 1 high, below the minimum of 2 units, so both dimensions grow to
        // 2 about the midpoint (40, 30.5). The element carries the midpoint and the shape's own
        // coordinates run from -1 to 1.
        CElementInst* element = AddPrimitiveShape(kind, 40, 30, 40, 31, DrawShapesPlain);
        ASSERT_TRUE(element) << kind;
        EXPECT_EQ(Keyframe()->GetElements().GetHead(), element) << "new elements enter at the head";
        EXPECT_EQ(element->m_translateX, 40);
        EXPECT_EQ(element->m_translateY, 30.5);
        const CShapeModel* shape = FindShape(element->GetFirstRef()->m_id);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->m_left, -1);
        EXPECT_EQ(shape->m_right, 1);
        EXPECT_EQ(shape->m_top, -1);
        EXPECT_EQ(shape->m_bottom, 1);
        EXPECT_EQ(element->m_boundsBottomRight.x, 1);
    }
    // A line keeps its direction and may be thin.
    CElementInst* line = AddLineElement(50, 0, 10, 0, DrawShapesPlain);
    ASSERT_TRUE(line);
    const CShapePart* part = FindShape(line->GetFirstRef()->m_id)->GetParts().GetHead();
    // The midpoint of 50 and 10 is 30, so the start is 50 - 30 = 20 and the end 10 - 30 = -20 in
    // the shape's coordinates.
    ExpectPoint(part->m_start, 20, 0, "line start");
    ExpectPoint(part->GetEdges().GetHead()->m_anchor, -20, 0, "line end");
}

TEST_F(ElementAdders, DrawingModeOneWrapsEachShapeInAGraphicSymbol)
{
    CMovieModel* movie = GetCurrentMovie();
    const int symbols = movie->GetLibrarySymbols().GetCount();
    CElementInst* placed = AddRectangleElement(0, 0, 100, 60, DrawShapesAsGraphics);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetKind(), CElementRef::Graphic);
    EXPECT_EQ(placed->m_translateX, 50);
    EXPECT_EQ(placed->m_translateY, 30);
    ASSERT_EQ(movie->GetLibrarySymbols().GetCount(), symbols + 1);
    const CElementInst* entry = movie->GetLibrarySymbols().GetTail();
    EXPECT_EQ(CString(entry->m_itemName).Left(7), "Symbol ");
    // In this mode the placed element's reference names a timeline, not a shape. The drawn shape
    // is found one level deeper, on frame 1 of that timeline's first layer.
    CTimelineModel* timeline = movie->FindTimelineById(placed->GetFirstRef()->m_id);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->m_kind, CTimelineModel::Graphic);
    EXPECT_EQ(timeline->m_name, entry->m_itemName);
    const CElementInst* content = timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->IsShape());
    // The shape inside the symbol does not carry the drawn position; the placed instance above
    // holds the midpoint (50, 30).
    EXPECT_EQ(content->m_translateX, 2000);
    EXPECT_EQ(content->m_registrationY, 2000);
    EXPECT_EQ(m_panes.library.m_movie, movie) << "the library pane was rebuilt";
}

// A new text is a library item of its own, placed on the playhead's frame,
// which becomes a keyframe.
TEST_F(ElementAdders, ATextGoesIntoTheLibraryAndOntoThePlayheadsFrame)
{
    CMovieModel* movie = GetCurrentMovie();
    CLayerModel* layer = GetCurrentLayer();
    // The layer has to reach frame 3 before the playhead goes there, because a text is placed only
    // on a frame that exists.
    layer->InsertFrames(2, 3);
    SetCurrentFrame(3);
    const int symbols = movie->GetLibrarySymbols().GetCount();
    auto text = std::make_unique<CTextField>();
    text->m_right = 120;
    text->m_bottom = 30;
    // Ownership of the text passes to the call, so its size is set beforehand; the width of 120
    // comes back as the element's right bound.
    CElementInst* placed = AddTextElement(std::move(text), 40, 50);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetKind(), CElementRef::Text);
    EXPECT_EQ(placed->m_frameNumber, 3);
    EXPECT_TRUE(layer->GetFrame(3)->IsKeyFrame());
    EXPECT_EQ(placed->m_boundsBottomRight.x, 120);
    ASSERT_EQ(movie->GetLibrarySymbols().GetCount(), symbols + 1);
    const CElementInst* entry = movie->GetLibrarySymbols().GetTail();
    EXPECT_EQ(CString(entry->m_itemName).Left(7), "Symbol ");
    EXPECT_EQ(FindLibrarySymbolFor(*placed), entry);
    EXPECT_EQ(m_panes.library.m_movie, movie) << "the library pane was rebuilt";

    // Past the layer's end nothing is placed; the stored text stays listed.
    SetCurrentFrame(9);
    EXPECT_FALSE(AddTextElement(std::make_unique<CTextField>(), 0, 0));
    // One entry comes from the placed text and one from this call. A null result therefore does
    // not mean that the movie is unchanged.
    EXPECT_EQ(movie->GetLibrarySymbols().GetCount(), symbols + 2);
}

TEST_F(ElementAdders, RefusedInputAddsNothingToTheMovie)
{
    const CPointD one[] = {{5, 5}};
    const int shapes = ShapeCount();
    EXPECT_FALSE(AddRectangleElement(0, 0, 10, 10, 7)) << "unknown drawing mode";
    // Each of the next three calls has fewer points than its kind needs: none for a path, one for
    // a stroke and one for a polygon.
    EXPECT_FALSE(AddPathElement(0, one, false, DrawShapesPlain));
    EXPECT_FALSE(AddStrokeElement(1, one, false, DrawShapesPlain));
    EXPECT_FALSE(AddPolygonElement(1, one, DrawShapesPlain));
    EXPECT_EQ(ShapeCount(), shapes);
    EXPECT_TRUE(Keyframe()->IsEmpty());
    // Without a current movie.
    GetWorkspace().SetCurrentMovie(nullptr);
    // This call returns a shape id instead of an element, so it signals failure with -1, not with
    // null.
    EXPECT_EQ(AddRectangleShape({0, 0, 1, 1, 0, 0, 0, 0, 1, 1}), -1);
    EXPECT_FALSE(AddOvalElement(0, 0, 10, 10, DrawShapesPlain));
    // The document kept its movie while the workspace had none. It must be current again before
    // ShapeCount reads through it.
    GetWorkspace().SetCurrentMovie(m_document->GetMovie());
    EXPECT_EQ(ShapeCount(), shapes);
}

TEST_F(ElementAdders, PolygonsAreFilledClosedPathsAndTwoPointsAreALine)
{
    const CPointD triangle[] = {{0, 0}, {40, 0}, {20, 30}};
    CElementInst* element = AddPolygonElement(3, triangle, DrawShapesPlain);
    ASSERT_TRUE(element);
    // The position is the centre of the bounding box, 40 / 2 and 30 / 2, not the triangle's
    // centroid, whose y would be 10.
    EXPECT_EQ(element->m_translateX, 20);
    EXPECT_EQ(element->m_translateY, 15);
    const CShapeModel* shape = FindShape(element->GetFirstRef()->m_id);
    const CShapePart* part = shape->GetParts().GetHead();
    EXPECT_TRUE(part->IsFilled());
    EXPECT_NE(shape->m_fillStyleId, 0);
    const auto edges = Edges(*part);
    // Three points give three edges because the closing side is added; the caller does not repeat
    // the first point.
    ASSERT_EQ(edges.size(), 3u);
    for (const CShapeEdge* edge : edges)
        EXPECT_TRUE(edge->IsStraight());
    ExpectPoint(edges.back()->m_anchor, part->m_start.x, part->m_start.y, "the last side runs back to p0");

    // Only the first two points are used. They enclose no area, so the result is a single unfilled
    // edge.
    CElementInst* line = AddPolygonElement(2, triangle, DrawShapesPlain);
    ASSERT_TRUE(line);
    EXPECT_EQ(Edges(*FindShape(line->GetFirstRef()->m_id)->GetParts().GetHead()).size(), 1u);
    EXPECT_FALSE(FindShape(line->GetFirstRef()->m_id)->GetParts().GetHead()->IsFilled());
}

TEST_F(ElementAdders, FinishingADrawingSelectsItAndRecordsOneUndoStep)
{
    const size_t steps = m_document->GetHistory().size();
    CElementInst* element = AddOvalElement(10, 10, 50, 40, DrawShapesPlain);
    ASSERT_TRUE(element);
    const int id = element->m_elementId;
    FinishDrawing(element);
    // The undo step has to be the last journal entry, after the selection and the redraw.
    EXPECT_EQ(m_journal.back(), "AddHistory192");
    ASSERT_EQ(m_document->GetHistory().size(), steps + 1);
    EXPECT_TRUE(m_document->IsModified());
    const CSelEntry* selected = GetCurrentTimeline()->GetSelection().GetHead();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->m_elementId, id);
    // If the redraw were missing, find would return the end and the index would equal the
    // journal's size, so this also fails when there was no redraw.
    EXPECT_LT(std::find(m_journal.begin(), m_journal.end(), "stage.Redraw+rebuild") - m_journal.begin(),
              static_cast<long>(m_journal.size()) - 1);

    UndoAndRefresh(m_document.get(), 1);
    EXPECT_TRUE(Keyframe()->IsEmpty()) << "undo takes the drawn oval away";

    // A gesture that drew nothing changes nothing: no step.
    const unsigned at = m_document->GetHistoryIndex();
    m_journal.clear();
    FinishDrawing(nullptr);
    EXPECT_EQ(m_document->GetHistoryIndex(), at);
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory192"), 0);
}

} // namespace
