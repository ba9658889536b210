// The scene drawn from a timeline's fill regions: masks, strokes of outline
// groups and of paths with several figures, and the registration cross.

#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "stage/SceneDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
