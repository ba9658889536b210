/*
 * Checks how the text editor breaks a chain of glyphs into paragraphs and lines, and which
 * positions, spacing and box size come out. Most texts get fixed metrics under a font name that is
 * not installed, so expected numbers can be worked out by hand. A small holder object runs the
 * layout, which writes into the text's own glyphs; results are then read from those glyphs and
 * from the editor's lines. The last test uses a real font and a free function in place of an
 * editor.
 */
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include "mordalen/fonts/SystemFontList.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A font that is not installed: the layout keeps the metrics given here.
constexpr const char* kUnloadedFont = "Hand Measured Font";

// The tables fill this by position, so the order of the fields matters: {10, 0, true} is a
// paragraph break with advance 10.
struct GlyphRun
{
    int advance = 10;
    int position = CTextGlyph::Normal;
    bool paragraphBreak = false;
};

// A text in the box (0, 0)-(width, height) whose glyphs have the given
// advances and ascent 10, descent 3, leading 1, line height 14, size 12.
std::unique_ptr<CTextField> MakeText(int width, int height, const std::vector<GlyphRun>& glyphs,
                                     int alignment = 1)
{
    auto text = std::make_unique<CTextField>();
    text->m_right = width;
    text->m_bottom = height;
    for (const GlyphRun& glyphRun : glyphs) {
        CTextGlyph* g = text->GetGlyphs().Append(new CTextGlyph(kUnloadedFont, 12));
        g->m_character[0] = 'x';
        if (glyphRun.paragraphBreak) {
            g->m_glyphKind = CTextGlyph::ParagraphBreak;
            g->m_character[0] = CTextGlyph::ParagraphBreakChar;
        }
        g->m_advance = glyphRun.advance;
        g->m_charPosition = glyphRun.position;
        g->m_ascent = 10;
        g->m_descent = 3;
        g->m_leading = 1;
        g->m_lineHeight = 14;
        g->m_lineSpacing = 2;
        // 1 is left, 2 centred and 4 right, as the tables below use them.
        g->m_alignment = uint8_t(alignment);
    }
    return text;
}

std::vector<GlyphRun> Plain(int count, int advance = 10)
{
    return std::vector<GlyphRun>(size_t(count), GlyphRun{advance});
}

std::vector<double> Xs(const CTextField& text)
{
    std::vector<double> xs;
    for (const CTextGlyph* g = text.GetGlyphs().GetHead(); g; g = g->GetNext())
        xs.push_back(g->m_x);
    return xs;
}

// Lays the text out in an editor that gives the chain back at the end.
struct Laid
{
    // The editor works on the text's own glyphs, so the text must outlive this object. The tests
    // declare the text first: locals are destroyed in reverse order, and DetachGlyphs then runs
    // while the text still exists.
    explicit Laid(CTextField& text) : editor(text) { editor.Layout(); }
    ~Laid() { editor.DetachGlyphs(); }
    CTextEditor editor;
};

TEST(TextLayout, EmptyTextHasNoParagraphs)
{
    auto text = MakeText(100, 20, {});
    Laid laid(*text);
    EXPECT_TRUE(laid.editor.GetParagraphs().empty());
    EXPECT_EQ(laid.editor.GetLineCount(), 0);
    EXPECT_EQ(laid.editor.GetLine(0), nullptr);
}

TEST(TextLayout, LeftAlignedGlyphsFillLinesCharacterByCharacter)
{
    // Margins 0 leave the 3-unit inset: glyphs from x 3 while they end by 97.
    auto text = MakeText(100, 20, Plain(12));
    // The ninth glyph runs from 83 to 93. A tenth would end at 103, past 97, so it opens the
    // second line at x 3.
    Laid laid(*text);
    EXPECT_EQ(laid.editor.GetLineCount(), 2);
    EXPECT_EQ(laid.editor.GetLine(0)->glyphCount, 9);
    EXPECT_EQ(Xs(*text), (std::vector<double>{3, 13, 23, 33, 43, 53, 63, 73, 83, 3, 13, 23}));
    // Both results count from 0 and start at -1 here, so FindGlyph has to write them.
    int line = -1, index = -1;
    const CTextGlyph* tenth = text->GetGlyphs().GetAt(9);
    EXPECT_EQ(laid.editor.FindGlyph(tenth, &line, &index), tenth);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 0);
}

