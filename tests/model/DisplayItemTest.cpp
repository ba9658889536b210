#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class DisplayItems : public ModelWithCurrentMovie
{
protected:
    // An element at (x, y) showing the shape; the movie owns the shape.
    std::shared_ptr<CDisplayItem> Show(std::unique_ptr<CShapeModel> shape, double x, double y)
    {
        m_element = std::make_unique<CElementInst>();
        m_element->AddRef(CElementRef::Shape, m_movie->AddShape(std::move(shape)));
        m_element->m_translateX = x;
        m_element->m_translateY = y;
        return m_element->GetDisplayItem();
    }
    int Fill() { return m_movie->GetFillStyles().AddSolid(0x336699, 100); }

    std::unique_ptr<CElementInst> m_element;
};

TEST_F(DisplayItems, HandlesStandOutsideTheBoundsByHalfTheOutline)
{
    auto item = Show(MakeRectShape(0, 0, 10, 20, Fill()), 100, 50);
    const double xs[8] = {99.4, 110.6, 110.6, 99.4, 105, 110.6, 105, 99.4};
    const double ys[8] = {49.4, 49.4, 70.6, 70.6, 49.4, 60, 70.6, 60};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(item->m_handleX[i], xs[i], 1e-9) << i;
        EXPECT_NEAR(item->m_handleY[i], ys[i], 1e-9) << i;
        EXPECT_EQ(item->m_modelHandleX[i], item->m_handleX[i]);
    }
    EXPECT_EQ(item->m_outlineAllowance, 1);
    EXPECT_NEAR(item->m_paddedWidth, -11.2, 1e-9);

    std::unique_ptr<CShapeModel> wide = MakeRectShape(0, 0, 10, 20, Fill());
    wide->m_lineStyleId = m_movie->GetLineStyles().Add(3.4f, 0, 100);
    item = Show(std::move(wide), 0, 0);
    EXPECT_EQ(item->m_outlineAllowance, 3);
    EXPECT_NEAR(item->m_handleX[0], -1.6, 1e-9);
}

TEST_F(DisplayItems, FillAndOutlineHitsOnAShapeWithAHole)
{
    // A ring from 30 to 70 around (50, 50) with a hole from 40 to 60.
    auto item = Show(MakeRingShape(20, 10, Fill()), 50, 50);
    const struct
    {
        const char* what;
        int x, y;
        bool fill, outline;
        bool hit;
        int part, orientation;
    } cases[] = {
        {"ring body", 65, 50, true, true, true, CDisplayItem::HitFill, 0},
        {"ring body, outline only", 65, 50, false, true, false, 0, 0},
        {"hole", 50, 50, true, true, false, 0, 0},
        {"hole near the inner edge", 59, 50, true, true, true, CDisplayItem::HitOutline, CDisplayItem::AlongVertical},
        {"hole near the top inner edge", 50, 41, false, true, true, CDisplayItem::HitOutline,
         CDisplayItem::AlongHorizontal},
        {"near the outer edge, inside the box", 69, 50, false, true, true, CDisplayItem::HitOutline,
         CDisplayItem::AlongVertical},
        {"near the outer edge, outside the box", 71, 50, true, true, false, 0, 0},
        {"far away", 200, 200, true, true, false, 0, 0},
    };
    for (const auto& c : cases) {
        int part = 0, orientation = 0;
        EXPECT_EQ(item->HitTest(c.x, c.y, &part, &orientation, c.fill, c.outline), c.hit) << c.what;
        EXPECT_EQ(part, c.part) << c.what;
        EXPECT_EQ(orientation, c.orientation) << c.what;
    }

    // A hairline's box is thin: points on the line still hit its outline.
    auto line = std::make_unique<CShapeModel>();
    CShapePart* part = line->AddPart(std::make_unique<CShapePart>());
    part->AddEdge(CShapeEdge::NewLine(0, 0, 100, 0));
    item = Show(std::move(line), 0, 0);
    int hitPart = 0, orientation = 0;
    EXPECT_TRUE(item->HitTest(50, 0, &hitPart, &orientation, true, true));
    EXPECT_EQ(hitPart, CDisplayItem::HitOutline);
    EXPECT_EQ(orientation, CDisplayItem::AlongHorizontal);
}

