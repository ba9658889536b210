/*
 * Checks the geometry that drawing and hit tests rest on: contours with their coordinates in a
 * model and a view copy, and regions of whole pixels. The helpers fill in view coordinates;
 * SaveModel copies them to the model, from which ToView computes the view again, so SaveModel has
 * to come before ToView. Contours of one group trace a common path, and BuildRegion turns that
 * into a CScanRegion. The region tests check pixels by hand and against QRegion.
 */
#include "model/geometry/PathContour.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets the view copy and leaves m_model alone until SaveModel. A line has its control point at its
// end, and its polyline is just the two ends.
CPathSegment* AddLine(CPathContour& c, double x0, double y0, double x1, double y1)
{
    auto* s = c.m_segments.Append(new CPathSegment);
    s->m_view.start = CPointD(x0, y0);
    s->m_view.end = CPointD(x1, y1);
    s->m_view.control = s->m_view.end;
    s->m_view.points = {s->m_view.start, s->m_view.end};
    return s;
}

// A filled square contour (l, t)-(r, b) in the given group.
CPathContour* AddSquare(CModelList<CPathContour>& list, double l, double t, double r, double b, int group)
{
    // The sides go top, right, bottom, left. The tests count on this: the head segment is the top
    // side and the tail runs from (l, b) back to (l, t).
    auto* c = list.Append(new CPathContour);
    c->m_kind = CPathContour::ShapePart;
    c->m_filled = 1;
    c->m_fill.m_type = CFillStyle::Solid;
    c->m_group = group;
    AddLine(*c, l, t, r, t);
    AddLine(*c, r, t, r, b);
    AddLine(*c, r, b, l, b);
    AddLine(*c, l, b, l, t);
    return c;
}

TEST(PathContours, ViewCopiesFollowTheModelCopies)
{
    CModelList<CPathContour> list;
    CPathContour* c = AddSquare(list, 10, 10, 20, 20, 0);
    c->m_view.fillCentre = CPointD(15, 15);
    c->SaveModel();
    // In x this view doubles and adds 2: the corner at 10 goes to 22, the centre at 15 to 32 and
    // the corner at 20 to 42. The model copy stays at 10.
    const CViewTransform view{1, 2, 10, 5, 2.0, 22};
    c->ToView(view);
    const CPathSegment* s = c->m_segments.GetHead();
    EXPECT_EQ(s->m_view.start.x, 22);
    EXPECT_EQ(s->m_view.start.y, 32);
    EXPECT_EQ(s->m_view.points.back().x, 42);
    EXPECT_EQ(c->m_view.fillCentre.x, 32);
    EXPECT_EQ(s->m_model.start.x, 10);

    // Moves both copies by the same amount, without the view's scale: the view goes from 22 to 23
    // and the model from 10 to 11.
    c->Translate(1, -1);
    EXPECT_EQ(s->m_view.start.x, 23);
    EXPECT_EQ(s->m_model.start.x, 11);
    EXPECT_EQ(s->m_model.points.front().y, 9);

    // A copy takes the model coordinates as both copies, without transforms.
    c->PushColorXform(new CColorXform);
    // Just the flag is set, with no region built, to show that CopyFrom does not take it over.
    c->m_regionValid = true;
    CPathContour copy;
    copy.CopyFrom(*c);
    const CPathSegment* cs = copy.m_segments.GetHead();
    EXPECT_EQ(cs->m_view.start.x, 11);
    EXPECT_EQ(cs->m_model.start.x, 11);
    EXPECT_EQ(copy.m_view.fillCentre.x, 16);
    EXPECT_EQ(copy.GetColorXforms(), nullptr);
    EXPECT_FALSE(copy.m_regionValid);
    EXPECT_EQ(copy.m_segments.GetCount(), 4);
}

