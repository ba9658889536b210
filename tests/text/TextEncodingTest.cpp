#include "TextEditorFixture.h"

#include "model/text/GlyphCodePage.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"
#include "support/TestData.h"

namespace {

// Each test encodes with a profile of its own.
class TextEncoding : public ::testing::Test
{
protected:
    void SetUp() override { SetProfileFile((MakeTestFolder() + "/profile.ini").c_str()); }
    void TearDown() override
    {
        SetGlyphCodePage(DEFAULT_GLYPH_CODE_PAGE);
        SetProfileFile(CString());
    }
};

TEST_F(TextEncoding, ThePageEncodesWhatItDecodes)
{
    const struct
    {
        const char* page;
        char32_t character;
        const char* bytes;
        int count;
    } cases[] = {
        {"WINDOWS-1252", U'A', "A", 1},
        {"WINDOWS-1252", 0x20AC, "\x80", 1},
        {"WINDOWS-1252", 0xE9, "\xE9", 1},
        {"WINDOWS-1252", 0x4E2D, "", 0},
        {"GBK", 0x4E2D, "\xD6\xD0", 2},
        {"GBK", U'A', "A", 1},
        {"GBK", 0x0E01, "", 0},
        {"KOI8-R", 0x0430, "\xC1", 1},
        // Nothing beyond 16 bits fits a glyph's two bytes.
        {"GB18030", 0x1F600, "", 0},
        {"WINDOWS-1252", 0xD800, "", 0},
    };
    for (const auto& c : cases) {
        CGlyphCodePage page(c.page);
        char bytes[2] = {};
        ASSERT_EQ(page.Encode(c.character, bytes), c.count) << c.page << " " << int(c.character);
        if (c.count == 0)
            continue;
        EXPECT_EQ(std::string(bytes, size_t(c.count)), std::string(c.bytes)) << c.page;
        EXPECT_EQ(char32_t(page.Decode(bytes, c.count)), c.character) << c.page;
    }
}

TEST_F(TextEncoding, EachTypedCharacterIsOneGlyphAndWhatThePageCannotHoldIsRefusedAloud)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    CFakeEditorHost host;
    auto editor = MakeMonoEditor(10, QStringLiteral("ab"));
    editor->SetHost(&host);
    editor->SetSelection({0, 0}, {0, 1});
    // Under Windows-1252 a Chinese character has no bytes: it is not
    // inserted, the selection stays, and the host is told which and why.
    EXPECT_FALSE(editor->OnChar(0x4E2D));
    EXPECT_EQ(Characters(*editor), "ab");
    EXPECT_TRUE(editor->HasSelection());
    ASSERT_EQ(host.m_reports.size(), 1u);
    EXPECT_NE(host.m_reports[0].Find("\xE4\xB8\xAD"), -1);
    EXPECT_NE(host.m_reports[0].Find("WINDOWS-1252"), -1);
    // Pasted text keeps what the page holds and names the rest.
    editor->CollapseSelection({0, 2});
    editor->InsertText(QString::fromUtf8("\xC3\xA9\xE4\xB8\xAD!"));
    EXPECT_EQ(editor->GetGlyphs()->GetNext()->GetNext()->GetUnicode(), char16_t(0xE9));
    EXPECT_EQ(Characters(*editor).size(), 4u);
    EXPECT_EQ(host.m_reports.size(), 2u);

    // A double-byte page takes the same character as one glyph.
    SetGlyphCodePage("GBK");
    EXPECT_TRUE(editor->OnChar(0x4E2D));
    const CTextGlyph* last = editor->GetGlyphs();
    while (last->GetNext())
        last = last->GetNext();
    EXPECT_EQ(last->m_glyphKind, CTextGlyph::DoubleByte);
    EXPECT_EQ(int(last->GetUnicode()), 0x4E2D);
    EXPECT_EQ(host.m_reports.size(), 2u);
}

} // namespace
