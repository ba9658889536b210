// The stage view on a movie: what it shows, two views of different sizes,
// zoom, wheel scrolling and the background a repaint restores.

#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "panels/CustomScrollBar.h"
#include "stage/DrawView.h"
#include "stage/StageGlobals.h"
#include "stage/StageViewport.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kPasteboard = 0xFFD2D2D2;

class StageView : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        m_movie->SetCurrentTimeline(m_scene);
        // A red square at (50, 50)-(150, 150) of the 400 x 300 stage, which
        // the first view puts at (1800, 1850) on the pasteboard.
        const int red = m_movie->GetFillStyles().AddSolid(0x0000FF, 100);
        m_square = PlaceShape(*m_top->GetFrame(1), m_movie->AddShape(MakeRectShape(0, 0, 100, 100, red)));
        m_square->m_translateX = 1850;
        m_square->m_translateY = 1900;
    }

    // A shown view whose first fit is done and whose stage is painted.
    std::unique_ptr<CDrawView> Show(QSize size)
    {
        auto view = std::make_unique<CDrawView>();
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->PaintState().m_fitted && m_scene->m_viewSet; }, 10000));
        view->Redraw();
        return view;
    }

    CElementInst* m_square = nullptr;
};

} // namespace

TEST_F(StageView, ShowsTheCurrentFrameOnTheStage)
{
    const auto view = Show(QSize(640, 480));
    const QImage& s = view->GetSurface();
    // Client pixel = unit − (4000 − 640) / 2 + 22 across, likewise down.
    EXPECT_EQ(s.pixel(240, 210), kRed);
    EXPECT_EQ(s.pixel(150, 120), kWhite) << "the stage";
    EXPECT_EQ(s.pixel(60, 300), kPasteboard);
    EXPECT_EQ(s.pixel(1, 300), 0xFFF4F4F4) << "the left ruler";
    EXPECT_EQ(view->GetRulerStep(), 100);
}

// The first fit is made when the view is shown, again when it is resized
// before its first paint, and that paint shows it: fitting during the paint
// changed the scroll bars under it and so painted the view twice.
TEST_F(StageView, IsFittedBeforeItsFirstPaintAndPaintedOnce)
{
    PaintsByWidget paints;
    auto view = std::make_unique<CDrawView>();
    view->resize(300, 200);
    view->show();
    view->resize(640, 480);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Of(view.get()) > 0; }, 10000));
    // Whatever the first paint asked for is painted now.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(paints.Of(view.get()), 1);
    const QList<CCustomScrollBar*> bars = view->findChildren<CCustomScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (const CCustomScrollBar* bar : bars) {
        EXPECT_EQ(paints.Of(bar), 1) << bar->orientation();
        EXPECT_GT(bar->maximum(), 0) << bar->orientation();
    }
    // Where the red square lies in a 640 x 480 view's fit.
    EXPECT_EQ(view->GetSurface().pixel(240, 210), kRed);
}

// A view set between the show and the first paint is kept through a resize.
TEST_F(StageView, KeepsAViewSetBeforeItsFirstPaint)
{
    auto view = std::make_unique<CDrawView>();
    view->resize(300, 200);
    view->show();
    CStageViewport set = CStageViewport::Of(*m_scene);
    set.zoom = 2;
    set.StoreIn(*m_scene);
    view->resize(640, 480);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(CStageViewport::Of(*m_scene), set);
}

// A view from the project file, made for a larger window, shows the stage
// in a smaller one, placed as its first paint shows it; once placed, the view
// is the user's to move.
TEST_F(StageView, AViewFromTheFileShowsTheStageWhereItWasMadeForALargerView)
{
    // Made for a taller view: the lower 136 units of the stage (1850-2150
    // down) lie below the 436 pixels that a 640 x 480 view shows.
    const CStageViewport stored{1800, 1850, 1700, 1600, 1.0, 22};
    auto fromFile = [&] {
        stored.StoreIn(*m_scene);
        m_scene->m_viewFromFile = true;
    };
    fromFile();
    const auto view = Show(QSize(640, 480));
    CStageViewport placed = stored;
    placed.originY = 2150 - 436;
    EXPECT_EQ(CStageViewport::Of(*m_scene), placed);
    // The stage, its border on its first row, runs from row 158 to the last
    // visible row, 457.
    const QImage& surface = view->GetSurface();
    EXPECT_EQ(surface.pixel(300, 157), kPasteboard);
    EXPECT_EQ(surface.pixel(300, 159), kWhite);
    EXPECT_EQ(surface.pixel(300, 457), kWhite);

    // The user moves it back; a refresh that fits the view again keeps that.
    stored.StoreIn(*m_scene);
    view->PaintState().m_fitted = false;
    view->Redraw();
    EXPECT_EQ(CStageViewport::Of(*m_scene), stored);

    // Shown at one size and resized before its first paint: placed for the
    // size it is painted at, from the view in the file.
    fromFile();
    auto resized = std::make_unique<CDrawView>();
    resized->resize(300, 200);
    resized->show();
    resized->resize(640, 480);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(resized.get()));
    EXPECT_EQ(CStageViewport::Of(*m_scene), placed);
}

