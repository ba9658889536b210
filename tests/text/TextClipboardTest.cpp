/*
 * Checks copying, cutting and pasting in a text editor through its Ctrl keys. A copy goes to the
 * clipboard as plain text and is kept in m_local as glyphs with their attributes; a paste brings
 * back those glyphs when the text is the editor's own copy, and otherwise types the clipboard's
 * text with the panel's attributes. The fixture's fake clipboard can be made to refuse, while the
 * last test goes through CSystemTextClipboard instead.
 */
#include "TextEditorFixture.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {


class TextClipboard : public ::testing::Test
{
protected:
    void SetUp() override { KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed"); }

    bool Key(CTextEditor& editor, int key) { return editor.OnKeyDown(key, Qt::ControlModifier, m_clipboard, m_local); }

    CFakeClipboard m_clipboard;
    CTextLocalClip m_local;
};

TEST_F(TextClipboard, CopyAndPasteWithinTheTextKeepTheGlyphsOwnAttributes)
{
    auto editor = MakeMonoEditor(10, QStringLiteral("ab\rc"));
    editor->GetGlyphs()->m_size = 40;
    editor->SetSelection({0, 0}, {1, 1});
    editor->SetCaret({1, 1});
    ASSERT_TRUE(Key(*editor, Qt::Key_C));
    // A paragraph break inside the text goes to the clipboard as a line feed.
    EXPECT_EQ(m_clipboard.m_text, QStringLiteral("ab\nc"));
    EXPECT_EQ(Characters(*editor), "ab|c");
    editor->CollapseSelection({1, 1});
    ASSERT_TRUE(Key(*editor, Qt::Key_V));
    EXPECT_EQ(Characters(*editor), "ab|cab|c");
    // The first pasted glyph keeps its size 40; the editor's own size would have made it 20.
    EXPECT_EQ(Sizes(*editor), (std::vector<int>{40, 20, 20, 20, 40, 20, 20, 20}));
    EXPECT_EQ(editor->GetCaret(), (CTextPos{2, 1}));
    // The copies are the text's own: pasting again still works after the
    // first pasted glyphs changed.
    editor->GetGlyphs()->GetNext()->GetNext()->GetNext()->GetNext()->m_size = 50;
    ASSERT_TRUE(Key(*editor, Qt::Key_V));
    EXPECT_EQ(Sizes(*editor)[8], 40);
}

TEST_F(TextClipboard, TextFromElsewhereIsTypedWithThePanelsAttributes)
{
    CFakeTextPanel panel;
    panel.m_read.fontName = kMonoFont;
    panel.m_read.fontSize = 20;
    auto editor = MakeMonoEditor(10, QStringLiteral("ab"));
    // This text differs from what the clipboard will hold, so the paste must not use the local
    // copy and has to clear it.
    m_local.text = QStringLiteral("stale");
    m_clipboard.PutText(QStringLiteral("x\r\ny\nz\rw"));
    panel.m_read.fontSize = 30;
    ASSERT_TRUE(Key(*editor, Qt::Key_V));
    // Each line end, whatever its form, ends one paragraph.
    EXPECT_EQ(Characters(*editor), "abx|y|z|w");
    EXPECT_EQ(Sizes(*editor), (std::vector<int>{20, 20, 30, 30, 30, 30, 30, 30, 30}));
    EXPECT_TRUE(m_local.text.isEmpty());
}

TEST_F(TextClipboard, CutDeletesOnlyWhatTheClipboardTook)
{
    auto editor = MakeMonoEditor(10, QStringLiteral("abcd"));
    editor->SetSelection({0, 1}, {0, 3});
    // The fake now refuses both ways. The key still counts as handled, but the text and the
    // selection must outlive a cut that stored nothing.
    m_clipboard.m_available = false;
    EXPECT_TRUE(Key(*editor, Qt::Key_X));
    EXPECT_EQ(Characters(*editor), "abcd");
    EXPECT_TRUE(editor->HasSelection());
    EXPECT_TRUE(m_local.glyphs.empty());
    // Paste from a clipboard that cannot be read changes nothing either.
    EXPECT_TRUE(Key(*editor, Qt::Key_V));
    EXPECT_EQ(Characters(*editor), "abcd");

    m_clipboard.m_available = true;
    // The selection of b and c still stands from the refused cut.
    EXPECT_TRUE(Key(*editor, Qt::Key_X));
    EXPECT_EQ(Characters(*editor), "ad");
    EXPECT_EQ(m_clipboard.m_text, QStringLiteral("bc"));
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 0}));
    // Copy without a selection empties the local copy and the clipboard
    // keeps its text.
    EXPECT_TRUE(Key(*editor, Qt::Key_C));
    EXPECT_TRUE(m_local.glyphs.empty());
    EXPECT_EQ(m_clipboard.m_text, QStringLiteral("bc"));
    // Without Ctrl the letters are characters, not commands.
    EXPECT_FALSE(editor->OnKeyDown(Qt::Key_V, Qt::NoModifier, m_clipboard, m_local));
}

} // namespace

namespace {

TEST(SystemTextClipboard, TextGoesOutAndComesBack)
{
    CSystemTextClipboard clipboard;
    // A letter beyond ASCII and a line feed must both survive the round trip.
    const QString text = QString::fromUtf8("caf\xC3\xA9\nnext");
    ASSERT_TRUE(clipboard.PutText(text));
    QString back;
    ASSERT_TRUE(clipboard.GetText(&back));
    EXPECT_EQ(back, text);
}

} // namespace
