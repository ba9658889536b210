#pragma once

// The layout of a text: its glyphs filled with their outlines, broken into
// paragraphs and visual lines inside the box, each glyph given its place.
// Off the stage an editor is made over a text object, lays it out and gives
// the glyph chain back (LayoutTextField); the glyph positions stay in the
// text. The stage's in-place editing builds on the same editor.

#include "model/text/TextGlyph.h"
#include "platform/String.h"

#include <memory>
#include <vector>

class CTextField;

// One visual line: a run of consecutive glyphs of a paragraph, or a
// placeholder when the first-line indent leaves no room for text.
struct CTextLine
{
    enum Kind { Text = 0, Placeholder = 1 };

    int kind = Text;
    int glyphCount = 0;
    CTextGlyph* first = nullptr;
    // The tallest glyph line height or font size while breaking, then
    // ascent + descent + leading once placed.
    double height = 0.0;
    double descent = 0.0;
    double ascent = 0.0;
    double leading = 0.0;
    int lineSpacing = 0;
    // The glyph of a placeholder line, in no text's chain.
    std::unique_ptr<CTextGlyph> placeholder;
};

// The glyphs up to and including a paragraph break, or to the end.
struct CTextParagraph
{
    CTextGlyph* first = nullptr;
    int glyphCount = 0;
    // The box width at layout time.
    int room = 0;
    std::vector<CTextLine> lines;

    // Breaks the paragraph into lines within the room and places every
    // glyph horizontally; y is left 0 for the vertical placement.
    void BreakLines();
};

class CTextEditor
{
public:
    // An editor over the text: its kind, variable name, box, field-wide
    // format, link and options, and its glyph chain, which the editor
    // shares until DetachGlyphs.
    explicit CTextEditor(CTextField& text);
    // Deletes the glyph chain that is still attached.
    ~CTextEditor();
    CTextEditor(const CTextEditor&) = delete;
    CTextEditor& operator=(const CTextEditor&) = delete;

    // Loads every glyph's outline, then builds the paragraphs and lines and
    // places the glyphs. A text taller than the box grows the box's bottom;
    // the box never shrinks here.
    void Layout();
    // Widens the box so that the widest glyph fits between the margins.
    void FitWidestGlyph();
    // The glyph back with its line index and its index within the line, or
    // null when no line holds it.
    CTextGlyph* FindGlyph(const CTextGlyph* glyph, int* lineIndex, int* indexInLine) const;
    // The line of this index over all paragraphs, or null.
    const CTextLine* GetLine(int lineIndex) const;
    int GetLineCount() const { return m_lineCount; }
    const std::vector<CTextParagraph>& GetParagraphs() const { return m_paragraphs; }
    // Gives the chain back to its owner; the editor then holds none.
    CTextGlyph* DetachGlyphs();

    int m_textType = 0;
    CString m_variableName;
    int m_boxLeft = 0;
    int m_boxTop = 0;
    int m_boxRight = 0;
    int m_boxBottom = 0;
    // (0, 0, box width, box height) after each layout.
    int m_localRight = 0;
    int m_localBottom = 0;
    CString m_fontName;
    int m_weight = 0;
    int m_italic = 0;
    COLORREF m_color = 0;
    int m_fontSize = 0;
    int m_alignment = 0;
    int m_indent = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_lineSpacing = 0;
    CString m_url;
    int m_linkTarget = 0;
    uint8_t m_style = 1;
    uint8_t m_selectable = 0;
    uint8_t m_editable = 0;
    uint8_t m_showBorder = 0;

private:
    void LoadOutlines();
    void PlaceLinesVertically();

    CTextGlyph* m_glyphs = nullptr;
    std::vector<CTextParagraph> m_paragraphs;
    int m_lineCount = 0;
    CGlyphFontLoader m_fontLoader;
};

// Lays the text's glyphs out in its box without a window: the glyphs get
// their outlines and places; the text's own box is left as it is.
void LayoutTextField(CTextField& text);
// The advance a glyph takes in a line: half for superscript and subscript
// glyphs, none for a paragraph break.
int GlyphLayoutAdvance(const CTextGlyph& glyph);
