/*
 * Checks two drawing controls by reading back the pixels they produce. The combo box tests draw
 * single items into an image of their own and look for colours or count dark pixels. The colour
 * field tests share a fixture that hands a 20 by 20 picture to the field; they then set or drag
 * the marker and compare points of the field's surface with the marker's or the picture's colour.
 * A new picture or marker position is handed over with ResizeBuffer before the surface is read,
 * while a drag draws through its own calls.
 */
#include "panels/ColorField.h"
#include "panels/CustomComboBox.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage DrawnItem(const CCustomComboBox& combo, int index, bool selected)
{
    // A QImage made from a size alone holds undefined pixels, so it is filled before drawing.
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    combo.DrawItem(painter, image.rect(), index, selected);
    return image;
}

// Compares exactly: blended edge pixels of a glyph do not count, at least one pixel must have the
// full colour.
bool HasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(CustomComboBoxTest, ItemLooksFollowTheirItems)
{
    QWidget parent;
    CCustomComboBox combo(&parent);
    combo.addItems({"onClipEvent(load)", "on(press) && more"});
    EXPECT_EQ(combo.GetItemLook(0).systemColor, TRUE);
    EXPECT_EQ(combo.GetItemLook(0).color, 8);
    EXPECT_EQ(combo.GetItemLook(0).bold, FALSE);

    combo.SetItemBold(1, TRUE);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is the red that QColor(255, 0, 0) looks
    // for.
    combo.SetItemColor(1, FALSE, 0x0000FF);
    combo.SetItemBold(7, TRUE); // no such item
    EXPECT_EQ(combo.GetItemLook(1).bold, TRUE);
    EXPECT_TRUE(HasColour(DrawnItem(combo, 1, false), QColor(255, 0, 0)));
    const QImage selected = DrawnItem(combo, 1, true);
    EXPECT_FALSE(HasColour(selected, QColor(255, 0, 0)));
    EXPECT_EQ(selected.pixelColor(1, 1), combo.palette().color(QPalette::Highlight));
    EXPECT_EQ(combo.MeasureItem(), QFontMetrics(parent.font()).boundingRect("X").height() + 2);

    // The new items take over indexes 0 and 1, so a look kept from the cleared list would show up
    // at index 1.
    combo.clear();
    combo.addItems({"a", "b"});
    EXPECT_EQ(combo.GetItemLook(1).bold, FALSE);
    EXPECT_EQ(combo.GetItemLook(1).systemColor, TRUE);
}

TEST(CustomComboBoxTest, AmpersandIsDrawnAsText)
{
    QWidget parent;
    CCustomComboBox combo(&parent);
    combo.addItems({"&&", "_"});
    combo.SetItemColor(0, FALSE, 0x000000);
    combo.SetItemColor(1, FALSE, 0x000000);
    // Two ampersands cover more ink than one underscore; as a mnemonic they
    // would draw one "&".
    auto ink = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        return count;
    };
    const QImage both = DrawnItem(combo, 0, false);
    QImage single(200, 20, QImage::Format_RGB32);
    single.fill(Qt::black);
    {
        // The painter lives in a block of its own so that it has finished before the image is
        // read.
        QPainter painter(&single);
        painter.fillRect(single.rect(), combo.palette().color(QPalette::Base));
        painter.setFont(parent.font());
        painter.setPen(Qt::black);
        painter.drawText(single.rect().adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "&");
    }
    // With 40 dark pixels for one "&" the item needs more than 60; two give about 80, a single one
    // stays at 40.
    EXPECT_GT(ink(both), ink(single) + ink(single) / 2);
}

class ColorFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_field.resize(20, 20);
        m_picture.assign(20 * 20, RGB(0, 0, 0x80)); // dark blue
        m_field.ResizeBuffer(m_picture.data());
    }

    // Masks the alpha byte away, so results compare as 0xRRGGBB.
    QRgb At(int x, int y) { return m_field.GetSurface().pixel(x, y) & 0xFFFFFF; }

    CColorField m_field;
    std::vector<COLORREF> m_picture;
};

