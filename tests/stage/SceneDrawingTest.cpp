// The scene drawn from a timeline's fill regions: masks, strokes of outline
// groups and of paths with several figures, and the registration cross.

#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "stage/RegionPrefetch.h"
#include "stage/SceneDrawing.h"
#include "stage/ShownDisplay.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr QRgb White = 0xFFFFFFFF;

class SceneDrawing : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        m_red = m_movie->GetFillStyles().AddSolid(0x0000FF, 100);
        m_blue = m_movie->GetFillStyles().AddSolid(0xFF0000, 100);
        m_movie->SetCurrentTimeline(m_scene);
    }

    CShapeModel* Place(CLayerModel* layer, std::unique_ptr<CShapeModel> shape, double x, double y)
    {
        CShapeModel* placed = shape.get();
        CElementInst* element = PlaceShape(*layer->GetFrame(1), m_movie->AddShape(std::move(shape)));
        element->m_translateX = x;
        element->m_translateY = y;
        return placed;
    }

    void Stroke(CShapeModel* shape, int argb, float width = 4.0f)
    {
        shape->m_lineStyleId = m_movie->GetLineStyles().FindOrAdd(width, argb & 0xFFFFFF, argb >> 24);
        for (CShapePart* part = shape->GetParts().GetHead(); part; part = part->GetNext())
            part->m_stroked = 1;
    }

    // The timeline drawn 1:1 (units are pixels) on white.
    QImage Draw(CTimelineModel* timeline, int w = 120, int h = 120)
    {
        const CStageViewport viewport{0, 0, 0, 0, 1.0, 0};
        BuildStageDisplay(*timeline, 1, viewport);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(White);
        QPainter dc(&image);
        CSceneDrawer(CPixelCanvas::Of(image), dc, 1.0).Draw(*timeline, viewport);
        return image;
    }

    void MakeMask()
    {
        m_top->m_type = CLayerModel::Mask;
        m_bottom->m_type = CLayerModel::Masked;
        m_bottom->m_maskId = m_top->m_id;
    }

    int m_red = 0, m_blue = 0;
};

} // namespace

TEST_F(SceneDrawing, MasksClipWhileTheyAreLockedWithTheirLayers)
{
    MakeMask();
    Place(m_top, MakeRectShape(0, 0, 40, 40, m_blue), 0, 0);
    Place(m_bottom, MakeRectShape(0, 0, 100, 100, m_red), 0, 0);
    const struct
    {
        const char* name;
        int maskFlags, maskedFlags;
        QRgb inMask, outside;
    } cases[] = {
        {"both locked: clipped, mask hidden", CLayerModel::Visible, CLayerModel::Visible, 0xFFFF0000, White},
        {"unlocked: both painted", CLayerModel::Visible | CLayerModel::Editable, CLayerModel::Visible, 0xFF0000FF,
         0xFFFF0000},
        {"hidden, unlocked mask: masked layer unmasked", CLayerModel::Editable, CLayerModel::Visible, 0xFFFF0000,
         0xFFFF0000},
        {"hidden, locked mask: nothing", 0, CLayerModel::Visible, White, White},
        // A hidden layer is not drawn, masked or not.
        {"hidden masked layer under a locked mask: nothing", CLayerModel::Visible, 0, White, White},
        {"hidden masked layer under an unlocked mask: the mask alone", CLayerModel::Visible | CLayerModel::Editable,
         CLayerModel::Editable, 0xFF0000FF, White},
    };
    for (const auto& c : cases) {
        m_top->m_flags = c.maskFlags;
        m_bottom->m_flags = c.maskedFlags;
        m_scene->InvalidateAllElements();
        const QImage image = Draw(m_scene);
        EXPECT_EQ(image.pixel(20, 20), c.inMask) << c.name;
        EXPECT_EQ(image.pixel(70, 70), c.outside) << c.name;
    }
}