TEST(TextLayout, HorizontalPlacementRules)
{
    // A box of 100 has room from 3 to 97. Two glyphs of 10 start at 97 - 20 = 77 when
    // right-aligned and at 50 - 10 = 40 when centred. In the box of 12 each glyph ends at the
    // right inset, 12 - 3 = 9, and so starts at -1.
    const struct
    {
        const char* what;
        int width;
        int alignment;
        int leftMargin;
        int indent;
        std::vector<GlyphRun> glyphs;
        std::vector<double> xs;
    } cases[] = {
        {"right aligned ends at the right inset", 100, 4, 0, 0, Plain(2), {77, 87}},
        {"centred on the whole room", 100, 2, 0, 0, Plain(2), {40, 50}},
        {"centring ignores a large left margin", 100, 2, 40, 0, Plain(2), {40, 50}},
        {"the first line starts after the indent", 100, 1, 0, 5, Plain(2), {8, 18}},
        {"superscript and subscript advance by half",
         100,
         1,
         0,
         0,
         {{10, CTextGlyph::Superscript}, {10, CTextGlyph::Subscript}, {10}},
         {3, 8, 13}},
        {"a box narrower than a glyph: a line each at W - R", 12, 1, 0, 0, Plain(3), {-1, -1, -1}},
        {"a paragraph break takes no room", 100, 1, 0, 0, {{10}, {10, 0, true}, {10}}, {3, 13, 3}},
    };
    for (const auto& c : cases) {
        auto text = MakeText(c.width, 20, c.glyphs, c.alignment);
        text->GetGlyphs().GetHead()->m_leftMargin = c.leftMargin;
        text->GetGlyphs().GetHead()->m_indent = c.indent;
        Laid laid(*text);
        EXPECT_EQ(Xs(*text), c.xs) << c.what;
    }
}

TEST(TextLayout, MarginsSpacingAndBreaksTable)
{
    // A right margin of 20 in a box of 60 ends lines at 60 - 3 - 20 = 37: three glyphs end at 33,
    // a fourth would end at 43. With spacing 5 in a box of 50 the limit is 47: the third glyph
    // would end at 43 by its advance but at 48 with its spacing, so it moves down.
    const struct
    {
        const char* what;
        int width;
        int alignment;
        int leftMargin;
        int rightMargin;
        int spacing;
        int glyphs;
        std::vector<double> xs;
        std::vector<int> lineCounts;
    } cases[] = {
        {"left margin moves the start", 100, 1, 10, 0, 0, 2, {13, 23}, {2}},
        {"right margin breaks earlier", 60, 1, 0, 20, 0, 4, {3, 13, 23, 3}, {3, 1}},
        {"right margin moves right-aligned text", 100, 4, 0, 20, 0, 2, {57, 67}, {2}},
        {"letter spacing follows each glyph", 100, 1, 0, 0, 5, 3, {3, 18, 33}, {3}},
        {"letter spacing counts for the break", 50, 1, 0, 0, 5, 4, {3, 18, 3, 18}, {2, 2}},
        // Each glyph fits by its advance but never with its spacing: every
        // line still takes one glyph, and the layout ends.
        {"spacing wider than the room", 50, 1, 0, 0, 100, 3, {3, 3, 3}, {1, 1, 1}},
        {"margins wider than the box: a line a glyph", 40, 1, 50, 50, 0, 2, {30, 30}, {1, 1}},
    };
    for (const auto& c : cases) {
        auto text = MakeText(c.width, 20, Plain(c.glyphs), c.alignment);
        // Margins are not copied from a paragraph's first glyph to the others, so each glyph is
        // given them.
        for (CTextGlyph* g = text->GetGlyphs().GetHead(); g; g = g->GetNext()) {
            g->m_leftMargin = c.leftMargin;
            g->m_rightMargin = c.rightMargin;
            g->m_letterSpacing = c.spacing;
        }
        Laid laid(*text);
        EXPECT_EQ(Xs(*text), c.xs) << c.what;
        std::vector<int> counts;
        for (int i = 0; i < laid.editor.GetLineCount(); ++i)
            counts.push_back(laid.editor.GetLine(i)->glyphCount);
        EXPECT_EQ(counts, c.lineCounts) << c.what;
    }
}

