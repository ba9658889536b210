// The frame grid's quick repaints: a keyframe cell repainted alone when
// its contents change, playback, which moves only the thin play line while
// the grid stands still, and scrolling, which moves the picture and paints
// only what the move exposed. Each quick repaint leaves what a full paint
// would have.

#include "FrameGridFixture.h"

#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "mordalen/sound/SoundObject.h"
#include "support/PaintCounter.h"
#include "timeline/TimelinePaint.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>

#include <string>

#include <vector>

namespace {

class FrameGridPlayback : public FrameGrid
{
protected:
    static int X(int frame) { return 8 * (frame - 1); }
};

TEST_F(FrameGridPlayback, AChangedKeyframeCellIsRepaintedAloneAsAFullPaintWouldPaintIt)
{
    // The keyframe whose script changed: the one owning the playhead's
    // frame, or past the layer's end (a longer layer beside it) its last.
    struct Case
    {
        const char* name;
        int playhead;
        int keyframe;
    };
    const Case cases[] = {
        {"inside the layer", 3, 1},
        {"past the layer's end", 14, 6},
    };
    BuildLayer(*Row(1), "K....K....");
    BuildLayer(*Row(2), "K...............");
    SetCurrentLayer(Row(1)->m_id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentFrame(c.playhead);
        m_grid->Refresh();
        m_grid->grab();
        const QImage before = m_grid->GetPicture().copy();

        // The grid is not shown, so no paint rebuilds its picture: what
        // changes was painted by the cell's own repaint, and only there.
        Row(1)->GetFrame(c.keyframe)->m_actions = "stop();";
        RedrawCurrentFrameCell();
        const QImage quick = m_grid->GetPicture().copy();
        EXPECT_NE(quick, before) << "the action mark is painted";
        QRect changed;
        for (int y = 0; y < quick.height(); ++y)
            for (int x = 0; x < quick.width(); ++x)
                if (quick.pixel(x, y) != before.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        EXPECT_TRUE(m_grid->CellRect(1, c.keyframe).adjusted(-1, -1, 1, 1).contains(changed))
            << "changed " << changed.x() << ", " << changed.y() << " " << changed.width() << " x "
            << changed.height();
        m_grid->Refresh();
        m_grid->grab();
        EXPECT_EQ(quick, m_grid->GetPicture()) << "the same pixels as a full paint";
    }
}

TEST_F(FrameGridPlayback, PlaybackMovesOnlyThePlayLineUntilTheGridMustScroll)
{
    BuildLayer(*Row(1), "K.........");
    m_grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    Click(1, 2);
    m_stage.PaintState().m_playing = true;
    SetCurrentFrame(3);
    m_grid->ScrollToCurrentFrame();
    QApplication::processEvents();

    PaintRegions paints;
    m_grid->installEventFilter(&paints);
    SetCurrentFrame(4);
    m_grid->ScrollToCurrentFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.rects.empty(); }, 5000));
    m_grid->removeEventFilter(&paints);
    for (const QRect& r : paints.rects)
        EXPECT_TRUE(r.width() <= 4 || r.height() <= CTimeLineView::BottomStrip) << "the strips and the status band";

    // Only the play line: no playhead box in the ruler, no selected cell.
    const QImage image = m_grid->grab().toImage();
    const int line = X(4) + 8 / 2 - 1;
    EXPECT_NE(image.pixelColor(X(4) + 1, 8), TimelineColors::PlayheadFill);
    EXPECT_EQ(image.pixelColor(X(2) + 2, 23 + 3), TimelineColors::Content) << "the selected cell is not inverted";
    const QColor below = image.pixelColor(line, 150);
    EXPECT_EQ(below.red(), 255 - TimelineColors::BelowRows.red()) << "the inverted play line";

    // Past the frame area's right edge the grid scrolls: a whole repaint
    // that shows the grid from frame 200 on.
    {
        WholePaintWatch paint(m_grid.get());
        SetCurrentFrame(200);
        m_grid->ScrollToCurrentFrame();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000));
    }
    EXPECT_EQ(Layout().m_firstVisibleFrame, 200);
    const QImage scrolled = m_grid->GetPicture().copy();
    m_grid->Refresh();
    EXPECT_EQ(scrolled, m_grid->GetPicture()) << "the picture was painted again";
    m_stage.PaintState().m_playing = false;
}

