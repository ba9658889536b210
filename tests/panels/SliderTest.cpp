/*
 * Checks the popup slider at two levels. The painter is tested without a window: Open lays out the
 * frame, groove and thumb area from a track rectangle, a range, a value and a mouse position, and
 * Track turns later mouse positions into values. The widget tests then send synthetic mouse events
 * to CSliderStatic: a press opens the popup, moves write into the linked CNumberEdit, and the
 * release closes the popup and sends a single valueChanged.
 */
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const SliderRect kDefaultTrack{10, 10, 30, 120};

TEST(SkinScrollPainterTest, LayoutOfVerticalAndHorizontalSliders)
{
    CSkinScrollPainter painter;
    // The travel is the track's length less 14: 110 - 14 = 96 here, and 100 - 14 = 86 for the
    // horizontal track below. The frame comes out 23 wide although the track is only 20.
    ASSERT_TRUE(painter.Open(kDefaultTrack, 0, 400, 200, 500, 300, true));
    EXPECT_FALSE(painter.IsHorizontal());
    EXPECT_EQ(painter.GetTravel(), 96);
    // d = 200 x 96 / 400 = 48: the bottom is 300 + 48 + 7.
    EXPECT_EQ(painter.GetFrameRect(), (SliderRect{485, 245, 508, 355}));
    EXPECT_EQ(painter.GetGrooveRect(), (SliderRect{494, 251, 499, 349}));
    EXPECT_EQ(painter.GetThumbArea(), (SliderRect{487, 246, 505, 354}));

    // A track wider than it is high makes the slider horizontal. The value is at the low end, so d
    // is 0 and the left edge is 200 - 0 - 7 = 193.
    ASSERT_TRUE(painter.Open({0, 0, 100, 10}, 0, 50, 0, 200, 100, true));
    EXPECT_TRUE(painter.IsHorizontal());
    EXPECT_EQ(painter.GetTravel(), 86);
    EXPECT_EQ(painter.GetFrameRect(), (SliderRect{193, 85, 293, 108}));
    EXPECT_EQ(painter.GetGrooveRect(), (SliderRect{199, 94, 287, 99}));

    // Too small a rectangle is widened.
    ASSERT_TRUE(painter.Open({0, 0, 20, 25}, 0, 10, 0, 0, 0, true));
    EXPECT_EQ(painter.GetFrameRect().Width(), 23);
    EXPECT_EQ(painter.GetFrameRect().Height(), 60);
}

TEST(SkinScrollPainterTest, TrackingMapsMouseToValue)
{
    CSkinScrollPainter painter;
    ASSERT_TRUE(painter.Open(kDefaultTrack, 400, 0, 200, 500, 300, true)); // the range is ordered
    struct Case
    {
        int y;
        int value;
        int thumbTop;
    };
    const Case cases[] = {
        {100, 400, 248},        // above the groove: high; thumb at the top end
        {900, 0, 344},          // below it: low
        {300, 204, 296},        // 400 x (349 - 300) / 96
        {252, 400, 248},        // the groove's top end stays within the range
        {348, 4, 344},
    };
    for (const Case& c : cases)
    {
        // Only y counts on a vertical slider, so x may lie far outside. The thumb's top is the
        // mouse less 4, kept within 248 to 344: y = 300 gives 296.
        EXPECT_EQ(painter.Track(9999, c.y), c.value) << c.y;
        EXPECT_EQ(painter.GetThumbRect(), (SliderRect{487, c.thumbTop, 505, c.thumbTop + 9})) << c.y;
    }

    // Range and travel are both 86, so one pixel is one unit.
    ASSERT_TRUE(painter.Open({0, 0, 100, 10}, 0, 86, 0, 200, 100, true));
    EXPECT_EQ(painter.Track(0, -50), 0);
    EXPECT_EQ(painter.Track(1000, -50), 86);
    EXPECT_EQ(painter.Track(243, 0), 44); // 86 x (243 - 199) / 86
    EXPECT_EQ(painter.GetThumbRect(), (SliderRect{238, painter.GetThumbArea().top, 247, painter.GetThumbArea().bottom - 1}));
}