TEST(TextLayout, LineSpacingSeparatesTheLines)
{
    // Width 32 ends lines at 29: two glyphs end at 23 and a third would end at 33, so four glyphs
    // make two lines.
    auto text = MakeText(32, 20, Plain(4));
    text->GetGlyphs().GetHead()->m_lineSpacing = 10;
    Laid laid(*text);
    ASSERT_EQ(laid.editor.GetLineCount(), 2);
    // The line's largest spacing goes to every glyph of the line; the next
    // line starts 3.5 + 10.5 + 10 + 1.5 lower.
    EXPECT_EQ(text->GetGlyphs().GetAt(1)->m_lineSpacing, 10);
    EXPECT_EQ(text->GetGlyphs().GetAt(3)->m_y - text->GetGlyphs().GetAt(0)->m_y, 25.5);
}

TEST(TextLayout, AnIndentThatLeavesNoRoomStartsWithAPlaceholderLine)
{
    auto text = MakeText(50, 20, Plain(2));
    text->GetGlyphs().GetHead()->m_indent = 60;
    Laid laid(*text);
    ASSERT_EQ(laid.editor.GetLineCount(), 2);
    // The indent of 60 leaves no room in a box of 50, so this line holds none of the text's
    // glyphs. Its first glyph lies outside the text's chain, at the right inset 50 - 3 = 47. The
    // text follows on the next line from x 3, without the indent.
    const CTextLine* placeholder = laid.editor.GetLine(0);
    EXPECT_EQ(placeholder->kind, CTextLine::Placeholder);
    EXPECT_EQ(placeholder->first->m_x, 47);
    EXPECT_EQ(placeholder->ascent, 10);
    EXPECT_EQ(laid.editor.GetLine(1)->glyphCount, 2);
    EXPECT_EQ(Xs(*text), (std::vector<double>{3, 13}));
}

// Glyph and spacing together never fit here, so a layout that waited for room would not end;
// taking at least one glyph a line makes it advance.
TEST(TextLayout, EveryLineTakesAGlyphEvenWithHugeLetterSpacing)
{
    auto text = MakeText(100, 20, Plain(3));
    for (CTextGlyph* g = text->GetGlyphs().GetHead(); g; g = g->GetNext())
        g->m_letterSpacing = 1000;
    Laid laid(*text);
    EXPECT_EQ(laid.editor.GetLineCount(), 3);
}

TEST(TextLayout, ParagraphsShareTheirFirstGlyphsSettings)
{
    auto text = MakeText(100, 20, {{10}, {10}, {10, 0, true}, {10}, {10}});
    CTextGlyph* first = text->GetGlyphs().GetHead();
    first->m_alignment = 4;
    first->m_offsetX = 5;
    first->m_paragraphValue = 6;
    first->m_leftMargin = 20;
    CTextGlyph* second = first->GetNext();
    second->m_leftMargin = 30;
    Laid laid(*text);
    ASSERT_EQ(laid.editor.GetParagraphs().size(), 2u);
    // The break belongs to the paragraph it ends, so the count is 2 + 1 = 3.
    EXPECT_EQ(laid.editor.GetParagraphs()[0].glyphCount, 3);
    EXPECT_EQ(second->m_alignment, 4);
    EXPECT_EQ(second->m_offsetX, 5);
    EXPECT_EQ(second->m_paragraphValue, 6);
    EXPECT_EQ(second->m_leftMargin, 30); // margins are not copied
    // The second paragraph keeps its own (left) alignment.
    EXPECT_EQ(text->GetGlyphs().GetAt(3)->m_x, 3);
}

