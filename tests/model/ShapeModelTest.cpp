/*
 * Checks how shapes are stored, cloned, compared, flattened and turned into contours for drawing.
 * Many tests start from one small hand-made shape or from the box and ring builders, change a few
 * fields and compare with values worked out by hand. Tests of records and equality need no movie,
 * while those of looks and contours run with a current one, because style and bitmap ids are
 * looked up in its tables. BuildContours is at the centre of the later tests: it flattens the
 * edges, resolves the styles of each part and writes the resulting bounds back into the shape.
 */
#include "ArchiveBytes.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/movie/BitmapItem.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/PathContour.h"
#include "model/movie/FillStyleTable.h"
#include "model/movie/LineStyleTable.h"
#include "support/TestData.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Returns an owning raw pointer, which callers put in a unique_ptr at once. The one part holds a
// line, a move-to and a curve, so both kinds of drawn edge and a break in the outline are covered.
// The curve runs from (0, 10) to (10, 10) with its control at (5, 20) and so reaches y = 15,
// beyond the bottom bound of 10 set here; building contours corrects that bound.
CShapeModel* MakeSmallShape()
{
    auto* shape = new CShapeModel;
    shape->m_id = 1;
    shape->m_right = shape->m_bottom = 10;
    shape->m_fillStyleId = 1;
    shape->m_name = "S";
    auto* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_filled = 1;
    part->AddEdge(CShapeEdge::NewLine(0, 0, 10, 0));
    part->AddEdge(CShapeEdge::NewMoveTo(0, 10));
    part->AddEdge(CShapeEdge::NewCurve(5, 20, 10, 10));
    return shape;
}

TEST(ShapeRecords, ShapeMatchesHandWorkedBytesAndReadsBack)
{
    std::unique_ptr<CShapeModel> shape(MakeSmallShape());
    // The expected bytes come from a fixture and not from StoreBytes, so a mistake made alike in
    // storing and loading can't cancel itself out.
    const Bytes expected = ReadHexFixture(TestDataPath("model/small_shape.hex"));
    EXPECT_EQ(StoreBytes(*shape), expected);

    CShapeModel back;
    LoadBytes(back, expected);
    EXPECT_EQ(StoreBytes(back), expected);
    // Loading brings back the edges only; their flattened points are made later.
    EXPECT_FALSE(back.IsFlattened());
    // Index 1 is the second edge, the move-to between the line and the curve.
    const CShapeEdge* moveTo = back.GetParts().GetHead()->GetEdges().GetAt(1);
    ASSERT_NE(moveTo, nullptr);
    EXPECT_TRUE(moveTo->IsMoveTo());
    EXPECT_EQ(moveTo->m_anchor.y, 10);
    EXPECT_TRUE(back.IsEqual(*shape));
}

TEST(ShapeRecords, EveryFieldSurvivesSavingAndCloning)
{
    // The fields get values unlike one another, so that one which loading drops or puts in the
    // wrong place changes the bytes when the shape is stored again.
    std::unique_ptr<CShapeModel> shape(MakeSmallShape());
    shape->m_reservedPoint = CPointD(1.5, -2.5);
    shape->m_fillGeometry.scale = 20000;
    shape->m_fillGeometry.rotation = -7;
    shape->m_fillGeometry.ellipseY[15] = 3.25;
    shape->m_bitmapMatrixOn = 1;
    shape->m_bitmapC = 0.5;
    shape->m_oneGroup = 1;
    shape->m_linkage.Set(CLinkageInfo::Export, "id", "", "Cls", 1);
    CShapePart* part = shape->GetParts().GetHead();
    part->m_reserved[1] = 9;
    part->m_ownFillTransform = 1;
    // With -1 the part is drawn with the fill embedded in it, m_fill, instead of one from the
    // movie's table.
    part->m_fillStyleId = -1;
    part->m_fill.m_type = CFillStyle::RadialGradient;
    const CGradientStop stops[] = {{0, 0x640000FF}, {255, 0x64FF0000}};
    part->m_fill.m_gradient.SetStops(2, stops);
    part->m_line.m_width = 2.5f;
    part->m_fillGeometry.boxX[2] = 4;

    const Bytes bytes = StoreBytes(*shape);
    CShapeModel read;
    LoadBytes(read, bytes);
    EXPECT_EQ(StoreBytes(read), bytes);

    // Flattened on purpose before cloning: the clone must store the same bytes as before, yet
    // start without flattened points of its own.
    shape->FlattenEdges();
    std::unique_ptr<CShapeModel> clone(shape->Clone());
    EXPECT_EQ(StoreBytes(*clone), bytes);
    EXPECT_FALSE(clone->IsFlattened());
    EXPECT_EQ(clone->GetParts().GetHead()->m_fill.m_gradient.GetStopCount(), 2);
    EXPECT_TRUE(clone->GetParts().GetHead()->m_fill.IsEqual(part->m_fill));
}