TEST_F(DisplayItems, ScreenAndLocalCoordinates)
{
    CDisplayItem item;
    item.m_scaleX = 2;
    item.m_scaleY = 0.5;
    item.m_matrixOn = 1;
    item.m_a = 0, item.m_b = 1, item.m_c = -1, item.m_d = 0; // a quarter turn
    item.m_translateX = 10;
    item.m_translateY = 20;
    item.ToView(CViewTransform{0, 0, 5, 5, 2.0, 22});
    double x = 3, y = 4;
    item.LocalToScreen(&x, &y);
    // Scaled (6, 2), turned to (2, 6), moved to (12, 26), viewed.
    EXPECT_DOUBLE_EQ(x, 22 + 2 * (12 - 5));
    EXPECT_DOUBLE_EQ(y, 22 + 2 * (26 - 5));
    item.ScreenToLocal(&x, &y);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 4);

    // A singular matrix is skipped; a zero scale gives 0.
    item.m_a = item.m_b = item.m_c = item.m_d = 0;
    item.m_scaleX = 0;
    x = 22 + 2 * (12 - 5), y = 22 + 2 * (26 - 5);
    item.ScreenToLocal(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 12);
}

TEST_F(DisplayItems, PathPointsOfOpenAndClosedPaths)
{
    auto open = std::make_unique<CShapeModel>();
    CShapePart* part = open->AddPart(std::make_unique<CShapePart>());
    part->AddEdge(CShapeEdge::NewLine(0, 0, 20, 0));
    part->AddEdge(CShapeEdge::NewCurve(30, 10, 20, 20));
    auto item = Show(std::move(open), 0, 0);
    item->m_mixed = 0;
    const struct
    {
        const char* what;
        int x, y;
        int part, cursor, segment, neighbour;
    } cases[] = {
        {"first anchor of an open path", 1, -1, CDisplayItem::OpenPathStart, CDisplayItem::CursorAnchor, 0, 1},
        {"joint", 19, 1, CDisplayItem::AnchorPoint, CDisplayItem::CursorAnchor, 0, 1},
        {"control point", 30, 10, CDisplayItem::ControlPoint, CDisplayItem::CursorControl, 1, -1},
        {"on a segment", 10, 0, CDisplayItem::OnSegment, CDisplayItem::CursorSegment, 0, 1},
        {"nothing", 10, 8, 0, CDisplayItem::CursorNoPoint, -1, -1},
    };
    const CPathSegment* segments[2] = {item->GetFirstContour()->m_segments.GetHead(),
                                       item->GetFirstContour()->m_segments.GetTail()};
    auto index = [&](const CPathSegment* s) { return s == segments[0] ? 0 : s == segments[1] ? 1 : -1; };
    for (const auto& c : cases) {
        CPathSegment *segment = nullptr, *neighbour = nullptr;
        int hitPart = 0, cursor = 0;
        CPathContour* hit = item->HitTestPathPoint(c.x, c.y, &segment, &neighbour, &hitPart, &cursor);
        EXPECT_EQ(hit != nullptr, c.segment >= 0) << c.what;
        EXPECT_EQ(hitPart, c.part) << c.what;
        EXPECT_EQ(cursor, c.cursor) << c.what;
        EXPECT_EQ(index(segment), c.segment) << c.what;
        EXPECT_EQ(index(neighbour), c.neighbour) << c.what;
    }

    // On a closed path the first anchor is the last segment's end, whose
    // neighbour is the first segment of its figure.
    item = Show(MakeRectShape(0, 0, 20, 20, Fill()), 0, 0);
    CPathSegment *segment = nullptr, *neighbour = nullptr;
    int hitPart = 0, cursor = 0;
    ASSERT_NE(item->HitTestPathPoint(0, 0, &segment, &neighbour, &hitPart, &cursor), nullptr);
    EXPECT_EQ(hitPart, CDisplayItem::AnchorPoint);
    EXPECT_EQ(segment, item->GetFirstContour()->m_segments.GetTail());
    EXPECT_EQ(neighbour, item->GetFirstContour()->m_segments.GetHead());

    item->m_mixed = 1;
    EXPECT_EQ(item->HitTestPathPoint(0, 0, &segment, &neighbour, &hitPart, &cursor), nullptr);
}

// An item whose box is exactly (0, 0)-(100, 50), with the origin at (ox, oy).
void SetBox(CDisplayItem& item, double ox, double oy)
{
    const double xs[8] = {0, 100, 100, 0, 50, 100, 50, 0};
    const double ys[8] = {0, 0, 50, 50, 0, 25, 50, 25};
    std::copy(xs, xs + 8, item.m_handleX);
    std::copy(ys, ys + 8, item.m_handleY);
    item.m_translateX = ox;
    item.m_translateY = oy;
    item.m_pivotX = 50;
    item.m_pivotY = 25;
}

