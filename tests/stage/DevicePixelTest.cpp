// The stage on a screen of two device pixels per client pixel: the window
// surface holds device pixels, and the rulers and the selection's handles
// are drawn at them rather than copied up from client pixels, the ruler's
// mouse marks put back what they covered, and the movie still shows where
// the client coordinates say.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "stage/StageGlobals.h"
#include "support/DeviceDetail.h"
#include "support/ShownPixels.h"

#include <QImage>

#include <functional>
#include <vector>

namespace {

// Read before the application starts, as a screen's own ratio would be.
const bool g_scaled = qputenv("QT_SCALE_FACTOR", "2");

class StageDevicePixels : public StageViewFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_scaled);
        StageViewFixture::SetUp();
        BuildLayer(*GetCurrentTimeline()->GetLayers().GetHead(), "E....");
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
    }
    CFrameModel* Frame() const { return GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1); }
    // The surface after a whole repaint into new buffers.
    QImage Whole()
    {
        m_view->PaintState().m_backgroundMode = 3;
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->PaintState().m_pixelBytes = -1;
        m_view->InvalidateView();
        m_view->Redraw();
        return m_view->GetSurface().copy();
    }
    // That the widget shows its surface (device pixels on both sides, the
    // bars' places left out) and its bars what they paint whole.
    void ExpectShownAsSurface()
    {
        const auto [shown, surface] = ShownBesideSurface(*m_view, m_view->GetSurface());
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == surface) << "on screen";
    }
};

TEST_F(StageDevicePixels, TheStageIsPaintedAtTwiceThePixels)
{
    ASSERT_EQ(m_view->devicePixelRatioF(), 2.0);
    const int fill = m_movie->GetFillStyles().AddSolid(RGB(0, 0, 255), 100);
    CElementInst* box = PlaceShape(*Frame(), m_movie->AddShape(MakeRectShape(200, 200, 260, 240, fill)));
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    const QImage& surface = m_view->GetSurface();
    EXPECT_EQ(surface.size(), m_view->size() * 2);
    EXPECT_EQ(surface.devicePixelRatio(), 2.0);

    // The box shows where its client pixels are: (200, 200) in units is
    // (122, 122) in client pixels at zoom 1 past the 22-pixel ruler.
    const QRgb inside = surface.pixel(2 * 150, 2 * 140);
    EXPECT_EQ(qBlue(inside), 255);
    EXPECT_EQ(qRed(inside), 0);
    EXPECT_NE(surface.pixel(2 * 100, 2 * 100), inside) << "outside the box";

    // The top ruler's ticks and figures are drawn at device pixels.
    EXPECT_TRUE(HasDeviceDetail(surface, QRect(22, 0, 300, 21)));

    // The mouse's mark in the ruler leaves it as it was when it moves on.
    const QImage before = m_view->GetSurface().copy(0, 0, 2 * 300, 2 * 22);
    m_view->DrawRulerMarks(120, 150);
    EXPECT_NE(m_view->GetSurface().copy(0, 0, 2 * 300, 2 * 22), before) << "the mark shows";
    m_view->DrawRulerMarks(260, 150);
    m_view->DrawRulerMarks(120, 150);
    m_view->DrawRulerMarks(260, 150);
    const QImage after = m_view->GetSurface().copy(0, 0, 2 * 300, 2 * 22);
    EXPECT_EQ(after.copy(2 * 110, 0, 2 * 20, 2 * 22), before.copy(2 * 110, 0, 2 * 20, 2 * 22));

    // So are the selection's handles, around the box.
    GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(box->m_layerId, box->m_frameNumber, box->m_elementId, true));
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    EXPECT_TRUE(HasDeviceDetail(m_view->GetSurface(), QRect(112, 112, 80, 60)));
}

// Scroll steps along both axes: the widget shows its surface, its bars show
// what they paint whole, and the surface what a whole repaint into new
// buffers draws.
TEST_F(StageDevicePixels, ScrolledTheWidgetShowsWhatAWholeRepaintShows)
{
    const int fill = m_movie->GetFillStyles().AddSolid(RGB(0, 0, 255), 100);
    for (int i = 0; i < 6; ++i)
        PlaceShape(*Frame(), m_movie->AddShape(MakeRectShape(60 + i * 90, 40 + i * 70, 120 + i * 90, 90 + i * 70, fill)));
    SetCurrentViewport(0, 0, 0, 0, 1.0, 22);
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    const struct
    {
        const char* name;
        bool horizontal;
        int code;
    } steps[] = {{"down", false, LineDown}, {"right", true, LineDown}, {"a page down", false, PageDown},
                 {"left", true, LineUp}, {"up", false, LineUp}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.horizontal)
            m_view->OnHScroll(step.code, 0);
        else
            m_view->OnVScroll(step.code, 0);
        const QImage scrolled = m_view->GetSurface().copy();
        ExpectShownAsSurface();
        EXPECT_TRUE(scrolled == Whole());
    }
}

// Moves of selected boxes, one and two, and the selection cleared: the
// widget shows what a whole repaint shows.
TEST_F(StageDevicePixels, MovedTheWidgetShowsWhatAWholeRepaintShows)
{
    const int fill = m_movie->GetFillStyles().AddSolid(RGB(0, 0, 255), 100);
    CElementInst* one = PlaceShape(*Frame(), m_movie->AddShape(MakeRectShape(200, 200, 260, 240, fill)));
    CElementInst* two = PlaceShape(*Frame(), m_movie->AddShape(MakeRectShape(300, 220, 340, 300, fill)));
    // The boxes came into the model behind the view's back: it builds its
    // display again, as a command's refresh would have it do.
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->PaintState().m_backgroundMode = 3;
    m_view->Redraw();
    const auto select = [this](std::vector<int> ids) { SelectElements(Frame()->m_layerId, 1, ids.data(), int(ids.size())); };
    const auto nudge = [&](Qt::Key key) { return [this, key] { m_view->OnKeyDown(key, Qt::NoModifier); }; };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"one selected", [&] { select({one->m_elementId}); }},
        {"one nudged", nudge(Qt::Key_Right)},
        {"two selected", [&] { select({one->m_elementId, two->m_elementId}); }},
        {"two nudged", nudge(Qt::Key_Down)},
        {"selection cleared", [&] { m_view->OnEditDeselectAll(); }},
    };
    for (const auto& [name, run] : steps) {
        SCOPED_TRACE(name);
        run();
        m_view->Redraw();
        const QImage moved = m_view->GetSurface().copy();
        ExpectShownAsSurface();
        EXPECT_TRUE(moved == Whole());
    }
}

} // namespace
