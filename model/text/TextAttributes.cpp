// The text's attributes: the setters the text panel applies, each in its
// scope (whole text, selection or paragraphs), with the paragraph values
// kept inside the box.

#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include <algorithm>
#include <climits>

namespace {

// Room the widest glyph keeps inside the box beside its margins.
constexpr int kAttributeRoom = 6;

// What a glyph needs of the box's width besides one of its margins.
int Need(const CTextGlyph& g, bool firstOfParagraph, int otherMargin)
{
    // The margin being set is left out, as SetMargin adds it itself. With spacing 2, advance 20,
    // other margin 10 and indent 15, the first glyph of a paragraph needs 47 and a later one 32.
    return g.m_letterSpacing + GlyphLayoutAdvance(g) + otherMargin + (firstOfParagraph ? g.m_indent : 0);
}

bool SameFontName(const char* a, const char* b)
{
    return CString(a).CompareNoCase(b) == 0;
}

} // namespace

// The selection's end may lie before its start, so the offsets are ordered: 7 and 3 give {3, 7}.
// The second offset is exclusive, and equal ends make an empty range.
std::pair<int, int> CTextEditor::SelectionRange() const
{
    const int a = ToOffset(m_selStart), b = ToOffset(m_selEnd);
    return {std::min(a, b), std::max(a, b)};
}

// Calls fn on the glyphs from the first offset up to but not including the second, and returns
// whether fn reported a change for at least one. The setters use that answer to skip the layout
// and drawing when nothing differed.
template <class Fn>
bool CTextEditor::ForCharacterScope(bool wholeText, Fn fn)
{
    const auto [from, to] = wholeText ? std::pair<int, int>(0, INT_MAX) : SelectionRange();
    bool changed = false;
    int offset = 0;
    for (CTextGlyph* g = m_glyphs; g && offset < to; g = g->m_next, ++offset)
        if (offset >= from && fn(*g))
            changed = true;
    return changed;
}

// Turns the glyph counts in m_paragraphs into offset ranges with an exclusive end: counts 4 and 3
// give {0, 4} and {4, 7}. The counts must match the glyph list. The result is all ranges, the
// caret's paragraph, or those the selection touches.
std::vector<std::pair<int, int>> CTextEditor::ParagraphScope(bool wholeText) const
{
    std::vector<std::pair<int, int>> all;
    int start = 0;
    for (const CTextParagraph& paragraph : m_paragraphs) {
        all.emplace_back(start, start + paragraph.glyphCount);
        start += paragraph.glyphCount;
    }
    if (wholeText)
        return all;
    if (!HasSelection()) {
        // Without a selection the caret's line names the paragraph. If that line is not found, the
        // empty scope makes the setters write to no glyph.
        const LineStart* line = FindLineStart(m_caret.line);
        if (!line)
            return {};
        return {all[size_t(line->paragraph)]};
    }
    const auto [from, to] = SelectionRange();
    std::vector<std::pair<int, int>> scope;
    for (size_t p = 0; p < all.size(); ++p) {
        // A paragraph takes the value when a glyph before its break is
        // selected.
        const bool endsWithBreak = GlyphAt(all[p].second - 1)->IsParagraphBreak();
        const int lastText = all[p].second - (endsWithBreak ? 1 : 0);
        // Take {0, 4} with its break at 3, and {4, 7} without one. Selection {3, 5} holds just the
        // break of the first, since 3 < 3 fails, but takes the second, since 4 < 5. A paragraph
        // made of a break alone is never taken through a selection.
        if (std::max(from, all[p].first) < std::min(to, lastText))
            scope.push_back(all[p]);
    }
    return scope;
}

// The setters of font, size, weight, italic, letter spacing and character position ask for the
// fit, as these can change the room a glyph takes; a colour change does not.
void CTextEditor::Refresh(bool fit)
{
    if (fit)
        FitWidestGlyph();
    Layout();
    Draw();
}

