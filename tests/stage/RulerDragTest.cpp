// Drags from the rulers and the stage's edges: what a press grabs, the new
// movie size with its undo step, guides moved, added or left alone, and the
// feedback and mouse marks that leave the window as it was.

#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "editing/CommandLayer.h"
#include "model/document/HistoryRecorder.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/GuideLine.h"
#include "stage/DrawView.h"
#include "support/PaintCounter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using GuideList = std::vector<std::pair<int, int>>;

// A 640 x 480 view at zoom 1: a unit u shows at client u - 1680 + 22 across
// and u - 1760 + 22 down; the 400 x 300 stage lies at (1800, 1850), so its
// edges are at client x 142 and 542 and y 112 and 412.
class RulerDrag : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        m_movie->SetCurrentTimeline(m_scene);
        // A square across the stage's right edge, client (492, 262)-(592, 362).
        const int fill = m_movie->GetFillStyles().AddSolid(0x0000FF, 100);
        CElementInst* e = PlaceShape(*m_top->GetFrame(1), m_movie->AddShape(MakeRectShape(0, 0, 100, 100, fill)));
        e->m_translateX = 2150;
        e->m_translateY = 2000;
        // Stands in for the undo history: each step asked for only leaves its caption in m_steps.
        // The lambda holds this fixture's pointer, so TearDown has to put the previous recorder
        // back.
        m_previous = SetHistoryRecorder([this](int captionId) {
            m_steps.push_back(captionId);
            return 1;
        });
        m_view = std::make_unique<CDrawView>();
        m_view->resize(640, 480);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        // The client positions in these tests hold only once the view has fitted itself and the
        // scene has its view stored, so a press before that could miss its mark.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->PaintState().m_fitted && m_scene->m_viewSet; }, 10000));
        m_view->Redraw();
        SetCurrentViews(m_view.get(), nullptr, nullptr);
    }
    void TearDown() override
    {
        // The current views are cleared while m_view still exists, so they are not left pointing
        // at a destroyed view.
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_view.reset();
        SetHistoryRecorder(m_previous);
        ModelTwoLayerScene::TearDown();
    }

    // A press at (x, y) through the view's press handler; the mark it
    // grabbed. The button comes up without ending the drag: the tests drive
    // the drag's moves and its end themselves.
    int Press(int x, int y)
    {
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(x, y));
        const int kind = m_view->m_rulerDrag;
        // With the kind at 0 the release handler sees no drag to end. The kind goes back
        // afterwards, so TrackRulerDrag and EndRulerDrag carry on from the press.
        m_view->m_rulerDrag = 0;
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(x, y));
        m_view->m_rulerDrag = kind;
        return kind;
    }

    // The guides in list order, as (x, y) pairs: a vertical guide has y 0 and a horizontal one x
    // 0.
    GuideList SceneGuides() const
    {
        GuideList guides;
        for (const GuideLine* g = m_scene->GetGuides().GetHead(); g; g = g->GetNext())
            guides.emplace_back(g->x, g->y);
        return guides;
    }

    std::unique_ptr<CDrawView> m_view;
    std::vector<int> m_steps;
    HistoryRecorder m_previous;
};

} // namespace