TEST_F(ColorFieldTest, MarkerArmsStopAtEdges)
{
    m_picture[3 * 20 + 4] = RGB(0xFF, 0, 0); // column 3, row 4
    m_field.SetMarker(0, 0);
    m_field.update();
    m_field.ResizeBuffer(m_picture.data());
    const QRgb marker = 0xDCDCDC;
    const QRgb picture = 0x000080;
    EXPECT_EQ(At(3, 4), 0xFF0000u);  // column-major picture
    EXPECT_EQ(At(2, 0), marker);     // right arm
    EXPECT_EQ(At(6, 0), marker);
    EXPECT_EQ(At(7, 0), picture);    // its end is not drawn
    EXPECT_EQ(At(2, 1), marker);     // the second line goes below at the top edge
    EXPECT_EQ(At(0, 2), marker);     // lower arm
    EXPECT_EQ(At(1, 2), marker);     // its second line right of it at the left edge
    EXPECT_EQ(At(0, 0), picture);    // the point itself stays free
    EXPECT_EQ(At(1, 0), picture);

    m_field.SetMarker(10, 10);
    m_field.ResizeBuffer(m_picture.data());
    // Each arm covers the distances 2 to 6 from the point: 4 to 8 on the left and 12 to 16 on the
    // right of 10.
    for (int x : {4, 5, 6, 7, 8, 12, 16})
        EXPECT_EQ(At(x, 10), marker) << x;
    for (int x : {3, 9, 10, 11, 17})
        EXPECT_EQ(At(x, 10), picture) << x;
    EXPECT_EQ(At(8, 9), marker);
}

TEST_F(ColorFieldTest, AFieldLargerThanItsPictureIsWhiteBeyondIt)
{
    m_picture[19 * 20 + 18] = RGB(0, 0xFF, 0); // column 19, row 18
    m_field.SetMarker(5, 5);
    m_field.ResizeBuffer(m_picture.data());
    // The field grows after it took the picture, so columns 20 to 23 and rows 20 and 21 have no
    // picture pixels.
    m_field.resize(24, 22);
    EXPECT_EQ(m_field.GetSurface().size(), QSize(24, 22));
    EXPECT_EQ(At(19, 18), 0x00FF00u);
    EXPECT_EQ(At(0, 19), 0x000080u);
    for (const QPoint beyond : {QPoint(20, 0), QPoint(23, 21), QPoint(0, 20), QPoint(19, 21)})
        EXPECT_EQ(At(beyond.x(), beyond.y()), 0xFFFFFFu) << beyond.x() << "," << beyond.y();
}

TEST_F(ColorFieldTest, DragLeavesNoTraces)
{
    m_field.SetMarker(5, 5);
    m_field.ResizeBuffer(m_picture.data());
    m_field.BeginMarkerDrag(5, 5);
    for (int step = 6; step < 15; ++step)
    {
        m_field.MoveMarker(step, step);
        m_field.DrawDragMarker();
    }
    EXPECT_NE(At(14 + 3, 14), 0x000080u); // the drag marker is shown
    m_field.EndMarkerDrag(12, 13);
    EXPECT_FALSE(m_field.IsDragging());
    EXPECT_EQ(m_field.GetMarker(), QPoint(12, 13));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // For the marker at (12, 13), (6, 13) is six columns away and belongs to it, (5, 13)
            // does not. A leftover of the last drag position, such as (17, 14), fails here.
            const bool onMarkerRows = (y == 13 || y == 12) && std::abs(x - 12) >= 2 && std::abs(x - 12) <= 6;
            const bool onMarkerColumns = (x == 12 || x == 11) && std::abs(y - 13) >= 2 && std::abs(y - 13) <= 6;
            EXPECT_EQ(At(x, y), onMarkerRows || onMarkerColumns ? 0xDCDCDCu : 0x000080u) << x << "," << y;
        }
}

} // namespace
