#include "ArchiveBytes.h"
#include "TestMovie.h"

#include "model/movie/BitmapItem.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FillStyleTable.h"
#include "model/movie/LineStyleTable.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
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

// A table record of styles with these ids in this order: style i has colour
// i, fills are solid and lines one pixel wide; the rest of a record is zero.
template <class Style>
Bytes RecordsWithIds(const std::vector<int>& ids)
{
    Bytes bytes;
    auto put = [&bytes](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(static_cast<uint32_t>(ids.size()));
    const uint32_t second = std::is_same_v<Style, CFillStyle> ? uint32_t{CFillStyle::Solid} : 0x3F800000u;
    for (size_t i = 0; i < ids.size(); ++i) {
        put(static_cast<uint32_t>(ids[i]));
        put(second);
        put(static_cast<uint32_t>(i));
        bytes.resize(bytes.size() + Style::RecordBytes - 12);
    }
    return bytes;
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

    // A style brought from elsewhere finds the one of its content before
    // an older one of the same stops, and that one only when it is alone.
    other->m_gradient.m_mode1 = 0;
    const int plain = table.Add(other->Clone());
    EXPECT_EQ(table.FindOrAddLike(other.get(), nullptr), plain);
    EXPECT_EQ(table.GetLastId(), plain);
    other->m_gradient.m_mode1 = 2;
    EXPECT_EQ(table.FindOrAddLike(other.get(), nullptr), id);
    EXPECT_EQ(table.GetLastId(), id);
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

// The tables find styles by id and hand out free ids from an index kept
// beside the list: it follows every road that changes the list.
TEST(ModelStyles, IdsFollowEveryChangeOfTheTable)
{
    struct Case
    {
        const char* what;
        std::vector<int> loaded;
        std::vector<int> added;
    };
    const Case cases[] = {
        {"a gap", {1, 4, 3}, {2, 5, 6}},
        {"no style 1", {5, 2, 9}, {1, 3, 4}},
        {"no styles", {}, {1, 2}},
        {"one id twice", {3, 3, 1}, {2, 4}},
        {"ids out of range", {0, -2, 1, 9999999}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables that held styles 1..7 before the read: none of those may
        // linger.
        CFillStyleTable fills;
        CLineStyleTable lines;
        for (int i = 2; i <= 7; ++i) {
            fills.AddSolid(i, 100);
            lines.Add(1.0f, i, 100);
        }
        LoadBytes(fills, RecordsWithIds<CFillStyle>(c.loaded));
        LoadBytes(lines, RecordsWithIds<CLineStyle>(c.loaded));
        std::vector<int> fillOrder = c.loaded;
        std::vector<int> lineOrder = c.loaded;
        for (size_t i = 0; i < c.added.size(); ++i) {
            const int color = 100 + static_cast<int>(i);
            EXPECT_EQ(fills.AddSolid(color, 0), c.added[i]);
            EXPECT_EQ(lines.FindOrAdd(1.0f, color, 0), c.added[i]);
            fillOrder.push_back(c.added[i]);
            lineOrder.insert(lineOrder.begin(), c.added[i]);
        }
        EXPECT_EQ(FillIds(fills), fillOrder);
        EXPECT_EQ(LineIds(lines), lineOrder);

        CFillStyleTable copy;
        copy.AddSolid(0x77, 100);
        copy.AddSolid(0x78, 100);
        copy.CopyFrom(fills);
        for (int id = -2; id <= 10; ++id) {
            // The style of that id a walk of the list meets first.
            const CFillStyle* walked = nullptr;
            for (const CFillStyle* s = fills.GetFirst(); s && !walked; s = s->GetNext())
                walked = s->m_id == id ? s : nullptr;
            const CLineStyle* line = lines.Find(id);
            const CFillStyle* copied = copy.Find(id);
            ASSERT_EQ(fills.Find(id), walked) << id;
            ASSERT_EQ(line != nullptr, walked != nullptr) << id;
            ASSERT_EQ(copied != nullptr, walked != nullptr) << id;
            if (walked) {
                EXPECT_EQ(line->m_color, walked->m_color) << id;
                EXPECT_EQ(copied->m_color, walked->m_color) << id;
                EXPECT_NE(copied, walked) << "the copy's own style";
            }
        }
        const int next = fills.AddSolid(0x99, 100);
        EXPECT_EQ(copy.AddSolid(0x99, 100), next);
        EXPECT_FALSE(copy.IsFull());
    }

    CFillStyleTable emptied;
    emptied.AddSolid(0x5, 100);
    emptied.DeleteAll();
    EXPECT_EQ(emptied.Find(1), nullptr);
    EXPECT_EQ(emptied.AddSolid(0x6, 100), 1);
    EXPECT_EQ(emptied.Find(1)->m_color, 0x64000006);
}

// A table read from a file is full when every id up to the limit is taken,
// whatever else it holds.
TEST(ModelStyles, LoadedTableIsFullWhenEveryIdIsTaken)
{
    CMessageBoxCapture boxes;
    struct Case
    {
        std::vector<int> loaded;
        int added;  // 1 with the message when full
    };
    const Case cases[] = {
        {{4, 2, 1, 3}, 1},
        {{4, 1, 3}, 2},
        {{2, 2, 1, 1, 4}, 3},
        {{0, 1, 2, 5, 4}, 3},
    };
    for (const Case& c : cases) {
        CFillStyleTable fills(4);
        LoadBytes(fills, RecordsWithIds<CFillStyle>(c.loaded));
        CLineStyleTable lines(4);
        LoadBytes(lines, RecordsWithIds<CLineStyle>(c.loaded));
        const bool full = c.added == 1;
        EXPECT_EQ(fills.IsFull(), full) << c.loaded.size();
        EXPECT_EQ(lines.IsFull(), full) << c.loaded.size();
        EXPECT_EQ(fills.AddSolid(0x10, 100), c.added);
        EXPECT_EQ(lines.Add(2.0f, 0x10, 100), c.added);
        EXPECT_EQ(fills.GetCount(), static_cast<int>(c.loaded.size()) + (full ? 0 : 1));
        if (!full) {
            // The one free id is taken now.
            EXPECT_TRUE(fills.IsFull());
            EXPECT_TRUE(lines.IsFull());
        }
    }
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{"Too many fill styles defined!", "Too many line styles defined!"}));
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

// A hairline and no line (width 0) look alike at every scale, so each is
// found only for itself; lines that scale still match in quarter pixels.
TEST(ModelStyles, HairlinesAndNoLineAreFoundOnlyForThemselves)
{
    // Widths of one group are one style.
    const struct
    {
        const char* name;
        float width;
        char group;
    } widths[] = {{"hairline", CLineStyle::HairlineWidth, 'h'}, {"no line", 0.0f, 'n'}, {"0.1", 0.1f, 'q'},
                  {"0.2", 0.2f, 'q'}, {"0.25", 0.25f, 'r'}, {"1", 1.0f, 's'}};
    constexpr int kGreen = 0x00FF00;
    for (const auto& first : widths)
        for (const auto& second : widths)
            for (const auto& wanted : widths)
                for (const bool like : {false, true}) {
                    SCOPED_TRACE(std::string(wanted.name) + " in a table of " + first.name + " then " + second.name
                                 + (like ? ", like" : ""));
                    CLineStyleTable table;
                    const int a = table.Add(first.width, kGreen, 100);
                    const int b = table.Add(second.width, kGreen, 100);
                    CLineStyle style;
                    style.m_width = wanted.width;
                    style.m_color = 0x6400FF00;
                    const int found = like ? table.FindOrAddLike(&style) : table.FindOrAdd(wanted.width, kGreen, 100);
                    // The later style stands first in the list; a style
                    // brought from elsewhere finds its own width first.
                    const bool ownWidth = like && wanted.width == first.width && wanted.width != second.width;
                    const int expected = ownWidth                        ? a
                                         : wanted.group == second.group ? b
                                         : wanted.group == first.group  ? a
                                                                        : 4;
                    EXPECT_EQ(found, expected);
                    EXPECT_EQ(table.GetLastId(), expected);
                    if (const CLineStyle* added = expected == 4 ? table.Find(4) : nullptr) {
                        EXPECT_EQ(added->m_width, wanted.width);
                    }
                }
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