TEST_F(DisplayItems, HandleDragsMoveTheCornersAndKeepTheOriginInTheBox)
{
    double x[5], y[5], angle;
    CDisplayItem item;
    // Corner handle 3 (bottom-left) dragged to double the width.
    SetBox(item, 100, 25);
    item.DragHandle(FirstCornerHandle + 3, -100, 0, -100, 50, x, y, &angle);
    const double corners[4] = {-100, 0, 0, -100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(x[i], corners[i]) << i;
        EXPECT_DOUBLE_EQ(y[i], 0) << i;
    }
    EXPECT_DOUBLE_EQ(x[4], 0);
    SetBox(item, 0, 25);
    item.DragHandle(FirstCornerHandle + 3, -100, 0, -100, 50, x, y, &angle);
    EXPECT_DOUBLE_EQ(x[4], -100);
    EXPECT_DOUBLE_EQ(y[4], 0);

    // The bottom edge pulled down by 50 takes a centred origin half as far.
    SetBox(item, 50, 25);
    item.DragHandle(FirstEdgeHandle + 2, 0, 50, 50, 100, x, y, &angle);
    EXPECT_DOUBLE_EQ(y[2], 50);
    EXPECT_DOUBLE_EQ(y[0], 0);
    EXPECT_DOUBLE_EQ(y[4], 25);

    // A quarter turn about the pivot turns the origin with the corners.
    SetBox(item, 100, 25);
    item.DragHandle(FirstRotateHandle + 1, 0, 0, 50, -100, x, y, &angle);
    EXPECT_NEAR(angle, std::atan2(125.0, 0.0) - std::atan2(25.0, 50.0), 1e-12);
    SetBox(item, 100, 25);
    item.DragHandle(FirstRotateHandle + 1, 0, 0, 100, -25, x, y, &angle);
    const double a = angle;
    EXPECT_NEAR(x[4] + 100, 50 + std::cos(a) * 50, 1e-9);
    // The angle counts with y upward: the screen's y goes the other way.
    EXPECT_NEAR(y[4] + 25, 25 - std::sin(a) * 50, 1e-9);
}

TEST_F(DisplayItems, SelectionBoxAndHandlesAreDrawn)
{
    CDisplayItem item;
    SetBox(item, 0, 0);
    for (int i = 0; i < 8; ++i)
        item.m_handleX[i] += 20, item.m_handleY[i] += 20;
    item.m_pivotX = item.m_pivotY = 45;
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        item.DrawHandles(painter, CDisplayItem::BoxWithHandles, true, false);
    }
    EXPECT_EQ(image.pixel(60, 20), qRgb(0xC8, 0xC8, 0xC8)); // the box's top edge
    EXPECT_EQ(image.pixel(20, 20), qRgb(0xF0, 0xF0, 0xF0)); // inside the corner handle
    EXPECT_EQ(image.pixel(45, 45), qRgb(0xFF, 0xFF, 0xFF)); // the pivot
    EXPECT_EQ(image.pixel(60, 40), qRgb(0, 0, 0));

    image.fill(Qt::black);
    {
        QPainter painter(&image);
        item.DrawSelectionBox(painter, false, false, true);
    }
    EXPECT_EQ(image.pixel(60, 20), qRgb(0x00, 0x99, 0xFF));
    EXPECT_EQ(image.pixel(20, 24), qRgb(0x00, 0x99, 0xFF));
    EXPECT_EQ(image.pixel(23, 23), qRgb(0, 0, 0));
}

} // namespace

