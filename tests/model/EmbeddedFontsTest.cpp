#include "model/text/EmbeddedFonts.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"

#include "mordalen/fonts/SystemFontList.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kInstalledFace = "DejaVu Sans";

// A box glyph of the given width and advance, 800 units tall above the
// baseline (y down).
CEmbeddedFontDesc::CGlyph BoxOutlineGlyph(char16_t code, int width, int advance)
{
    CEmbeddedFontDesc::CGlyph glyph;
    glyph.m_code = code;
    glyph.m_advance = advance;
    const std::vector<std::pair<int, int>> corners = {{0, -800}, {width, -800}, {width, 0}, {0, 0}, {0, -800}};
    for (size_t i = 0; i < corners.size(); ++i) {
        CPathPointDesc point;
        point.m_x = corners[i].first;
        point.m_y = corners[i].second;
        point.m_kind = i == 0 ? kPointMoveTo : kPointLineTo;
        glyph.m_outline.push_back(point);
    }
    return glyph;
}

// A font under an installed face's name whose glyphs and metrics are
// nothing like that face's: "A" and "B" only.
CEmbeddedFontDesc BoxFont(const char* name = "dejavu SANS", uint8_t style = 0)
{
    CEmbeddedFontDesc font;
    font.m_name = name;
    font.m_style = style;
    font.m_ascent = 900;
    font.m_descent = 200;
    font.m_leading = 100;
    font.m_glyphs = {BoxOutlineGlyph(u'B', 300, 2048), BoxOutlineGlyph(u'A', 500, 1500)};
    return font;
}

std::unique_ptr<CTextGlyph> MakeSansGlyph(char c, int size, int weight = 400)
{
    auto g = std::make_unique<CTextGlyph>(kInstalledFace, size);
    g->m_character[0] = c;
    g->m_italic = 0;
    g->m_weight = weight;
    if (c == CTextGlyph::ParagraphBreakChar)
        g->m_glyphKind = CTextGlyph::ParagraphBreak;
    return g;
}

class EmbeddedFontGlyphs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont(kInstalledFace), "DejaVu Sans is not installed");
        m_fonts.Add(BoxFont());
        m_loader.embeddedFonts = &m_fonts;
    }

    CEmbeddedFonts m_fonts;
    CGlyphFontLoader m_loader;
};

} // namespace

TEST(EmbeddedFonts, AFontOfAKeptNameAndStyleAddsOnlyTheGlyphsItLacks)
{
    CEmbeddedFonts fonts;
    fonts.Add(BoxFont());
    CEmbeddedFontDesc more = BoxFont("DejaVu Sans");
    more.m_ascent = 1;
    more.m_glyphs = {BoxOutlineGlyph(u'C', 100, 700), BoxOutlineGlyph(u'A', 999, 999)};
    fonts.Add(more);
    fonts.Add(BoxFont(kInstalledFace, kFontBold));

    ASSERT_EQ(fonts.GetFonts().size(), 2u);
    const CEmbeddedFontDesc* regular = fonts.Find("DEJAVU sans", 0);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->m_ascent, 900);
    std::u16string codes;
    for (const CEmbeddedFontDesc::CGlyph& glyph : regular->m_glyphs)
        codes += glyph.m_code;
    EXPECT_EQ(codes, u"ABC");
    // The first glyph of a code stays.
    ASSERT_NE(CEmbeddedFonts::FindGlyph(*regular, u'A'), nullptr);
    EXPECT_EQ(CEmbeddedFonts::FindGlyph(*regular, u'A')->m_advance, 1500);
    EXPECT_EQ(CEmbeddedFonts::FindGlyph(*regular, u'D'), nullptr);
    EXPECT_NE(fonts.Find(kInstalledFace, kFontBold), fonts.Find(kInstalledFace, 0));
    EXPECT_EQ(fonts.Find(kInstalledFace, kFontItalic), nullptr);
    EXPECT_EQ(fonts.Find("Other", 0), nullptr);
}

