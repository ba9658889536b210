/*
 * Tests a set of small widgets, each through what a user or its owner can observe: item order and
 * signals for the list, signals for the buttons and scroll bar, and grabbed pixels where the
 * painting itself matters. The list tests share a fixture with five entries whose item data
 * identifies them after a move. The scroll bar tests compare images: a partially repainted bar
 * with a full paint, and the bar's own style with the base style it wraps. Colours are passed as
 * 0x00BBGGRR numbers and compared with QColor values in red, green, blue order.
 */
#include "panels/CustomScrollBar.h"
#include "panels/FontNameCombo.h"
#include "panels/MycolorButton.h"
#include "panels/Mylistbox.h"
#include "panels/ShowMenuButton.h"
#include "panels/StaticEdit.h"
#include "panels/TextStatic.h"
#include "support/ListDrag.h"
#include "support/ShownPixels.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SceneListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_list.resize(200, 200);
        // Index -1 appends. The data 10000 + i stays with its entry, so a test can tell that the
        // number moved along with the text.
        for (int i = 0; i < 5; ++i)
            m_list.InsertString(-1, QStringLiteral("Scene %1").arg(i + 1), 10000 + i);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    QPoint RowCentre(int row) { return ListRowCentre(m_list, row); }
    // Drags with a single stop, the drop point itself; tests that need the mouse to pass over
    // other rows call DragListRow with a longer path.
    void Drag(int from, QPoint to) { DragListRow(m_list, from, {to}); }

    QStringList Texts()
    {
        QStringList texts;
        for (int i = 0; i < m_list.count(); ++i)
            texts << m_list.item(i)->text();
        return texts;
    }

    CMylistbox m_list;
};

TEST_F(SceneListTest, DraggingUpAndDownReordersAndReports)
{
    QSignalSpy moved(&m_list, &CMylistbox::sceneItemMoved);
    Drag(2, RowCentre(0));
    EXPECT_EQ(Texts(), (QStringList{"Scene 3", "Scene 1", "Scene 2", "Scene 4", "Scene 5"}));
    EXPECT_EQ(m_list.GetItemData(0), 10002u);
    EXPECT_EQ(m_list.currentRow(), 0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toUInt(), 10002u);
    // The signal carries the entry's data and the row where it ends up.
    EXPECT_EQ(moved[0][1].toInt(), 0);

    // The entry just moved to the top goes down again. The target row is counted in the final
    // order: from 3, 1, 2, 4, 5, the first entry lands at row 3, giving 1, 2, 4, 3, 5.
    Drag(0, RowCentre(3));
    EXPECT_EQ(Texts(), (QStringList{"Scene 1", "Scene 2", "Scene 4", "Scene 3", "Scene 5"}));
    EXPECT_EQ(m_list.GetItemData(3), 10002u);
    EXPECT_EQ(m_list.currentRow(), 3);
    EXPECT_FALSE(m_list.IsDragging());
}

TEST_F(SceneListTest, DropOutsideOrOnItselfKeepsOrder)
{
    const QStringList before = Texts();
    QSignalSpy moved(&m_list, &CMylistbox::sceneItemMoved);
    // The list is 200 high, so y = 1000 lies well below it and the drop has no target row.
    Drag(1, QPoint(50, 1000));
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(moved.count(), 0);
    // The selection followed the mouse over another entry, and comes back.
    DragListRow(m_list, 1, {RowCentre(3), QPoint(50, 1000)});
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(m_list.currentRow(), 1);

    Drag(1, RowCentre(1));
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(m_list.GetItemData(1), 10001u);
}