TEST_F(FrameGridPlayback, ThePlayLineStaysInViewWhenALoopWrapsToTheFirstFrame)
{
    BuildLayer(*Row(1), "K.........");
    m_grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    m_stage.PaintState().m_playing = true;
    SetCurrentFrame(200);
    m_grid->ScrollToCurrentFrame();
    ASSERT_EQ(Layout().m_firstVisibleFrame, 200);
    SetCurrentFrame(1);
    m_grid->ScrollToCurrentFrame();
    EXPECT_EQ(Layout().m_firstVisibleFrame, 1);
    const QImage image = m_grid->grab().toImage();
    EXPECT_EQ(image.pixelColor(X(1) + 8 / 2 - 1, 150).red(), 255 - TimelineColors::BelowRows.red())
        << "the play line at frame 1";
    m_stage.PaintState().m_playing = false;
}

TEST_F(FrameGridPlayback, AScrolledPictureEqualsAFullPaintPixelForPixel)
{
    // Tweens that the edges cut, labels that run across them, sound waves
    // and the ruler's numbers.
    auto sound = std::make_unique<CSoundItem>();
    auto* object = new CSoundObject;
    object->m_rateCode = 3;
    object->m_sampleCount = 44000 * 3;
    sound->SetInstance(object);
    const int soundId = Movie()->AddSound(std::move(sound));
    Movie()->m_frameRate = 12;
    const auto repeat = [](const std::string& span, int times) {
        std::string pattern;
        while (times-- > 0)
            pattern += span;
        return pattern;
    };
    BuildLayer(*Row(1), repeat("K" + std::string(29, '.'), 12));
    BuildLayer(*Row(2), repeat("K......", 50));
    BuildLayer(*Row(3), repeat("E" + std::string(44, '_'), 8));
    for (int n = 1; n <= 360; n += 60)
        Row(1)->CreateMotionTween(n);
    for (int n = 1; n <= 350; n += 14)
        Row(2)->CreateMotionTween(n);
    for (int row : {1, 2, 3})
        for (CFrameModel* f = Row(row)->GetFrames().GetHead(); f; f = f->GetNext())
            if (f->IsKeyFrame()) {
                f->m_label = ("Label at " + std::to_string(f->m_number)).c_str();
                if (row == 3)
                    f->m_sound.m_soundId = soundId;
            }
    for (int row : {1, 2})
        CTimelineLayout::MarkTweenSpans(Row(row));
    SetCurrentLayer(Row(2)->m_id);
    SetCurrentFrame(40);

    QScrollBar* bar = m_grid->GetHorizontalBar();
    const QAbstractSlider::SliderAction steps[] = {
        QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderSingleStepAdd,
        QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderPageStepSub,
        QAbstractSlider::SliderPageStepSub,
    };
    for (int cellWidth : {8, CTimeLineView::NarrowCells, CTimeLineView::WideCells}) {
        m_grid->SetCellWidth(cellWidth);
        Layout().m_firstVisibleFrame = 1;
        m_grid->Refresh();
        m_grid->grab();
        int scrolls = 0;
        for (QAbstractSlider::SliderAction step : steps) {
            SCOPED_TRACE("cells of " + std::to_string(cellWidth) + ", step " + std::to_string(scrolls++) +
                         ", from frame " + std::to_string(Layout().m_firstVisibleFrame));
            // The grid is not shown: no paint rebuilds its picture, which the
            // scroll itself must have moved and patched.
            bar->triggerAction(step);
            const QImage scrolled = m_grid->GetPicture().copy();
            m_grid->Refresh();
            m_grid->grab();
            EXPECT_TRUE(scrolled == m_grid->GetPicture()) << "the same pixels as a full paint";
        }
    }
}

} // namespace