TEST_F(SceneDrawing, EmptyMaskHidesItsLayersAndLockedGuidesAreNotPainted)
{
    MakeMask();
    m_top->m_flags = m_bottom->m_flags = CLayerModel::Visible;
    Place(m_bottom, MakeRectShape(0, 0, 100, 100, m_red), 0, 0);
    EXPECT_EQ(Draw(m_scene).pixel(50, 50), White);

    m_top->m_type = CLayerModel::Guide;
    m_bottom->m_type = CLayerModel::Normal;
    m_bottom->m_maskId = 0;
    Place(m_top, MakeRectShape(0, 0, 40, 40, m_blue), 0, 0);
    m_scene->InvalidateAllElements();
    EXPECT_EQ(Draw(m_scene).pixel(20, 20), 0xFFFF0000u) << "locked guide";
    m_top->m_flags = CLayerModel::Visible | CLayerModel::Editable;
    m_scene->InvalidateAllElements();
    EXPECT_EQ(Draw(m_scene).pixel(20, 20), 0xFF0000FFu) << "unlocked guide";
}

TEST_F(SceneDrawing, EachContourOfAnOutlineGroupIsStrokedWhereItIs)
{
    // One shape of two squares far apart as one outline group, unfilled.
    std::unique_ptr<CShapeModel> shape = MakeRectShape(10, 10, 30, 30, 0);
    shape->AddPart(MakePolygonPart({{70, 70}, {100, 70}, {100, 100}, {70, 100}}));
    shape->m_oneGroup = 1;
    Stroke(shape.get(), 0x64000000);
    Place(m_top, std::move(shape), 0, 0);
    const QImage image = Draw(m_scene);
    EXPECT_EQ(qRed(image.pixel(20, 10)), 0) << "first square's edge";
    EXPECT_EQ(qRed(image.pixel(85, 70)), 0) << "second square's edge";
    EXPECT_EQ(qRed(image.pixel(85, 85)), 255);
}

TEST_F(SceneDrawing, EachFigureIsStrokedOnce)
{
    // A ring: two figures in one path, stroked in half-transparent black.
    std::unique_ptr<CShapeModel> ring = MakeRingShape(40, 20, 0);
    Stroke(ring.get(), 0x32000000);
    Place(m_top, std::move(ring), 60, 60);
    const QImage image = Draw(m_scene);
    // The middle of the outer edge, covered once at 50 %.
    for (QPoint p : {QPoint(60, 20), QPoint(60, 40)})
        EXPECT_NEAR(qRed(image.pixel(p)), 128, 3) << p.x() << ", " << p.y();
}

// A hairline is one pixel wide at every scale; a line of width 0 (turned
// off) is not drawn.
TEST_F(SceneDrawing, HairlinesAreOnePixelWideAtEveryScale)
{
    const struct
    {
        const char* name;
        float width;
        double scale;
        bool drawn;
    } cases[] = {
        {"hairline", CLineStyle::HairlineWidth, 1.0, true},
        {"hairline scaled up", CLineStyle::HairlineWidth, 8.0, true},
        {"line turned off", 0.0f, 1.0, false},
    };
    for (const auto& c : cases) {
        SetUp();
        // An unfilled square whose top edge runs between pixel rows 19
        // and 20, which a line one pixel wide covers half each.
        std::unique_ptr<CShapeModel> shape = MakeRectShape(0, 0, 80 / c.scale, 60 / c.scale, 0);
        Stroke(shape.get(), 0x64000000, c.width);
        CElementInst* element = PlaceShape(*m_top->GetFrame(1), m_movie->AddShape(std::move(shape)));
        element->m_translateX = element->m_translateY = 20;
        element->m_scaleX = element->m_scaleY = c.scale;
        const QImage image = Draw(m_scene);
        for (const int row : {19, 20})
            EXPECT_EQ(qRed(image.pixel(60, row)) < 160, c.drawn) << c.name << " row " << row;
        for (const int row : {18, 21})
            EXPECT_EQ(qRed(image.pixel(60, row)), 255) << c.name << " row " << row;
    }
}

TEST_F(SceneDrawing, SymbolTimelinesShowTheRegistrationCross)
{
    const QImage scene = Draw(m_scene);
    EXPECT_EQ(scene.pixel(0, 0), White);

    CTimelineModel* symbol = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    symbol->m_registrationX = symbol->m_registrationY = 50;
    m_movie->SetCurrentTimeline(symbol);
    const QImage image = Draw(symbol);
    const QRgb crossed = 0xFF0080FF; // 0xFF7F00 exclusive-or white
    // Both lines cross the centre, which the second one turns back.
    EXPECT_EQ(image.pixel(50, 50), White);
    EXPECT_EQ(image.pixel(50, 46), crossed);
    EXPECT_EQ(image.pixel(45, 50), crossed);
    EXPECT_EQ(image.pixel(55, 50), crossed);
    EXPECT_EQ(image.pixel(56, 50), White);
    EXPECT_EQ(image.pixel(50, 44), White);
}