TEST_F(StageView, ViewsOfDifferentSizesEachKeepTheirOwnPicture)
{
    const auto large = Show(QSize(640, 480));
    const auto small = Show(QSize(300, 200));
    large->Redraw();
    small->Redraw();
    large->Redraw();
    EXPECT_EQ(large->GetSurface().pixel(240, 210), kRed);
    EXPECT_EQ(large->GetSurface().pixel(600, 440), kPasteboard);
    EXPECT_EQ(small->GetSurface().size(), QSize(300, 200));
    EXPECT_EQ(small->GetSurface().pixel(240, 170), kRed);
    EXPECT_EQ(small->GetSurface().pixel(60, 150), kPasteboard);
}

TEST_F(StageView, ZoomKeepsTheCentreAndFitShowsTheWholeStage)
{
    const auto view = Show(QSize(640, 480));
    view->SetZoomPercent(200);
    EXPECT_DOUBLE_EQ(m_scene->m_zoom, 2.0);
    EXPECT_EQ(view->GetZoomPercent(), 200);
    EXPECT_EQ(view->GetRulerStep(), 50);

    view->ZoomFitInWindow();
    const double z = m_scene->m_zoom;
    EXPECT_DOUBLE_EQ(z, std::min((640 - 52) / 400.0, (480 - 52) / 300.0));
    // The red square's centre (1900, 1950) in the fitted view.
    const CStageViewport v = CStageViewport::Of(*m_scene);
    EXPECT_EQ(view->GetSurface().pixel(int(v.ToPixelsX(1900)), int(v.ToPixelsY(1950))), kRed);

    view->ZoomShowAll();
    // The square with its outline's allowance, 12 pixels free around it.
    EXPECT_NEAR(m_scene->m_zoom, (480 - 44 - 24) / 100.0, 0.1);
}

TEST_F(StageView, AWheelBatchScrollsEveryStepAndRepaintsOnce)
{
    QApplication::setWheelScrollLines(3);
    const auto view = Show(QSize(640, 480));
    const double before = m_scene->m_originY;
    PaintCounter counter;
    view->installEventFilter(&counter);
    QWheelEvent wheel(QPointF(300, 200), view->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &wheel);
    EXPECT_DOUBLE_EQ(m_scene->m_originY, before + 3 * 25);
    EXPECT_EQ(counter.paints, 1);
    // The picture follows the scroll at once.
    EXPECT_EQ(view->GetSurface().pixel(240, 210 - 75), kRed);
    view->removeEventFilter(&counter);
}

// A pan along one axis repaints the bar of that axis alone.
TEST_F(StageView, AVerticalPanLeavesTheHorizontalBarUnpainted)
{
    const auto view = Show(QSize(640, 480));
    CCustomScrollBar* across = nullptr;
    for (CCustomScrollBar* bar : view->findChildren<CCustomScrollBar*>())
        if (bar->orientation() == Qt::Horizontal)
            across = bar;
    ASSERT_TRUE(across);
    QApplication::processEvents();
    PaintCounter counter;
    across->installEventFilter(&counter);
    const double before = m_scene->m_originY;
    view->GetZoomHandTool().StartHandDrag(300, 200);
    view->TrackHandDrag(300, 150);
    view->TrackHandDrag(300, 120);
    QApplication::processEvents();
    EXPECT_NE(m_scene->m_originY, before);
    EXPECT_EQ(counter.paints, 0);
    across->removeEventFilter(&counter);
}

