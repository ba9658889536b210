// A selected text element shown in the text panel: its name, options, link,
// attributes and caption, with mixed values where its characters differ,
// and an empty text shown by its stored settings only when it is dynamic.

#include "TextEditorFixture.h"

#include "model/text/TextField.h"
#include "model/text/TextFieldPanel.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {

// One text element serves every test, with fixed panel options set before each. A test then either
// gives it glyphs or leaves it empty, which decides whether the panel is filled from the
// characters or from the stored settings.
class TextFieldPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
        m_text.m_kind = CTextField::Html;
        m_text.m_selectable = 1;
        m_text.m_showBorder = 1;
        m_text.m_editable = 0;
        m_text.m_lineType = CTextField::MultilineNoWrap;
        m_text.m_maxChars = 30;
        m_text.SetVariableName("score");
    }
    // The text holds "abc" in the mono font, each glyph linked to the URL
    // and target given.
    void GiveCharacters(const char* url, int target)
    {
        auto editor = MakeMonoEditor(10, QStringLiteral("abc"));
        for (CTextGlyph* g = editor->GetGlyphs(); g; g = g->GetNext()) {
            g->m_textKind = CTextField::Html;
            g->SetUrl(url);
            g->m_linkTarget = target;
        }
        // The editor lives only for this call, so the glyphs must end up in the element's own
        // list, where the tests go on changing them.
        editor->GiveGlyphs(m_text.GetGlyphs());
    }
    // Counts from 0 and does not check for the end of the list: with "abc" only 0 to 2 are valid.
    CTextGlyph* Glyph(int index)
    {
        CTextGlyph* g = m_text.GetGlyphs().GetHead();
        while (index-- > 0)
            g = g->GetNext();
        return g;
    }

    CTextField m_text;
};

TEST_F(TextFieldPanel, ATextWithCharactersShowsEachValueOnceOrMixed)
{
    // size1 goes to the glyph at index 1, url2 and target2 to the one at index 2. The glyph at
    // index 0 keeps the common values, so any change makes a mixture.
    struct Case
    {
        const char* name;
        int size1;
        const char* url2;
        int target2;
        int shownSize;
        const char* shownUrl;
        int shownTarget;
    };
    const Case cases[] = {
        {"all agree", kMonoSize, "http://a.example/", 2, kMonoSize, "http://a.example/", 2},
        {"one size differs", 40, "http://a.example/", 2, kMixedTextValue, "http://a.example/", 2},
        {"one link differs", kMonoSize, "http://b.example/", 3, kMonoSize, "", kMixedTextValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The element outlives the case, so the last case's changed glyphs are dropped before
        // three new ones are made.
        m_text.GetGlyphs().DeleteAll();
        GiveCharacters("http://a.example/", 2);
        Glyph(1)->m_size = c.size1;
        Glyph(2)->SetUrl(c.url2);
        Glyph(2)->m_linkTarget = c.target2;
        // The panel is not an argument of the call below, so it has to exist before it. A new one
        // per case also starts with an empty call record.
        CFakeTextPanel panel;
        ASSERT_TRUE(ShowTextFieldInPanel(m_text, "field1", "Symbol 4"));
        EXPECT_EQ(panel.m_calls, (std::vector<std::string>{"name", "options", "link", "attributes", "caption"}));
        EXPECT_EQ(panel.m_name, "field1");
        EXPECT_EQ(panel.m_options, (CTextOptions{1, 1, 0, CTextField::MultilineNoWrap, 30, "score"}));
        EXPECT_EQ(panel.m_url, c.shownUrl);
        EXPECT_EQ(panel.m_target, c.shownTarget);
        // The attributes come once for the whole text, not once per glyph. The assertion also
        // guards the index below.
        ASSERT_EQ(panel.m_shown.size(), 1u);
        EXPECT_EQ(panel.m_shown[0].fontSize, c.shownSize);
        EXPECT_EQ(panel.m_shown[0].fontName, kMonoFont) << "the font all characters share";
        EXPECT_EQ(panel.m_shown[0].type, CTextField::Html);
        EXPECT_EQ(panel.m_caption, "Symbol 4");
    }
}

TEST_F(TextFieldPanel, AnEmptyDynamicTextShowsItsStoredSettings)
{
    // No glyphs are given, so the element's fields are the only source. Indent, margins and line
    // spacing get the different values 5 to 8, so that two swapped fields would fail the
    // comparison.
    m_text.m_kind = CTextField::Dynamic;
    m_text.m_fontName = "Liberation Serif";
    m_text.m_fontSize = 33;
    m_text.m_weight = 700;
    m_text.m_italic = 1;
    m_text.m_color = 0x123456;
    m_text.m_alignment = 4;
    m_text.m_indent = 5;
    m_text.m_leftMargin = 6;
    m_text.m_rightMargin = 7;
    m_text.m_lineSpacing = 8;
    m_text.m_url = "http://c.example/";
    m_text.m_linkTarget = 1;
    CFakeTextPanel panel;
    ASSERT_TRUE(ShowTextFieldInPanel(m_text, "", "Symbol 1"));
    ASSERT_EQ(panel.m_shown.size(), 1u);
    // The order is that of CTextAttributes, not of the assignments above: line spacing 8 comes
    // ahead of indent 5 and margins 6 and 7.
    const CTextAttributes stored{CTextField::Dynamic, 33, 0, "Liberation Serif", 700, 1, 0x123456, 4, 8, 0, 5, 6, 7};
    EXPECT_EQ(panel.m_shown[0], stored);
    EXPECT_EQ(panel.m_url, "http://c.example/");
    EXPECT_EQ(panel.m_target, 1);
    EXPECT_EQ(panel.m_options.variableName, "score");
    EXPECT_EQ(panel.m_caption, "Symbol 1");
}

TEST_F(TextFieldPanel, AnEmptyStaticOrHtmlTextShowsNothing)
{
    // A refusal has to come before the first panel call: the result is false and not even the name
    // has been sent.
    for (int kind : {int(CTextField::Static), int(CTextField::Html)}) {
        m_text.m_kind = kind;
        CFakeTextPanel panel;
        EXPECT_FALSE(ShowTextFieldInPanel(m_text, "name", "Symbol 1")) << kind;
        EXPECT_TRUE(panel.m_calls.empty()) << kind;
    }
}

} // namespace