TEST_F(RulerDrag, APressGrabsTheMarkUnderItAndHoveringOnlySetsTheCursor)
{
    // Unit 2000 shows at client x 2000 - 1680 + 22 = 342, one pixel from the press at 343.
    m_scene->AddGuide(2000, 0);
    struct Case
    {
        int x, y, kind;
        Qt::CursorShape cursor;
        const char* what;
    };
    // The element covers the right edge from y 262 to 362, so the edge is grabbed at y 200 but not
    // at y 300. The rulers are 22 pixels thick, which puts (10, 10) in both of them, where nothing
    // is grabbed.
    const Case cases[] = {
        {542, 412, 1, Qt::SizeFDiagCursor, "the stage's corner"},
        {543, 200, 2, Qt::SizeHorCursor, "the right edge"},
        {300, 411, 3, Qt::SizeVerCursor, "the bottom edge"},
        {542, 300, 0, Qt::ArrowCursor, "the right edge under an element"},
        {10, 300, 4, Qt::SizeHorCursor, "the left ruler"},
        {300, 10, 5, Qt::SizeVerCursor, "the top ruler"},
        {343, 150, 4, Qt::SizeHorCursor, "a guide within 2 units"},
        {346, 150, 0, Qt::ArrowCursor, "3 units beside the guide"},
        {10, 10, 0, Qt::ArrowCursor, "the rulers' corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Press left the previous case's kind here; it is cleared so that the check after
        // HitRulerMarks shows that hovering sets none.
        m_view->m_rulerDrag = 0;
        EXPECT_EQ(m_view->HitRulerMarks(c.x, c.y), c.kind);
        EXPECT_EQ(m_view->m_rulerDrag, 0) << "hovering starts no drag";
        EXPECT_EQ(m_view->cursor().shape(), c.cursor);
        EXPECT_EQ(Press(c.x, c.y), c.kind);
        EXPECT_EQ(m_view->m_rulerDrag, c.kind);
    }
    Press(343, 150);
    EXPECT_EQ(m_view->m_rulerGuideX, 2000) << "the grabbed guide";
    Press(10, 300);
    EXPECT_EQ(m_view->m_rulerGuideX, 0) << "a new guide";
}

TEST_F(RulerDrag, AStageSizeDragStoresTheSizeWithinOneAnd2880Units)
{
    struct Case
    {
        int kind, x, y, width, height;
        const char* what;
    };
    // Each from the 400 x 300 stage.
    const Case cases[] = {
        {1, 342, 262, 200, 150, "corner"},
        {2, 600, 100, 458, 300, "width only"},
        {3, 100, 400, 400, 288, "height only"},
        {1, 5000, 9000, 2880, 2880, "beyond 2880 units"},
        {1, 50, 30, 1, 1, "left of and above the stage"},
        {2, 142, 0, 1, 300, "on the stage's left edge"},
    };
    // The new size is the release point less the stage's top-left at client (142, 112), held to 1
    // to 2880. The corner released at (342, 262) gives 200 x 150; x 50 gives -92, stored as 1. The
    // right edge ignores y and the bottom edge ignores x.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_movie->SetMovieProperties(m_movie->m_name, 400, 300, 12.0f, 0xFFFFFF);
        // Cleared after the size is put back, so m_steps holds only what the drag itself records.
        m_steps.clear();
        // Picks a point on the mark of each kind: (542, 412) for the corner, (542, 200) for the
        // right edge, above the element, and (300, 412) for the bottom edge.
        ASSERT_EQ(Press(c.kind == 3 ? 300 : 542, c.kind == 2 ? 200 : 412), c.kind);
        m_view->TrackRulerDrag(400, 300);
        // A drag whose feedback is showing has its kind times ten: 1 becomes 10.
        EXPECT_EQ(m_view->m_rulerDrag, c.kind * 10);
        // The watch is made before the drag ends, so that a paint caused by EndRulerDrag is not
        // missed.
        WholePaintWatch paint(m_view.get());
        m_view->EndRulerDrag(c.x, c.y);
        EXPECT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000)) << "the stage repaints at its new size";
        EXPECT_EQ(m_view->m_rulerDrag, 0);
        EXPECT_EQ(m_movie->m_stageWidth, c.width);
        EXPECT_EQ(m_movie->m_stageHeight, c.height);
        EXPECT_EQ(m_movie->m_frameRate, 12.0f);
        EXPECT_EQ(m_steps, std::vector<int>{UNDO_CAPTION_MOVIE_PROPERTIES});
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // Released where the edge was: nothing changed, no step.
    m_movie->SetMovieProperties(m_movie->m_name, 400, 300, 12.0f, 0xFFFFFF);
    m_steps.clear();
    ASSERT_EQ(Press(300, 412), 3);
    m_view->TrackRulerDrag(300, 200);
    // 412 - 112 is 300, the height the stage already has, although the drag went up to y 200 in
    // between.
    m_view->EndRulerDrag(300, 412);
    EXPECT_EQ(m_movie->m_stageHeight, 300);
    EXPECT_TRUE(m_steps.empty());
}

TEST_F(RulerDrag, ThePictureShowsTheNewStageSize)
{
    ASSERT_EQ(Press(542, 412), 1);
    m_view->TrackRulerDrag(400, 300);
    // The stage becomes 200 x 150 with its corner at client (342, 262), so (330, 250) lies inside
    // it and (350, 250) 8 pixels to its right.
    m_view->EndRulerDrag(342, 262);
    // The stage is white up to its new corner, the pasteboard beyond it.
    EXPECT_EQ(m_view->GetSurface().pixel(330, 250), 0xFFFFFFFF);
    EXPECT_EQ(m_view->GetSurface().pixel(350, 250), 0xFFD2D2D2);
}

