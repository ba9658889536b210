/*
 * Checks the caret of a text editor: how keys move it and extend the selection, how typing and
 * deleting carry it along, where it is drawn, which gap a point on the screen finds, and what the
 * panel shows for it. A position is a line and a boundary, the number of glyphs before the caret
 * on that line. The key and deletion tables use a new editor for each case, while the geometry
 * tables share one. Tests that type text need the mono font, whose equal advances fix where lines
 * wrap.
 */
#include "TextEditorFixture.h"

#include <gtest/gtest.h>

#include "support/RequireInstalled.h"

namespace {

// "abcdefg|" wraps after four glyphs: line 0 "abcd", line 1 "efg|"; "hi|"
// is line 2, and line 3 is the empty line after the final break.
const QString kWrapped = QStringLiteral("abcdefg\rhi\r");

// One gap has two names at a wrap: {0, 4} and {1, 0} both lie between d and e. Right from {0, 4}
// therefore passes e and lands on {1, 1}, while Left from {1, 0} only changes to {0, 4}.
TEST(TextCaret, CaretKeysMoveAsTheTableSays)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    const struct
    {
        const char* what;
        CTextPos from;
        int key;
        // False when the caret has nowhere to go or the key is not a caret key. End on the empty
        // last line counts as handled although the caret stays.
        bool handled;
        CTextPos to;
    } cases[] = {
        {"Right within a line", {0, 3}, Qt::Key_Right, true, {0, 4}},
        {"Right at a wrapped line's end passes the next glyph", {0, 4}, Qt::Key_Right, true, {1, 1}},
        {"Right stops before a break", {1, 2}, Qt::Key_Right, true, {1, 3}},
        {"Right over a break", {1, 3}, Qt::Key_Right, true, {2, 0}},
        {"Right onto the empty line after the final break", {2, 2}, Qt::Key_Right, true, {3, 0}},
        {"Right on the empty last line", {3, 0}, Qt::Key_Right, false, {3, 0}},
        {"Left within a line", {1, 2}, Qt::Key_Left, true, {1, 1}},
        {"Left to the end of a wrapped line", {1, 0}, Qt::Key_Left, true, {0, 4}},
        {"Left to before a break", {2, 0}, Qt::Key_Left, true, {1, 3}},
        {"Left from the empty last line", {3, 0}, Qt::Key_Left, true, {2, 2}},
        {"Left at the start", {0, 0}, Qt::Key_Left, false, {0, 0}},
        {"End stops before the break", {1, 0}, Qt::Key_End, true, {1, 3}},
        {"End of a wrapped line", {0, 1}, Qt::Key_End, true, {0, 4}},
        {"End on the empty last line", {3, 0}, Qt::Key_End, true, {3, 0}},
        {"Home", {1, 2}, Qt::Key_Home, true, {1, 0}},
        {"Up keeps the boundary", {1, 3}, Qt::Key_Up, true, {0, 3}},
        {"Up onto a line that ends in a break", {1, 4}, Qt::Key_Up, true, {0, 4}},
        {"Up past a break's end", {2, 3}, Qt::Key_Up, true, {1, 3}},
        {"Up from the empty last line", {3, 0}, Qt::Key_Up, true, {2, 0}},
        {"Up on the first line", {0, 1}, Qt::Key_Up, false, {0, 1}},
        {"Down to before a break", {0, 4}, Qt::Key_Down, true, {1, 3}},
        {"Down beyond a short line", {1, 3}, Qt::Key_Down, true, {2, 2}},
        {"Down from a last line that ends in a break", {2, 1}, Qt::Key_Down, true, {3, 0}},
        {"Down on the empty last line", {3, 0}, Qt::Key_Down, false, {3, 0}},
        {"an unhandled key", {1, 1}, Qt::Key_Tab, false, {1, 1}},
    };
    CFakeClipboard clipboard;
    CTextLocalClip local;
    for (const auto& c : cases) {
        auto editor = MakeMonoEditor(4, kWrapped);
        ASSERT_EQ(editor->GetLineCount(), 3);
        editor->CollapseSelection(c.from);
        EXPECT_EQ(bool(editor->OnKeyDown(c.key, Qt::NoModifier, clipboard, local)), c.handled) << c.what;
        EXPECT_EQ(editor->GetCaret(), c.to) << c.what;
        EXPECT_FALSE(editor->HasSelection()) << c.what;
    }
}

