#include "mordalen/fonts/FTLibrary.h"
#include "mordalen/fonts/FontFace.h"
#include "mordalen/fonts/SystemFontList.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"
#include "support/TestData.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

struct Bounds
{
    int minX = INT32_MAX;
    int minY = INT32_MAX;
    int maxX = INT32_MIN;
    int maxY = INT32_MIN;
};

Bounds BoundsOf(const std::vector<OutlinePoint>& points)
{
    Bounds b;
    for (const OutlinePoint& p : points) {
        b.minX = std::min(b.minX, p.m_x);
        b.minY = std::min(b.minY, p.m_y);
        b.maxX = std::max(b.maxX, p.m_x);
        b.maxY = std::max(b.maxY, p.m_y);
    }
    return b;
}

// The x of the leftmost point on the glyph's top edge.
int TopLeftX(const std::vector<OutlinePoint>& points)
{
    const int top = BoundsOf(points).minY;
    int x = INT32_MAX;
    for (const OutlinePoint& p : points)
        if (p.m_y == top)
            x = std::min(x, p.m_x);
    return x;
}

bool SamePoints(const std::vector<OutlinePoint>& a, const std::vector<OutlinePoint>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const OutlinePoint& p, const OutlinePoint& q) {
        return p.m_x == q.m_x && p.m_y == q.m_y && p.m_kind == q.m_kind;
    });
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

std::vector<uint8_t> ReadBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A TrueType collection of the two fonts: both table directories first, then
// the tables of each, their offsets moved to where they now stand.
std::string MakeCollection(const std::vector<std::vector<uint8_t>>& fonts)
{
    std::vector<uint8_t> out{'t', 't', 'c', 'f', 0, 1, 0, 0};
    out.resize(12 + 4 * fonts.size());
    Put32(out, 8, static_cast<uint32_t>(fonts.size()));
    std::vector<size_t> directories;
    for (size_t f = 0; f < fonts.size(); ++f) {
        Put32(out, 12 + 4 * f, static_cast<uint32_t>(out.size()));
        directories.push_back(out.size());
        const size_t tables = static_cast<size_t>((fonts[f][4] << 8) | fonts[f][5]);
        out.insert(out.end(), fonts[f].begin(), fonts[f].begin() + static_cast<long>(12 + 16 * tables));
    }
    for (size_t f = 0; f < fonts.size(); ++f) {
        const size_t tables = static_cast<size_t>((fonts[f][4] << 8) | fonts[f][5]);
        for (size_t t = 0; t < tables; ++t) {
            const size_t record = directories[f] + 12 + 16 * t;
            const uint32_t offset = Get32(fonts[f], 12 + 16 * t + 8);
            const uint32_t length = Get32(fonts[f], 12 + 16 * t + 12);
            Put32(out, record + 8, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), fonts[f].begin() + offset, fonts[f].begin() + offset + length);
            out.resize((out.size() + 3) & ~size_t{3});
        }
    }
    const std::string path = MakeTestFolder() + "/pair.ttc";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return path;
}

// The installed regular DejaVu Sans file, or empty.
CString RegularDejaVuSansPath()
{
    const SystemFontInfo* font = CSystemFontList::GetInstance()->FindFont("DejaVu Sans");
    if (font)
        for (const FontFileInfo& file : font->m_files)
            if (file.m_path.Right(15) == "/DejaVuSans.ttf")
                return file.m_path;
    return CString();
}

class FontsFace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = RegularDejaVuSansPath();
        KESTRAVA_REQUIRE_INSTALLED(!m_path.IsEmpty(), "DejaVu Sans is not installed");
    }

    // A record with only the regular file, so that styles are synthesised.
    SystemFontInfo RegularOnly(const char* name, int faceIndex) const
    {
        SystemFontInfo font = *CSystemFontList::GetInstance()->FindFont("DejaVu Sans");
        font.m_faceName = name;
        font.m_files = {{m_path, faceIndex, 0}};
        return font;
    }

    CString m_path;
};

} // namespace

