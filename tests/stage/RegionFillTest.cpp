// The region fills on images of both pixel formats: exact values of the
// blends, the gradient cases, bitmaps tiled and clamped, clipping at the
// canvas edge, and pixels that already hold any colour.

#include "TestMovie.h"

#include "model/geometry/ScanRegion.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ColorXform.h"
#include "stage/fills/RegionFill.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A canvas of one format filled with a colour.
struct Canvas
{
    Canvas(int depth, QRgb fill, int w = 40, int h = 30)
        : image(w, h, depth == 32 ? QImage::Format_RGB32 : QImage::Format_RGB16)
    {
        image.fill(QColor::fromRgb(fill));
    }
    CPixelCanvas View() { return CPixelCanvas::Of(image); }
    // Channels as the format stores them: 16-bit words unpacked by shifting.
    Rgb At(int x, int y) const
    {
        if (image.format() == QImage::Format_RGB32) {
            const QRgb p = image.pixel(x, y);
            return {qRed(p), qGreen(p), qBlue(p)};
        }
        const uint16_t w = reinterpret_cast<const uint16_t*>(image.constScanLine(y))[x];
        return {(w >> 11) * 8, ((w >> 5) & 63) * 4, (w & 31) * 8};
    }
    QImage image;
};

CScanRegion Box(int l, int t, int r, int b)
{
    return CScanRegion::FromRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
}

// Colour values: red in the low byte, alpha percent in the top byte.
constexpr int Color(int r, int g, int b, int alpha)
{
    return r | g << 8 | b << 16 | alpha << 24;
}

std::unique_ptr<CColorXform> Xform(int redMul, int alphaMul, int alphaOffset)
{
    auto x = std::make_unique<CColorXform>();
    x->redMultiplier = redMul;
    x->alphaMultiplier = alphaMul;
    x->alphaOffset = alphaOffset;
    return x;
}

} // namespace

TEST(RegionFillSolid, BlendsInBothFormats)
{
    auto clear = Xform(100, 100, -255);
    auto twoRecords = Xform(200, 100, 0);
    twoRecords->next = Xform(50, 100, 0).release();
    const struct
    {
        const char* name;
        int depth;
        int color;
        const CColorXform* xforms;
        Rgb expected;
    } cases[] = {
        {"opaque", 32, Color(10, 20, 30, 100), nullptr, {10, 20, 30}},
        {"top byte above 100", 32, Color(10, 20, 30, 200), nullptr, {10, 20, 30}},
        {"transparent", 32, Color(10, 20, 30, 0), nullptr, {255, 255, 255}},
        {"half red over white", 32, Color(255, 0, 0, 50), nullptr, {255, 127, 127}},
        {"half red over white, 16 bits", 16, Color(255, 0, 0, 50), nullptr, {248, 124, 120}},
        {"alpha offset -255", 32, Color(255, 0, 0, 100), clear.get(), {255, 255, 255}},
        {"no clamp between records", 32, Color(200, 0, 0, 100), twoRecords.get(), {200, 0, 0}},
    };
    for (const auto& c : cases) {
        Canvas canvas(c.depth, 0xFFFFFF);
        FillRegionSolid(canvas.View(), Box(5, 5, 15, 15), c.color, c.xforms);
        EXPECT_EQ(canvas.At(10, 10), c.expected) << c.name;
        EXPECT_EQ(canvas.At(4, 10), (Rgb{c.depth == 32 ? 255 : 248, c.depth == 32 ? 255 : 252, c.depth == 32 ? 255 : 248}))
            << c.name << ": outside the region";
    }
    delete twoRecords->next;
    twoRecords->next = nullptr;
}

TEST(RegionFillSolid, SixteenBitWordsOfTheBlend)
{
    // Half red over white: red 31, green 31, blue 15 in the word.
    Canvas canvas(16, 0xFFFFFF);
    FillRegionSolid(canvas.View(), Box(0, 0, 2, 2), Color(255, 0, 0, 50), nullptr);
    const uint16_t word = reinterpret_cast<const uint16_t*>(canvas.image.constScanLine(0))[0];
    EXPECT_EQ(word >> 11, 31);
    EXPECT_EQ((word >> 5) & 63, 31);
    EXPECT_EQ(word & 31, 15);
}

TEST(RegionFillSolid, PaintsExactlyTheRegionWhateverColoursTheCanvasHolds)
{
    // Artwork in the colour that once marked region pixels: inside the
    // region's box but outside the region it must stay, and inside it is
    // painted like any other pixel.
    for (int depth : {32, 16}) {
        Canvas canvas(depth, 0xFFFFFF);
        const QRgb marker = qRgb(0x01, 0x93, 0xFB);
        canvas.image.setPixel(2, 2, depth == 32 ? marker : 0xEF7E);
        canvas.image.setPixel(12, 12, depth == 32 ? marker : 0xEF7E);
        // An L: the pixel (2, 2) is inside its box, not inside it.
        CScanRegion l = Box(0, 10, 20, 20);
        l.Unite(Box(10, 0, 20, 10));
        FillRegionSolid(canvas.View(), l, Color(0, 255, 0, 50), nullptr);
        Canvas reference(depth, 0);
        reference.image.setPixel(0, 0, depth == 32 ? marker : 0xEF7E);
        EXPECT_EQ(canvas.At(2, 2), reference.At(0, 0)) << depth << " bits: outside the region";
        const Rgb inside = canvas.At(12, 12);
        EXPECT_NE(inside, reference.At(0, 0)) << depth << " bits: inside the region";
    }
}

