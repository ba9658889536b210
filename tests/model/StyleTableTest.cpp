#include "ArchiveBytes.h"
#include "TestMovie.h"

#include "model/movie/BitmapItem.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FillStyleTable.h"
#include "model/movie/LineStyleTable.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> FillIds(const CFillStyleTable& table)
{
    std::vector<int> ids;
    for (const CFillStyle* s = table.GetFirst(); s; s = s->GetNext())
        ids.push_back(s->m_id);
    return ids;
}

std::vector<int> LineIds(const CLineStyleTable& table)
{
    std::vector<int> ids;
    for (const CLineStyle* s = table.GetFirst(); s; s = s->GetNext())
        ids.push_back(s->m_id);
    return ids;
}

TEST(ModelStyles, NewTablesHoldStyleOne)
{
    CFillStyleTable fills;
    CLineStyleTable lines;
    ASSERT_EQ(fills.GetCount(), 1);
    EXPECT_EQ(fills.Find(1)->m_type, CFillStyle::Solid);
    EXPECT_EQ(fills.Find(1)->m_color, 0x64FF0000);
    EXPECT_EQ(lines.Find(1)->m_width, 1.0f);
    EXPECT_EQ(lines.Find(1)->m_color, 0x64FF0000);
    EXPECT_EQ(fills.GetLastId(), 1);
}

