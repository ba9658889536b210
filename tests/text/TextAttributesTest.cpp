/*
 * Checks which glyphs and paragraphs a change of format reaches in a text editor, and what the
 * edited text field takes from it. Make builds a two-paragraph text of a chosen type and ties it
 * to the fixture's m_text; the tests then call the editor's setters and read back the glyph chain,
 * the editor's defaults and m_text. The fixture owns m_text, and each test clears m_editedText
 * when it is done with an editor.
 */
#include "TextEditorFixture.h"

#include "model/text/TextField.h"
#include "model/text/TextStates.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {

std::vector<int> Alignments(const CTextEditor& editor)
{
    return GlyphValues(editor, [](const CTextGlyph& g) { return int(g.m_alignment); });
}


class TextAttributes : public ::testing::Test
{
protected:
    // Make measures and types glyphs in this font, so the check has to come before a test's body.
    void SetUp() override { KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed"); }

    // "ab|cd" of the given type, the caret and selection as given.
    std::unique_ptr<CTextEditor> Make(int type, CTextPos start, CTextPos end)
    {
        auto editor = MakeMonoEditor(10, QStringLiteral("ab\rcd"));
        editor->m_editedText = &m_text;
        // The glyphs were typed before the type was chosen, so each one is given it here along
        // with the editor.
        for (CTextGlyph* g = editor->GetGlyphs(); g; g = g->GetNext())
            g->m_textKind = uint8_t(type);
        editor->m_textType = type;
        editor->SetSelection(start, end);
        editor->SetCaret(end);
        return editor;
    }

    CTextField m_text;
};

TEST_F(TextAttributes, ScopeTable)
{
    // Both lists follow the chain a, b, break, c, d. With {0, 1} to {1, 1} the size reaches b, the
    // break and c, while the alignment reaches both paragraphs in full, because each has a
    // selected glyph other than a break.
    const struct
    {
        const char* what;
        int type;
        CTextPos start, end;
        std::vector<int> sizes;
        std::vector<int> alignments;
    } cases[] = {
        {"static, collapsed caret: no glyph, the caret's paragraph", CTextField::Static, {1, 1}, {1, 1},
         {20, 20, 20, 20, 20}, {1, 1, 1, 4, 4}},
        {"static, partial selection: the selected glyphs, their paragraphs", CTextField::Static, {0, 1}, {1, 1},
         {20, 30, 30, 30, 20}, {4, 4, 4, 4, 4}},
        {"static, only a break selected: no paragraph", CTextField::Static, {0, 2}, {1, 0},
         {20, 20, 30, 20, 20}, {1, 1, 1, 1, 1}},
        {"dynamic, collapsed caret: the whole text", CTextField::Dynamic, {0, 1}, {0, 1},
         {30, 30, 30, 30, 30}, {4, 4, 4, 4, 4}},
        {"HTML, partial selection", CTextField::Html, {1, 0}, {1, 1}, {20, 20, 20, 30, 20}, {1, 1, 1, 4, 4}},
    };
    for (const auto& c : cases) {
        auto editor = Make(c.type, c.start, c.end);
        editor->SetFontSize(30);
        editor->SetAlignment(4);
        EXPECT_EQ(Sizes(*editor), c.sizes) << c.what;
        EXPECT_EQ(Alignments(*editor), c.alignments) << c.what;
        // The value becomes the default of new characters and the text's.
        EXPECT_EQ(editor->m_fontSize, 30) << c.what;
        EXPECT_EQ(m_text.m_fontSize, 30) << c.what;
        editor->m_editedText = nullptr;
    }
}

TEST_F(TextAttributes, DynamicAndHtmlTextsKeepNoSpacingOrPosition)
{
    for (int type : {CTextField::Dynamic, CTextField::Html}) {
        auto editor = Make(type, {0, 0}, {0, 1});
        // A spacing that is already there has to go too; without this line the test would also
        // pass if the setter merely ignored the 7.
        editor->GetGlyphs()->m_letterSpacing = 4;
        editor->SetCharSpacing(7);
        editor->SetCharPosition(CTextGlyph::Superscript);
        for (const CTextGlyph* g = editor->GetGlyphs(); g; g = g->GetNext()) {
            EXPECT_EQ(g->m_letterSpacing, 0) << type;
            EXPECT_EQ(g->m_charPosition, CTextGlyph::Normal) << type;
        }
        editor->m_editedText = nullptr;
    }
    // A static text does keep a position, here on the selected first glyph alone.
    auto editor = Make(CTextField::Static, {0, 0}, {0, 1});
    editor->SetCharPosition(CTextGlyph::Subscript);
    EXPECT_EQ(editor->GetGlyphs()->m_charPosition, CTextGlyph::Subscript);
    EXPECT_EQ(editor->GetGlyphs()->GetNext()->m_charPosition, CTextGlyph::Normal);
    editor->m_editedText = nullptr;
}

// A text turned dynamic keeps one format, its first glyph's: the stored
// text, whose format the exported edit text takes, shows it too.
TEST_F(TextAttributes, ATextTurnedDynamicTakesItsFirstGlyphsFormat)
{
    auto editor = Make(CTextField::Static, {0, 0}, {0, 0});
    // The editor's defaults now differ from the glyphs, so the checks tell which of the two the
    // stored format came from.
    editor->m_fontName = "Arial";
    editor->m_fontSize = 12;
    editor->GetGlyphs()->m_weight = 700;
    editor->SetTextType(CTextField::Dynamic);
    const std::unique_ptr<CTextField> stored = MakeTextFieldFromEditor(*editor);
    EXPECT_EQ(stored->m_kind, CTextField::Dynamic);
    EXPECT_EQ(stored->m_fontName, kMonoFont);
    EXPECT_EQ(stored->m_fontSize, kMonoSize);
    EXPECT_EQ(stored->m_weight, 700);
    EXPECT_EQ(m_text.m_fontName, kMonoFont);
    EXPECT_EQ(Sizes(*editor), std::vector<int>(5, kMonoSize));
    editor->m_editedText = nullptr;
}

TEST_F(TextAttributes, ALeftMarginTooWideForTheBoxIsCut)
{
    auto editor = Make(CTextField::Static, {0, 1}, {0, 1});
    const int box = editor->m_boxRight;
    // With an advance of 12, m_boxRight is 6 + 120 + 6 = 132, and the 1000 is cut to 132 - 12 - 6
    // = 114.
    editor->SetLeftMargin(1000);
    const CTextGlyph* first = editor->GetGlyphs();
    // The widest glyph of the paragraph and 6 units still fit.
    EXPECT_EQ(first->m_leftMargin, box - MonoAdvance() - 6);
    // The fourth glyph starts the second paragraph, which the caret is not in.
    EXPECT_EQ(first->GetNext()->GetNext()->GetNext()->m_leftMargin, 0);
    editor->m_editedText = nullptr;
}

TEST_F(TextAttributes, OnlyWhatTheUserChangedIsApplied)
{
    auto editor = Make(CTextField::Static, {0, 0}, {1, 2});
    // The panel registers itself as the bridge when it is built. It comes after Make, so the text
    // was typed with the editor's own attributes.
    CFakeTextPanel panel;
    editor->GetGlyphs()->SetFontName("Liberation Sans");
    editor->GetGlyphs()->m_color = 0x0000FF;
    editor->UpdatePanelFromCaret();
    ASSERT_FALSE(panel.m_shown.empty());
    const CTextAttributes shown = panel.m_shown.back();
    EXPECT_TRUE(shown.fontName.IsEmpty());
    EXPECT_EQ(shown.color, kMixedTextValue);
    // The user changes the size only: font names and colours stay mixed.
    CTextAttributes wanted = shown;
    wanted.fontSize = 25;
    ApplyChangedTextAttributes(*editor, shown, wanted);
    EXPECT_EQ(Sizes(*editor), (std::vector<int>{25, 25, 25, 25, 25}));
    EXPECT_STREQ(editor->GetGlyphs()->GetFontName(), "Liberation Sans");
    EXPECT_STREQ(editor->GetGlyphs()->GetNext()->GetFontName(), kMonoFont);
    EXPECT_EQ(editor->GetGlyphs()->m_color, 0x0000FFu);
    EXPECT_EQ(editor->GetGlyphs()->GetNext()->m_color, 0u);
    // Choosing a colour applies it to every selected glyph.
    wanted.color = 0x00FF00;
    // The comparison is still with the first shown state, so the size 25 counts as changed again
    // beside the colour.
    ApplyChangedTextAttributes(*editor, shown, wanted);
    for (const CTextGlyph* g = editor->GetGlyphs(); g; g = g->GetNext())
        EXPECT_EQ(g->m_color, 0x00FF00u);
    editor->m_editedText = nullptr;
}

} // namespace
