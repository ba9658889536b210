// The frame grid as the user sees and drives it: cells, tweens, labels,
// the playhead and the selection painted at their places (probed pixels),
// the status texts, the playhead dragged along the ruler, the grid scrolled
// by its bars, the wheel and the keys, the corner menu's cell widths, a
// label typed into the label edit, and each frame command of the context
// menu as one undo step.

#include "FrameGridFixture.h"

#include "editing/LayerCommands.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "mordalen/sound/SoundObject.h"
#include "support/PaintCounter.h"
#include "timeline/FrameLabelEdit.h"
#include "timeline/TimelinePaint.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <string>

namespace {

using namespace TimelineColors;

class TimelineView : public FrameGrid
{
protected:
    // Rows 1..3 start at y 23, 42 and 61; frame f's cell at x 8 (f - 1).
    static int X(int frame) { return 8 * (frame - 1); }
    static int Top(int row) { return 23 + 19 * (row - 1); }
    QImage Picture() { return m_grid->grab().toImage(); }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    // Pixels of the rectangle darker than mid grey in every channel.
    static int DarkPixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() < 100 && c.green() < 100 && c.blue() < 100;
            }
        return count;
    }
    QAction* MenuAction(QMenu& menu, const char* text)
    {
        for (QAction* action : menu.actions())
            if (action->text() == QString::fromUtf8(text))
                return action;
        return nullptr;
    }
};

TEST_F(TimelineView, CellsTweensLabelsAndThePlayheadArePaintedAtTheirPlaces)
{
    BuildLayer(*Row(1), "K..EK.....");
    Row(1)->GetFrame(5)->m_label = "Go";
    BuildLayer(*Row(2), "K....");
    Row(2)->InsertKeyFrame(6, 0);
    Row(2)->CreateMotionTween(1);
    BuildLayer(*Row(3), "K....K....");
    Row(3)->CreateMotionTween(1);
    for (int row : {2, 3})
        CTimelineLayout::MarkTweenSpans(Row(row));
    SetCurrentLayer(Row(1)->m_id);
    SetCurrentFrame(8);
    SetSelectedFrame(-1);
    Layout().ClearFrameSelection();
    m_grid->Refresh();
    QImage image = Picture();

    const int dotY = (Top(1) + 2 * (Top(1) + 18)) / 3; // the dot's centre row
    EXPECT_EQ(At(image, X(4) + 3, dotY), Qt::white) << "a blank keyframe's hollow dot";
    EXPECT_EQ(At(image, X(5) + 3, dotY), Qt::black) << "a keyframe with elements";
    EXPECT_EQ(At(image, X(2) + 2, Top(1) + 3), Content) << "a frame showing the keyframe's elements";
    EXPECT_EQ(At(image, X(12) + 2, Top(1) + 3), Qt::white) << "past the layer's end";
    EXPECT_EQ(At(image, X(15) + 2, Top(1) + 3), EveryFifth);
    EXPECT_EQ(At(image, X(3) + 2, Top(2) + 3), TweenContent) << "a tween span";
    EXPECT_EQ(At(image, 100, Top(3) + 19 + 10), BelowRows);
    EXPECT_EQ(At(image, X(11) + 3, 2), BandGrey) << "the ruler";
    EXPECT_EQ(At(image, X(8) + 1, 8), PlayheadFill);
    EXPECT_EQ(At(image, X(8) + 3, Top(3) + 30), PlayheadLine) << "the playhead's line below the rows";

    // A valid tween's arrow is a solid line; a tween without its end
    // keyframe a dotted one.
    const int arrow = (CTimelineLayout::RowHeight / 4) * 3;
    const QRect solid(X(2) + 6, Top(2) + arrow, 12, 1);
    const QRect dotted(X(2) + 6, Top(3) + arrow, 12, 1);
    EXPECT_EQ(DarkPixels(image, solid), 12);
    EXPECT_GT(DarkPixels(image, dotted), 3);
    EXPECT_LT(DarkPixels(image, dotted), 10);

    // The label runs right of its keyframe while the movie shows labels.
    const QRect label(X(6), Top(1) + 1, 4 * 8, 17);
    EXPECT_GT(DarkPixels(image, label), 0);
    GetCurrentMovie()->m_showFrameLabels = false;
    m_grid->Refresh();
    EXPECT_EQ(DarkPixels(Picture(), label), 0);
}

