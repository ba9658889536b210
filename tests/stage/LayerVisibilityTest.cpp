// Layers hidden and shown with the layer list's eye column, as the stage
// shows them: a hidden layer is not drawn, masked or not.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "support/ShownPixels.h"
#include "support/StageAt100.h"
#include "timeline/LayerView.h"

#include <QTest>

#include <memory>

namespace {

class LayerVisibility : public StageViewFixture
{
protected:
    static constexpr int ListWidth = 220;

    void SetUp() override
    {
        StageViewFixture::SetUp();
        m_layerView = std::make_unique<CLayerView>();
        m_layerView->resize(ListWidth, 200);
        SetCurrentViews(m_view.get(), &m_timeline, m_layerView.get());
        ASSERT_TRUE(PlaceStageAt100(m_view.get(), 400));
    }
    void TearDown() override
    {
        SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
        m_layerView.reset();
        StageViewFixture::TearDown();
    }

    // A square at movie pixels.
    CElementInst* Place(CLayerModel* layer, double left, double top, double size, COLORREF color)
    {
        double sx = 0, sy = 0, ox = 0, oy = 0, zoom = 1;
        int ruler = 0;
        GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler);
        const int fill = m_movie->GetFillStyles().AddSolid(color, 100);
        return PlaceShape(*layer->GetFrame(1), m_movie->AddShape(MakeRectShape(sx + left, sy + top, sx + left + size,
                                                                               sy + top + size, fill)));
    }
    // A click on the row's eye (rows from 1 at the top).
    void ClickEye(int row)
    {
        m_layerView->Refresh();
        QTest::mouseClick(m_layerView.get(), Qt::LeftButton, {}, QPoint(ListWidth - 27, 23 + 19 * (row - 1) + 9));
    }
    // The stage's pixel at a movie pixel, once it shows the colour; the last
    // one seen otherwise.
    QRgb PixelOnceItIs(double x, double y, QRgb expected)
    {
        QRgb seen = 0;
        const auto shows = [&] {
            seen = ShownPixels(*m_view).pixel(StageClient(x, y));
            return seen == expected;
        };
        return QTest::qWaitFor(shows, 5000) ? expected : seen;
    }

    std::unique_ptr<CLayerView> m_layerView;
};

TEST_F(LayerVisibility, AHiddenMaskedLayerIsNotDrawn)
{
    constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, White = 0xFFFFFFFF;
    CTimelineModel* scene = GetCurrentTimeline();
    CLayerModel* masked = scene->GetLayers().GetHead();
    CLayerModel* mask = scene->InsertLayer("", 1, true);
    mask->m_type = CLayerModel::Mask;
    masked->m_type = CLayerModel::Masked;
    masked->m_maskId = mask->m_id;
    Place(mask, 180, 180, 40, 0xFF0000);
    Place(masked, 150, 150, 100, 0x0000FF);
    const struct
    {
        const char* name;
        bool locked;
        QRgb inMask;
    } cases[] = {
        // Masking: the masked square shows inside the mask alone.
        {"both locked", true, Red},
        // Both drawn, the mask over the masked square.
        {"both unlocked", false, Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (CLayerModel* layer : {mask, masked})
            layer->m_flags = CLayerModel::Visible | (c.locked ? 0 : CLayerModel::Editable);
        InvalidateCurrentTimeline();
        RedrawStageAll(true);
        ASSERT_EQ(PixelOnceItIs(100, 100, White), White) << "outside every shape";
        EXPECT_EQ(PixelOnceItIs(200, 200, c.inMask), c.inMask);
        EXPECT_EQ(PixelOnceItIs(160, 160, c.locked ? White : Red), c.locked ? White : Red);

        ClickEye(2);
        ASSERT_FALSE(masked->IsVisible());
        const QRgb inMask = c.locked ? White : Blue;
        EXPECT_EQ(PixelOnceItIs(200, 200, inMask), inMask);
        EXPECT_EQ(PixelOnceItIs(160, 160, White), White);

        ClickEye(2);
        ASSERT_TRUE(masked->IsVisible());
        EXPECT_EQ(PixelOnceItIs(200, 200, c.inMask), c.inMask);
    }
}

} // namespace