TEST(SkinScrollPainterTest, EmptyRangeOpensNothing)
{
    CSkinScrollPainter painter;
    EXPECT_FALSE(painter.Open(kDefaultTrack, 1, 1, 1, 0, 0, true));
    EXPECT_FALSE(painter.IsOpen());
}

class SliderStaticTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both controls are children of m_panel, which deletes them, so the fixture needs no
        // TearDown.
        m_edit = new CNumberEdit(&m_panel);
        m_slider = new CSliderStatic(&m_panel);
        m_slider->setGeometry(100, 0, 9, 16);
        m_panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    }

    // The buttons argument is the set still held after the event, so a release passes
    // Qt::NoButton.
    void Send(QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        const QPointF global = m_slider->mapToGlobal(QPointF(local));
        QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_slider, &event);
    }

    QWidget m_panel;
    CNumberEdit* m_edit = nullptr;
    CSliderStatic* m_slider = nullptr;
};

TEST_F(SliderStaticTest, DragShowsQuartersAndReleaseNotifiesOnce)
{
    m_edit->Setup("50", 0, 100, 2, kNumberModeDecimal, FALSE);
    // The slider counts in quarters of the edit's unit: its 400 steps cover 0 to 100, so position
    // 400 shows as "100".
    m_slider->Setup(0, 400, 200, m_edit, FALSE);
    QSignalSpy changed(m_edit, &CNumberEdit::valueChanged);

    Send(QEvent::MouseButtonPress, QPoint(4, 8), Qt::LeftButton);
    ASSERT_NE(m_slider->GetPopup(), nullptr);
    EXPECT_EQ(m_slider->GetPopup()->geometry(), m_slider->GetPainter().GetFrameRect().ToQRect());

    Send(QEvent::MouseMove, QPoint(4, -1000), Qt::LeftButton);
    EXPECT_EQ(m_edit->text(), "100");
    EXPECT_EQ(m_slider->GetPos(), 400);
    Send(QEvent::MouseMove, QPoint(400, 1000), Qt::LeftButton); // far outside the button
    EXPECT_EQ(m_edit->text(), "0");
    // The moves have changed the text without a signal; valueChanged waits for the release.
    EXPECT_EQ(changed.count(), 0);

    Send(QEvent::MouseButtonRelease, QPoint(400, 1000), Qt::NoButton);
    EXPECT_EQ(m_slider->GetPopup(), nullptr);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SliderStaticTest, UnsetRangeDoesNothing)
{
    QSignalSpy changed(m_edit, &CNumberEdit::valueChanged);
    // The slider's Setup has not been called here, so there is no range to open and the whole
    // press, move and release sequence must leave the edit untouched.
    Send(QEvent::MouseButtonPress, QPoint(4, 8), Qt::LeftButton);
    EXPECT_EQ(m_slider->GetPopup(), nullptr);
    Send(QEvent::MouseMove, QPoint(4, -100), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, QPoint(4, -100), Qt::NoButton);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_edit->text(), "0");
}

TEST_F(SliderStaticTest, PictureFollowsEnabledState)
{
    m_slider->setEnabled(false);
    EXPECT_EQ(m_slider->GetBitmapId(), CSliderStatic::kBitmapDisabled);
    m_slider->setEnabled(true);
    EXPECT_EQ(m_slider->GetBitmapId(), CSliderStatic::kBitmapNormal);
    Send(QEvent::MouseMove, QPoint(4, 8), Qt::NoButton);
    EXPECT_EQ(m_slider->GetBitmapId(), CSliderStatic::kBitmapHot);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_slider, &leave);
    EXPECT_EQ(m_slider->GetBitmapId(), CSliderStatic::kBitmapNormal);
}

} // namespace