TEST(TextLayout, LinesArePlacedOnTheTwentiethPixelGrid)
{
    // Ascent 10, descent 3, leading 1 become 10.5, 3.5 and 1.5; lines start
    // 2 below the top and follow each other by 3.5 + 10.5 + 2 + 1.5.
    auto text = MakeText(32, 20, {{10}, {10, CTextGlyph::Subscript}, {10, CTextGlyph::Superscript}, {10}, {10}});
    // Sub- and superscript advance by half: 10, 5 and 5 end at 23, and a further 10 would end at
    // 33, past 29. The first line therefore takes three glyphs and the second two.
    Laid laid(*text);
    ASSERT_EQ(laid.editor.GetLineCount(), 2);
    std::vector<double> ys;
    for (const CTextGlyph* g = text->GetGlyphs().GetHead(); g; g = g->GetNext())
        ys.push_back(g->m_y);
    EXPECT_EQ(ys, (std::vector<double>{3.5, 9.75, 3.5, 3.5 + 17.5, 3.5 + 17.5}));
    // 10.5 + 3.5 + 1.5 = 15.5: the height leaves out the line spacing of 2, which completes the
    // step of 17.5.
    EXPECT_EQ(laid.editor.GetLine(0)->height, 15.5);
    // 2 + 2 x 17.5 = 37: the box grows to 37 + 4.
    EXPECT_EQ(laid.editor.m_boxBottom, 41);
    EXPECT_EQ(laid.editor.m_localBottom, 41);

    // Removing text never shrinks the box.
    delete text->GetGlyphs().Unlink(text->GetGlyphs().GetTail());
    laid.editor.Layout();
    EXPECT_EQ(laid.editor.m_boxBottom, 41);
}

TEST(TextLayout, FitWidestGlyphWidensTheBox)
{
    // The first glyph needs indent, advance and both insets, 35 + 10 + 3 + 3 = 51. That is more
    // than the 40 + 6 = 46 of the wider second glyph.
    auto text = MakeText(10, 20, {{10}, {40}});
    text->GetGlyphs().GetHead()->m_indent = 35;
    Laid laid(*text);
    laid.editor.FitWidestGlyph();
    EXPECT_EQ(laid.editor.m_boxRight, 51);
}

TEST(TextLayout, LayoutOffTheStageGivesTheGlyphsOutlinesAndPlaces)
{
    KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont("DejaVu Sans"), "DejaVu Sans is not installed");
    auto text = std::make_unique<CTextField>();
    text->m_right = 400;
    // Too low for glyphs of size 20, so a layout that wrote a grown box back to the text would be
    // noticed.
    text->m_bottom = 10;
    for (char c : std::string("Hi you")) {
        CTextGlyph* g = text->GetGlyphs().Append(new CTextGlyph("DejaVu Sans", 20));
        g->m_character[0] = c;
        g->m_italic = 0;
    }
    LayoutTextField(*text);
    ASSERT_EQ(text->GetGlyphs().GetCount(), 6);
    // The advances come from the installed font, so no coordinate is fixed: each glyph must start
    // where the advances before it end.
    double pen = 3;
    for (const CTextGlyph* g = text->GetGlyphs().GetHead(); g; g = g->GetNext()) {
        EXPECT_EQ(g->m_x, pen);
        EXPECT_GT(g->m_y, 2);
        EXPECT_EQ(g->GetCubicCount() == 0, g->IsSpace());
        pen += g->m_advance;
    }
    // The text's own box stays as it was.
    EXPECT_EQ(text->m_bottom, 10);
}

} // namespace
