/*
 * Checks how a text glyph turns a font's outline into quadratic and cubic points and scaled
 * metrics. A glyph loads either alone through LoadOutline or through a CGlyphFontLoader, which
 * keeps a face open between glyphs; the two ways place the baseline differently, so outlines are
 * compared between glyphs loaded the same way or with the shift worked out. The later tests give
 * one loader glyphs of several fonts and styles, where the order of the loads is what matters.
 * Expected values come from DejaVu fonts and from the substitute that the system names.
 */
#include "model/text/TextGlyph.h"

#include "mordalen/fonts/SystemFontList.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMissingFont = "No Such Font Anywhere";

// Outlines equal point for point.
bool SameOutline(const CTextGlyph& a, const CTextGlyph& b)
{
    // The sizes are compared before std::equal runs, because it reads as many points from b as a
    // has. Points match within the tolerance of CPointD::IsEqual, kinds exactly.
    return a.m_cubicKinds == b.m_cubicKinds && a.m_cubicPoints.size() == b.m_cubicPoints.size()
        && std::equal(a.m_cubicPoints.begin(), a.m_cubicPoints.end(), b.m_cubicPoints.begin(),
                      [](const CPointD& p, const CPointD& q) { return p.IsEqual(q); });
}

bool DejaVuInstalled()
{
    return CSystemFontList::GetInstance()->FindFont(kSans) != nullptr;
}

std::unique_ptr<CTextGlyph> MakeGlyph(char c, int size, const char* font = kSans)
{
    auto g = std::make_unique<CTextGlyph>(font, size);
    g->m_character[0] = c;
    g->m_italic = 0;
    return g;
}

// The expected numbers and shapes depend on DejaVu Sans, so its presence is checked before each
// test body runs.
class GlyphOutline : public ::testing::Test
{
protected:
    void SetUp() override { KESTRAVA_REQUIRE_INSTALLED(DejaVuInstalled(), "DejaVu Sans is not installed"); }
};

TEST_F(GlyphOutline, KnownGlyphGivesItsPointsKindsAndMetrics)
{
    // DejaVu Sans "l" is one rectangle: x 193-377, y 0-1556 of 2048 units.
    auto lOwned = MakeGlyph('l', 1024);
    CTextGlyph& l = *lOwned;
    ASSERT_EQ(l.LoadOutline(), 1);
    // The outline has straight lines and no curve controls, so the cubic form has the same kinds
    // as the quadratic one. The last point carries the close flag on top of its line kind.
    const std::vector<uint8_t> kinds{kGlyphPointMove, kGlyphPointLine, kGlyphPointLine, kGlyphPointLine,
                                     kGlyphPointLine | kGlyphPointClose};
    EXPECT_EQ(l.m_quadKinds, kinds);
    EXPECT_EQ(l.m_cubicKinds, kinds);
    ASSERT_EQ(l.GetQuadraticCount(), 5);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const CPointD& p : l.m_quadPoints) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // At size 1024 a pixel is a unit of 1024 per em; the baseline is 1024
    // below the top.
    EXPECT_EQ(minX, 96);
    // The 377 font units halve to 188.5 and the outline holds 188, as 193 gives 96: the
    // coordinates are whole numbers on the grid of 1024 per em.
    EXPECT_EQ(maxX, 188);
    // y grows downward, so the top of the letter, 1556 / 2 = 778 above the baseline, lies at 1024
    // - 778 = 246.
    EXPECT_EQ(minY, 1024 - 778);
    EXPECT_EQ(maxY, 1024);

    CFontFace face;
    BYTE style = 0;
    ASSERT_EQ(face.LoadFont(kSans, style), 1);
    std::vector<OutlinePoint> points;
    const int advance = face.GetGlyphOutline(points, u'l', 0);
    auto smallOwned = MakeGlyph('l', 13);
    CTextGlyph& small = *smallOwned;
    ASSERT_EQ(small.LoadOutline(), 1);
    // The advance is rounded down and then one pixel is added: at size 13 a face advance of 284
    // would give floor(3.6) + 1 = 4.
    EXPECT_EQ(small.m_advance, int(std::floor(13.0 * advance / 1024)) + 1);
    EXPECT_DOUBLE_EQ(small.m_ascent, 13.0 * face.GetAscent() / 1024);
    EXPECT_DOUBLE_EQ(small.m_descent, 13.0 * face.GetDescent() / 1024);
    EXPECT_DOUBLE_EQ(small.m_leading, 13.0 * face.GetLeading() / 1024);
    // The three parts are added as fractions and the sum is cut once; cutting each part first
    // could lose a pixel or more.
    EXPECT_EQ(small.m_lineHeight, int(small.m_ascent + small.m_descent + small.m_leading));
}