TEST_F(FontsFace, LoadFontPicksTheFileOfTheRequestedStyle)
{
    struct Case
    {
        BYTE request;
        BYTE left;
        BYTE faceStyle;
    };
    // DejaVu Sans has regular and bold files; italic is synthesised.
    for (const Case& c : {Case{0, 0, 0}, Case{kFontStyleBold, 0, kFontStyleBold}, Case{kFontStyleItalic, kFontStyleItalic, 0}}) {
        const SystemFontInfo* font = CSystemFontList::GetInstance()->FindFont("DejaVu Sans");
        const bool hasItalicFile = std::any_of(font->m_files.begin(), font->m_files.end(),
                                               [](const FontFileInfo& f) { return f.m_style == kFontStyleItalic; });
        if (c.request == kFontStyleItalic && hasItalicFile)
            continue;
        CFontFace face;
        BYTE style = c.request;
        ASSERT_EQ(1, face.LoadFont("dejavu sans", style));
        EXPECT_EQ(c.left, style);
        EXPECT_EQ(c.faceStyle, face.GetStyle());
        EXPECT_EQ(CString("DejaVu Sans"), face.GetFamilyName());
    }
    CFontFace face;
    BYTE style = 0;
    EXPECT_EQ(0, face.LoadFont("No Such Font", style));
    EXPECT_FALSE(face.IsOpen());
}

// A face that is not installed opens as the family fontconfig matches for
// it (a metric-compatible one where the system has one, else the default
// font), in the requested style; an installed face opens as itself.
TEST_F(FontsFace, AMissingFaceOpensAsTheSystemSubstitute)
{
    CSystemFontList& fonts = *CSystemFontList::GetInstance();
    ASSERT_FALSE(fonts.GetFontPackage().IsEmpty());
    EXPECT_EQ(fonts.GetSubstitute("DejaVu Sans"), CString("DejaVu Sans"));
    EXPECT_EQ(fonts.GetSubstitute("No Such Font"), fonts.GetFontPackage());
    EXPECT_EQ(fonts.GetSubstitute("no such FONT"), fonts.GetFontPackage());
    if (!fonts.FindFont("Arial") && fonts.FindFont("Liberation Sans"))
        EXPECT_EQ(fonts.GetSubstitute("Arial"), CString("Liberation Sans"));

    for (const BYTE request : {BYTE(0), kFontStyleBold}) {
        CFontFace expected;
        BYTE expectedStyle = request;
        ASSERT_EQ(1, expected.LoadFont(fonts.GetFontPackage(), expectedStyle));
        CFontFace face;
        BYTE style = request;
        ASSERT_EQ(1, face.LoadFontOrSubstitute("No Such Font", style)) << int(request);
        EXPECT_EQ(face.GetFamilyName(), expected.GetFamilyName());
        EXPECT_EQ(face.GetFace(), expected.GetFace());
        EXPECT_EQ(style, expectedStyle);
    }
}

TEST_F(FontsFace, MetricsAddUpToOneEm)
{
    CFontFace face;
    BYTE style = 0;
    ASSERT_EQ(1, face.LoadFont("DejaVu Sans", style));
    // Truncation may lose a unit on each side.
    EXPECT_GE(face.GetAscent() + face.GetDescent(), 1022);
    EXPECT_LE(face.GetAscent() + face.GetDescent(), 1024);
    EXPECT_GT(face.GetAscent(), 3 * face.GetDescent());
    EXPECT_GE(face.GetLeading(), 0);
}

TEST_F(FontsFace, OutlineIsInUnitsOfAnEmWithYDown)
{
    CFontFace face;
    BYTE style = 0;
    ASSERT_EQ(1, face.LoadFont("DejaVu Sans", style));
    std::vector<OutlinePoint> points;
    // "L" of DejaVu Sans: 2048 units per em, cap height 1493, advance 1141.
    const int advance = face.GetGlyphOutline(points, u'L', 0);
    EXPECT_EQ(1141 * 1024 / 2048, advance);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(kOutlineMoveTo, points.front().m_kind);
    const Bounds b = BoundsOf(points);
    EXPECT_EQ(0, b.maxY);
    EXPECT_EQ(-(1493 / 2), b.minY);

    // Curves arrive as control point, then end point.
    std::vector<OutlinePoint> o;
    face.GetGlyphOutline(o, u'o', 0);
    for (size_t i = 0; i < o.size(); ++i) {
        if (o[i].m_kind == kOutlineQuadControl) {
            ASSERT_TRUE(i + 1 < o.size() && o[i + 1].m_kind == kOutlineOnCurve);
        }
    }
    EXPECT_TRUE(std::any_of(o.begin(), o.end(), [](const OutlinePoint& p) { return p.m_kind == kOutlineQuadControl; }));

    // A space has an advance and no points.
    std::vector<OutlinePoint> space;
    EXPECT_GT(face.GetGlyphOutline(space, u' ', 0), 0);
    EXPECT_TRUE(space.empty());
}