TEST(ShowMenuButtonTest, HoldingOpensMenuShortClickDoesNot)
{
    CShowMenuButton button;
    button.show();
    QSignalSpy menu(&button, &CShowMenuButton::showMenuRequested);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // Press and release follow each other at once, so the hold timer must be stopped by the
    // release and the button acts as an ordinary one.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.IsHoldTimerActive());
    EXPECT_EQ(clicked.count(), 1);

    QTest::mousePress(&button, Qt::LeftButton);
    // Waiting runs the event loop, without which the hold timer could not fire. It ends as soon as
    // the signal arrives; 5000 ms is only the upper limit.
    EXPECT_TRUE(menu.wait(5000));
    EXPECT_TRUE(button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(menu.count(), 1);
}

TEST(ColorButtonTest, ShowsSwatchAndMarker)
{
    CMycolorButton button;
    button.resize(30, 24);
    // The low byte is red, so 0x0000FF must show as QColor(255, 0, 0).
    button.SetColor(0x0000FF);
    button.show();
    const QImage shown = button.grab().toImage();
    const QRect swatch = button.SwatchRect();
    EXPECT_EQ(shown.pixelColor(swatch.topLeft() + QPoint(5, 5)), QColor(255, 0, 0));
    // These edges are exclusive, one past the last pixel, unlike QRect::right() and bottom(),
    // which return left + width - 1 and top + height - 1. The offsets below count back from them.
    const int r = swatch.left() + swatch.width();
    const int b = swatch.top() + swatch.height();
    EXPECT_EQ(shown.pixelColor(r - 5, b - 3), QColor(Qt::black)); // the triangle's tip
    EXPECT_EQ(shown.pixelColor(r - 9, b - 5), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(swatch.topLeft()), QColor(Qt::white)); // raised border
}

TEST(TextStaticTest, NewColourShowsAtOnce)
{
    CTextStatic label;
    label.resize(120, 20);
    label.SetText(QStringLiteral("MMMMMM"));
    EXPECT_EQ(label.GetTextColor(), 0xFF0000u);
    EXPECT_TRUE(label.GetTextFont().underline());
    label.show();
    label.SetTextColor(0x808080);
    // Text edges may be blended with the background, so the scan accepts a single pixel of the
    // exact grey. The value has three equal bytes and reads the same in either byte order.
    const QImage shown = label.grab().toImage();
    bool grey = false;
    for (int y = 0; y < shown.height() && !grey; ++y)
        for (int x = 0; x < shown.width() && !grey; ++x)
            grey = shown.pixelColor(x, y) == QColor(0x80, 0x80, 0x80);
    EXPECT_TRUE(grey);
}

TEST(StaticEditTest, ChildrenDrawOnItsColour)
{
    CStaticEdit area;
    auto* label = new QLabel(QStringLiteral("Loop"), &area);
    // The label exists before the colour is set, so the new palette has to reach children already
    // there. 0x00FFFF has red and green full and blue zero.
    area.SetBackgroundColor(0x00FFFF); // yellow
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 0));
    area.resize(40, 20);
    EXPECT_EQ(area.grab().toImage().pixelColor(39, 19), QColor(255, 255, 0));
}

TEST(CustomScrollBarTest, AsksStageForItsCursor)
{
    CCustomScrollBar bar(Qt::Horizontal);
    bar.resize(100, 16);
    bar.show();
    QSignalSpy cursor(&bar, &CCustomScrollBar::stageCursorRequested);
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(50, 8));
    ASSERT_EQ(cursor.count(), 1);
    EXPECT_EQ(cursor[0][0].toUInt(), CCustomScrollBar::kScrollBarCursor);
    // The bar asks the stage through the signal and leaves its own cursor shape alone.
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);
}

// The bar repaints only where its slider was and is when the slider moves
// inside its range: after every step it shows what a whole paint shows.
TEST(CustomScrollBarTest, ShowsWhatAWholePaintShowsAfterEveryMove)
{
    CCustomScrollBar bar(Qt::Vertical);
    bar.resize(17, 400);
    bar.setRange(0, 4000);
    bar.setPageStep(200);
    bar.setValue(2000);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // The steps build on each other, so their order matters: the value goes 2000, 2025, 2000,
    // 2200, 900, 0, 25, 4000, 3975, then the shorter range pulls it to 1000 and the last step
    // leaves 975.
    const struct
    {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"a line down", [&] { bar.setValue(bar.value() + 25); }},
        {"a line up", [&] { bar.setValue(bar.value() - 25); }},
        {"a page down", [&] { bar.setValue(bar.value() + 200); }},
        {"dragged", [&] { bar.setSliderPosition(900); }},
        {"to the top", [&] { bar.setValue(0); }},
        {"off the top", [&] { bar.setValue(25); }},
        {"to the bottom", [&] { bar.setValue(4000); }},
        {"off the bottom", [&] { bar.setValue(3975); }},
        {"a shorter range", [&] { bar.setRange(0, 1000); }},
        {"a line in the shorter range", [&] { bar.setValue(bar.value() - 25); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // Paints what is pending, as the stage's own paint does.
        bar.repaint(QRect(0, 0, 1, 1));
        const QImage shown = ShownPixels(bar);
        // Two null QImages compare equal, so without this check a failed capture could pass the
        // comparison below.
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == FreshPixels(bar));
    }
}