TEST(ShapeRecords, EqualityIsGeometryOnly)
{
    std::unique_ptr<CShapeModel> a(MakeSmallShape()), b(MakeSmallShape());
    // Name, fill style id and shape id don't count as geometry, so the two stay equal.
    b->m_name = "other";
    b->m_fillStyleId = 7;
    b->m_id = 3;
    EXPECT_TRUE(a->IsEqual(*b));
    b->GetParts().GetHead()->GetEdges().GetTail()->m_control.x = 5.5;
    EXPECT_FALSE(a->IsEqual(*b));
    std::unique_ptr<CShapeModel> c(MakeSmallShape());
    // Even an empty extra part makes a difference. Both directions are asked, since a comparison
    // that walks only the parts of its own shape would miss the surplus one in the other.
    c->AddPart(std::make_unique<CShapePart>());
    EXPECT_FALSE(a->IsEqual(*c));
    EXPECT_FALSE(c->IsEqual(*a));
    std::unique_ptr<CShapeModel> d(MakeSmallShape());
    // The part count still matches here; only the edges are gone.
    d->GetParts().GetHead()->GetEdges().DeleteAll();
    EXPECT_FALSE(a->IsEqual(*d));
}

class ShapeLooks : public ModelWithCurrentMovie
{
};

// A copy draws alike whatever ids its styles have. Any change of what is
// drawn shows something else: of the geometry (the fill geometry and the
// bitmap matrix too), which IsEqual sees as well, or of the content of a
// style that a part is drawn with.
TEST_F(ShapeLooks, ACopyShowsTheSameAndAnyChangeOfLookShowsAnother)
{
    CFillStyleTable& fills = m_movie->GetFillStyles();
    CLineStyleTable& lines = m_movie->GetLineStyles();
    const CGradientStop stops[] = {{0, 0x640000FF}, {255, 0x64FF0000}};
    // The same two colours at swapped positions: type and stop count stay equal, so only a
    // comparison of the stops themselves can tell the styles apart.
    const CGradientStop reversed[] = {{0, 0x64FF0000}, {255, 0x640000FF}};
    std::unique_ptr<CShapeModel> shape(MakeSmallShape());
    shape->m_fillStyleId = fills.AddGradient(CFillStyle::LinearGradient, 2, stops);
    shape->m_lineStyleId = lines.Add(2.5f, 0x00FF00, 100);
    // A second part with an embedded fill and a hairline of the table.
    CShapePart* second = shape->AddPart(MakePolygonPart({{0, 0}, {4, 0}, {4, 4}}));
    // This part mixes both sources, an embedded fill with a line from the table, so the comparison
    // has to resolve each on its own.
    second->m_fillStyleId = -1;
    second->m_fill.m_type = CFillStyle::RadialGradient;
    second->m_fill.m_gradient.SetStops(2, stops);
    second->m_lineStyleId = lines.Add(CLineStyle::HairlineWidth, 0, 100);

    // Its styles copied under new ids, as a paste may give them.
    std::unique_ptr<CShapeModel> copy = shape->Clone();
    copy->m_fillStyleId = fills.Add(fills.Find(shape->m_fillStyleId)->Clone());
    copy->m_lineStyleId = lines.AddLike(*lines.Find(shape->m_lineStyleId));
    copy->GetParts().GetTail()->m_lineStyleId = lines.AddLike(*lines.Find(second->m_lineStyleId));
    EXPECT_TRUE(shape->IsEqual(*copy));
    // The style ids of the two shapes differ, so this holds only if they are looked up in the
    // movie and compared by content.
    EXPECT_TRUE(shape->ShowsTheSameAs(*copy, *m_movie));

    auto first = [](CShapeModel& s) { return s.GetParts().GetHead(); };
    auto last = [](CShapeModel& s) { return s.GetParts().GetTail(); };
    const struct
    {
        const char* name;
        // Whether the change is one of geometry, which IsEqual must notice too; style changes must
        // leave IsEqual true.
        bool geometry;
        std::function<void(CShapeModel&)> change;
    } changes[] = {
        {"an edge", true, [&](CShapeModel& s) { first(s)->GetEdges().GetTail()->m_control.x = 5.5; }},
        {"the gradient's box", true, [](CShapeModel& s) { s.m_fillGeometry.boxX[1] += 1; }},
        {"the radial gradient's ellipse", true, [](CShapeModel& s) { s.m_fillGeometry.ellipseY[12] += 1; }},
        {"the bitmap matrix", true, [](CShapeModel& s) { s.m_bitmapC = 0.5; }},
        {"a part's own fill geometry", true, [&](CShapeModel& s) { last(s)->m_fillGeometry.second.x += 1; }},
        {"the fill's stops", false,
         [&](CShapeModel& s) {
             // The style is changed in a clone and added under a new id. Editing it in the table
             // would also change the shape that later cases are cloned from.
             std::unique_ptr<CFillStyle> style = fills.Find(s.m_fillStyleId)->Clone();
             style->m_gradient.SetStops(2, reversed);
             s.m_fillStyleId = fills.Add(std::move(style));
         }},
        {"a fill that a part names instead of the shape's", false,
         [&](CShapeModel& s) { first(s)->m_fillStyleId = fills.AddSolid(0x0000FF, 100); }},
        {"the line's width", false, [&](CShapeModel& s) { s.m_lineStyleId = lines.Add(3.0f, 0x00FF00, 100); }},
        {"no line", false, [](CShapeModel& s) { s.m_lineStyleId = 0; }},
        {"the embedded fill's colours", false,
         [&](CShapeModel& s) { last(s)->m_fill.m_gradient.SetStops(2, reversed); }},
        {"the hairline's colour", false,
         [&](CShapeModel& s) { last(s)->m_lineStyleId = lines.Add(CLineStyle::HairlineWidth, 0xFF, 100); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh clone, so changes don't pile up and a failure points to
        // the one named in the trace.
        std::unique_ptr<CShapeModel> changed = copy->Clone();
        c.change(*changed);
        EXPECT_EQ(shape->IsEqual(*changed), !c.geometry);
        EXPECT_FALSE(shape->ShowsTheSameAs(*changed, *m_movie));
        // The comparison must give the same answer whichever shape is asked.
        EXPECT_FALSE(changed->ShowsTheSameAs(*shape, *m_movie));
    }
}

TEST(ShapeEdges, Flattening)
{
    const struct
    {
        const char* what;
        bool straight;
        // The control point, then the end point; each edge starts at (0, 0). A straight edge is
        // built from the end point alone.
        double cx, cy, ax, ay;
        size_t minPoints, maxPoints;
        // The greatest distance from y = 0. A quadratic curve whose ends lie on y = 0 rises to
        // half the height of its control: 40 gives 20, 1 gives 0.5 and 50 gives 25.
        double reachY;
    } cases[] = {
        {"straight", true, 10, 10, 10, 10, 2, 2, 10},
        {"control on the chord", false, 5, 0.005, 10, 0, 2, 2, 0},
        {"no extent", false, 0.005, 0.005, 0.001, 0.002, 2, 2, 0.002},
        {"ends that meet loop", false, 0, 40, 0, 0, 20, 60, 20},
        {"short curve at true size", false, 1, 1, 2, 0, 4, 12, 0.5},
        {"ordinary curve", false, 50, 50, 100, 0, 100, 102, 25},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CShapeEdge> edge(c.straight ? CShapeEdge::NewLine(0, 0, c.ax, c.ay)
                                                    : CShapeEdge::NewCurve(c.cx, c.cy, c.ax, c.ay));
        std::vector<CPointD> points;
        // An edge stores no start point, so the caller passes it in. The start is also the first
        // point of the output, which is why a straight edge gives two points.
        edge->Flatten(0, 0, points);
        EXPECT_GE(points.size(), c.minPoints) << c.what;
        EXPECT_LE(points.size(), c.maxPoints) << c.what;
        ASSERT_FALSE(points.empty()) << c.what;
        EXPECT_EQ(points.front().x, 0) << c.what;
        // The ends are compared exactly, not within a tolerance, because the next edge starts from
        // this same point and a rounded end would leave a gap.
        EXPECT_EQ(points.back().x, c.ax) << c.what;
        EXPECT_EQ(points.back().y, c.ay) << c.what;
        double reach = 0;
        for (const CPointD& p : points)
            reach = std::max(reach, std::fabs(p.y));
        EXPECT_NEAR(reach, c.reachY, 0.05) << c.what;
    }
    // Flattening starts where the edge starts.
    std::unique_ptr<CShapeEdge> moved(CShapeEdge::NewCurve(105, 50, 110, 0));
    std::vector<CPointD> points;
    moved->Flatten(100, 0, points);
    EXPECT_EQ(points.front().x, 100);
    // Halfway along, the height is (0 + 2 * 50 + 0) / 4 = 25. The tolerance of 1 allows for a
    // middle point that isn't exactly halfway.
    EXPECT_NEAR(points[points.size() / 2].y, 25, 1);
}

// BuildContours is handed no movie, yet has to find styles by id, so these tests need a current
// one.
class ShapeContours : public ModelWithCurrentMovie
{
};

TEST_F(ShapeContours, PartsBecomeContoursWithSegmentsAndBounds)
{
    std::unique_ptr<CShapeModel> shape(MakeSmallShape());
    shape->m_fillStyleId = m_movie->GetFillStyles().AddSolid(0x00FF00, 50);
    shape->m_lineStyleId = m_movie->GetLineStyles().Add(3.4f, 0x0000FF, 100);
    auto* second = shape->AddPart(std::make_unique<CShapePart>());
    second->m_start = CPointD(-5, 2);
    second->m_fillStyleId = 9999; // not in the table
    // As with fills, -1 selects the line embedded in the part, here 7.6 wide.
    second->m_lineStyleId = -1;
    second->m_line.m_width = 7.6f;
    second->AddEdge(CShapeEdge::NewLine(-5, 2, -5, 3));

    CModelList<CPathContour> contours;
    int allowance = -1;
    CPathContour* first = shape->BuildContours(contours, &allowance);
    // The return value is the first contour built; those of further parts follow it in the list.
    ASSERT_EQ(first, contours.GetHead());
    ASSERT_EQ(contours.GetCount(), 2);
    EXPECT_TRUE(shape->IsFlattened());

    // The move-to adds no segment and starts the curve at its anchor.
    const CModelList<CPathSegment>& segments = first->m_segments;
    // Three edges give two segments.
    ASSERT_EQ(segments.GetCount(), 2);
    const CPathSegment* curve = segments.GetTail();
    EXPECT_EQ(curve->m_view.start.x, 0);
    EXPECT_EQ(curve->m_view.start.y, 10);
    EXPECT_FALSE(curve->IsStraight());
    EXPECT_EQ(curve->m_shape, shape.get());
    // The opacity of 50 stands in the top byte as 0x32, above the colour 00FF00.
    EXPECT_EQ(first->m_fill.m_color, 0x3200FF00);
    EXPECT_EQ(first->m_fillStyleId, shape->m_fillStyleId);
    EXPECT_FLOAT_EQ(first->m_line.m_width, 3.4f);

    const CPathContour* other = first->GetNext();
    // A fill id that the table doesn't hold leaves the part without a fill instead of failing; the
    // colour is then zero with an opacity of 100 (0x64).
    EXPECT_EQ(other->m_fill.m_type, CFillStyle::None);
    EXPECT_EQ(other->m_fill.m_color, 0x64000000);
    EXPECT_FLOAT_EQ(other->m_line.m_width, 7.6f);
    EXPECT_EQ(other->m_view.point.x, -5);

    // The curve reaches y = 15; the second part moved the left bound last.
    EXPECT_EQ(shape->m_left, -5);
    EXPECT_EQ(shape->m_top, 0);
    EXPECT_EQ(shape->m_right, 10);
    // The curve's highest value of y is (10 + 2 * 20 + 10) / 4 = 15. The control point at y = 20
    // isn't part of the bounds.
    EXPECT_NEAR(shape->m_bottom, 15, 0.05);
    // The allowance follows the widest line, 7.6 against 3.4, and comes out as a whole number.
    EXPECT_EQ(allowance, 8);
}

// The flattened points belong to the parts, edge by edge: an edge added
// after a drawing, by code that did not mark the change, is drawn with its
// own points, and no edge takes another's.
TEST_F(ShapeContours, EdgesAddedAfterADrawingAreFlattenedToo)
{
    std::unique_ptr<CShapeModel> shape(MakeSmallShape());
    CModelList<CPathContour> contours;
    int allowance;
    shape->BuildContours(contours, &allowance);
    CShapePart* part = shape->GetParts().GetHead();
    // Added straight to the part after the first build, so the shape isn't told that its flattened
    // points are out of date.
    part->AddEdge(CShapeEdge::NewLine(10, 10, 30, 10));
    // Inserting at the front moves every later edge along by one, so points matched to edges by
    // position would go to the wrong edge.
    part->GetEdges().InsertAfter(nullptr, CShapeEdge::NewMoveTo(0, 0));
    contours.DeleteAll();
    const CPathContour* c = shape->BuildContours(contours, &allowance);
    // Two of the five edges are move-tos, which leaves the old line, the curve and the new line.
    ASSERT_EQ(c->m_segments.GetCount(), 3);
    const CPathSegment* line = c->m_segments.GetHead();
    ASSERT_EQ(line->m_view.points.size(), 2u);
    EXPECT_EQ(line->m_view.points.back().x, 10);
    EXPECT_EQ(line->m_view.points.back().y, 0);
    const CPathSegment* curve = line->GetNext();
    EXPECT_GT(curve->m_view.points.size(), 2u);
    EXPECT_EQ(curve->m_view.points.front().y, 10);
    const CPathSegment* added = c->m_segments.GetTail();
    ASSERT_EQ(added->m_view.points.size(), 2u);
    EXPECT_EQ(added->m_view.points.front().x, 10);
    EXPECT_EQ(added->m_view.points.back().x, 30);
    // The bounds are worked out again as well: the new line moves the right one from 10 to 30.
    EXPECT_EQ(shape->m_right, 30);
}

TEST_F(ShapeContours, GradientGeometryIsScaledRotatedAndPlaced)
{
    CShapeModel shape;
    const CGradientStop stops[] = {{0, 0x64000000}, {255, 0x64FFFFFF}};
    shape.m_fillStyleId = m_movie->GetFillStyles().AddGradient(CFillStyle::RadialGradient, 2, stops);
    CFillGeometry& g = shape.m_fillGeometry;
    g.centre = CPointD(100, 50);
    g.second = CPointD(140, 50);
    g.third = CPointD(100, 30);
    // Scale and rotation are held in ten-thousandths: 20000 doubles, and 15708 is 1.5708 radians,
    // a quarter turn. The box offset (1, 0) becomes (2, 0), then (0, 2), and from the centre (100,
    // 50) it lands on (100, 52).
    g.scale = 20000;
    g.rotation = 15708;
    g.boxX[1] = 1;
    g.ellipseX[8] = 1;
    shape.AddPart(MakePolygonPart({{0, 0}, {10, 0}, {10, 10}}));
    CModelList<CPathContour> contours;
    int allowance;
    const CPathContour* c = shape.BuildContours(contours, &allowance);
    EXPECT_NEAR(c->m_view.box[1].x, 100, 1e-4);
    EXPECT_NEAR(c->m_view.box[1].y, 52, 1e-4);
    EXPECT_NEAR(c->m_view.ellipse[8].y, 52, 1e-4);
    // An offset of zero stays on the centre whatever the scale and rotation.
    EXPECT_EQ(c->m_view.box[0].x, 100);
    // The second and third points are positions and not offsets, so they come through without
    // being scaled or turned.
    EXPECT_EQ(c->m_view.thirdPoint.y, 30);
    EXPECT_EQ(c->m_view.secondPoint.x, 140);

    // A part's own transform replaces the shape's.
    CShapePart* part = shape.GetParts().GetHead();
    // The shape's doubling and quarter turn no longer apply: the offset 3 is simply added to the
    // part's own centre, -1 + 3 = 2.
    part->m_ownFillTransform = 1;
    part->m_fillGeometry.centre = CPointD(-1, -1);
    part->m_fillGeometry.boxX[1] = 3;
    contours.DeleteAll();
    c = shape.BuildContours(contours, &allowance);
    EXPECT_EQ(c->m_view.box[1].x, 2);
    EXPECT_EQ(c->m_view.box[1].y, -1);
}

// A library bitmap of the given size.
CBitmapItem* MakeBitmap(CMovieModel& movie, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto ownedItem = std::make_unique<CBitmapItem>();
    // Kept because ownership passes to the movie below; the returned pointer is good only while
    // the movie holds the item.
    CBitmapItem* item = ownedItem.get();
    // An ASSERT macro can't stand here, since it returns without a value and this function must
    // return a pointer.
    EXPECT_TRUE(item->SetImage(image));
    movie.AddBitmap(std::move(ownedItem));
    return item;
}

TEST_F(ShapeContours, BitmapFillsTileAtTheirOwnSizeOrFitTheShape)
{
    const CBitmapItem* bitmap = MakeBitmap(*m_movie, 30, 20);
    // The sign of the bitmap id picks the mode: positive stretches the picture over the shape,
    // negative tiles it at its own size.
    for (const int sign : {1, -1}) {
        std::unique_ptr<CShapeModel> shape(MakeRectShape(0, 0, 100, 50, 0));
        shape->m_fillStyleId = m_movie->GetFillStyles().AddBitmap(sign * bitmap->m_id);
        shape->m_fillGeometry.centre = CPointD(50, 25);
        shape->m_bitmapScaleX = 2;
        CModelList<CPathContour> contours;
        int allowance;
        const CPathContour* c = shape->BuildContours(contours, &allowance);
        // Half sizes with the horizontal scale of 2 applied: the fitted box takes them from the
        // 100 by 50 shape (50 * 2 and 25), the tile from the 30 by 20 bitmap (15 * 2 and 10).
        const double halfW = sign > 0 ? 100 : 30, halfH = sign > 0 ? 25 : 10;
        EXPECT_EQ(c->m_view.box[0].x, 50 - halfW) << sign;
        EXPECT_EQ(c->m_view.box[2].y, 25 + halfH) << sign;
        EXPECT_EQ(c->m_view.fillCentre.x, 50) << sign;

        // Fitting drops the scale and sets the box anew, measured from the shape's middle. A
        // fitted picture spans -50 to 50. A tile goes to the top left corner: x from -50 to -20
        // with its centre at -35, y from -25 to -5.
        shape->FitBitmapFill();
        const CFillGeometry& g = shape->m_fillGeometry;
        EXPECT_EQ(shape->m_bitmapScaleX, 1);
        EXPECT_EQ(g.boxX[0], -50) << sign;
        EXPECT_EQ(g.boxX[1], sign > 0 ? 50 : -20) << sign;
        EXPECT_EQ(g.boxY[2], sign > 0 ? 25 : -5) << sign;
        EXPECT_EQ(g.centre.x, sign > 0 ? 0 : -35) << sign;
    }
}

TEST_F(ShapeContours, ShapesFromBitmapsCoverTheWholePicture)
{
    // Without a bitmap there is no shape, and the caller gets null.
    EXPECT_EQ(CreateShapeFromBitmap(nullptr, *m_movie), nullptr);
    const struct
    {
        // The shape is centred on the origin in whole units, so an odd size puts its extra unit on
        // the right and at the bottom: width 5 runs from -2 to 3, and a single pixel from 0 to 1.
        int w, h, left, top, right, bottom;
    } cases[] = {{4, 6, -2, -3, 2, 3}, {5, 3, -2, -1, 3, 2}, {1, 1, 0, 0, 1, 1}};
    for (const auto& c : cases) {
        const CBitmapItem* bitmap = MakeBitmap(*m_movie, c.w, c.h);
        CShapeModel* shape = CreateShapeFromBitmap(bitmap, *m_movie);
        // The movie already holds the new shape, so the test must not delete it.
        ASSERT_EQ(m_movie->FindShape(shape->m_id), shape);
        const CFillStyle* fill = m_movie->GetFillStyles().Find(shape->m_fillStyleId);
        ASSERT_NE(fill, nullptr);
        EXPECT_TRUE(fill->UsesBitmap(bitmap->m_id));
        // A positive id is the fitted mode, in which the picture covers the shape once instead of
        // tiling.
        EXPECT_GT(fill->m_bitmapId, 0);
        EXPECT_EQ(shape->m_lineStyleId, 0);

        CModelList<CPathContour> contours;
        int allowance;
        shape->BuildContours(contours, &allowance);
        EXPECT_EQ(shape->m_right - shape->m_left, c.w);
        EXPECT_EQ(shape->m_bottom - shape->m_top, c.h);
        EXPECT_EQ(shape->m_left, c.left);
        EXPECT_EQ(shape->m_bottom, c.bottom);
        EXPECT_EQ(shape->m_fillGeometry.second.x, c.right);
        EXPECT_EQ(shape->m_fillGeometry.third.y, c.top);
        const CShapePart* part = shape->GetParts().GetHead();
        EXPECT_TRUE(part->IsFilled());
        // The edges go round the box starting with a horizontal one, so the flag alternates.
        const uint8_t vertical[] = {0, 1, 0, 1};
        int i = 0;
        for (const CShapeEdge* e = part->GetEdges().GetHead(); e; e = e->GetNext(), ++i) {
            EXPECT_EQ(e->m_axisAligned, 1);
            EXPECT_EQ(e->m_vertical, vertical[i]);
        }
        // Counted after the loop, because a part with too few edges would otherwise pass
        // unnoticed.
        EXPECT_EQ(i, 4);
    }
}

TEST_F(ShapeContours, OutlinesAndInsideTestsWorkOnSeveralThreadsAtOnce)
{
    // The stage and a background work outline shapes at the same time: the
    // threads start together and repeat, so that shared state would show.
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    const int fill = m_movie->GetFillStyles().AddSolid(0, 100);
    // Each thread has a ring of its own, so the threads share just the movie's styles and whatever
    // the outlining code keeps between calls.
    std::vector<std::unique_ptr<CShapeModel>> rings;
    for (int t = 0; t < kThreads; ++t)
        rings.emplace_back(MakeRingShape(20, 10, fill));
    std::latch start(kThreads);
    // The threads only count their successes; the one check is made after they have ended.
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                CModelList<CPathContour> contours;
                int allowance;
                CPathContour* c = rings[t]->BuildContours(contours, &allowance);
                c->MakeCubicControls();
                c->BuildRegion();
                // The band lies between 10 and 20 from the centre, so (15, 0) is inside it and (0,
                // 0) is in the hole.
                if (c->m_region.Contains(15, 0) && !c->m_region.Contains(0, 0))
                    ++right;
            }
        });
    // Joined before the count is read, and before the rings and the latch that the threads use go
    // out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(right.load(), kThreads * kRounds);
}

TEST(ShapeStyles, PartsCountAsUsersOfStyles)
{
    std::unique_ptr<CShapeModel> shape(MakeSmallShape());
    // The only part now names fill 4, yet the shape's own fill 1 still counts as used. Id 6 is a
    // line style here and must not be taken for a fill.
    shape->GetParts().GetHead()->m_fillStyleId = 4;
    shape->GetParts().GetHead()->m_lineStyleId = 6;
    EXPECT_TRUE(shape->UsesFillStyle(1));
    EXPECT_TRUE(shape->UsesFillStyle(4));
    EXPECT_FALSE(shape->UsesFillStyle(6));
    EXPECT_TRUE(shape->UsesLineStyle(6));
}

} // namespace