TEST_F(RulerDrag, GuidesAreAddedMovedOrLeftWhereTheyWere)
{
    struct Case
    {
        int pressX, pressY, releaseX, releaseY;
        GuideList after;
        const char* what;
    };
    // The cases build on each other: each starts with the guides the one before left. Client x 300
    // is unit 300 - 22 + 1680 = 1958, and y 100 is 100 - 22 + 1760 = 1838. The press at (400, 100)
    // is where both guides cross, and the horizontal one is taken. The drawing area's limits are
    // 640 - 18 = 622 and 480 - 18 = 462: a release at 622 still counts, at 623 the guide stays.
    const Case cases[] = {
        {10, 300, 300, 200, {{1958, 0}}, "a new vertical guide"},
        {300, 10, 200, 100, {{0, 1838}, {1958, 0}}, "a new horizontal guide"},
        {300, 200, 400, 200, {{0, 1838}, {2058, 0}}, "the vertical guide moved"},
        {400, 100, 400, 150, {{0, 1888}, {2058, 0}}, "the horizontal guide moved"},
        {400, 200, 10, 200, {{0, 1888}, {2058, 0}}, "released on the left ruler"},
        {400, 200, 623, 200, {{0, 1888}, {2058, 0}}, "released within 18 pixels of the right edge"},
        {400, 150, 400, 463, {{0, 1888}, {2058, 0}}, "released within 18 pixels of the bottom"},
        {400, 200, 622, 200, {{0, 1888}, {2280, 0}}, "released 18 pixels from the right edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_steps.clear();
        ASSERT_NE(Press(c.pressX, c.pressY), 0);
        m_view->TrackRulerDrag(300, 300);
        m_view->EndRulerDrag(c.releaseX, c.releaseY);
        EXPECT_EQ(SceneGuides(), c.after);
        EXPECT_EQ(m_view->m_rulerDrag, 0);
    }
    EXPECT_TRUE(m_steps.empty()) << "guides are not undo steps";
}

TEST_F(RulerDrag, AGuideFromTheRulerShowsOnlyOnceTheMouseLeftBothRulers)
{
    ASSERT_EQ(Press(300, 10), 5);
    // Row 15 is still in the top ruler and column 10 in the left one, so the kind stays 5; (300,
    // 200) is clear of both and turns it into 50.
    m_view->TrackRulerDrag(300, 15);
    EXPECT_EQ(m_view->m_rulerDrag, 5);
    m_view->TrackRulerDrag(10, 200);
    EXPECT_EQ(m_view->m_rulerDrag, 5);
    m_view->TrackRulerDrag(300, 200);
    EXPECT_EQ(m_view->m_rulerDrag, 50);
    m_view->EndRulerDrag(300, 200);
}

TEST_F(RulerDrag, FeedbackIsDrawnAndErasedWithoutATrace)
{
    // Pixels of row y that differ between two pictures.
    const auto changedInRow = [](const QImage& a, const QImage& b, int y) {
        int n = 0;
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    // A corner drag's dotted lines, then a guide's solid one.
    for (const QPoint press : {QPoint(542, 412), QPoint(300, 10)}) {
        // A deep copy, since s below refers to the view's own surface and changes with each
        // drawing.
        const QImage before = m_view->GetSurface().copy();
        ASSERT_NE(Press(press.x(), press.y()), 0);
        m_view->TrackRulerDrag(300, 300);
        const QImage& s = m_view->GetSurface();
        EXPECT_GT(changedInRow(s, before, 300), 100) << "a line along row 300";
        EXPECT_LE(changedInRow(s, before, 301), 1) << "crossed at most by the corner's vertical line";
        m_view->TrackRulerDrag(350, 250);
        EXPECT_LE(changedInRow(s, before, 300), 1) << "the old line is erased";
        EXPECT_GT(changedInRow(s, before, 250), 100);
        // Called again with the point unmoved, this takes the feedback away, so the whole surface
        // must match the picture from before the press.
        m_view->DrawRulerDragFeedback();
        EXPECT_EQ(s, before);
        // The drag is dropped by hand: EndRulerDrag would store a new size or add a guide, and the
        // next round would start from another scene.
        m_view->m_rulerDrag = 0;
        m_view->releaseMouse();
    }
}

TEST_F(RulerDrag, TheStageSizeLinesStopOneUnitFromTheStageAndPast2880)
{
    ASSERT_EQ(Press(542, 412), 1);
    // The point is left of and above the stage, so the lines stop at the smallest size: 1801 -
    // 1680 + 22 = 143 and 1851 - 1760 + 22 = 113.
    m_view->TrackRulerDrag(50, 30);
    // Units 1801 across and 1851 down.
    EXPECT_EQ(m_view->m_rulerPointX, 143);
    EXPECT_EQ(m_view->m_rulerPointY, 113);
    m_view->TrackRulerDrag(9000, 9000);
    EXPECT_EQ(m_view->m_rulerPointX, 640 - 18) << "held in the drawing area";
    EXPECT_EQ(m_view->m_rulerPointY, 480 - 18);
    m_view->EndRulerDrag(400, 300);

    // At 10 % the whole pasteboard shows, centred: a unit u lies at client
    // (u + 980) / 10 + 22 across and (u + 180) / 10 + 22 down.
    m_movie->SetMovieProperties(m_movie->m_name, 400, 300, 12.0f, 0xFFFFFF);
    m_view->SetZoomPercent(10);
    // The stage's corner, unit (2200, 2150), is at (2200 + 980) / 10 + 22 = 340 and (2150 + 180) /
    // 10 + 22 = 255.
    ASSERT_EQ(Press(340, 255), 1);
    // Client x 600 is unit 4800, 3000 from the stage's left edge, so the line stops at unit 4681,
    // which is client 588. Client y 300 is unit 2600, a height of 750, and needs no limit.
    m_view->TrackRulerDrag(600, 300);
    EXPECT_EQ(m_view->m_rulerPointX, 588) << "unit 1800 + 2881";
    EXPECT_EQ(m_view->m_rulerPointY, 300);
    m_view->EndRulerDrag(600, 300);
    EXPECT_EQ(m_movie->m_stageWidth, 2880);
    EXPECT_EQ(m_movie->m_stageHeight, 750);
}

TEST_F(RulerDrag, MouseMarksPutBackTheRulerPixelsTheyCovered)
{
    const QImage before = m_view->GetSurface().copy();
    m_view->DrawRulerMarks(300, 200);
    const QImage& s = m_view->GetSurface();
    EXPECT_EQ(s.pixel(300, 2), 0xFF000000);
    EXPECT_EQ(s.pixel(2, 200), 0xFF000000);
    m_view->DrawRulerMarks(310, 210);
    // Both marks lie in the rulers' 22 pixels, the one for x in the top ruler and the one for y in
    // the left; moving them must restore every pixel checked here.
    for (int i = 2; i < 22; ++i) {
        EXPECT_EQ(s.pixel(300, i), before.pixel(300, i));
        EXPECT_EQ(s.pixel(i, 200), before.pixel(i, 200));
    }
    // A repaint covers the marks with new rulers: those stay. The mark goes
    // where the top ruler differs at 200 %.
    m_view->SetZoomPercent(200);
    const QImage zoomed = s.copy();
    m_view->SetZoomPercent(100);
    const auto rulerColumn = [](const QImage& image, int x) {
        std::vector<QRgb> column;
        for (int i = 2; i < 22; ++i)
            column.push_back(image.pixel(x, i));
        return column;
    };
    int x = 300;
    // Looks for a column where the top ruler differs between 100 % and 200 %. In a column that
    // looks alike at both, old pixels put back by mistake would not show.
    while (x < 600 && rulerColumn(zoomed, x) == rulerColumn(s, x))
        ++x;
    ASSERT_LT(x, 600);
    m_view->DrawRulerMarks(x, 200);
    m_view->SetZoomPercent(200);
    const QImage repainted = s.copy();
    // The mark was drawn at 100 % and the rulers were repainted at 200 % since. Moving it away
    // must leave column x as repainted, not bring back the pixels saved at 100 %.
    m_view->DrawRulerMarks(x + 5, 205);
    EXPECT_EQ(rulerColumn(s, x), rulerColumn(repainted, x));

    // Outside the drawing area nothing moves.
    const QImage marked = s.copy();
    // x 630 is past the limit of 622 and y 470 past 462, so each call leaves the marks where they
    // were.
    m_view->DrawRulerMarks(630, 200);
    m_view->DrawRulerMarks(300, 470);
    EXPECT_EQ(s, marked);
}
