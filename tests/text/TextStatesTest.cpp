/*
 * Checks that a text editor's content can be stored as states and brought back. The editor is
 * pushed after each edit, and undo and redo then step through the states and write one back into
 * it. A state is a text field built from the editor with glyphs of its own, so later typing cannot
 * change it.
 */
#include "TextEditorFixture.h"

#include "model/text/TextStates.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {

TEST(TextStates, UndoAndRedoRestoreCopiesThatOutliveEveryEdit)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    auto editor = MakeMonoEditor(10, QString());
    CTextStates states;
    // The empty text is pushed first, so that the first character can be undone too.
    states.Push(*editor);
    for (char c : std::string("abc")) {
        editor->OnChar(char32_t(c));
        states.Push(*editor);
    }
    EXPECT_FALSE(states.CanRedo());
    ASSERT_TRUE(states.Undo(*editor));
    ASSERT_TRUE(states.Undo(*editor));
    EXPECT_EQ(Characters(*editor), "a");
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 1}));
    // Editing the restored text leaves the states as they were: the editor
    // holds copies (the sanitizer build catches any shared glyph).
    editor->OnChar(8);
    // The backspace removed the "a", so the text is now "z". Pushing it after two undos drops
    // nothing: the states are "", "a", "ab", "abc" and "z", and the next undo gives "abc".
    editor->OnChar('z');
    states.Push(*editor);
    ASSERT_TRUE(states.Undo(*editor));
    EXPECT_EQ(Characters(*editor), "abc");
    ASSERT_TRUE(states.Undo(*editor));
    ASSERT_TRUE(states.Undo(*editor));
    EXPECT_EQ(Characters(*editor), "a");
    ASSERT_TRUE(states.Undo(*editor));
    EXPECT_EQ(Characters(*editor), "");
    EXPECT_FALSE(states.Undo(*editor));
    // New states follow the newest: all of them can be redone.
    int redone = 0;
    while (states.Redo(*editor))
        ++redone;
    // Five states have four steps between them.
    EXPECT_EQ(redone, 4);
    EXPECT_EQ(Characters(*editor), "z");
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 1}));
}

TEST(TextStates, AStateKeepsTheEditorsSettingsAndBox)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    auto editor = MakeMonoEditor(4, QStringLiteral("abcdef"));
    CTextField edited;
    edited.m_id = 7;
    editor->m_editedText = &edited;
    editor->m_textType = CTextField::Dynamic;
    editor->m_variableName = "score";
    editor->m_style = CTextField::Password;
    auto state = MakeTextFieldFromEditor(*editor);
    EXPECT_EQ(state->m_id, 7);
    EXPECT_EQ(state->m_kind, CTextField::Dynamic);
    EXPECT_EQ(state->m_variableName, "score");
    EXPECT_EQ(state->m_lineType, CTextField::Password);
    EXPECT_EQ(state->m_right, editor->m_boxRight);
    EXPECT_EQ(state->m_bottom, editor->m_boxBottom);
    ASSERT_EQ(state->GetGlyphs().GetCount(), 6);
    // Another address but equal content: the glyph was copied, not shared.
    EXPECT_NE(state->GetGlyphs().GetHead(), editor->GetGlyphs());
    EXPECT_TRUE(state->GetGlyphs().GetHead()->IsEqual(*editor->GetGlyphs()));
    // The edited field is declared after the editor and so destroyed before it; the editor must
    // not keep a pointer to it.
    editor->m_editedText = nullptr;
}

} // namespace