TEST(PathContours, TransformsMoveViewPointsAndCubicsOnlyWhereTheyBelong)
{
    CModelList<CPathContour> list;
    CPathContour* shape = AddSquare(list, 0, 0, 10, 10, 0);
    CPathContour* text = AddSquare(list, 0, 0, 10, 10, 0);
    text->m_kind = CPathContour::TextGlyph;
    for (CPathContour* c : {shape, text})
        c->m_segments.GetHead()->m_view.cubic1 = CPointD(3, 4);

    // Starts at the head and reaches the later contours too. Cubic controls scale with a glyph, 3
    // to 6, while those of a shape part stay.
    ScaleContours(list.GetHead(), 2, 3);
    EXPECT_EQ(shape->m_segments.GetHead()->m_view.end.x, 20);
    EXPECT_EQ(shape->m_segments.GetHead()->m_view.cubic1.x, 3);
    EXPECT_EQ(text->m_segments.GetHead()->m_view.cubic1.x, 6);
    // The left side starts at (0, 10), which the scaling made (0, 30); this quarter turn takes it
    // to (30, 0).
    RotateContours(list.GetHead(), 0, -1, 1, 0);
    EXPECT_EQ(shape->m_segments.GetTail()->m_view.start.x, 30);
    EXPECT_EQ(shape->m_segments.GetTail()->m_view.start.y, 0);
    TranslateContours(list.GetHead(), 5, 5);
    // Scaling and rotation passed this point by, but a translation moves it in shapes as well: 3 +
    // 5 = 8.
    EXPECT_EQ(shape->m_segments.GetHead()->m_view.cubic1.x, 8);
    EXPECT_EQ(shape->m_segments.GetHead()->m_model.start.x, 0);

    auto* curve = shape->m_segments.Append(new CPathSegment);
    curve->m_straight = 0;
    curve->m_view.start = CPointD(0, 0);
    curve->m_view.control = CPointD(3, 6);
    curve->m_view.end = CPointD(6, 0);
    shape->MakeCubicControls();
    // Each cubic control lies two thirds of the way from its end to the quadratic control: from
    // (0, 0) towards (3, 6) that is (2, 4), and from (6, 0) it is x = 4.
    EXPECT_EQ(curve->m_view.cubic1.x, 2);
    EXPECT_EQ(curve->m_view.cubic1.y, 4);
    EXPECT_EQ(curve->m_view.cubic2.x, 4);
}

TEST(PathContours, GradientRampsSpanTheGradientInViewPixels)
{
    CPathContour c;
    c.m_fill.m_type = CFillStyle::LinearGradient;
    const CGradientStop stops[] = {{0, 0x64000000}, {255, 0x64FFFFFF}};
    c.m_fill.m_gradient.SetStops(2, stops);
    c.m_view.fillCentre = CPointD(100, 100);
    c.m_view.secondPoint = CPointD(130, 140);
    c.BuildColorRamp();
    // From (100, 100) to (130, 140) is 50 pixels, and the ramp spans both sides of the centre, so
    // 100 entries. A view at scale 2 makes it 200, rebuilt by ToView.
    EXPECT_EQ(c.m_ramp.size(), 100u);
    c.SaveModel();
    c.ToView(CViewTransform{0, 0, 0, 0, 2.0, 0});
    EXPECT_EQ(c.m_ramp.size(), 200u);
    EXPECT_EQ(c.m_ramp.front(), 0x64000000);
    EXPECT_EQ(c.m_ramp.back(), 0x64FFFFFF);

    c.m_fill.m_type = CFillStyle::RadialGradient;
    c.m_view.ellipse[0] = CPointD(0, 0);
    c.m_view.ellipse[8] = CPointD(20, 0);
    c.m_view.axisFar = CPointD(10, 30.5);
    c.BuildColorRamp();
    // The middle of the two ellipse points is (10, 0), 30.5 from axisFar; the fraction is dropped.
    EXPECT_EQ(c.m_ramp.size(), 30u);
}

TEST(PathContours, GroupsTraceOneRegion)
{
    CModelList<CPathContour> list;
    // A square whose last side starts a pixel off: two figures.
    CPathContour* a = AddSquare(list, 0, 0, 10, 10, 3);
    // The side before ends at (0, 10), so the trace has to start a new figure here. With the other
    // square of group 3 that makes three.
    a->m_segments.GetTail()->m_view.start = CPointD(0, 11);
    AddSquare(list, 20, 0, 30, 10, 3);
    CPathContour* alone = AddSquare(list, 40, 0, 50, 10, 0);
    CPathContour* unfilled = AddSquare(list, 60, 0, 70, 10, 0);
    unfilled->m_fill.m_type = CFillStyle::None;

    QPainterPath path;
    bool traced = false;
    // Returns the first contour behind the group, where a caller goes on.
    EXPECT_EQ(a->TraceGroupPath(path, &traced), alone);
    EXPECT_TRUE(traced);
    EXPECT_EQ(path.toSubpathPolygons().size(), 3);

    a->BuildRegion();
    ASSERT_TRUE(a->m_regionValid);
    EXPECT_TRUE(a->m_region.Contains(5, 5));
    EXPECT_TRUE(a->m_region.Contains(25, 5));
    EXPECT_FALSE(a->m_region.Contains(45, 5));
    alone->BuildRegion();
    // A pixel belongs to the region if its centre is inside: 40.5 is, 50.5 is not. So the left
    // edge counts and the right one does not.
    EXPECT_TRUE(alone->m_region.Contains(40, 9));
    EXPECT_FALSE(alone->m_region.Contains(50, 5));
    EXPECT_FALSE(alone->m_region.Contains(25, 5));
    unfilled->BuildRegion();
    EXPECT_FALSE(unfilled->m_regionValid);
}