// A scroll step at a zoom that maps units to fractions of a pixel is taken
// as whole pixels, and every point (on the twips grid) that both views show
// then maps exactly those pixels away: a picture moved by the step is the
// one drawn anew.
TEST(ViewTransforms, ViewsWholePixelsApartMapEveryPointWholePixelsApart)
{
    for (const double zoom : {1.1, 0.33, 1.3, 0.7, 4.0}) {
        CViewTransform from{0, 0, 1683.37, 1702.9, zoom, 22};
        for (int step = 0; step < 10; ++step) {
            CViewTransform to = from;
            // Lines to the right, pages up and down by turns.
            const double page = (step % 2 ? 1 : -1) * std::trunc(100 / zoom);
            to.originX = WholePixelOrigin(from.originX, from.originX + std::trunc(25 / zoom), zoom, 4000);
            to.originY = WholePixelOrigin(from.originY, from.originY + page, zoom, 4000);
            int dx = 0, dy = 0;
            ASSERT_TRUE(WholePixelShift(from, to, &dx, &dy)) << zoom;
            EXPECT_LT(dx, 0);
            EXPECT_NE(dy, 0);
            for (int twips = 30000; twips < 60000; twips += 7) {
                const double u = twips / 20.0;
                if (from.ToViewX(u) >= 0 && to.ToViewX(u) >= 0)
                    ASSERT_EQ(to.ToViewX(u), from.ToViewX(u) + dx) << zoom << " at " << u;
                if (from.ToViewY(u) >= 0 && to.ToViewY(u) >= 0)
                    ASSERT_EQ(to.ToViewY(u), from.ToViewY(u) + dy) << zoom << " at " << u;
            }
            from = to;
        }
    }
    // At an end of the pasteboard the step goes all the way.
    EXPECT_EQ(WholePixelOrigin(12.3, 0, 1.1, 3600), 0);
    EXPECT_EQ(WholePixelOrigin(3590.3, 3600, 1.1, 3600), 3600);
}

TEST(ViewTransforms, AScrollIsAMoveByWholePixelsOnlyAtTheSameZoom)
{
    struct Case
    {
        CViewTransform to;
        bool whole;
        int dx, dy;
    };
    const CViewTransform from{0, 0, 100, 200, 2.0, 22};
    const Case cases[] = {
        {{0, 0, 112.5, 190, 2.0, 22}, true, -25, 20},
        {{0, 0, 100, 200, 2.0, 22}, true, 0, 0},
        {{0, 0, 100.25, 200, 2.0, 22}, false, 0, 0},
        {{0, 0, 110, 200, 2.5, 22}, false, 0, 0},
        {{0, 0, 110, 200, 2.0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int dx = 0, dy = 0;
        EXPECT_EQ(WholePixelShift(from, c.to, &dx, &dy), c.whole) << c.to.originX;
        if (c.whole) {
            EXPECT_EQ(dx, c.dx);
            EXPECT_EQ(dy, c.dy);
        }
    }
}

// A scroll moves an item's view copies instead of making them anew: they
// must come out as a fresh view makes them, also for an item that the
// scroll takes past the view's origin.
TEST_F(DisplayItems, AScrolledItemIsWhatAFreshViewMakesOfIt)
{
    const CViewTransform before{0, 0, 0, 0, 2.0, 22}, after{0, 0, 12.5, -7.5, 2.0, 22};
    const CViewTransform other{0, 0, 0, 0, 3.0, 22};
    const int line = m_movie->GetLineStyles().Add(2, 0, 100);
    auto ring = [&] {
        std::unique_ptr<CShapeModel> shape = MakeRingShape(15, 6, Fill());
        shape->m_lineStyleId = line;
        return shape;
    };
    // The second ring's left edge goes from x = 2.6 to x = -22.4.
    for (const CPointD at : {CPointD(120.5, 70.25), CPointD(5.3, 5.3)}) {
        SCOPED_TRACE(at.x);
        std::shared_ptr<CDisplayItem> scrolled = Show(ring(), at.x, at.y);
        scrolled->ToView(before);
        // The regions built at the first view, so that the scroll moves them.
        for (const CPathContour* c = scrolled->GetFirstContour(); c; c = c->GetNext())
            c->GetRegion();
        scrolled->ToView(after);
        std::shared_ptr<CDisplayItem> fresh = Show(ring(), at.x, at.y);
        fresh->ToView(other);
        fresh->ToView(after);
        for (int i = 0; i < 8; ++i) {
            EXPECT_DOUBLE_EQ(scrolled->m_handleX[i], fresh->m_handleX[i]);
            EXPECT_DOUBLE_EQ(scrolled->m_handleY[i], fresh->m_handleY[i]);
        }
        const CPathContour* a = scrolled->GetFirstContour();
        const CPathContour* b = fresh->GetFirstContour();
        for (; a && b; a = a->GetNext(), b = b->GetNext()) {
            const CScanRegion* ra = a->GetRegion();
            const CScanRegion* rb = b->GetRegion();
            ASSERT_EQ(ra != nullptr, rb != nullptr);
            EXPECT_TRUE(!ra || *ra == *rb);
            EXPECT_DOUBLE_EQ(a->m_segments.GetHead()->m_view.start.x, b->m_segments.GetHead()->m_view.start.x);
            EXPECT_DOUBLE_EQ(a->m_segments.GetHead()->m_view.end.y, b->m_segments.GetHead()->m_view.end.y);
        }
        EXPECT_EQ(a, b);
    }
}