// Any type but Dynamic only marks the glyphs and keeps their formats, so nothing is laid out or
// drawn. Dynamic also spreads the first glyph's format over the rest of the text and copies its
// font, size, weight, italic and colour into the editor.
void CTextEditor::SetTextType(int type)
{
    m_textType = type;
    if (m_editedText)
        m_editedText->m_kind = type;
    if (type != CTextField::Dynamic) {
        for (CTextGlyph* g = m_glyphs; g; g = g->m_next)
            g->m_textKind = uint8_t(type);
        return;
    }
    if (!m_glyphs)
        return;
    // A dynamic text has one format: its first glyph's.
    const CTextGlyph& model = *m_glyphs;
    // The model is this same glyph. Its font, size and style stay as they are, so its outline
    // needs no reload, unlike those of the glyphs after it.
    m_glyphs->m_textKind = CTextField::Dynamic;
    m_glyphs->m_letterSpacing = 0;
    m_glyphs->m_charPosition = CTextGlyph::Normal;
    if (m_editedText)
        m_editedText->m_fontName = model.GetFontName();
    // The text's one format, which the stored text keeps for all its
    // characters, is the first glyph's.
    m_fontName = model.GetFontName();
    m_fontSize = model.m_size;
    m_weight = model.m_weight;
    m_italic = model.m_italic;
    m_color = model.m_color;
    for (CTextGlyph* g = m_glyphs->m_next; g; g = g->m_next) {
        g->m_alignment = model.m_alignment;
        g->m_weight = model.m_weight;
        g->m_color = model.m_color;
        g->m_italic = model.m_italic;
        g->m_size = model.m_size;
        g->m_indent = model.m_indent;
        g->m_leftMargin = model.m_leftMargin;
        g->m_lineSpacing = model.m_lineSpacing;
        g->m_rightMargin = model.m_rightMargin;
        g->SetFontName(model.GetFontName());
        g->m_letterSpacing = 0;
        g->m_charPosition = CTextGlyph::Normal;
        g->m_textKind = CTextField::Dynamic;
        // The load reads the glyph's font name, size and style, so it must follow the assignments
        // above.
        g->LoadOutlineWith(m_fontLoader);
    }
    Layout();
    Draw();
}

void CTextEditor::SetFontName(const CString& name)
{
    // An empty name names no font: nothing to apply.
    if (name.IsEmpty())
        return;
    const bool dynamic = m_textType == CTextField::Dynamic;
    // Compared before m_fontName is overwritten on the next line; afterwards the two names would
    // always match.
    const bool differed = m_fontName.CompareNoCase(name) != 0;
    m_fontName = name;
    if (m_editedText)
        m_editedText->m_fontName = name;
    // A dynamic text has one font, so an unchanged editor name settles it. In other texts the
    // selection may hold other fonts, and its glyphs are still checked one by one.
    if (dynamic && !differed)
        return;
    const bool changed = ForCharacterScope(dynamic, [&](CTextGlyph& g) {
        if (SameFontName(g.GetFontName(), name))
            return false;
        // The name goes in first, because LoadOutlineWith finds the font through it.
        g.SetFontName(name);
        g.LoadOutlineWith(m_fontLoader);
        return true;
    });
    if (changed)
        Refresh(true);
}

// Writes one glyph member, chosen by the member pointer, over the scope and returns whether a
// glyph changed. Pass reload for members that shape the outline; glyphs that already hold the
// value are not loaded again.
template <class T>
bool CTextEditor::SetGlyphField(bool wholeText, T CTextGlyph::*field, T value, bool reload)
{
    return ForCharacterScope(wholeText, [&](CTextGlyph& g) {
        if (g.*field == value)
            return false;
        g.*field = value;
        if (reload)
            g.LoadOutlineWith(m_fontLoader);
        return true;
    });
}

// The editor and the edited text take the size even when no glyph is in scope. Glyphs take it over
// the selection, or over the whole text when the first glyph is dynamic; SetWeight, SetItalic and
// SetColor work the same way.
void CTextEditor::SetFontSize(int size)
{
    m_fontSize = size;
    if (m_editedText)
        m_editedText->m_fontSize = size;
    if (SetGlyphField(FirstGlyphIsKind(CTextField::Dynamic), &CTextGlyph::m_size, size, true))
        Refresh(true);
}