TEST_F(FontsFace, AppendsToPointsAlreadyThere)
{
    CFontFace face;
    BYTE style = 0;
    ASSERT_EQ(1, face.LoadFont("DejaVu Sans", style));
    std::vector<OutlinePoint> l;
    face.GetGlyphOutline(l, u'L', 0);
    std::vector<OutlinePoint> both = l;
    face.GetGlyphOutline(both, u'L', 0);
    ASSERT_EQ(2 * l.size(), both.size());
    EXPECT_TRUE(SamePoints(l, std::vector<OutlinePoint>(both.begin() + static_cast<long>(l.size()), both.end())));
}

TEST_F(FontsFace, SynthesisesBoldAndItalic)
{
    SystemFontInfo font = RegularOnly("DejaVu Sans", 0);
    CFontFace face;
    ASSERT_EQ(1, face.OpenSystemFont(font, 0));
    std::vector<OutlinePoint> regular;
    std::vector<OutlinePoint> bold;
    std::vector<OutlinePoint> italic;
    face.GetGlyphOutline(regular, u'I', 0);
    face.GetGlyphOutline(bold, u'I', kFontStyleBold);
    face.GetGlyphOutline(italic, u'I', kFontStyleItalic);
    // Emboldening by 2048 / 56 = 36 font units widens the stem by 18 units.
    const Bounds r = BoundsOf(regular);
    const Bounds b = BoundsOf(bold);
    EXPECT_NEAR((b.maxX - b.minX) - (r.maxX - r.minX), 18, 1);
    // The shear of 0x4E00 / 65536 moves the top edge right by 0.3047 of its
    // height above the baseline.
    EXPECT_NEAR(TopLeftX(italic) - TopLeftX(regular), -r.minY * 0x4E00 / 65536, 2);
    EXPECT_EQ(r.maxY, BoundsOf(italic).maxY);
}

TEST_F(FontsFace, MissingCharactersComeFromTheFontPackage)
{
    const CString package = CSystemFontList::GetInstance()->GetFontPackage();
    CFontFace packageFace;
    BYTE packageStyle = 0;
    std::vector<OutlinePoint> expected;
    // Hebrew alef: in DejaVu Sans, not in DejaVu Serif.
    KESTRAVA_REQUIRE_INSTALLED(!package.IsEmpty() && packageFace.LoadFont(package, packageStyle) &&
                                   packageFace.GetGlyphOutline(expected, u'\u05D0', 0) != 0 && !expected.empty(),
                               "the default font (DejaVu Sans) has no alef");
    CFontFace serif;
    BYTE style = 0;
    KESTRAVA_REQUIRE_INSTALLED(serif.LoadFont("DejaVu Serif", style), "DejaVu Serif is not installed");
    std::vector<OutlinePoint> points;
    EXPECT_EQ(packageFace.GetGlyphOutline(expected, u'\u05D0', 0) , serif.GetGlyphOutline(points, u'\u05D0', 0));
    expected.resize(points.size());
    EXPECT_TRUE(SamePoints(expected, points));
}

TEST_F(FontsFace, CharactersMissingEverywhereUseTheMissingGlyph)
{
    CFontFace face;
    BYTE style = 0;
    ASSERT_EQ(1, face.LoadFont("DejaVu Sans", style));
    std::vector<OutlinePoint> first;
    std::vector<OutlinePoint> second;
    // Private-use characters are in no installed font.
    const int advance = face.GetGlyphOutline(first, u'\uE123', 0);
    EXPECT_GT(advance, 0);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(advance, face.GetGlyphOutline(second, u'\uE456', 0));
    EXPECT_TRUE(SamePoints(first, second));
}

