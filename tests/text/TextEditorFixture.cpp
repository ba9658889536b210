/*
 * Builds editors over text in one monospaced font and gives the tests a clipboard they control.
 * The box width is computed from the measured advance, so where lines wrap follows from a glyph
 * count.
 */
#include "TextEditorFixture.h"

#include "mordalen/fonts/SystemFontList.h"

bool MonoFontInstalled()
{
    return CSystemFontList::GetInstance()->FindFont(kMonoFont) != nullptr;
}

int MonoAdvance()
{
    CTextGlyph g(kMonoFont, kMonoSize);
    g.m_character[0] = 'x';
    g.m_italic = 0;
    g.m_weight = 400;
    CGlyphFontLoader loader;
    g.LoadOutlineWith(loader);
    return g.m_advance;
}

std::unique_ptr<CTextEditor> MakeMonoEditor(int glyphsPerLine, const QString& text)
{
    auto editor = std::make_unique<CTextEditor>();
    // Half an advance is left over in the box, too little for one more glyph: for 4 glyphs of 12
    // the right edge is 60, with 54 usable and 48 taken.
    const int a = MonoAdvance();
    // Lines start at the 3-unit inset and end 3 units before the right edge.
    editor->m_boxRight = 6 + glyphsPerLine * a + a / 2;
    editor->m_boxBottom = 10;
    editor->m_fontName = kMonoFont;
    editor->m_fontSize = kMonoSize;
    editor->m_weight = 400;
    editor->m_italic = 0;
    editor->m_alignment = 1;
    // Typing uses the attributes and the box width, so they are set first.
    editor->InsertText(text);
    return editor;
}

std::string Characters(const CTextEditor& editor)
{
    std::string s;
    for (const CTextGlyph* g = editor.GetGlyphs(); g; g = g->GetNext())
        s += g->IsParagraphBreak() ? '|' : g->m_character[0];
    return s;
}

bool CFakeClipboard::PutText(const QString& text)
{
    if (!m_available)
        return false;
    m_text = text;
    m_hasText = true;
    return true;
}

bool CFakeClipboard::GetText(QString* text)
{
    if (!m_available || !m_hasText)
        return false;
    *text = m_text;
    return true;
}
