/*
 * Checks the colour palette pop-up from its tables up to its signals. Plain tests cover the swatch
 * table, the conversion between hex text and COLORREF, and the placement on the screen. The
 * fixture's tests then open a palette for a target, act on it with mouse and keys, and count the
 * signals it sends, where a pick carries the target and the colour. Opening sets target, no-colour
 * box and colour before the window is shown, and a delivered pick hides it again. The function
 * that runs the system colour dialog is static state, so the fixture swaps it out and puts it
 * back.
 */
#include "panels/ColorPalatteDLG.h"
#include "panels/ColorSwatches.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

QPoint SwatchCentre(int column, int row)
{
    // The table is stored row by row, so one row further is kSwatchColumns entries on.
    return GetColorSwatches()[static_cast<size_t>(column + kSwatchColumns * row)].rect.center();
}

TEST(ColorSwatchesTest, TableHoldsGreysPrimariesAndWebColours)
{
    const auto& swatches = GetColorSwatches();
    // The corners are inclusive, which makes a swatch 14 pixels square. From the first to the
    // last, 280 / 14 gives 20 more columns and 154 / 14 gives 11 more rows, so the grid is 21 by
    // 12.
    EXPECT_EQ(swatches[0].rect, QRect(QPoint(3, 26), QPoint(16, 39)));
    EXPECT_EQ(swatches[kSwatchCount - 1].rect, QRect(QPoint(283, 180), QPoint(296, 193)));
    struct Case
    {
        int column, row;
        COLORREF color;
    };
    const Case cases[] = {
        {0, 5, 0x000000}, {2, 11, 0x000000}, {1, 3, 0x999999}, {1, 6, 0x0000FF}, {1, 8, 0xFF0000},
        {1, 11, 0xFF00FF}, {3, 0, 0x000000}, {20, 11, 0xFFFFFF}, {9, 7, RGB(0xCC, 0x00, 0x33)},
        {8, 2, RGB(0x00, 0xFF, 0x66)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swatches[static_cast<size_t>(c.column + kSwatchColumns * c.row)].color, c.color)
            << c.column << "," << c.row;
    std::set<COLORREF> web;
    for (int row = 0; row < kSwatchRows; ++row)
        for (int column = 3; column < kSwatchColumns; ++column)
            web.insert(swatches[static_cast<size_t>(column + kSwatchColumns * row)].color);
    // Columns 3 to 20 over 12 rows are 18 * 12 = 216 cells, so a set of 216 also proves that no
    // colour appears twice among them.
    EXPECT_EQ(web.size(), 216u);
}

TEST(ColorSwatchesTest, HexTextParsing)
{
    struct Case
    {
        const char* text;
        COLORREF color;
    };
    const Case cases[] = {
        {"00FF00", 0x00FF00},   {"#FF0000", 0x0000FF}, {"1234567", RGB(0x23, 0x45, 0x67)},
        {"#12", RGB(0, 0, 0x12)}, {"", 0},               {"#", 0},
        {"zz00ff", RGB(0, 0, 0xFF)}, {"ab", RGB(0, 0, 0xAB)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHexColorText(QString::fromLatin1(c.text)), c.color) << c.text;
    EXPECT_EQ(FormatHexColorText(RGB(0x12, 0xAB, 0x0C)), "#12AB0C");
    EXPECT_EQ(FormatHexColorText(0x01345678), "#7856F4");
}

TEST(ColorSwatchesTest, PlacementStaysOnScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize popup(300, 197);
    struct Case
    {
        QPoint asked, placed;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{-1, 500}, {0, 0}},
        {{1200, 100}, {980, 100}},
        {{100, 900}, {100, 795}},
        {{1270, 1020}, {980, 795}},
        {{980, 795}, {980, 795}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampPalettePlacement(c.asked, popup, screen), c.placed) << c.asked.x() << "," << c.asked.y();
}

class ColorPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_owner = std::make_unique<QWidget>();
        m_palette = std::make_unique<CColorPalatteDLG>(m_owner.get());
        // Remembers the runner in place before the test, as it is shared by all palettes and must
        // be put back.
        m_previousRunner = CColorPalatteDLG::SetColorDialogRunner(nullptr);
    }
    void TearDown() override { CColorPalatteDLG::SetColorDialogRunner(m_previousRunner); }

    // Sets up the palette as an opener would and waits until it is on screen. A failed ASSERT here
    // leaves just this helper, and the calling test goes on.
    void Open(int target, COLORREF color, bool noColorBox = false)
    {
        m_palette->SetTarget(target);
        m_palette->ShowNoColorBox(noColorBox);
        m_palette->SetColor(color);
        m_palette->PlaceAt(10, 10);
        m_palette->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_palette.get()));
    }

    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<CColorPalatteDLG> m_palette;
    CColorPalatteDLG::ColorDialogRunner m_previousRunner;
};