void CTextEditor::SetWeight(int weight)
{
    m_weight = weight;
    if (m_editedText)
        m_editedText->m_weight = weight;
    if (SetGlyphField(FirstGlyphIsKind(CTextField::Dynamic), &CTextGlyph::m_weight, weight, true))
        Refresh(true);
}

void CTextEditor::SetItalic(uint8_t italic)
{
    m_italic = italic;
    if (m_editedText)
        m_editedText->m_italic = italic;
    if (SetGlyphField(FirstGlyphIsKind(CTextField::Dynamic), &CTextGlyph::m_italic, italic, true))
        Refresh(true);
}

void CTextEditor::SetColor(COLORREF color)
{
    m_color = color;
    if (m_editedText)
        m_editedText->m_color = color;
    if (SetGlyphField(FirstGlyphIsKind(CTextField::Dynamic), &CTextGlyph::m_color, color, false))
        Refresh(false);
}

void CTextEditor::SetCharSpacing(int spacing)
{
    // With no glyph to carry it, the spacing waits in m_pendingCharSpacing, which SetMargin and
    // SetIndent count in an empty text.
    if (!m_glyphs) {
        m_pendingCharSpacing = spacing;
        return;
    }
    // Dynamic and HTML texts keep no letter spacing.
    const bool none = FirstGlyphIsKind(CTextField::Dynamic) || FirstGlyphIsKind(CTextField::Html);
    // The flag picks both scope and value: true clears the spacing of the whole text, false writes
    // the asked spacing to the selection.
    if (SetGlyphField(none, &CTextGlyph::m_letterSpacing, none ? 0 : spacing, false))
        Refresh(true);
}

// Unlike the letter spacing, a position set while the text is empty is not kept for later.
void CTextEditor::SetCharPosition(int position)
{
    const bool none = FirstGlyphIsKind(CTextField::Dynamic) || FirstGlyphIsKind(CTextField::Html);
    if (SetGlyphField(none, &CTextGlyph::m_charPosition, none ? int(CTextGlyph::Normal) : position, false))
        Refresh(true);
}

void CTextEditor::SetAlignment(uint8_t alignment)
{
    m_alignment = alignment;
    if (m_editedText)
        m_editedText->m_alignment = alignment;
    bool changed = false;
    for (const auto& [from, to] : ParagraphScope(FirstGlyphIsKind(CTextField::Dynamic))) {
        CTextGlyph* g = GlyphAt(from);
        for (int i = from; i < to && g; ++i, g = g->m_next) {
            changed = changed || g->m_alignment != alignment;
            g->m_alignment = alignment;
        }
    }
    if (changed)
        Layout();
    Draw();
}

// Limits the margin so that the widest glyph still fits the box. An empty text is checked against
// the editor's own values, a dynamic or HTML text first as a whole, and a text that is not dynamic
// paragraph by paragraph.
void CTextEditor::SetMargin(bool left, int margin)
{
    int CTextGlyph::*field = left ? &CTextGlyph::m_leftMargin : &CTextGlyph::m_rightMargin;
    int CTextGlyph::*other = left ? &CTextGlyph::m_rightMargin : &CTextGlyph::m_leftMargin;
    int& editorValue = left ? m_leftMargin : m_rightMargin;
    const int W = m_boxRight;
    // With a box of 300, indent 20, other margin 30 and no pending spacing, a margin of 280 is cut
    // to 250.
    if (!m_glyphs && W < m_indent + m_pendingCharSpacing + (left ? m_rightMargin : m_leftMargin) + margin)
        margin = W - m_indent - (left ? m_rightMargin : m_leftMargin);
    editorValue = margin;
    if (m_editedText)
        (left ? m_editedText->m_leftMargin : m_editedText->m_rightMargin) = margin;
    if (!m_glyphs)
        return;
    const bool dynamic = FirstGlyphIsKind(CTextField::Dynamic);
    if (dynamic || FirstGlyphIsKind(CTextField::Html)) {
        int widest = 0;
        bool first = true;
        for (const CTextGlyph* g = m_glyphs; g; g = g->m_next) {
            widest = std::max(widest, Need(*g, first, g->*other));
            // The indent counts for the glyph after a break, just as for the first glyph of the
            // text.
            first = g->IsParagraphBreak();
        }
        // With a box of 300 and a widest need of 40, a margin of 290 becomes 300 - 40 - 6 = 254.
        if (W < widest + margin + kAttributeRoom)
            margin = W - widest - kAttributeRoom;
    }
    for (const auto& [from, to] : ParagraphScope(dynamic)) {
        int widest = 0;
        CTextGlyph* g = GlyphAt(from);
        for (int i = from; i < to && g; ++i, g = g->m_next)
            widest = std::max(widest, Need(*g, i == from, g->*other));
        // An HTML margin was already cut to the widest need of the whole text, so this cut takes
        // effect for the remaining types.
        const int value = !dynamic && W < margin + widest + kAttributeRoom ? W - widest - kAttributeRoom : margin;
        g = GlyphAt(from);
        for (int i = from; i < to && g; ++i, g = g->m_next)
            g->*field = value;
        // Through a selection the cut value carries on.
        if (HasSelection())
            margin = value;
    }
    Layout();
    Draw();
}