TEST(RegionFillSolid, ClipsToTheCanvas)
{
    Canvas canvas(32, 0x000000, 10, 10);
    FillRegionSolid(canvas.View(), Box(-5, -5, 50, 50), Color(9, 9, 9, 100), nullptr);
    EXPECT_EQ(canvas.At(0, 0), (Rgb{9, 9, 9}));
    EXPECT_EQ(canvas.At(9, 9), (Rgb{9, 9, 9}));
}

namespace {

// A ramp of count entries: red rising by one per entry, opaque.
std::vector<int> Ramp(int count, int alpha = 100)
{
    std::vector<int> ramp;
    for (int i = 0; i < count; ++i)
        ramp.push_back(Color(i, 0, 0, alpha));
    return ramp;
}

} // namespace

TEST(RegionFillGradient, LinearCasesGiveTheRampIndex)
{
    const std::vector<int> ramp = Ramp(30);
    const struct
    {
        const char* name;
        double ax, ay, bx, by, x0, y0, x1, y1;
        int x, y;
        int index; // -1: nothing painted
    } cases[] = {
        // 1: horizontal axis, vertical edge.
        {"horizontal forward", 5, 0, 5, 20, 5, 10, 35, 10, 12, 3, 7},
        {"horizontal backward", 35, 0, 35, 20, 35, 10, 5, 10, 12, 3, 23},
        {"before the start", 5, 0, 5, 20, 5, 10, 35, 10, 2, 3, 0},
        {"past the end", 5, 0, 5, 20, 5, 10, 25, 10, 38, 3, 29},
        // 2: horizontal axis, slanted edge of slope 1.
        {"slanted edge", 0, 0, 10, 10, 0, 10, 30, 10, 15, 10, 15},
        {"flat edge: degenerate", 0, 5, 10, 5, 0, 10, 30, 10, 15, 10, -1},
        // 3: vertical axis, horizontal edge.
        {"vertical forward", 0, 2, 30, 2, 10, 2, 10, 28, 5, 9, 7},
        // 4: vertical axis, slanted edge.
        {"vertical, slanted edge", 0, 0, 10, 10, 10, 0, 10, 28, 10, 12, 12},
        {"vertical edge: degenerate", 5, 0, 5, 10, 10, 0, 10, 28, 10, 12, -1},
        // 5: general axis with a vertical edge, and with a slanted one.
        {"diagonal, vertical edge", 0, 0, 0, 20, 0, 0, 20, 20, 10, 3, 14},
        {"diagonal, perpendicular edge", 0, 20, 20, 0, 0, 0, 20, 20, 10, 10, 14},
        {"edge parallel to the axis", 0, 0, 10, 10, 0, 0, 20, 20, 10, 10, -1},
    };
    for (int depth : {32, 16}) {
        for (const auto& c : cases) {
            Canvas canvas(depth, 0x0000FF);
            const Rgb before = canvas.At(c.x, c.y);
            FillRegionLinearGradient(canvas.View(), Box(0, 0, 40, 30), c.ax, c.ay, c.bx, c.by, c.x0, c.y0, c.x1,
                                     c.y1, int(ramp.size()), ramp.data(), nullptr);
            const Rgb got = canvas.At(c.x, c.y);
            if (c.index < 0) {
                EXPECT_EQ(got, before) << c.name;
                continue;
            }
            const int red = depth == 32 ? c.index : c.index / 8 * 8;
            EXPECT_EQ(got, (Rgb{red, 0, 0})) << c.name << " at " << depth << " bits";
        }
    }
}

TEST(RegionFillGradient, EmptyRampPaintsNothing)
{
    Canvas canvas(32, 0x0000FF);
    FillRegionLinearGradient(canvas.View(), Box(0, 0, 40, 30), 5, 0, 5, 20, 5, 10, 35, 10, 0, nullptr, nullptr);
    FillRegionRadialGradient(canvas.View(), Box(0, 0, 40, 30), 20, 15, 30, 15, 20, 20, 0, nullptr, nullptr);
    EXPECT_EQ(canvas.At(10, 10), (Rgb{0, 0, 255}));
}