TEST_F(EmbeddedFontGlyphs, AKeptGlyphTakesItsOutlineAdvanceAndMetrics)
{
    auto a = MakeSansGlyph('A', 1024);
    ASSERT_EQ(a->LoadOutlineWith(m_loader), 1);
    // The box's corners at the glyph's size, the baseline the font's ascent
    // below the glyph's top.
    ASSERT_EQ(a->GetQuadraticCount(), 5);
    EXPECT_DOUBLE_EQ(a->m_quadPoints[0].x, 0);
    EXPECT_DOUBLE_EQ(a->m_quadPoints[0].y, 100);
    EXPECT_DOUBLE_EQ(a->m_quadPoints[2].x, 500);
    EXPECT_DOUBLE_EQ(a->m_quadPoints[2].y, 900);
    EXPECT_EQ(a->m_advance, 1501);
    EXPECT_DOUBLE_EQ(a->m_ascent, 900);
    EXPECT_DOUBLE_EQ(a->m_descent, 200);
    EXPECT_DOUBLE_EQ(a->m_leading, 100);

    auto paragraph = MakeSansGlyph(CTextGlyph::ParagraphBreakChar, 1024);
    ASSERT_EQ(paragraph->LoadOutlineWith(m_loader), 1);
    EXPECT_EQ(paragraph->GetCubicCount(), 0);
    EXPECT_EQ(paragraph->m_advance, 0);
    EXPECT_EQ(paragraph->m_lineHeight, 1200);
}

// A character the kept font lacks, or another style of its name, comes from
// the installed font as without kept fonts.
TEST_F(EmbeddedFontGlyphs, WhatTheKeptFontLacksComesFromTheInstalledFont)
{
    struct Case
    {
        char character;
        int weight;
    };
    for (const Case c : {Case{'C', 400}, Case{'A', 700}, Case{' ', 400}}) {
        auto kept = MakeSansGlyph(c.character, 40, c.weight);
        ASSERT_EQ(kept->LoadOutlineWith(m_loader), 1);
        CGlyphFontLoader installedOnly;
        auto installed = MakeSansGlyph(c.character, 40, c.weight);
        ASSERT_EQ(installed->LoadOutlineWith(installedOnly), 1);
        EXPECT_EQ(kept->m_advance, installed->m_advance) << c.character;
        EXPECT_EQ(kept->m_lineHeight, installed->m_lineHeight) << c.character;
        EXPECT_EQ(kept->m_cubicPoints.size(), installed->m_cubicPoints.size()) << c.character;
    }
}

// A text laid out in a kept font advances by the font's advances, and a
// character typed that the font lacks sits between them at the installed
// font's advance.
TEST_F(EmbeddedFontGlyphs, ATextLaysOutWithTheKeptAdvances)
{
    auto text = std::make_unique<CTextField>();
    text->m_right = 400;
    text->m_bottom = 10;
    for (char c : std::string("ACB")) {
        CTextGlyph* g = text->GetGlyphs().Append(MakeSansGlyph(c, 20).release());
        g->m_alignment = 1;
    }
    LayoutTextField(*text, &m_fonts);
    const CTextGlyph* a = text->GetGlyphs().GetHead();
    const CTextGlyph* c = a->GetNext();
    const CTextGlyph* b = c->GetNext();
    EXPECT_EQ(a->m_advance, 20 * 1500 / 1024 + 1);
    EXPECT_EQ(b->m_advance, 20 * 2048 / 1024 + 1);
    EXPECT_DOUBLE_EQ(c->m_x, a->m_x + a->m_advance);
    EXPECT_DOUBLE_EQ(b->m_x, c->m_x + c->m_advance);

    LayoutTextField(*text);
    EXPECT_NE(text->GetGlyphs().GetHead()->m_advance, 20 * 1500 / 1024 + 1);
}