TEST_F(GlyphOutline, QuadraticControlsBecomeTwoCubicControls)
{
    auto oOwned = MakeGlyph('o', 40);
    CTextGlyph& o = *oOwned;
    ASSERT_EQ(o.LoadOutline(), 1);
    const auto& q = o.m_quadPoints;
    const auto& qk = o.m_quadKinds;
    int controls = 0, moves = 0;
    for (uint8_t k : qk) {
        // The close flag is masked off so that a control that also closed a figure would still
        // count.
        controls += (k & ~kGlyphPointClose) == kGlyphPointBezier;
        moves += k == kGlyphPointMove;
    }
    EXPECT_EQ(moves, 2); // outer and inner ring
    ASSERT_GT(controls, 0);
    ASSERT_EQ(o.GetCubicCount(), o.GetQuadraticCount() + controls);

    // i walks the quadratic points and j the cubic ones. j gains one extra step at each control,
    // because one quadratic control becomes two cubic ones.
    size_t j = 0;
    for (size_t i = 0; i < q.size(); ++i, ++j) {
        const bool beforeMove = i + 1 < q.size() && qk[i + 1] == kGlyphPointMove;
        const bool last = i + 1 == q.size();
        EXPECT_EQ(bool(o.m_cubicKinds[j] & kGlyphPointClose), last || beforeMove) << i;
        // The quadratic array closes a figure only at the very end here,
        // where the figure ends on a point of the curve.
        EXPECT_EQ(bool(qk[i] & kGlyphPointClose), last) << i;
        if (qk[i] != kGlyphPointBezier) {
            EXPECT_TRUE(o.m_cubicPoints[j].IsEqual(q[i])) << i;
            continue;
        }
        // The formulas need a curve point on both sides of the control, so a figure may neither
        // start nor end on one. With p0.x = 0, control 3 and p1.x = 9, the cubic controls lie at 2
        // and 5.
        const CPointD& p0 = o.m_cubicPoints[j - 1];
        const CPointD& p1 = q[i + 1];
        EXPECT_TRUE(o.m_cubicPoints[j].IsEqual(CPointD((p0.x + 2 * q[i].x) / 3, (p0.y + 2 * q[i].y) / 3))) << i;
        EXPECT_TRUE(o.m_cubicPoints[j + 1].IsEqual(CPointD((2 * q[i].x + p1.x) / 3, (2 * q[i].y + p1.y) / 3))) << i;
        EXPECT_EQ(o.m_cubicKinds[j + 1], kGlyphPointBezier);
        ++j;
    }
}

TEST_F(GlyphOutline, SizeScalesTheOutline)
{
    auto smallOwned = MakeGlyph('g', 10);
    CTextGlyph& small = *smallOwned;
    auto largeOwned = MakeGlyph('g', 30);
    CTextGlyph& large = *largeOwned;
    ASSERT_EQ(small.LoadOutline(), 1);
    ASSERT_EQ(large.LoadOutline(), 1);
    ASSERT_EQ(small.GetCubicCount(), large.GetCubicCount());
    for (int i = 0; i < small.GetCubicCount(); ++i) {
        // Sizes 10 and 30 differ by exactly 3 because both scale the same outline; rounding points
        // to pixels at either size would break this.
        EXPECT_NEAR(large.m_cubicPoints[i].x, 3 * small.m_cubicPoints[i].x, 1e-9);
        EXPECT_NEAR(large.m_cubicPoints[i].y, 3 * small.m_cubicPoints[i].y, 1e-9);
    }
}