// A tall bar is drawn in strips, a short one within a clip of its own
// rectangle: what either shows is what its style draws in place, at pixel
// ratios 1, 1.5 and 2, in either direction, at either end and held down on
// an arrow.
TEST(CustomScrollBarTest, DrawsWhatItsStyleDrawsUnclipped)
{
    const struct
    {
        const char* name;
        Qt::Orientation orientation;
        QSize size;
        int value;
    } bars[] = {
        {"tall, at the top", Qt::Vertical, {17, 700}, 0},
        {"tall, in the middle", Qt::Vertical, {17, 700}, 1900},
        {"tall, at the bottom", Qt::Vertical, {17, 700}, 4000},
        {"short", Qt::Vertical, {17, 50}, 2000},
        {"wide, in the middle", Qt::Horizontal, {900, 17}, 2500},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        CCustomScrollBar clipped(b.orientation);
        // The bar's own style wraps a base style. Giving that base style to a plain QScrollBar
        // yields the reference picture without the wrapper's clipping.
        const auto* proxy = qobject_cast<const QProxyStyle*>(clipped.style());
        ASSERT_NE(proxy, nullptr);
        QScrollBar unclipped(b.orientation);
        // setStyle takes no ownership, so the style must outlive this bar. It does: unclipped is
        // declared after clipped and is destroyed first.
        unclipped.setStyle(proxy->baseStyle());
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&clipped), &unclipped}) {
            bar->resize(b.size);
            bar->setRange(0, 4000);
            bar->setPageStep(300);
            bar->setValue(b.value);
            bar->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        }
        // The image is sized in device pixels while the bar is drawn in logical ones: 17 x 700 at
        // ratio 2 becomes 34 x 1400. The transparent fill gives both images the same start, so a
        // pixel that only one bar paints shows up as a difference.
        const auto drawn = [](QScrollBar& bar, qreal ratio) {
            QImage image(bar.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            bar.render(&image);
            return image;
        };
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            EXPECT_TRUE(drawn(clipped, ratio) == drawn(unclipped, ratio)) << "at ratio " << ratio;
            // The arrow at the bar's far end held down.
            const QPoint arrow = b.orientation == Qt::Vertical ? QPoint(8, b.size.height() - 4)
                                                                 : QPoint(b.size.width() - 4, 8);
            // Both bars get the same press, so any step it causes moves both values alike and the
            // pictures stay comparable.
            QTest::mousePress(&clipped, Qt::LeftButton, {}, arrow);
            QTest::mousePress(&unclipped, Qt::LeftButton, {}, arrow);
            EXPECT_TRUE(drawn(clipped, ratio) == drawn(unclipped, ratio)) << "held, at ratio " << ratio;
            // Releasing returns both bars to the unpressed state that the next ratio's first
            // comparison expects.
            QTest::mouseRelease(&clipped, Qt::LeftButton, {}, arrow);
            QTest::mouseRelease(&unclipped, Qt::LeftButton, {}, arrow);
        }
    }
}

// A font enumeration with one family that the system font list lacks.
class TestFontCombo : public CFontNameCombo
{
protected:
    QStringList EnumerateFonts() const override
    {
        return {QStringLiteral("Liberation Serif"), QStringLiteral("No Such Family Here"),
                QStringLiteral("Liberation Sans")};
    }
};

TEST(FontNameComboTest, ListsOnlyRenderableFonts)
{
    TestFontCombo combo;
    // The name is matched without regard to case. The unknown family is dropped before indexes are
    // given out, so Liberation Sans is at 1, not 2. The test relies on both Liberation families
    // being installed.
    combo.FillFonts(QStringLiteral("liberation sans"), 300);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Liberation Serif");
    EXPECT_EQ(combo.itemText(1), "Liberation Sans");
    EXPECT_EQ(combo.currentIndex(), 1);

    // Filling again replaces the entries instead of adding to them, and a name that is not listed
    // leaves nothing selected.
    combo.FillFonts(QStringLiteral("No Such Family Here"));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1);
}

} // namespace