// Outlines drawn one after another each come out as drawn alone, whatever
// the one before left: its width, its colour, its figures.
TEST_F(SceneDrawing, EachOutlineIsDrawnAsItIsDrawnAlone)
{
    const struct
    {
        const char* name;
        int firstArgb, secondArgb;
        float firstWidth, secondWidth;
    } cases[] = {
        {"one colour, widths apart", 0x64000000, 0x64000000, 1.0f, 6.0f},
        {"one width, colours apart", 0x64000000, 0x640000FF, 4.0f, 4.0f},
        {"the same line", 0x64000000, 0x64000000, 3.0f, 3.0f},
        {"translucent after opaque", 0x640000FF, 0x32FF0000, 4.0f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTimelineModel* scene = m_movie->NewScene("");
        m_movie->SetCurrentTimeline(scene);
        CLayerModel* bottom = scene->GetLayers().GetHead();
        CLayerModel* top = scene->InsertLayer("", 1, true);
        // The bottom layer is drawn first: its square on the left.
        std::unique_ptr<CShapeModel> first = MakeRectShape(10, 10, 50, 50, 0);
        Stroke(first.get(), c.firstArgb, c.firstWidth);
        Place(bottom, std::move(first), 0, 0);
        std::unique_ptr<CShapeModel> second = MakeRectShape(70, 70, 110, 110, 0);
        Stroke(second.get(), c.secondArgb, c.secondWidth);
        Place(top, std::move(second), 0, 0);
        const QImage both = Draw(scene);
        auto alone = [&](CLayerModel* shown, CLayerModel* hidden) {
            hidden->m_flags &= ~CLayerModel::Visible;
            scene->InvalidateAllElements();
            const QImage image = Draw(scene);
            hidden->m_flags |= CLayerModel::Visible;
            QImage blank(image.size(), image.format());
            blank.fill(White);
            EXPECT_NE(image, blank) << "layer " << shown->m_id << " drew nothing";
            return image;
        };
        const QImage firstAlone = alone(bottom, top), secondAlone = alone(top, bottom);
        const QRect left(0, 0, 60, 60), right(60, 60, 60, 60);
        EXPECT_EQ(both.copy(left), firstAlone.copy(left));
        EXPECT_EQ(both.copy(right), secondAlone.copy(right));
    }
}

namespace {

// Every displayed item's first contour, which carries its region.
std::vector<CPathContour*> FirstContours(const CTimelineModel& timeline)
{
    std::vector<CPathContour*> firsts;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        layer->ForEachDisplayItem([&firsts](CDisplayItem& item) {
            firsts.push_back(item.GetFirstContour());
            return false;
        });
    return firsts;
}

} // namespace

// A zoom leaves the items to be placed and the regions to be built while
// the scene is drawn, the second thread working ahead of the drawer: the
// picture is the one a display built at that zoom gives, and the shapes off
// the canvas keep their regions unbuilt.
TEST_F(SceneDrawing, AZoomDrawsWhatADisplayBuiltAtItsZoomDraws)
{
    // Enough shapes to place and measure on two threads, most beyond the
    // canvas at the zoom, some stroked.
    for (int i = 0; i < 300; ++i) {
        std::unique_ptr<CShapeModel> shape = MakeRectShape(0, 0, 9 + i % 5, 7 + i % 3, i % 3 ? m_red : m_blue);
        if (i % 4 == 0)
            Stroke(shape.get(), 0xFF00A000, 1.5f);
        Place(i % 2 ? m_top : m_bottom, std::move(shape), (i * 37) % 400, (i * 53) % 400);
    }
    const QSize canvas(120, 120);
    const CStageViewport zoomed{0, 0, 3, 2, 1.37, 0};
    BuildStageDisplay(*m_scene, 1, CStageViewport{0, 0, 0, 0, 1.0, 0});
    MoveStageDisplay(*m_scene, zoomed);
    QImage afterZoom(canvas, QImage::Format_RGB32);
    afterZoom.fill(White);
    {
        QPainter dc(&afterZoom);
        CSceneDrawer(CPixelCanvas::Of(afterZoom), dc, zoomed.zoom).Draw(*m_scene, zoomed);
    }
    int unbuilt = 0;
    for (const CPathContour* first : FirstContours(*m_scene)) {
        const bool meets = GroupMeetsCanvas(first, nullptr, canvas, zoomed.zoom);
        EXPECT_EQ(first->m_regionStale, !meets);
        unbuilt += first->m_regionStale;
    }
    EXPECT_GT(unbuilt, 150);

    m_scene->InvalidateAllElements();
    BuildStageDisplay(*m_scene, 1, zoomed);
    QImage built(canvas, QImage::Format_RGB32);
    built.fill(White);
    {
        QPainter dc(&built);
        CSceneDrawer(CPixelCanvas::Of(built), dc, zoomed.zoom).Draw(*m_scene, zoomed);
    }
    EXPECT_EQ(afterZoom, built);
}

// The drawer and the second thread may reach an item or a group in either
// order: each item is placed and each region comes out once, as it comes
// out built alone, whatever order the drawer asks in; the thread's
// measures of the items for the record are those taken after the drawing.
TEST_F(SceneDrawing, PrefetchedRegionsAreThoseBuiltAlone)
{
    for (int i = 0; i < 40; ++i)
        Place(m_bottom, MakeRectShape(0, 0, 5 + i, 30 - i % 7, m_red), i % 10 * 11, i / 10 * 23);
    const CStageViewport viewport{0, 0, 0, 0, 1.25, 0};
    BuildStageDisplay(*m_scene, 1, viewport);
    std::vector<CPathContour*> firsts = FirstContours(*m_scene);
    ASSERT_GE(firsts.size(), CRegionPrefetch::MinGroups);
    std::vector<CScanRegion> alone;
    for (CPathContour* first : firsts) {
        ASSERT_NE(first->GetRegion(), nullptr);
        alone.push_back(*first->GetRegion());
    }
    const CViewTransform away = CStageViewport{0, 0, 3, 1, 0.5, 0}.ToViewTransform();
    enum Asking { FirstToLast, LastToFirst, NotAtAll };
    for (const Asking asking : {FirstToLast, LastToFirst, NotAtAll}) {
        SCOPED_TRACE(asking == FirstToLast ? "asked first to last" : asking == LastToFirst ? "asked last to first"
                                                                                          : "left to the thread");
        // The items left at another zoom, to be placed as they are reached.
        m_scene->TakeDisplayToView(away);
        MoveStageDisplay(*m_scene, viewport);
        std::vector<CRegionPrefetch::Group> groups;
        for (CPathContour* first : firsts) {
            ASSERT_FALSE(m_scene->IsDisplayItemPlaced(*first->m_item));
            groups.push_back({first, first});
        }
        CRegionPrefetch prefetch(*m_scene, groups, QSize(640, 480), viewport.zoom);
        EXPECT_FALSE(prefetch.Holds(nullptr));
        if (asking == NotAtAll)
            prefetch.Join();
        for (size_t k = 0; k < firsts.size(); ++k) {
            const size_t i = asking == LastToFirst ? firsts.size() - 1 - k : k;
            ASSERT_TRUE(prefetch.Holds(firsts[i]));
            const CScanRegion* region = prefetch.Region(firsts[i]);
            ASSERT_NE(region, nullptr);
            EXPECT_EQ(*region, alone[i]) << "group " << i;
            EXPECT_TRUE(m_scene->IsDisplayItemPlaced(*firsts[i]->m_item));
        }
        prefetch.Join();
        for (size_t i = 0; i < firsts.size(); ++i) {
            const CDisplayItem& item = *firsts[i]->m_item;
            const QRect* measured = prefetch.MeasuredBounds(item);
            // Alone, the thread measures every item; racing the drawer, those
            // it finds ready.
            ASSERT_TRUE(measured || asking != NotAtAll) << "item " << i;
            if (measured)
                EXPECT_EQ(*measured, CShownDisplay::ItemBounds(item, viewport.zoom)) << "item " << i;
        }
    }
}