TEST_F(GlyphOutline, LoaderPutsTheBaselineAtTheFaceAscent)
{
    auto aloneOwned = MakeGlyph('x', 20);
    CTextGlyph& alone = *aloneOwned;
    ASSERT_EQ(alone.LoadOutline(), 1);
    CGlyphFontLoader loader;
    auto runOwned = MakeGlyph('x', 20);
    CTextGlyph& run = *runOwned;
    ASSERT_EQ(run.LoadOutlineWith(loader), 1);
    ASSERT_EQ(run.GetQuadraticCount(), alone.GetQuadraticCount());
    // LoadOutline puts the baseline 1024 units below the top, the loader at the ascent. An ascent
    // of 1152 would shift size 20 by 20 * 128 / 1024 = 2.5 pixels. The face can be asked here
    // because the load above has opened it.
    const double shift = 20.0 * (loader.face.GetAscent() - 1024) / 1024;
    for (int i = 0; i < run.GetQuadraticCount(); ++i) {
        EXPECT_DOUBLE_EQ(run.m_quadPoints[i].x, alone.m_quadPoints[i].x);
        EXPECT_NEAR(run.m_quadPoints[i].y, alone.m_quadPoints[i].y + shift, 1e-9);
    }
    EXPECT_EQ(run.m_advance, alone.m_advance);
}

TEST_F(GlyphOutline, ParagraphBreaksAndSpacesHaveNoOutline)
{
    CTextGlyph paragraph("DejaVu Sans", 12);
    paragraph.m_glyphKind = CTextGlyph::ParagraphBreak;
    paragraph.m_character[0] = CTextGlyph::ParagraphBreakChar;
    auto spaceOwned = MakeGlyph(' ', 12);
    CTextGlyph& space = *spaceOwned;
    CGlyphFontLoader loader;
    for (CTextGlyph* g : {&paragraph, &space}) {
        ASSERT_EQ(g->LoadOutline(), 1);
        EXPECT_EQ(g->GetCubicCount(), 0);
        EXPECT_EQ(g->GetQuadraticCount(), 0);
        // A glyph without an outline still has a line height, so an empty line takes up room.
        EXPECT_GT(g->m_lineHeight, 0);
    }
    // The extra pixel that other advances get is not added for a paragraph break.
    EXPECT_EQ(paragraph.m_advance, 0);
    EXPECT_GT(space.m_advance, 1);
    ASSERT_EQ(paragraph.LoadOutlineWith(loader), 1);
    EXPECT_EQ(paragraph.m_advance, 0);
}

// A glyph whose font is not installed draws with the font the system
// substitutes for it, by either road, and keeps its own font name.
TEST_F(GlyphOutline, MissingFontDrawsWithTheSystemSubstitute)
{
    const CString substitute = CSystemFontList::GetInstance()->GetSubstitute(kMissingFont);
    ASSERT_FALSE(substitute.IsEmpty());
    ASSERT_NE(substitute, kMissingFont);
    auto expectedOwned = MakeGlyph('a', 50, substitute);
    CTextGlyph& expected = *expectedOwned;
    ASSERT_EQ(expected.LoadOutline(), 1);
    ASSERT_GT(expected.GetCubicCount(), 0);

    auto gOwned = MakeGlyph('a', 12);
    CTextGlyph& g = *gOwned;
    ASSERT_EQ(g.LoadOutline(), 1);
    // The glyph already holds an outline of DejaVu Sans at size 12, so the second load has to
    // replace it and not keep or extend it.
    g.SetFontName(kMissingFont);
    g.m_size = 50;
    ASSERT_EQ(g.LoadOutline(), 1);
    EXPECT_STREQ(g.GetFontName(), kMissingFont);
    EXPECT_TRUE(SameOutline(g, expected));
    EXPECT_EQ(g.m_advance, expected.m_advance);
    EXPECT_DOUBLE_EQ(g.m_ascent, expected.m_ascent);

    CGlyphFontLoader loader;
    auto viaLoaderOwned = MakeGlyph('a', 50, kMissingFont);
    CTextGlyph& viaLoader = *viaLoaderOwned;
    ASSERT_EQ(viaLoader.LoadOutlineWith(loader), 1);
    CGlyphFontLoader substituteLoader;
    // Loaded again through a loader, since the baseline from LoadOutline above would not match
    // that of viaLoader.
    ASSERT_EQ(expected.LoadOutlineWith(substituteLoader), 1);
    EXPECT_TRUE(SameOutline(viaLoader, expected));
    EXPECT_EQ(viaLoader.m_advance, expected.m_advance);
    // Drawing with a substitute does not count as a failed font.
    EXPECT_TRUE(loader.failedFonts.empty());
}