TEST(ScanRegions, OddEvenInsideAtPixelCentres)
{
    QPainterPath path;
    path.addRect(0, 0, 10, 10);
    path.addRect(3, 3, 4, 4);
    // Pixels 3 to 6 lie in both rectangles, an even count, and are outside; pixel 7 has its centre
    // at 7.5 and is in again.
    CScanRegion ring = CScanRegion::FromPath(path);
    const struct
    {
        int x, y;
        bool in;
    } pixels[] = {{0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 5, false}, {2, 5, true}, {7, 5, true}, {-1, 0, false}};
    for (const auto& p : pixels)
        EXPECT_EQ(ring.Contains(p.x, p.y), p.in) << p.x << "," << p.y;
    EXPECT_EQ(ring.BoundingRect(), QRect(0, 0, 10, 10));

    CScanRegion other = CScanRegion::FromPolygons({QPolygonF({{4, 4}, {20, 4}, {20, 6}, {4, 6}})});
    ring.Unite(other);
    EXPECT_TRUE(ring.Contains(5, 5));
    EXPECT_TRUE(ring.Contains(19, 4));
    // The strip ends at y = 6, so it fills the hole in rows 4 and 5 and leaves row 6 open.
    EXPECT_FALSE(ring.Contains(5, 6));
    EXPECT_EQ(ring.ToQRegion().boundingRect(), QRect(0, 0, 20, 10));
    EXPECT_TRUE(CScanRegion::FromPolygons({QPolygonF(QList<QPointF>{{0, 0}, {10, 0}})}).IsEmpty());

    // Absurd coordinates are cut, not allocated.
    const CScanRegion huge = CScanRegion::FromPolygons({QPolygonF({{0, -1e15}, {10, -1e15}, {10, 1e15}, {0, 1e15}})});
    // The cut lies somewhere between rows 200000 and 300000.
    EXPECT_TRUE(huge.Contains(5, 0));
    EXPECT_TRUE(huge.Contains(5, 200000));
    EXPECT_FALSE(huge.Contains(5, 300000));
}

TEST(ScanRegions, UnionAndIntersectionAgreeWithQtRegions)
{
    const auto rect = [](double l, double t, double r, double b) {
        return CScanRegion::FromPolygons({QPolygonF({{l, t}, {r, t}, {r, b}, {l, b}})});
    };
    // Row y reaches from x = 0 to about y, so it meets a rectangle starting at x = 20 only from
    // around row 20, though both begin at row 0.
    const CScanRegion triangle = CScanRegion::FromPolygons({QPolygonF({{0, 0}, {30, 30}, {0, 30}})});
    const struct
    {
        CScanRegion a, b;
        const char* what;
    } cases[] = {
        {rect(0, 0, 10, 5), rect(2, 20, 8, 25), "rows apart: empty rows between"},
        {rect(0, 0, 10, 10), rect(5, 5, 20, 20), "overlapping"},
        {rect(0, 0, 30, 30), rect(10, 10, 12, 12), "one inside the other"},
        {rect(0, 0, 10, 10), rect(20, 0, 30, 10), "side by side, no common pixel"},
        {triangle, rect(20, 0, 40, 30), "common rows start below both tops"},
        {CScanRegion(), rect(1, 1, 4, 4), "an empty one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegion qa = c.a.ToQRegion(), qb = c.b.ToQRegion();
        const CScanRegion united = CScanRegion::Union({&c.a, &c.b});
        const CScanRegion common = CScanRegion::Intersect(c.a, c.b);
        // Qt's own rectangles may be cut differently: the pixels count.
        EXPECT_TRUE(united.ToQRegion().xored(qa.united(qb)).isEmpty());
        EXPECT_TRUE(common.ToQRegion().xored(qa.intersected(qb)).isEmpty());
        EXPECT_EQ(united.BoundingRect(), qa.united(qb).boundingRect());
        EXPECT_EQ(common.BoundingRect(), qa.intersected(qb).boundingRect());
        EXPECT_EQ(common.IsEmpty(), qa.intersected(qb).isEmpty());
        // One pixel wider on each side, so that pixels just outside are checked too.
        const QRect box = united.BoundingRect().adjusted(-1, -1, 1, 1);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ASSERT_EQ(united.Contains(x, y), qa.united(qb).contains(QPoint(x, y))) << x << "," << y;
        // The same pixels made another way compare equal.
        CScanRegion again = c.b;
        // United in the opposite order; equality must not depend on how a region came about.
        again.Unite(c.a);
        EXPECT_TRUE(again == united);
    }
    // QRect takes width and height, the helper right and bottom: 2 + 4 = 6 and 3 + 5 = 8.
    EXPECT_TRUE(CScanRegion::FromRect(QRect(2, 3, 4, 5)) == rect(2, 3, 6, 8));
}

} // namespace