TEST(TextCaret, ShiftExtendsFromOneAnchorUntilAPlainKey)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    CFakeClipboard clipboard;
    CTextLocalClip local;
    auto editor = MakeMonoEditor(4, kWrapped);
    editor->CollapseSelection({1, 2});
    editor->OnKeyDown(Qt::Key_Left, Qt::ShiftModifier, clipboard, local);
    editor->OnKeyDown(Qt::Key_Left, Qt::ShiftModifier, clipboard, local);
    // The start is the anchor and stays put, so here it lies behind the end. Code that reads a
    // selection has to expect either order.
    EXPECT_EQ(editor->GetSelectionStart(), (CTextPos{1, 2}));
    EXPECT_EQ(editor->GetSelectionEnd(), (CTextPos{1, 0}));
    EXPECT_TRUE(editor->IsGlyphSelected(editor->GetGlyphs()->GetNext()->GetNext()->GetNext()->GetNext())); // 'e'
    // Shift+Right at a wrapped line's end continues after the next glyph.
    editor->CollapseSelection({0, 4});
    editor->OnKeyDown(Qt::Key_Home, Qt::NoModifier, clipboard, local);
    editor->OnKeyDown(Qt::Key_End, Qt::ShiftModifier, clipboard, local);
    editor->OnKeyDown(Qt::Key_Right, Qt::ShiftModifier, clipboard, local);
    EXPECT_EQ(editor->GetSelectionStart(), (CTextPos{0, 0}));
    EXPECT_EQ(editor->GetSelectionEnd(), (CTextPos{1, 1}));
    // Shift+Down on the last line reaches the empty line after its break.
    editor->OnKeyDown(Qt::Key_Down, Qt::ShiftModifier, clipboard, local);
    // The first step went from {1, 1} to {2, 1}; this one goes on to {3, 0}.
    editor->OnKeyDown(Qt::Key_Down, Qt::ShiftModifier, clipboard, local);
    EXPECT_EQ(editor->GetSelectionEnd(), (CTextPos{3, 0}));
    // A plain key collapses at the caret after its move.
    editor->OnKeyDown(Qt::Key_Left, Qt::NoModifier, clipboard, local);
    EXPECT_FALSE(editor->HasSelection());
    EXPECT_EQ(editor->GetCaret(), (CTextPos{2, 2}));
    // Shift+Up on the first line selects to its start.
    editor->CollapseSelection({0, 3});
    editor->OnKeyDown(Qt::Key_Up, Qt::ShiftModifier, clipboard, local);
    EXPECT_EQ(editor->GetSelectionStart(), (CTextPos{0, 3}));
    EXPECT_EQ(editor->GetSelectionEnd(), (CTextPos{0, 0}));
}

TEST(TextCaret, TypingAndDeletingMoveTheCaretWithTheText)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    CFakeClipboard clipboard;
    CTextLocalClip local;
    auto editor = MakeMonoEditor(4, QStringLiteral("abc"));
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 3}));
    // Enter at the end: the caret stands on the empty line after the break;
    // Backspace there deletes the break.
    EXPECT_TRUE(editor->OnChar(13));
    EXPECT_EQ(Characters(*editor), "abc|");
    EXPECT_EQ(editor->GetCaret(), (CTextPos{1, 0}));
    EXPECT_TRUE(editor->OnChar(8));
    EXPECT_EQ(Characters(*editor), "abc");
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 3}));
    // Backspace at the very start changes nothing.
    editor->CollapseSelection({});
    editor->OnChar(8);
    EXPECT_EQ(Characters(*editor), "abc");
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 0}));
    // A typed character replaces the selection and the caret follows it.
    editor->SetSelection({0, 0}, {0, 2});
    // The caret is given apart from the selection. It ends at {0, 1}, behind the x that took the
    // place of a and b.
    editor->SetCaret({0, 2});
    EXPECT_TRUE(editor->OnChar('x'));
    EXPECT_EQ(Characters(*editor), "xc");
    EXPECT_EQ(editor->GetCaret(), (CTextPos{0, 1}));
    editor->SetSelection({0, 0}, {0, 1});
    EXPECT_TRUE(editor->OnChar('y'));
    EXPECT_EQ(Characters(*editor), "yc");
    // Control characters and U+007F are not typed.
    EXPECT_FALSE(editor->OnChar(9));
    EXPECT_FALSE(editor->OnChar(0x7F));
    EXPECT_EQ(Characters(*editor), "yc");
    // Delete takes the glyph after the caret; at the end nothing.
    editor->CollapseSelection({0, 0});
    editor->OnKeyDown(Qt::Key_Delete, Qt::NoModifier, clipboard, local);
    EXPECT_EQ(Characters(*editor), "c");
    editor->CollapseSelection({0, 1});
    editor->OnKeyDown(Qt::Key_Delete, Qt::NoModifier, clipboard, local);
    EXPECT_EQ(Characters(*editor), "c");
}