// A sound's wave covers the frames it lasts at the movie's rate, up to the
// next keyframe; an action mark stands in its keyframe's cell.
TEST_F(TimelineView, SoundWavesAndActionMarksArePaintedOnTheirKeyframes)
{
    auto sound = std::make_unique<CSoundItem>();
    auto* object = new CSoundObject;
    object->m_rateCode = 3; // 44 000 samples a second
    object->m_sampleCount = 44000;
    sound->SetInstance(object);
    const int soundId = GetCurrentMovie()->AddSound(std::move(sound));
    GetCurrentMovie()->m_frameRate = 4;
    BuildLayer(*Row(1), "E.......E...E.");
    Row(1)->GetFrame(1)->m_sound.m_soundId = soundId;
    Row(1)->GetFrame(9)->m_sound.m_soundId = soundId;
    Row(1)->GetFrame(13)->m_actions = "stop();";
    SetCurrentFrame(14);
    m_grid->Refresh();
    const QImage image = Picture();
    auto wave = [&image](int firstFrame, int lastFrame) {
        int count = 0;
        for (int x = X(firstFrame); x < X(lastFrame + 1); ++x)
            for (int y = Top(1) + 6; y <= Top(1) + 10; ++y)
                count += image.pixelColor(x, y) == Wave;
        return count;
    };
    EXPECT_GT(wave(1, 4), 0) << "one second at 4 frames a second";
    EXPECT_EQ(wave(6, 8), 0);
    EXPECT_GT(wave(9, 12), 0);
    EXPECT_EQ(wave(13, 14), 0) << "the next keyframe ends the wave";
    const QRect mark(X(13) + 1, Top(1) + 1, 6, 9);
    const QRect noMark(X(1) + 1, Top(2) + 1, 6, 9);
    EXPECT_GT(DarkPixels(image, mark), 0);
    EXPECT_EQ(DarkPixels(image, noMark), 0);
}

TEST_F(TimelineView, SelectedFramesAreInvertedWithinTheLayerAndFilledBeyondIt)
{
    BuildLayer(*Row(1), "K.........");
    SetCurrentFrame(1);
    Layout().AddFrameRange(0, 1, 1, 2, 3);
    Layout().AddFrameRange(0, 1, 1, 12, 13);
    m_grid->Refresh();
    const QImage image = Picture();
    EXPECT_EQ(At(image, X(2) + 2, Top(1) + 3), QColor(0, 0, 19)) << "the content colour inverted";
    EXPECT_EQ(At(image, X(12) + 2, Top(1) + 3), Selection);
    EXPECT_EQ(At(image, X(6) + 2, Top(1) + 3), Content) << "unselected";
    // Feedback is drawn over a copy of the cached picture, which stays clean
    // and is not rebuilt: a rebuild (Refresh) repaints the grid before it
    // returns, where feedback waits for the event loop.
    m_grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, Cell(2, 4));
    QApplication::processEvents();
    const QImage pressed = Picture();
    const QImage clean = m_grid->GetPicture().copy();
    {
        WholePaintWatch paint(m_grid.get());
        QTest::mouseMove(m_grid.get(), Cell(3, 7));
        EXPECT_FALSE(paint.seen) << "the drag rebuilt the picture";
    }
    const QImage dragged = Picture();
    const QRect block = m_grid->CellRect(2, 4) | m_grid->CellRect(3, 7);
    EXPECT_NE(dragged.copy(block), pressed.copy(block)) << "the feedback shows";
    EXPECT_EQ(m_grid->GetPicture(), clean) << "no feedback in the cached picture";
    QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, Cell(3, 7));
    EXPECT_EQ(Blocks(Layout()), "2:4-7 3:4-7");
}

TEST_F(TimelineView, TheStatusBandShowsTheRealRateAndTimeAndNeverDividesByZero)
{
    struct Case
    {
        int frame;
        double rate;
        const char* time;
        const char* rateText;
    };
    for (const Case& c : {Case{25, 12.5, "2.0 s", "12.5fps"}, Case{24, 12, "2.0 s", "12fps"},
                          Case{3, 0.5, "6.0 s", "0.5fps"}, Case{7, 0, "0.0 s", "0fps"}}) {
        const TimelinePaint::StatusTexts texts = TimelinePaint::MakeStatusTexts(c.frame, c.rate);
        EXPECT_EQ(texts.frame, QString::number(c.frame));
        EXPECT_EQ(texts.time, c.time) << c.rate;
        EXPECT_EQ(texts.rate, c.rateText) << c.rate;
    }
    GetCurrentMovie()->m_frameRate = 0.5f;
    m_grid->Refresh();
    EXPECT_FALSE(Picture().isNull());
}

