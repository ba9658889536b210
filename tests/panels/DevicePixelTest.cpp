// The colour controls on a screen of two device pixels per client pixel:
// their pictures hold twice the pixels and are computed at them (device
// rows and columns between two client ones carry colours of their own),
// and their thin lines stay one device pixel wide.

#include "panels/ColorField.h"
#include "panels/ColorMixer.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/ColorSwatches.h"
#include "panels/FillPreviewCtrl.h"
#include "panels/HuePictures.h"
#include "panels/MycolorButton.h"
#include "support/DeviceDetail.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Read before the application starts, as a screen's own ratio would be.
const bool g_scaled = qputenv("QT_SCALE_FACTOR", "2");

QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many device rows from first to last (inclusive) hold color at x.
int RowsOf(const QImage& image, int x, int first, int last, QRgb color)
{
    int rows = 0;
    for (int y = first; y <= last; ++y)
        rows += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return rows;
}

int ColumnsOf(const QImage& image, int y, int first, int last, QRgb color)
{
    return RowsOf(image.transformed(QTransform(0, 1, 1, 0, 0, 0)), y, first, last, color);
}

class ColorControlsAtDevicePixels : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(g_scaled); }
};

TEST_F(ColorControlsAtDevicePixels, TheMixersFieldBlendsBetweenPixelsAndKeepsItsMarkerThin)
{
    const CHuePictures hues;
    CColorField field;
    field.resize(kHuePictureWidth, kHuePictureHeight);
    ASSERT_EQ(field.devicePixelRatioF(), 2.0);
    field.SetMarker(40, 40);
    field.ResizeBuffer(hues.GetPicture(10));
    const QImage& surface = field.GetSurface();
    EXPECT_EQ(surface.size(), field.size() * 2);
    EXPECT_EQ(surface.devicePixelRatio(), 2.0);
    EXPECT_TRUE(HasDeviceDetail(surface, QRect(10, 60, 20, 20)));
    // The even device pixels are the picture's own.
    const COLORREF own = hues.GetPicture(10)[20 * kHuePictureHeight + 70];
    EXPECT_EQ(surface.pixel(40, 140) & 0xFFFFFF, qRgb(GetRValue(own), GetGValue(own), GetBValue(own)) & 0xFFFFFF);

    // The marker's horizontal arm: two lines of one device pixel, rows 79
    // and 80, reaching from 4 to 13 device pixels right of its point.
    for (int x : {84, 90, 93}) {
        EXPECT_EQ(RowsOf(surface, x, 76, 83, 0xDCDCDC), 2) << x;
        EXPECT_EQ(surface.pixel(x, 80) & 0xFFFFFF, 0xDCDCDCu) << x;
        EXPECT_EQ(surface.pixel(x, 79) & 0xFFFFFF, 0xDCDCDCu) << x;
    }
    EXPECT_NE(surface.pixel(94, 80) & 0xFFFFFF, 0xDCDCDCu) << "past the arm's end";
}

TEST_F(ColorControlsAtDevicePixels, TheMixerPaintsItsStripAndFramesAtDevicePixels)
{
    CShape mixer;
    mixer.resize(210, 230);
    const int ratios[] = {0, 255};
    const COLORREF colors[] = {RGB(255, 0, 0) | (100u << 24), RGB(0, 0, 255) | (100u << 24)};
    mixer.ShowLinearGradient(ratios, colors, 2);
    const QImage picture = Grab(mixer);
    EXPECT_EQ(picture.size(), mixer.size() * 2);
    // The hue strip blends between its rows, the fill well's gradient
    // between its columns.
    EXPECT_TRUE(HasDeviceDetail(picture, QRect(100, 101, 10, 80)));
    EXPECT_TRUE(HasDeviceDetail(picture, QRect(37, 44, 12, 8)));
    // The square's sunken frame: its top line (shadow) and its left line
    // are one device pixel.
    EXPECT_EQ(RowsOf(picture, 2 * 50, 2 * 97, 2 * 100 - 1, 0x99A8AC), 1);
    EXPECT_EQ(ColumnsOf(picture, 2 * 150, 2 * 5, 2 * 8 - 1, 0x99A8AC), 1);
}

TEST_F(ColorControlsAtDevicePixels, ThePalettesSwatchLinesAreOneDevicePixel)
{
    CColorPalatteDLG palette;
    const QImage picture = Grab(palette);
    EXPECT_EQ(picture.size(), palette.size() * 2);
    const ColorSwatch& swatch = GetColorSwatches()[5 + kSwatchColumns * 3];
    const QRect& r = swatch.rect;
    const QRgb color = qRgb(GetRValue(swatch.color), GetGValue(swatch.color), GetBValue(swatch.color));
    const int x = 2 * r.center().x();
    EXPECT_EQ(picture.pixel(x, 2 * r.top()) & 0xFFFFFF, 0u) << "the line above";
    EXPECT_EQ(picture.pixel(x, 2 * r.top() + 1), color);
    EXPECT_EQ(picture.pixel(x, 2 * r.bottom() + 1), color);
    EXPECT_EQ(picture.pixel(x, 2 * (r.bottom() + 1)) & 0xFFFFFF, 0u) << "the line below";
    EXPECT_NE(picture.pixel(x, 2 * (r.bottom() + 1) + 1), picture.pixel(x, 2 * (r.bottom() + 1)));
}

TEST_F(ColorControlsAtDevicePixels, TheFillPreviewAndColourButtonKeepThinFrames)
{
    CFillPreviewCtrl preview;
    preview.resize(107, 11);
    preview.ResetLayout();
    preview.SetMode(kPreviewLinear);
    preview.SetGradientStops({{1, 0, 100, RGB(255, 0, 0)}, {2, 255, 100, RGB(0, 0, 255)}});
    const QImage bar = Grab(preview);
    EXPECT_EQ(bar.size(), preview.size() * 2);
    EXPECT_TRUE(HasDeviceDetail(bar, QRect(0, 0, 105, 9)));
    // The frame's right line is one device pixel right of the picture.
    EXPECT_EQ(ColumnsOf(bar, 2 * 4, 2 * 105, 2 * 107 - 1, 0xEDEDED), 1);

    CMycolorButton button;
    button.resize(40, 30);
    button.SetSwatchGeometry(QPoint(2, 2), QPoint(4, 4), QSize(21, 18));
    button.SetColor(RGB(0, 128, 0));
    const QImage face = Grab(button);
    EXPECT_EQ(face.size(), button.size() * 2);
    // The swatch's outer frame (white at its top) is one device pixel, the
    // colour sits three client pixels inside it.
    const QRect swatch(6, 6, 21, 18);
    EXPECT_EQ(RowsOf(face, 2 * 15, 2 * swatch.top(), 2 * swatch.top() + 3, 0xFFFFFF), 1);
    EXPECT_EQ(face.pixel(2 * 15, 2 * (swatch.top() + 3)), qRgb(0, 128, 0));
}

} // namespace