TEST(TextCaret, DeletingASelectionTakesExactlyTheSelectedGlyphs)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    // The text is abcdefg|hi|. From {1, 1} to {2, 1} the selection covers f, g, the break and h,
    // which leaves abcdei|. The backwards row swaps the ends and must give the same text and
    // caret, so the caret goes to the earlier end and not to the anchor.
    const struct
    {
        const char* what;
        CTextPos start, end;
        const char* left;
        CTextPos caret;
    } cases[] = {
        {"across a wrap and a break", {1, 1}, {2, 1}, "abcdei|", {1, 1}},
        {"backwards", {2, 1}, {1, 1}, "abcdei|", {1, 1}},
        {"a whole paragraph with its break", {2, 0}, {3, 0}, "abcdefg|", {2, 0}},
        {"from the start", {0, 0}, {0, 4}, "efg|hi|", {0, 0}},
        // The end past a break's line end counts as after the break, never
        // as the end of the text.
        {"an end beyond a line", {0, 2}, {1, 9}, "abhi|", {0, 2}},
    };
    CFakeClipboard clipboard;
    CTextLocalClip local;
    for (const auto& c : cases) {
        auto editor = MakeMonoEditor(4, kWrapped);
        editor->SetSelection(c.start, c.end);
        editor->SetCaret(c.end);
        // With a selection Delete takes the selection alone, not the glyph after the caret as
        // well.
        EXPECT_TRUE(editor->OnKeyDown(Qt::Key_Delete, Qt::NoModifier, clipboard, local)) << c.what;
        EXPECT_EQ(Characters(*editor), c.left) << c.what;
        EXPECT_EQ(editor->GetCaret(), c.caret) << c.what;
        EXPECT_FALSE(editor->HasSelection()) << c.what;
    }
}

TEST(TextCaret, CaretGeometryAndHitTestsMeetAtTheGaps)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    auto editor = MakeMonoEditor(4, kWrapped);
    const int a = MonoAdvance();
    const CTextLine* line0 = editor->GetLine(0);
    const int pitch = int(line0->lineSpacing + line0->height);
    const struct
    {
        CTextPos pos;
        int x, top;
    } caretCases[] = {
        {{0, 0}, 3 + 1, 2},
        {{0, 2}, 3 + 2 * a + 1, 2},
        {{0, 4}, 3 + 4 * a, 2},
        {{1, 0}, 3 + 1, 2 + pitch},
        {{3, 0}, 3, 2 + 3 * pitch},
    };
    for (const auto& c : caretCases) {
        editor->SetCaret(c.pos);
        editor->UpdateCaretPos();
        EXPECT_EQ(editor->GetCaretX(), c.x) << c.pos;
        EXPECT_EQ(editor->GetCaretTop(), c.top) << c.pos;
        EXPECT_EQ(editor->GetCaretBottom() - editor->GetCaretTop(), int(line0->height)) << c.pos;
    }
    // The view maps text units 1:1 behind the 22-pixel ruler margin.
    const struct
    {
        int x, y;
        int hit;
        CTextPos caret;
    } hitCases[] = {
        {3 + a / 2 - 2, 5, 1, {0, 0}},
        {3 + a + a / 2 + 4, 5, 1, {0, 2}},
        {3 + 4 * a, 2 + pitch + 3, 1, {1, 3}},
        {4, 2 + 2 * pitch + 2, 1, {2, 0}},
        {editor->m_boxRight - 1, editor->m_boxBottom - 2, 2, {2, 0}},
        {editor->m_boxRight + 20, 5, 0, {2, 0}},
    };
    // The order of the rows matters, since they share one editor. A point left of a glyph's middle
    // puts the caret before that glyph, a point right of it behind. Hits 2 and 0 leave the caret
    // alone, so the last two rows still expect the {2, 0} of the fourth.
    for (const auto& c : hitCases) {
        int lx = 0, ly = 0;
        EXPECT_EQ(editor->HitTest(22 + c.x, 22 + c.y, &lx, &ly), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(editor->GetCaret(), c.caret) << c.x << "," << c.y;
        // The local point is filled in even for a miss, which the last row checks.
        EXPECT_EQ(lx, c.x);
        EXPECT_EQ(ly, c.y);
    }
}