TEST_F(TimelineView, ThePlayheadDragsAlongTheRulerUpToTheFrameCountAtThePress)
{
    BuildLayer(*Row(1), "K.........");
    QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, QPoint(X(3) + 3, 10));
    EXPECT_EQ(m_grid->GetDragMode(), 3);
    EXPECT_EQ(GetCurrentFrame(), 3);
    EXPECT_EQ(Scene()->GetSelectedFrame(), -1);
    QTest::mouseMove(m_grid.get(), QPoint(X(7) + 3, 10));
    EXPECT_EQ(GetCurrentFrame(), 7);
    QTest::mouseMove(m_grid.get(), QPoint(X(40) + 3, 10));
    EXPECT_EQ(GetCurrentFrame(), 10) << "no further than the last frame";
    QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, QPoint(X(40) + 3, 10));
    EXPECT_EQ(m_grid->GetDragMode(), 0);
    EXPECT_EQ(GetCurrentFrame(), 10);
}

TEST_F(TimelineView, BarsWheelAndKeysScrollTheGridAndTheRangeGrowsToTheRight)
{
    m_grid->show();
    QScrollBar* bar = m_grid->GetHorizontalBar();
    const int cells = Layout().GetVisibleCells();
    ASSERT_GT(cells, 10);
    EXPECT_EQ(Layout().m_frameRange, 600);
    while (Layout().m_firstVisibleFrame < 1250)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Layout().m_frameRange, 1800) << "grown twice";
    EXPECT_EQ(bar->maximum(), 1800);
    EXPECT_EQ(bar->value(), Layout().HorizontalThumb(0, 1800));
    const int first = Layout().m_firstVisibleFrame;
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Layout().m_firstVisibleFrame, first - 1);

    QWheelEvent ctrlWheel(QPointF(50, 50), m_grid->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_grid.get(), &ctrlWheel);
    EXPECT_EQ(Layout().m_firstVisibleFrame, first) << "Ctrl scrolls the frames";
    QWheelEvent wheel(QPointF(50, 50), m_grid->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_grid.get(), &wheel);
    EXPECT_EQ(Layout().m_firstVisibleRow, 2) << "the wheel alone scrolls the rows";

    // The arrow keys move the selected frames, never before frame 1.
    Layout().m_firstVisibleFrame = 1;
    Layout().m_firstVisibleRow = 1;
    BuildLayer(*Row(1), "K.........");
    Click(1, 2);
    QTest::keyClick(m_grid.get(), Qt::Key_Right);
    EXPECT_EQ(Blocks(Layout()), "1:3-3");
    EXPECT_EQ(Scene()->GetSelectedFrame(), 3);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_grid.get(), Qt::Key_Left);
    EXPECT_EQ(Blocks(Layout()), "1:1-1");
}

TEST_F(TimelineView, TheCornerMenuSetsTheCellWidth)
{
    std::unique_ptr<QMenu> menu(m_grid->CreateCellWidthMenu());
    QAction* normal = MenuAction(*menu, "Nor&mal");
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isChecked());
    struct Case
    {
        const char* item;
        int width;
    };
    for (const Case& c : {Case{"&Narrow", 6}, Case{"&Wide", 18}, Case{"Nor&mal", 8}}) {
        MenuAction(*menu, c.item)->trigger();
        EXPECT_EQ(Layout().m_cellWidth, c.width) << c.item;
    }
}