void CTextEditor::SetLeftMargin(int margin)
{
    SetMargin(true, margin);
}

void CTextEditor::SetRightMargin(int margin)
{
    SetMargin(false, margin);
}

void CTextEditor::SetIndent(int indent)
{
    const int W = m_boxRight;
    m_indent = indent;
    if (m_editedText)
        m_editedText->m_indent = indent;
    if (!m_glyphs) {
        // A negative indent may use up the left margin but not pass the box's edge: left margin 20
        // and indent -30 give -20.
        if (indent + m_leftMargin < 0)
            indent = -m_leftMargin;
        else if (W < m_rightMargin + m_pendingCharSpacing + m_leftMargin + indent)
            indent = W - m_rightMargin - m_leftMargin;
        m_indent = indent;
        return;
    }
    const bool dynamic = FirstGlyphIsKind(CTextField::Dynamic);
    const auto all = ParagraphScope(true);
    if (dynamic || FirstGlyphIsKind(CTextField::Html)) {
        // The paragraph start with the widest glyph, and the one with the
        // smallest left margin.
        const CTextGlyph* widest = nullptr;
        const CTextGlyph* leftmost = nullptr;
        // Only the first glyph of each paragraph is compared, as the indent moves no other. On a
        // tie the earlier paragraph stays chosen.
        for (const auto& range : all) {
            const CTextGlyph* g = GlyphAt(range.first);
            if (!widest || GlyphLayoutAdvance(*g) > GlyphLayoutAdvance(*widest))
                widest = g;
            if (!leftmost || g->m_leftMargin < leftmost->m_leftMargin)
                leftmost = g;
        }
        const int advance = GlyphLayoutAdvance(*widest);
        // With a box of 300, margins of 10 and 10 and an advance of 20, an indent of 270 is cut to
        // 300 - 40 - 6 = 254.
        if (W < indent + widest->m_rightMargin + widest->m_leftMargin + advance + kAttributeRoom)
            indent = W - widest->m_leftMargin - widest->m_rightMargin - advance - kAttributeRoom;
        else if (indent + leftmost->m_leftMargin < 0)
            indent = -leftmost->m_leftMargin;
    }
    for (const auto& [from, to] : ParagraphScope(dynamic)) {
        CTextGlyph* g = GlyphAt(from);
        // Each paragraph starts again from the asked indent, so a cut made for one does not carry
        // to the next, as it does in SetMargin through a selection.
        int value = indent;
        if (!dynamic) {
            if (value + g->m_leftMargin < 0)
                value = -g->m_leftMargin;
            else if (W < g->m_rightMargin + g->m_letterSpacing + g->m_leftMargin + value)
                value = W - GlyphLayoutAdvance(*g) - g->m_letterSpacing - g->m_rightMargin - g->m_leftMargin
                    - kAttributeRoom;
        }
        for (int i = from; i < to && g; ++i, g = g->m_next)
            g->m_indent = value;
    }
    Layout();
    Draw();
}