TEST(ModelStyles, FillFindOrAddMatchesByTypeAndValue)
{
    CFillStyleTable table;
    EXPECT_EQ(table.FindOrAdd(CFillStyle::Solid, 0xFF0000, 100, 0, nullptr, 0), 1);
    EXPECT_EQ(table.FindOrAdd(CFillStyle::Solid, 0xFF0000, 99, 0, nullptr, 0), 2);
    EXPECT_EQ(table.GetLastId(), 2);
    EXPECT_EQ(table.FindOrAdd(CFillStyle::None, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(table.FindOrAdd(9, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(table.GetLastId(), 0);
    EXPECT_EQ(table.FindOrAdd(CFillStyle::Bitmap, 0, 100, 0, nullptr, -5), 3);
    EXPECT_EQ(table.FindOrAdd(CFillStyle::Bitmap, 0, 100, 0, nullptr, 5), 4);
    EXPECT_EQ(table.FindOrAdd(CFillStyle::Bitmap, 0, 100, 0, nullptr, -5), 3);
    EXPECT_EQ(table.GetCount(), 4);

    // Fills with bitmap ids 5 and -5 differ, yet both use bitmap 5.
    EXPECT_FALSE(table.Find(3)->IsEqual(*table.Find(4)));
    EXPECT_TRUE(table.Find(3)->UsesBitmap(5));
    EXPECT_TRUE(table.Find(4)->UsesBitmap(5));
}

TEST(ModelStyles, GradientsIgnoreModeBytesWhenFoundButNotWhenCompared)
{
    CFillStyleTable table;
    const CGradientStop stops[] = {{0, 0x64000000}, {255, 0x64FFFFFF}};
    const int id = table.FindOrAdd(CFillStyle::RadialGradient, 0, 100, 2, stops, 0);
    EXPECT_EQ(id, 2);
    CFillStyle* style = table.Find(id);
    std::unique_ptr<CFillStyle> other(style->Clone());
    other->m_gradient.m_mode1 = 1;
    EXPECT_FALSE(style->IsEqual(*other));
    style->m_gradient.m_mode1 = 1;
    EXPECT_EQ(table.FindOrAdd(CFillStyle::RadialGradient, 0, 100, 2, stops, 0), id);
    EXPECT_EQ(table.FindOrAdd(CFillStyle::LinearGradient, 0, 100, 2, stops, 0), 3);
}

TEST(ModelStyles, GradientKeepsAtMostFifteenStops)
{
    // A straight ramp: any inner stops may go, the ends stay.
    std::vector<CGradientStop> stops;
    for (int i = 0; i < 20; ++i)
        stops.emplace_back(i * 10, i);
    CFillStyleTable table;
    const int id = table.FindOrAdd(CFillStyle::LinearGradient, 0, 100, 20, stops.data(), 0);
    ASSERT_EQ(table.Find(id)->m_gradient.GetStopCount(), 15);
    EXPECT_EQ(table.Find(id)->m_gradient.GetStop(0).ratio, 0);
    EXPECT_EQ(table.Find(id)->m_gradient.GetStop(14).ratio, 190);
    EXPECT_EQ(table.Find(id)->m_gradient.GetStop(14).color, 19);
    // The same request finds the style it made instead of adding another.
    EXPECT_EQ(table.FindOrAdd(CFillStyle::LinearGradient, 0, 100, 20, stops.data(), 0), id);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(ModelStyles, FittingStopsKeepsAHardEdge)
{
    // Black up to ratio 128, then white: flat runs on both sides of an edge
    // made of two stops at one ratio.
    std::vector<CGradientStop> stops;
    for (int i = 0; i < 8; ++i)
        stops.emplace_back(i * 16, 0x64000000);
    stops.emplace_back(128, 0x64000000);
    stops.emplace_back(128, 0x64FFFFFF);
    for (int i = 0; i < 8; ++i)
        stops.emplace_back(136 + i * 17, 0x64FFFFFF);
    CGradientStop fitted[CGradientDef::MaxStops];
    const int count = FitGradientStops(static_cast<int>(stops.size()), stops.data(), fitted);
    ASSERT_EQ(count, CGradientDef::MaxStops);
    EXPECT_EQ(fitted[0].ratio, 0);
    EXPECT_EQ(fitted[count - 1].ratio, 255);
    int edge = 0;
    for (int i = 0; i + 1 < count; ++i)
        if (fitted[i].ratio == 128 && fitted[i].color == 0x64000000 && fitted[i + 1].ratio == 128 &&
            fitted[i + 1].color == 0x64FFFFFF)
            ++edge;
    EXPECT_EQ(edge, 1);
    // Fifteen or fewer pass as they are.
    EXPECT_EQ(FitGradientStops(3, stops.data(), fitted), 3);
    EXPECT_EQ(fitted[2].ratio, 32);
}

// Styles are never removed, but a table read from a file may have gaps.
TEST(ModelStyles, NewIdsAreTheSmallestFreeOnes)
{
    CFillStyleTable fills;
    fills.AddSolid(0x1, 100);
    fills.AddSolid(0x2, 100);
    Bytes bytes = StoreBytes(fills);
    // Styles 1, 2, 3 with the second one's id made 4.
    bytes[4 + CFillStyle::RecordBytes] = 4;
    CFillStyleTable gappy;
    LoadBytes(gappy, bytes);
    ASSERT_EQ(FillIds(gappy), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(gappy.AddSolid(0x9, 100), 2);
    EXPECT_EQ(FillIds(gappy), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(gappy.AddSolid(0xA, 100), 5);

    // Line styles go to the front.
    CLineStyleTable lines;
    LoadBytes(lines, Bytes{2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0});
    ASSERT_EQ(LineIds(lines), (std::vector<int>{3, 1}));
    EXPECT_EQ(lines.Add(2.0f, 0, 100), 2);
    EXPECT_EQ(LineIds(lines), (std::vector<int>{2, 3, 1}));
}

TEST(ModelStyles, FullTableShowsItsMessageAndAnswersOne)
{
    CMessageBoxCapture boxes;
    CFillStyleTable fills(3);
    EXPECT_EQ(fills.AddSolid(0x10, 100), 2);
    EXPECT_EQ(fills.AddSolid(0x20, 100), 3);
    EXPECT_EQ(fills.AddSolid(0x30, 100), 1);
    EXPECT_EQ(fills.GetCount(), 3);
    CLineStyleTable lines(1);
    EXPECT_EQ(lines.FindOrAdd(5.0f, 0, 100), 1);
    EXPECT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{"Too many fill styles defined!", "Too many line styles defined!"}));
    EXPECT_EQ(boxes.Requests()[0].type, MB_OK);
}

TEST(ModelStyles, LineWidthsMatchInQuarterPixels)
{
    CLineStyleTable table;
    EXPECT_EQ(table.FindOrAdd(1.2f, 0xFF0000, 100), 1);
    EXPECT_EQ(table.FindOrAdd(1.25f, 0xFF0000, 100), 2);
    // Only the low byte of the alpha counts.
    EXPECT_EQ(table.FindOrAdd(3.0f, 0xFF0000, 0x132), 3);
    EXPECT_EQ(table.Find(3)->m_color, 0x32FF0000);
    CLineStyle like;
    like.m_width = 1.1f;
    like.m_color = 0x64FF0000;
    EXPECT_EQ(table.FindOrAddLike(&like), 1);
    EXPECT_EQ(table.FindOrAddLike(nullptr), 0);
}

TEST(ModelStyles, ReadingReplacesTheTable)
{
    CFillStyleTable source;
    const CGradientStop stops[] = {{0, 0x64000000}, {64, 0x6400FF00}, {255, 0x64FFFFFF}};
    source.AddGradient(CFillStyle::RadialGradient, 3, stops);
    source.Find(2)->m_gradientValues[3] = 0.5f;
    source.Find(2)->m_bitmapValues[5] = -2.0f;
    CFillStyleTable copy;
    copy.AddSolid(0x7, 100);
    LoadBytes(copy, StoreBytes(source));
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_TRUE(copy.Find(2)->IsEqual(*source.Find(2)));

    // No styles at all: not even the default one.
    Bytes none = {0, 0, 0, 0};
    LoadBytes(copy, none);
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(ModelStyles, MalformedTablesAreArchiveErrors)
{
    CFillStyleTable table;
    table.AddGradient(CFillStyle::LinearGradient, 0, nullptr);
    const Bytes bytes = StoreBytes(table);
    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // The second style's stop count lies 64 bytes into its record, plus two
    // mode bytes.
    const size_t stopCount = 4 + CFillStyle::RecordBytes + 64 + 2;
    const Case cases[] = {
        {"sixteen stops", stopCount, 16},
        {"255 stops", stopCount, 255},
        {"count beyond the bytes", 3, 0x01},
        {"negative count", 3, 0x80},
    };
    for (const Case& c : cases) {
        Bytes bad = bytes;
        bad[c.offset] = c.value;
        CFillStyleTable reloaded;
        EXPECT_THROW(LoadBytes(reloaded, bad), CArchiveException) << c.what;
    }
    CLineStyleTable lines;
    EXPECT_THROW(LoadBytes(lines, Bytes{2, 0, 0, 0, 1, 0, 0, 0}), CArchiveException);
}

TEST(ModelStyles, ColorRamps)
{
    CFillStyle style;
    const CGradientStop ends[] = {{0, 0x64000000}, {255, 0x00FF8040}};
    style.m_gradient.SetStops(2, ends);
    std::vector<int> ramp(256);
    style.BuildColorRamp(ramp.data(), 256);
    EXPECT_EQ(ramp[0], 0x64000000);
    EXPECT_EQ(ramp[255], 0x00FF8040);
    // Every byte runs on its own, truncated.
    EXPECT_EQ(ramp[128] & 0xFF, 0x40 * 128 / 255);
    EXPECT_EQ((ramp[128] >> 24) & 0xFF, 0x64 - (0x64 * 128 + 254) / 255);

    const CGradientStop single[] = {{128, 0x12345678}};
    style.m_gradient.SetStops(1, single);
    style.BuildColorRamp(ramp.data(), 256);
    for (int color : ramp)
        ASSERT_EQ(color, 0x12345678);

    // Ratios from a damaged file stay inside the ramp.
    const CGradientStop wild[] = {{-400, 0x1}, {9000, 0x2}};
    style.m_gradient.SetStops(2, wild);
    std::vector<int> small(8, 7);
    style.BuildColorRamp(small.data(), 8);
    EXPECT_EQ(small.front(), 0x1);
    EXPECT_EQ(small.back(), 0x2);
}

class ModelStylesInMovie : public ModelWithCurrentMovie
{
};

TEST_F(ModelStylesInMovie, FindOrAddLikeMatchesBitmapsByImage)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    auto bitmap = CreateBitmapItemFromImage(picture);
    const int bitmapId = m_movie->AddBitmap(std::move(bitmap));
    CFillStyleTable& table = m_movie->GetFillStyles();
    const int tiled = table.AddBitmap(-bitmapId);

    CFillStyle foreign;
    foreign.m_type = CFillStyle::Bitmap;
    foreign.m_bitmapId = 77;
    CBitmapItem sameImage;
    sameImage.SetImage(picture);
    EXPECT_EQ(table.FindOrAddLike(&foreign, &sameImage), tiled);

    CBitmapItem otherImage;
    picture.fill(qRgb(4, 4, 4));
    otherImage.SetImage(picture);
    const int added = table.FindOrAddLike(&foreign, &otherImage);
    EXPECT_NE(added, tiled);
    EXPECT_EQ(m_movie->GetBitmapCount(), 2);
    EXPECT_EQ(table.Find(added)->m_bitmapId, m_movie->GetBitmapIdAt(1));
    EXPECT_EQ(table.FindOrAddLike(nullptr, nullptr), 0);
}

} // namespace