TEST(RegionFillGradient, RadialEllipseSpansItsAxes)
{
    const std::vector<int> ramp = Ramp(21);
    const struct
    {
        const char* name;
        double px, py, qx, qy;
        int x, y, index;
    } cases[] = {
        {"circle, right", 40, 30, 30, 40, 36, 30, 6},
        {"circle, below", 40, 30, 30, 40, 30, 38, 8},
        {"P twice Q: along P", 50, 30, 30, 40, 45, 30, 15},
        {"P twice Q: end at Q's distance", 50, 30, 30, 40, 30, 40, 20},
        {"outside: last colour", 50, 30, 30, 40, 59, 59, 20},
        {"major axis vertical", 30, 35, 30, 50, 30, 40, 10},
        {"flat ellipse: on the axis", 50, 30, 30, 30, 40, 30, 10},
        {"flat ellipse: off the axis", 50, 30, 30, 30, 40, 31, 20},
    };
    for (const auto& c : cases) {
        Canvas canvas(32, 0x0000FF, 60, 60);
        FillRegionRadialGradient(canvas.View(), Box(0, 0, 60, 60), 30, 30, c.px, c.py, c.qx, c.qy,
                                 int(ramp.size()), ramp.data(), nullptr);
        EXPECT_EQ(canvas.At(c.x, c.y), (Rgb{c.index, 0, 0})) << c.name;
    }
}

TEST(RegionFillGradient, TranslucentRampEntriesBlend)
{
    const std::vector<int> ramp = {Color(255, 0, 0, 50), Color(255, 0, 0, 0), Color(255, 0, 0, 100)};
    Canvas canvas(32, 0xFFFFFF);
    FillRegionLinearGradient(canvas.View(), Box(0, 0, 3, 1), 0, 0, 0, 1, 0, 0, 3, 0, 3, ramp.data(), nullptr);
    EXPECT_EQ(canvas.At(0, 0), (Rgb{255, 127, 127}));
    EXPECT_EQ(canvas.At(1, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(canvas.At(2, 0), (Rgb{255, 0, 0}));
}

namespace {

// A current movie with a 20 x 10 bitmap in four quadrants: red 200 left,
// 100 right; green 10 on top, 20 below; its top-left quadrant half
// transparent when asked.
class RegionFillBitmap : public ModelWithCurrentMovie
{
protected:
    int AddBitmap(bool translucent)
    {
        QImage picture(20, 10, QImage::Format_ARGB32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                picture.setPixel(x, y, qRgba(x < 10 ? 200 : 100, y < 5 ? 10 : 20, 60,
                                             translucent && x < 10 && y < 5 ? 128 : 255));
        auto item = std::make_unique<CBitmapItem>();
        EXPECT_TRUE(item->SetImage(picture, ImageFormat::PNG));
        return m_movie->AddBitmap(std::move(item));
    }

    // The bitmap's box placed 1:1 with its top-left pixel at (10, 10).
    void Fill(Canvas& canvas, int id, const CScanRegion& region)
    {
        const double xs[4] = {10, 30, 30, 10};
        const double ys[4] = {10, 10, 20, 20};
        FillRegionBitmap(canvas.View(), region, 20, 15, xs, ys, id, nullptr);
    }
};

} // namespace

TEST_F(RegionFillBitmap, TiledRepeatsAndFittedClampsAtTheEdges)
{
    const int id = AddBitmap(false);
    for (int depth : {32, 16}) {
        Canvas tiled(depth, 0xFFFFFF, 60, 40), clamped(depth, 0xFFFFFF, 60, 40);
        Fill(tiled, -id, CScanRegion::FromRect(QRect(0, 0, 60, 40)));
        Fill(clamped, id, CScanRegion::FromRect(QRect(0, 0, 60, 40)));
        // Channels as the format keeps them.
        auto q = [depth](int r, int g) { return depth == 32 ? Rgb{r, g, 60} : Rgb{r / 8 * 8, g / 4 * 4, 56}; };
        const struct
        {
            int x, y;
            Rgb tiled, clamped;
        } points[] = {
            {13, 12, q(200, 10), q(200, 10)}, // inside the box
            {27, 17, q(100, 20), q(100, 20)},
            {33, 12, q(200, 10), q(100, 10)}, // one width to the right
            {13, 22, q(200, 10), q(200, 20)}, // one height below
            {7, 12, q(100, 10), q(200, 10)},  // left of the box
        };
        for (const auto& p : points) {
            EXPECT_EQ(tiled.At(p.x, p.y), p.tiled) << depth << " bits, tiled at " << p.x << ", " << p.y;
            EXPECT_EQ(clamped.At(p.x, p.y), p.clamped) << depth << " bits, fitted at " << p.x << ", " << p.y;
        }
    }
}

TEST_F(RegionFillBitmap, ClippedToTheRegionAndBlendedByAlpha)
{
    const int id = AddBitmap(true);
    Canvas canvas(32, 0xFFFFFF);
    Fill(canvas, -id, CScanRegion::FromRect(QRect(10, 10, 10, 10)));
    // Alpha 50 % (128 of 255) over white.
    EXPECT_EQ(canvas.At(12, 12), (Rgb{227, 132, 157}));
    EXPECT_EQ(canvas.At(12, 18), (Rgb{200, 20, 60}));
    EXPECT_EQ(canvas.At(25, 12), (Rgb{255, 255, 255}));
}

TEST_F(RegionFillBitmap, MissingBitmapPaintsNothing)
{
    Canvas canvas(32, 0xFFFFFF);
    Fill(canvas, 999, CScanRegion::FromRect(QRect(0, 0, 40, 30)));
    EXPECT_EQ(canvas.At(10, 10), (Rgb{255, 255, 255}));
}