void CTextEditor::SetLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    if (m_editedText)
        m_editedText->m_lineSpacing = spacing;
    const bool dynamic = FirstGlyphIsKind(CTextField::Dynamic);
    for (const auto& [from, to] : ParagraphScope(dynamic)) {
        CTextGlyph* g = GlyphAt(from);
        // Lines never overlap: the spacing stops at minus the line height.
        if (!dynamic && spacing + g->m_lineHeight < 0) {
            // The cut value carries on to the following paragraphs. Asked for -25, a paragraph
            // with line height 18 gets -18, the next with 12 gets -12, and one with 30 after that
            // also gets -12. The first glyph of each paragraph supplies the height.
            spacing = -g->m_lineHeight;
            m_lineSpacing = spacing;
        }
        for (int i = from; i < to && g; ++i, g = g->m_next)
            g->m_lineSpacing = spacing;
    }
    Layout();
    Draw();
}

// This setter and SetShowBorder write to the editor and the edited text alone; no glyph changes
// and nothing is laid out or drawn.
void CTextEditor::SetStyle(uint8_t style)
{
    m_style = style;
    if (m_editedText)
        m_editedText->SetEditFlag3(style);
}

void CTextEditor::SetShowBorder(uint8_t show)
{
    m_showBorder = show;
    if (m_editedText)
        m_editedText->SetEditFlag1(show);
}

// The link goes to the whole text, whatever is selected.
void CTextEditor::SetLink(const CString& url, int target)
{
    m_url = url;
    m_linkTarget = target;
    for (CTextGlyph* g = m_glyphs; g; g = g->m_next) {
        g->SetUrl(url);
        g->m_linkTarget = target;
    }
}

// Calls a setter just for values that differ from those shown. Shown 12 and wanted 12 does
// nothing; shown mixed and wanted 14 sets 14 in the setter's scope. The order of the calls
// matters, as later setters work on what earlier ones left.
void ApplyChangedTextAttributes(CTextEditor& editor, const CTextAttributes& shown, const CTextAttributes& wanted)
{
    // A value the panel showed as mixed and the user left alone stays
    // mixed: it is never written into the glyphs.
    auto changed = [](auto was, auto now, auto mixed) { return now != was && now != mixed; };
    if (!wanted.fontName.IsEmpty() && wanted.fontName != shown.fontName)
        editor.SetFontName(wanted.fontName);
    // The type goes before the size and the rest, which take their scope from the first glyph's
    // kind. Run later, a change to Dynamic would overwrite a size just given to a selection with
    // the first glyph's.
    if (changed(shown.type, wanted.type, kMixedTextByte))
        editor.SetTextType(wanted.type);
    if (changed(shown.fontSize, wanted.fontSize, kMixedTextValue))
        editor.SetFontSize(wanted.fontSize);
    if (changed(shown.color, wanted.color, int64_t(kMixedTextValue)))
        editor.SetColor(COLORREF(wanted.color));
    if (changed(shown.weight, wanted.weight, kMixedTextValue))
        editor.SetWeight(wanted.weight);
    if (changed(shown.italic, wanted.italic, kMixedTextByte))
        editor.SetItalic(wanted.italic);
    if (changed(shown.charSpacing, wanted.charSpacing, kMixedTextValue))
        editor.SetCharSpacing(wanted.charSpacing);
    if (changed(shown.charPosition, wanted.charPosition, kMixedTextValue))
        editor.SetCharPosition(wanted.charPosition);
    if (changed(shown.alignment, wanted.alignment, kMixedTextByte))
        editor.SetAlignment(wanted.alignment);
    // The indent is fitted against the old margins; the left margin is then fitted against the new
    // indent, and the right margin against both.
    if (changed(shown.indent, wanted.indent, kMixedTextValue))
        editor.SetIndent(wanted.indent);
    if (changed(shown.leftMargin, wanted.leftMargin, kMixedTextValue))
        editor.SetLeftMargin(wanted.leftMargin);
    if (changed(shown.rightMargin, wanted.rightMargin, kMixedTextValue))
        editor.SetRightMargin(wanted.rightMargin);
    if (changed(shown.lineSpacing, wanted.lineSpacing, kMixedTextValue))
        editor.SetLineSpacing(wanted.lineSpacing);
}