// A loader that held another font opens the missing font's substitute for
// it, and every later glyph of the missing font, instead of drawing them
// with the face of the glyph before.
TEST_F(GlyphOutline, LoaderTurnsFromAnotherFontToTheSubstitute)
{
    constexpr const char* kSerif = "DejaVu Serif";
    KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont(kSerif) != nullptr,
                               "DejaVu Serif is not installed");
    const CString substitute = CSystemFontList::GetInstance()->GetSubstitute(kMissingFont);
    // If the substitute were the serif font itself, a loader that wrongly kept its old face would
    // give the same outline and go unnoticed.
    KESTRAVA_REQUIRE_INSTALLED(substitute.CompareNoCase(kSerif) != 0, "the system substitutes DejaVu Serif");
    CGlyphFontLoader loader;
    auto serifOwned = MakeGlyph('a', 40, kSerif);
    ASSERT_EQ(serifOwned->LoadOutlineWith(loader), 1);
    // The first letter makes the loader change fonts; the second finds the substitute already
    // open.
    for (const char c : {'a', 'b'}) {
        auto missingOwned = MakeGlyph(c, 40, kMissingFont);
        auto expectedOwned = MakeGlyph(c, 40, substitute);
        // The expected glyph gets its own loader, so the shared one goes straight from the serif
        // font to the missing one.
        CGlyphFontLoader own;
        ASSERT_EQ(expectedOwned->LoadOutlineWith(own), 1);
        ASSERT_EQ(missingOwned->LoadOutlineWith(loader), 1) << c;
        EXPECT_TRUE(SameOutline(*missingOwned, *expectedOwned)) << c;
        EXPECT_EQ(missingOwned->m_advance, expectedOwned->m_advance) << c;
        // The loader remembers the name that was asked for, not that of the substitute.
        EXPECT_EQ(loader.fontName, kMissingFont);
    }
    EXPECT_TRUE(loader.failedFonts.empty());
}

TEST_F(GlyphOutline, LoaderReopensForAnotherStyleOfTheSameFont)
{
    auto regularOwned = MakeGlyph('l', 100);
    CTextGlyph& regular = *regularOwned;
    ASSERT_EQ(regular.LoadOutline(), 1);
    CGlyphFontLoader loader;
    auto boldOwned = MakeGlyph('l', 100);
    CTextGlyph& bold = *boldOwned;
    bold.m_weight = 700;
    ASSERT_EQ(bold.LoadOutlineWith(loader), 1);
    auto afterOwned = MakeGlyph('l', 100);
    CTextGlyph& after = *afterOwned;
    // The font name is the same as for the bold glyph, so the loader has to compare the style too,
    // or this glyph would come out bold.
    ASSERT_EQ(after.LoadOutlineWith(loader), 1);
    // DejaVu Sans has a bold file: the bold "l" is wider, and the regular
    // one after it is the regular outline again.
    EXPECT_GT(bold.m_quadPoints[2].x - bold.m_quadPoints[0].x, regular.m_quadPoints[2].x - regular.m_quadPoints[0].x);
    ASSERT_EQ(after.GetQuadraticCount(), regular.GetQuadraticCount());
    for (int i = 0; i < after.GetQuadraticCount(); ++i)
        EXPECT_DOUBLE_EQ(after.m_quadPoints[i].x, regular.m_quadPoints[i].x) << i;
}

} // namespace