TEST_F(ColorPaletteTest, SwatchClickDeliversByTarget)
{
    struct Case
    {
        int target;
        bool delivered;
    };
    const Case cases[] = {{1, true}, {2, true}, {4, true}, {5, true}, {6, true}, {7, true},
                          {0, false}, {3, false}, {99, false}};
    for (const Case& c : cases)
    {
        // A new spy for each target, so the count belongs to this click alone.
        QSignalSpy picked(m_palette.get(), &CColorPalatteDLG::colorPicked);
        Open(c.target, 0x123456);
        QTest::mouseClick(m_palette.get(), Qt::LeftButton, {}, SwatchCentre(1, 6));
        EXPECT_FALSE(m_palette->isVisible()) << c.target;
        ASSERT_EQ(picked.count(), c.delivered ? 1 : 0) << c.target;
        if (c.delivered)
        {
            EXPECT_EQ(picked[0][0].toInt(), c.target);
            EXPECT_EQ(picked[0][1].toUInt(), 0x0000FFu);
        }
        // A target without a receiver still closes the palette and takes the colour and swatch;
        // what is left out is the signal.
        EXPECT_EQ(m_palette->GetColor(), 0x0000FFu);
        EXPECT_EQ(m_palette->GetSelectedSwatch(), 1 + kSwatchColumns * 6);
    }
}

TEST_F(ColorPaletteTest, OwnerTargetsStopWhenOwnerIsGone)
{
    // The palette stays usable after this, as the owner is not its parent in Qt's sense; a child
    // widget would have been deleted here too.
    m_owner.reset();
    for (int target : {4, 7})
    {
        QSignalSpy picked(m_palette.get(), &CColorPalatteDLG::colorPicked);
        Open(target, 0);
        QTest::mouseClick(m_palette.get(), Qt::LeftButton, {}, SwatchCentre(5, 5));
        EXPECT_EQ(picked.count(), 0) << target;
    }
}

TEST_F(ColorPaletteTest, EnterPicksPreviewedColourEscapeNothing)
{
    QSignalSpy picked(m_palette.get(), &CColorPalatteDLG::colorPicked);
    // Enter before anything was previewed picks the colour the opener gave.
    Open(2, 0x00AA11);
    QTest::keyClick(m_palette.get(), Qt::Key_Return);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][1].toUInt(), 0x00AA11u);

    Open(2, 0);
    // Hovering fills the preview and the hex edit. Enter takes the preview, while GetColor() keeps
    // the 0 given at opening.
    QTest::mouseMove(m_palette.get(), SwatchCentre(1, 7));
    EXPECT_EQ(m_palette->GetHexEdit()->text(), "#00FF00");
    QTest::keyClick(m_palette.get(), Qt::Key_Return);
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked[1][1].toUInt(), 0x00FF00u);
    EXPECT_EQ(m_palette->GetColor(), 0u); // hovering selects nothing

    Open(2, 0);
    QTest::mouseMove(m_palette.get(), SwatchCentre(1, 8));
    QTest::keyClick(m_palette.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_palette->isVisible());
    EXPECT_EQ(picked.count(), 2);
}