TEST_F(StageView, ItsScrollBarsScrollAndTakeTheArrowCursor)
{
    const auto view = Show(QSize(640, 480));
    const QList<CCustomScrollBar*> bars = view->findChildren<CCustomScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (CCustomScrollBar* bar : bars) {
        SCOPED_TRACE(bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical");
        const bool horizontal = bar->orientation() == Qt::Horizontal;
        EXPECT_EQ(horizontal ? bar->height() : bar->width(), 17);
        EXPECT_EQ(horizontal ? bar->geometry().bottom() : bar->geometry().right(),
                  horizontal ? view->height() - 1 : view->width() - 1);

        // A drawing tool's cross gives way to the arrow over the bar.
        view->SetStageCursor(356);
        ASSERT_EQ(view->cursor().shape(), Qt::CrossCursor);
        QTest::mouseMove(bar, bar->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->cursor().shape() == Qt::ArrowCursor; }, 5000));

        // The arrow at the bar's far end scrolls the stage.
        const double before = horizontal ? m_scene->m_originX : m_scene->m_originY;
        const QPoint farArrow = horizontal ? QPoint(bar->width() - 5, bar->height() / 2)
                                           : QPoint(bar->width() / 2, bar->height() - 5);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, farArrow);
        EXPECT_GT(horizontal ? m_scene->m_originX : m_scene->m_originY, before);
    }
}

TEST_F(StageView, ARepaintRestoresTheBackgroundLastRendered)
{
    const uint8_t gridShown = g_GridShow;
    const COLORREF gridColor = g_GridColor;
    const auto restore = qScopeGuard([&] {
        g_GridShow = gridShown;
        g_GridColor = gridColor;
    });
    g_GridShow = 1;
    g_GridColor = RGB(0, 255, 0);
    const auto view = Show(QSize(640, 480));
    const QImage rendered = view->GetSurface().copy();
    const CGridSnapState grid = view->GetGridSnapState();
    const QPoint onLine(grid.m_gridFirstX + grid.m_gridStepX, grid.m_gridFirstY + grid.m_gridStepY + 5);
    ASSERT_EQ(rendered.pixel(onLine), 0xFF00FF00);

    // A rebuilt display goes over the background as it was rendered: a grid
    // option changed since shows with the next render only.
    g_GridColor = RGB(0, 0, 255);
    view->PaintState().m_rebuildDisplay = true;
    view->Redraw();
    EXPECT_EQ(view->GetSurface(), rendered);
    view->PaintState().m_rebuildDisplay = true;
    view->PaintState().m_backgroundMode = 3;
    view->Redraw();
    EXPECT_EQ(view->GetSurface().pixel(onLine), 0xFF0000FF);
    EXPECT_EQ(view->GetSurface().pixel(240, 210), kRed);
}

// The rulers are drawn again only when what they show changes; a scene
// drawn over them gets them back as they were drawn.
TEST_F(StageView, RulersDrawnOverByTheSceneComeBackAsDrawn)
{
    const auto view = Show(QSize(640, 480));
    // The red square reaches from under the top left corner of the rulers
    // into the stage area.
    const CStageViewport v = CStageViewport::Of(*m_scene);
    m_square->m_translateX = v.ToUnitsX(-20);
    m_square->m_translateY = v.ToUnitsY(-20);
    m_square->InvalidateDisplayItem();
    view->PaintState().m_rebuildDisplay = true;
    view->PaintState().m_backgroundMode = 3;
    view->Redraw();
    const QImage restored = view->GetSurface().copy();
    const int r = view->GetRulerWidth();
    ASSERT_GT(r, 0);
    ASSERT_EQ(restored.pixel(r + 2, r + 2), kRed);

    // New buffers have no copy of the rulers: they are drawn.
    view->PaintState().m_pixelBytes = -1;
    view->Redraw();
    EXPECT_EQ(view->GetSurface(), restored);
    EXPECT_NE(restored.pixel(r - 3, r - 3), kRed);
}

// Undo rebuilds the movie in the same memory: a timeline that comes back
// where the shown one was is another timeline, drawn afresh with its own
// ruler, not a picture of the one before.
TEST_F(StageView, AnotherTimelineWhereTheShownOneWasIsDrawnAfresh)
{
    const auto view = Show(QSize(640, 480));
    ASSERT_EQ(view->GetRulerWidth(), m_scene->m_rulerWidth);
    m_scene->m_id += 100;
    m_scene->m_rulerWidth += 8;
    view->repaint();
    EXPECT_EQ(view->GetRulerWidth(), m_scene->m_rulerWidth);
}