TEST_F(FontsFace, FindsTheFaceIndexByName)
{
    struct Case
    {
        const char* name;
        int openResult;
    };
    for (const Case& c : {Case{"DejaVu Sans", 1}, Case{"A Name No Face Has", 1}}) {
        SystemFontInfo font = RegularOnly(c.name, -1);
        CFontFace face;
        EXPECT_EQ(c.openResult, face.OpenSystemFont(font, 0));
        EXPECT_EQ(0, font.m_files[0].m_faceIndex);
        EXPECT_EQ(CString("DejaVu Sans"), face.GetFamilyName());
    }
    SystemFontInfo font = RegularOnly("DejaVu Sans", -1);
    CFontFace face;
    EXPECT_EQ(0, face.OpenSystemFont(font, 1));
    font.m_files[0].m_path = "/nonexistent/font.ttf";
    EXPECT_EQ(0, face.OpenSystemFont(font, 0));
    EXPECT_EQ(-1, font.m_files[0].m_faceIndex);
}

TEST_F(FontsFace, EachFaceOfACollectionFindsItsOwnIndex)
{
    const SystemFontInfo* serif = CSystemFontList::GetInstance()->FindFont("DejaVu Serif");
    KESTRAVA_REQUIRE_INSTALLED(serif, "DejaVu Serif is not installed");
    const auto regular = std::find_if(serif->m_files.begin(), serif->m_files.end(), [](const FontFileInfo& f) { return f.m_style == 0; });
    ASSERT_NE(serif->m_files.end(), regular);
    const std::string path = MakeCollection({ReadBytes(m_path), ReadBytes(regular->m_path)});
    struct Case
    {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"DejaVu Serif", 1}, Case{"dejavu sans", 0}}) {
        SystemFontInfo font;
        font.m_faceName = c.name;
        font.m_ascent = 800;
        font.m_descent = 224;
        font.m_files = {{path.c_str(), -1, 0}};
        CFontFace face;
        ASSERT_EQ(1, face.OpenSystemFont(font, 0)) << c.name;
        EXPECT_EQ(c.index, font.m_files[0].m_faceIndex);
        EXPECT_EQ(0, face.GetFamilyName().CompareNoCase(c.name));
        EXPECT_EQ(800, face.GetAscent());
        std::vector<OutlinePoint> points;
        EXPECT_GT(face.GetGlyphOutline(points, u'L', 0), 0);
    }
}

TEST_F(FontsFace, SameFileAndIndexShareOneCachedFace)
{
    CFontFace first;
    CFontFace second;
    BYTE style = 0;
    ASSERT_EQ(1, first.LoadFont("DejaVu Sans", style));
    const size_t cached = CFTLibrary::GetInstance()->GetCachedFaceCount();
    style = 0;
    ASSERT_EQ(1, second.LoadFont("DejaVu Sans", style));
    EXPECT_EQ(first.GetFace(), second.GetFace());
    EXPECT_EQ(cached, CFTLibrary::GetInstance()->GetCachedFaceCount());
    EXPECT_EQ(0, first.OpenFace("/nonexistent/font.ttf", 0));
    EXPECT_EQ(second.GetFace(), first.GetFace());
}

TEST_F(FontsFace, OutlinesAreStableWhileThreadsShareAFace)
{
    CFontFace face;
    BYTE style = 0;
    ASSERT_EQ(1, face.LoadFont("DejaVu Sans", style));
    const std::u16string text = u"The quick brown fox jumps over the lazy dog 0123456789";
    std::vector<std::vector<OutlinePoint>> reference(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        face.GetGlyphOutline(reference[i], text[i], kFontStyleBold | kFontStyleItalic);

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                CFontFace own;
                BYTE ownStyle = 0;
                own.LoadFont("DejaVu Sans", ownStyle);
                for (size_t i = 0; i < text.size(); ++i) {
                    std::vector<OutlinePoint> points;
                    own.GetGlyphOutline(points, text[i], kFontStyleBold | kFontStyleItalic);
                    if (!SamePoints(points, reference[i]))
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, mismatches.load());
}