TEST_F(ColorPaletteTest, TypedHexIsPreviewedAndPickedWithEnter)
{
    QSignalSpy picked(m_palette.get(), &CColorPalatteDLG::colorPicked);
    Open(6, 0);
    CHexColorEdit* hex = m_palette->GetHexEdit();
    // Opening filled the edit with the current colour, so it is emptied before typing.
    hex->clear();
    hex->setFocus();
    QTest::keyClicks(hex, "#FF00zq8");
    EXPECT_EQ(hex->text(), "#FF008"); // other keys and a late "#" are swallowed
    // Five digits are read as one number, 0x0FF008, and split into bytes from the right: red 0x0F,
    // green 0xF0, blue 0x08.
    EXPECT_EQ(m_palette->GetPreviewColor(), RGB(0x0F, 0xF0, 0x08));
    QTest::keyClick(hex, Qt::Key_Return);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][1].toUInt(), RGB(0x0F, 0xF0, 0x08));

    // Opened again for another colour, the edit shows that colour, not the
    // text typed the last time.
    Open(6, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(hex->text(), "#123456");
}

TEST_F(ColorPaletteTest, SystemColourDialog)
{
    QSignalSpy picked(m_palette.get(), &CColorPalatteDLG::colorPicked);
    COLORREF offered = 0;
    bool accept = false;
    // Stands in for the system dialog. It fills in a colour even when it reports a cancel, so the
    // first half shows that the return value decides. It refers to locals of this test; TearDown
    // takes it out again.
    CColorPalatteDLG::SetColorDialogRunner([&](QWidget*, COLORREF initial, COLORREF& chosen) {
        offered = initial;
        chosen = 0x336699;
        return accept;
    });
    Open(5, 0x445566);
    // This click and the one below use opposite corners of the button, so both edges have to count
    // as inside.
    QTest::mouseClick(m_palette.get(), Qt::LeftButton, {}, m_palette->ColorDialogButtonRect().bottomRight());
    EXPECT_EQ(offered, 0x445566u);
    EXPECT_FALSE(m_palette->isVisible());
    EXPECT_EQ(picked.count(), 0);

    accept = true;
    Open(5, 0x445566);
    QTest::mouseClick(m_palette.get(), Qt::LeftButton, {}, m_palette->ColorDialogButtonRect().topLeft());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][1].toUInt(), 0x336699u);
}

TEST_F(ColorPaletteTest, NoColourButtonOnlyForTheMixer)
{
    QSignalSpy none(m_palette.get(), &CColorPalatteDLG::noColorPicked);
    QSignalSpy picked(m_palette.get(), &CColorPalatteDLG::colorPicked);
    const QPoint button = m_palette->NoColorButtonRect().center();

    Open(2, 0);
    QTest::mouseClick(m_palette.get(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(m_palette->isVisible()); // not shown: the press does nothing
    EXPECT_EQ(none.count(), 0);

    Open(1, 0, true);
    QTest::mouseClick(m_palette.get(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(m_palette->isVisible());
    EXPECT_EQ(none.count(), 1);
    EXPECT_EQ(picked.count(), 0);

    // The no-colour box drawn on the pop-up's face.
    m_palette->show();
    const QImage shown = m_palette->grab().toImage();
    EXPECT_EQ(shown.pixelColor(m_palette->NoColorButtonRect().topLeft() + QPoint(5, 5)), QColor(Qt::white));
}

TEST_F(ColorPaletteTest, SharedInstanceClearsItselfWhenDestroyed)
{
    // QPointer turns null when its object is deleted, which makes the deletion visible without
    // touching freed memory.
    QPointer<CColorPalatteDLG> held = CColorPalatteDLG::GetShared();
    ASSERT_TRUE(held);
    EXPECT_EQ(CColorPalatteDLG::GetShared(), held.data());
    delete held.data();
    EXPECT_TRUE(held.isNull());
    CColorPalatteDLG* renewed = CColorPalatteDLG::GetShared();
    // A new object may land at the old address, so the test checks that the palette works instead
    // of comparing the pointers.
    ASSERT_NE(renewed, nullptr);
    renewed->SetTarget(1);
    EXPECT_EQ(renewed->GetTarget(), 1);
}

} // namespace