TEST(TextCaret, ThePlacementMapsBothWays)
{
    CTextEditor editor;
    editor.SetFrame(0, 0, 100, 50, 1, 40, 30, 2.0, 1.5, 0.0, 1.0, -1.0, 0.0, 0, 0, 800, 600);
    editor.m_zoom = 2.0;
    editor.m_originX = 10;
    editor.m_originY = 5;
    double x = 10, y = 20;
    editor.LocalToScreen(&x, &y, 1);
    // Scaled (20, 30), turned a quarter (m0 x - m2 y, m1 x + m3 y) = (30,
    // 20), moved by (40 - 10, 30 - 5), zoomed by 2 behind 22 pixels.
    EXPECT_DOUBLE_EQ(x, (30 + 30) * 2.0 + 22);
    EXPECT_DOUBLE_EQ(y, (20 + 25) * 2.0 + 22);
    int lx = 0, ly = 0;
    // The screen point is exactly (142, 112), so the casts to int lose nothing and the way back
    // must give 10 and 20 again.
    editor.ScreenToLocal(int(x), int(y), &lx, &ly);
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(ly, 20);
}

TEST(TextCaret, ThePanelShowsTheCaretsGlyphOrTheMixedSelection)
{
    KESTRAVA_REQUIRE_INSTALLED(MonoFontInstalled(), "Liberation Mono is not installed");
    CFakeTextPanel panel;
    panel.m_read.fontName = kMonoFont;
    panel.m_read.fontSize = 20;
    // The panel is already the bridge here, so typing reads m_read: ab and the break get size 20,
    // and cd later gets size 30 and the new colour.
    auto editor = MakeMonoEditor(4, QStringLiteral("ab\r"));
    panel.m_read.fontSize = 30;
    panel.m_read.color = 0x0000FF;
    editor->InsertText(QStringLiteral("cd"));
    ASSERT_FALSE(panel.m_shown.empty());
    EXPECT_EQ(panel.m_shown.back().fontSize, 30);
    // At a paragraph's start the panel shows the glyph after the caret, not
    // the break before it.
    editor->CollapseSelection({1, 0});
    editor->UpdatePanelFromCaret();
    EXPECT_EQ(panel.m_shown.back().fontSize, 30);
    EXPECT_EQ(panel.m_shown.back().color, 0x0000FF);
    editor->CollapseSelection({0, 1});
    editor->UpdatePanelFromCaret();
    EXPECT_EQ(panel.m_shown.back().fontSize, 20);
    // The selection holds b, the break and c. Their sizes and colours differ and show as mixed,
    // while what all three share is shown as it is.
    editor->SetSelection({0, 1}, {1, 1});
    editor->UpdatePanelFromCaret();
    const CTextAttributes& mixed = panel.m_shown.back();
    EXPECT_EQ(mixed.fontSize, kMixedTextValue);
    EXPECT_EQ(mixed.color, kMixedTextValue);
    EXPECT_EQ(mixed.fontName, kMonoFont);
    EXPECT_EQ(mixed.weight, 400);
    EXPECT_EQ(mixed.alignment, 1);
}

} // namespace