TEST_F(TimelineView, UndoAndRedoKeepTheCellWidthScrollAndSelectionOfTheGrid)
{
    m_grid->show();
    BuildLayer(*Row(2), "K.........");
    Baseline();
    std::unique_ptr<QMenu> menu(m_grid->CreateCellWidthMenu());
    MenuAction(*menu, "&Wide")->trigger();
    Drag(2, 3, 3, 5);
    ASSERT_TRUE(Run(ID_MOVIE_INSERT_KEYFRAME));
    QScrollBar* bar = m_grid->GetHorizontalBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int first = Layout().m_firstVisibleFrame;
    ASSERT_GT(first, 1);
    const std::string blocks = Blocks(Layout());
    ASSERT_FALSE(blocks.empty());
    const int thumb = bar->value();

    // The view state is the grid's, not the step's: both ways it stays.
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        if (undo)
            UndoAndRefresh(m_document.get(), 1);
        else
            RedoAndRefresh(m_document.get(), 1);
        EXPECT_EQ(Pattern(*Row(2)), undo ? "K........." : "K.KKK.....");
        EXPECT_EQ(Layout().m_cellWidth, 18);
        EXPECT_EQ(Layout().m_firstVisibleFrame, first);
        EXPECT_EQ(bar->value(), thumb);
        EXPECT_EQ(Blocks(Layout()), blocks);
    }

    // Undoing a new layer: the rows stand for other layers, so no row or
    // frame stays selected; the cell width and scroll stay.
    ASSERT_TRUE(RunLayerCommand(ID_MOVIE_INSERT_LAYER));
    ASSERT_FALSE(Layout().GetSelectedRows().empty());
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(Scene()->GetLayers().GetCount(), 3);
    EXPECT_TRUE(Layout().GetSelectedRows().empty());
    EXPECT_TRUE(Layout().GetFrameSelection().empty());
    EXPECT_EQ(Layout().m_cellWidth, 18);
    EXPECT_EQ(Layout().m_firstVisibleFrame, first);
}

TEST_F(TimelineView, ALabelTypedInTheEditIsCommittedToItsOwnKeyframeAsOneStep)
{
    BuildLayer(*Row(1), "K....K....");
    SetCurrentLayer(Row(1)->m_id);
    SetCurrentFrame(3);
    m_grid->show();
    m_grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_grid.get()));
    m_grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_grid->hasFocus(); }, 5000));
    CFrameLabelEdit* edit = m_grid->GetLabelEdit();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->placeholderText(), "Frame Label");
    Baseline();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
    EXPECT_FALSE(edit->isReadOnly());
    QTest::keyClicks(edit, "intro");
    // Playback moves the playhead to the next keyframe while the user types:
    // the edit keeps its keyframe and its text.
    SetCurrentFrame(7);
    m_grid->Refresh();
    EXPECT_EQ(edit->text(), "intro");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Row(1)->GetFrame(1)->m_label, "intro");
    EXPECT_TRUE(Row(1)->GetFrame(6)->m_label.IsEmpty());
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory240"), 1);
    EXPECT_TRUE(edit->isReadOnly());
    m_grid->Refresh();
    EXPECT_TRUE(edit->text().isEmpty()) << "the playhead's keyframe has no label";

    // Without a keyframe at the playhead the edit gives the focus back.
    BuildLayer(*Row(2), "E");
    SetCurrentLayer(Row(2)->m_id);
    SetCurrentFrame(5);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_grid->hasFocus(); }, 5000));
    EXPECT_TRUE(edit->isReadOnly());
}

// Each command of the context menu on the selected keyframe at frame 5
// records its one step, which an undo takes back.
TEST_F(TimelineView, EachFrameCommandOfTheContextMenuIsOneUndoStep)
{
    BuildLayer(*Row(1), "K...K.....");
    struct Case
    {
        const char* item;
        int caption;
    };
    const Case cases[] = {
        {"Insert &Frame", UNDO_CAPTION_INSERT_FRAME},
        {"&Remove Frames", UNDO_CAPTION_REMOVE_FRAMES},
        {"Insert &Keyframe", UNDO_CAPTION_INSERT_KEYFRAME},
        {"Insert &Blank Keyframe", UNDO_CAPTION_INSERT_BLANK_KEYFRAME},
        {"C&lear Keyframe", UNDO_CAPTION_CLEAR_KEYFRAME},
        {"Co&nvert to Keyframe", UNDO_CAPTION_CONVERT_TO_KEYFRAME},
        {"Conver&t to Blank Keyframe", UNDO_CAPTION_CONVERT_TO_BLANK_KEYFRAME},
        {"Create &Motion Tween", UNDO_CAPTION_CREATE_MOTION_TWEEN},
        {"C&ut Frames", UNDO_CAPTION_CUT_FRAMES},
        {"&Paste Frames", UNDO_CAPTION_PASTE_FRAMES},
    };
    const std::string before = Pattern(*Row(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Baseline();
        Drag(1, 5, 1, 6);
        m_grid->OnRButtonUp(Cell(1, 5).x(), Cell(1, 5).y());
        std::unique_ptr<QMenu> menu(m_grid->CreateFrameMenu());
        QAction* action = MenuAction(*menu, c.item);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        m_journal.clear();
        action->trigger();
        EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory" + std::to_string(c.caption)), 1);
        UndoLastStep();
        EXPECT_EQ(Pattern(*Row(1)), before);
    }
}

} // namespace
