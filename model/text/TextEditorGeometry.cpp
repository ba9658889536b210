// Where things are in an edited text: caret positions as glyph offsets,
// the glyphs around the caret, the mapping between the text and the
// client, hit tests and the caret's geometry.

#include "model/document/CurrentMovie.h"
#include "model/text/TextEditor.h"

#include <algorithm>
#include <cmath>

namespace {

// Lines start this far below the box's top.
constexpr int kCaretFirstTop = 2;
// The resize handle answers within this many units of the bottom-right
// corner; the caret keeps this far from a left or right box edge.
constexpr int kHandleReach = 3;
constexpr int kCaretInset = 3;

// Walks to the line's last glyph, so the cost grows with the line's length. It relies on
// glyphCount matching the chain.
bool EndsWithBreak(const CTextLine& line)
{
    if (line.kind != CTextLine::Text || line.glyphCount == 0)
        return false;
    const CTextGlyph* g = line.first;
    for (int i = 1; i < line.glyphCount; ++i)
        g = g->GetNext();
    return g->IsParagraphBreak();
}

} // namespace

// Null for the empty line after a final paragraph break as well, since that line has no entry;
// ToOffset and GlyphAfterCaret depend on this.
const CTextEditor::LineStart* CTextEditor::FindLineStart(int lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= int(m_lineStarts.size()))
        return nullptr;
    return &m_lineStarts[size_t(lineIndex)];
}

int CTextEditor::GlyphCount() const
{
    int count = 0;
    for (const CTextGlyph* g = m_glyphs; g; g = g->GetNext())
        ++count;
    return count;
}

// Null for a negative offset or one past the end, so callers may ask for count - 2 without
// checking the length first.
CTextGlyph* CTextEditor::GlyphAt(int offset) const
{
    if (offset < 0)
        return nullptr;
    CTextGlyph* g = m_glyphs;
    while (g && offset-- > 0)
        g = g->GetNext();
    return g;
}

// Out-of-range positions are clamped: a line before the first gives 0, one past the last gives the
// glyph count, and boundary 9 in a line of 5 glyphs at offset 10 gives 15. Two positions can share
// an offset: the end of a wrapped line and the start of the next line are the same gap in the
// chain.
int CTextEditor::ToOffset(CTextPos pos) const
{
    if (pos.line < 0)
        return 0;
    const LineStart* start = FindLineStart(pos.line);
    if (!start)
        return GlyphCount();
    if (start->line->kind != CTextLine::Text)
        return start->offset;
    return start->offset + std::clamp(pos.boundary, 0, start->line->glyphCount);
}

// Takes the first text line that reaches the offset, so a gap at a wrap comes back as the end of
// the earlier line, not the start of the later one. Placeholder lines are passed over, and an
// offset beyond the laid-out glyphs gives (0, 0).
CTextPos CTextEditor::FromOffset(int offset) const
{
    if (offset <= 0)
        return {};
    for (size_t i = 0; i < m_lineStarts.size(); ++i) {
        const LineStart& start = m_lineStarts[i];
        if (start.line->kind != CTextLine::Text || offset > start.offset + start.line->glyphCount)
            continue;
        const int boundary = offset - start.offset;
        // After a paragraph break the caret stands at the next line's start.
        if (boundary == start.line->glyphCount && EndsWithBreak(*start.line))
            return {int(i) + 1, 0};
        return {int(i), boundary};
    }
    return {};
}

// Stores the ends as they come, neither ordered nor clamped; users go through ToOffset and swap
// where needed. The caret and a highlight already on screen are not touched.
void CTextEditor::SetSelection(CTextPos start, CTextPos end)
{
    m_selStart = start;
    m_selEnd = end;
}

void CTextEditor::CollapseSelection(CTextPos at)
{
    m_caret = m_selStart = m_selEnd = at;
}

CTextGlyph* CTextEditor::GlyphBeforeCaret() const
{
    if (m_paragraphs.empty() || m_caret == CTextPos{})
        return nullptr;
    if (m_caret.line >= m_lineCount) {
        // The empty line after a final break stands for the glyph before
        // that break, or the break itself when it is a paragraph alone.
        const int count = GlyphCount();
        CTextGlyph* last = GlyphAt(count - 1);
        CTextGlyph* before = GlyphAt(count - 2);
        // For "ab" and a break this gives the "b"; for two breaks in a row it gives the last
        // break.
        return last->IsParagraphBreak() && before && !before->IsParagraphBreak() ? before : last;
    }
    // Placeholder lines hold no glyph of the text: the gap before the
    // caret is found in the chain.
    const int offset = ToOffset(m_caret);
    return offset > 0 ? GlyphAt(offset - 1) : nullptr;
}

// Null at the end of a paragraph that has no further line, and on the empty line after a final
// break. On a placeholder line it goes on to the paragraph's next line.
CTextGlyph* CTextEditor::GlyphAfterCaret() const
{
    const LineStart* start = FindLineStart(m_caret.line);
    if (!start)
        return nullptr;
    const int boundary = start->line->kind == CTextLine::Text ? std::max(m_caret.boundary, 0) : 0;
    if (start->line->kind == CTextLine::Text && boundary < start->line->glyphCount)
        return GlyphAt(start->offset + boundary);
    // At a line's end: the next line of the same paragraph, if any.
    const LineStart* next = FindLineStart(m_caret.line + 1);
    if (!next || next->paragraph != start->paragraph)
        return nullptr;
    return GlyphAt(next->offset);
}

// Selection is tested by offset, with the end exclusive, whichever way it was made. Each call
// walks the chain from its head, so asking for many glyphs of a long text is costly.
bool CTextEditor::IsGlyphSelected(const CTextGlyph* glyph) const
{
    int from = ToOffset(m_selStart);
    int to = ToOffset(m_selEnd);
    if (from == to)
        return false;
    if (from > to)
        std::swap(from, to);
    int offset = 0;
    for (const CTextGlyph* g = m_glyphs; g && offset < to; g = g->GetNext(), ++offset)
        if (g == glyph)
            return offset >= from;
    return false;
}

void CTextEditor::SetCaretAfterGlyph(const CTextGlyph* glyph)
{
    int line = 0, index = 0;
    if (!glyph || !FindGlyph(glyph, &line, &index)) {
        m_caret = {};
        return;
    }
    m_caret = glyph->IsParagraphBreak() ? CTextPos{line + 1, 0} : CTextPos{line, index + 1};
}

// The order is scale, matrix, translation, then viewport, and ScreenToLocal undoes it backwards; a
// change to one needs the matching change in the other. With scale 1, no matrix, translation 100,
// origin 50, zoom 2 and margin 22, a local 10 becomes (10 + 100 - 50) * 2 + 22 = 142.
void CTextEditor::LocalToScreen(double* x, double* y, int count) const
{
    for (int i = 0; i < count; ++i) {
        double px = x[i], py = y[i];
        if (m_scaleX != 1.0 || m_scaleY != 1.0) {
            px *= m_scaleX;
            py *= m_scaleY;
        }
        if (m_transformed) {
            // m_m2 enters with a minus sign, so a rotation has m_m1 and m_m2 equal: with 0, 1, 1,
            // 0 the point (0, 10) goes to (-10, 0). The result waits in tx because the next line
            // still needs the old px.
            const double tx = m_m0 * px - m_m2 * py;
            py = m_m1 * px + m_m3 * py;
            px = tx;
        }
        px += m_translateX - m_originX;
        py += m_translateY - m_originY;
        x[i] = px * m_zoom + m_margin;
        y[i] = py * m_zoom + m_margin;
    }
}

// Uses the viewport members as last fetched; it does not read the viewport itself.
void CTextEditor::ScreenToLocal(int screenX, int screenY, int* localX, int* localY) const
{
    double x = (screenX - m_margin) / m_zoom + m_originX - m_translateX;
    double y = (screenY - m_margin) / m_zoom + m_originY - m_translateY;
    // The plus sign follows from the negated m_m2 in LocalToScreen. A matrix with determinant 0
    // cannot be inverted, so that step is left out.
    const double det = m_m0 * m_m3 + m_m1 * m_m2;
    if (m_transformed && det != 0) {
        const double tx = (m_m2 * y + m_m3 * x) / det;
        y = (m_m0 * y - m_m1 * x) / det;
        x = tx;
    }
    // A scale of 0 flattens the text, so the coordinate becomes 0 instead of a division by zero.
    x = m_scaleX != 0 ? x / m_scaleX : 0;
    y = m_scaleY != 0 ? y / m_scaleY : 0;
    *localX = int(std::trunc(x));
    *localY = int(std::trunc(y));
}

int CTextEditor::HitTestBox(int screenX, int screenY, int* localX, int* localY) const
{
    ScreenToLocal(screenX, screenY, localX, localY);
    // Tested before the box because the handle's reach lies partly inside and partly outside it.
    // The units are text-local: at zoom 2 with scale 1, a reach of 3 covers 6 client pixels.
    if (std::abs(*localX - m_boxRight) <= kHandleReach && std::abs(*localY - m_boxBottom) <= kHandleReach)
        return 2;
    if (*localX < m_boxLeft || *localX > m_boxRight || *localY < m_boxTop || *localY > m_boxBottom)
        return 0;
    return 1;
}

// Finds the line by adding up pitches from the top, then the gap by comparing x with the glyphs.
// The selection is not changed. Below the last line no entry matches and the caret stays where it
// was.
int CTextEditor::HitTest(int screenX, int screenY, int* localX, int* localY)
{
    const int hit = HitTestBox(screenX, screenY, localX, localY);
    if (hit != 1)
        return hit;
    const int x = *localX, y = *localY;
    int top = m_boxTop + kCaretFirstTop;
    for (int i = 0; i < int(m_lineStarts.size()); ++i) {
        const CTextLine& line = *m_lineStarts[size_t(i)].line;
        const int pitch = int(std::trunc(line.lineSpacing + line.height));
        // Both ends count as inside, so a y exactly on the border between two lines belongs to the
        // upper one.
        if (y < top || y > top + pitch) {
            top += pitch;
            continue;
        }
        int boundary = 0;
        if (line.kind == CTextLine::Text) {
            boundary = line.glyphCount;
            const CTextGlyph* g = line.first;
            for (int k = 0; k < line.glyphCount && g; ++k, g = g->GetNext()) {
                const bool half = g->m_charPosition != CTextGlyph::Normal;
                // Both divisions round up: an advance of 9 gives 5 for a normal glyph and 2 for a
                // superscript or subscript one.
                const int reach = half ? (g->m_advance + 5) / 6 : (g->m_advance + 1) / 2;
                // The first glyph whose reach is not passed takes the gap before it. With box left
                // 100, m_x 40 and advance 9 that holds up to x = 40 + 5 + 100 + 3 = 148. A break
                // stops the search in any case, so a click to the right of the text lands before
                // the break and not on the next line.
                if (g->IsParagraphBreak() || x <= g->m_x + reach + m_boxLeft + kCaretInset) {
                    boundary = k;
                    break;
                }
            }
        }
        m_caret = {i, boundary};
        break;
    }
    // Also recomputes the caret's text-local geometry, which the new m_caret has just made out of
    // date.
    ScrollCaretIntoView();
    return 1;
}

// Each pitch is truncated before it is added, as in HitTest: two lines of 14.6 put the third 28
// units down, not 29. Truncating the sum instead would let the caret and highlight drift away from
// the lines clicks are matched to.
int CTextEditor::LineTop(int lineIndex) const
{
    int top = m_boxTop + kCaretFirstTop;
    for (int i = 0; i < lineIndex && i < int(m_lineStarts.size()); ++i) {
        const CTextLine& line = *m_lineStarts[size_t(i)].line;
        top += int(std::trunc(line.lineSpacing + line.height));
    }
    return top;
}

int CTextEditor::AlignedCaretX(int alignment) const
{
    if (alignment == 2)
        return (m_boxRight - m_boxLeft) / 2;
    if (alignment == 4)
        return m_boxRight - kCaretInset;
    return m_boxLeft + kCaretInset;
}

// Derives the caret's x, top and bottom from m_caret and corrects an m_caret that lies outside the
// text. It needs a current layout. The screen points are left alone, so a caret on show can still
// be erased where it was drawn.
void CTextEditor::UpdateCaretPos()
{
    if (!m_glyphs || m_lineStarts.empty()) {
        // An empty text shows the caret the panel's next character will have.
        CTextAttributes panel = NewGlyphAttributes();
        // The panel's values also become the editor's own defaults here, not just the measure of
        // the caret.
        m_textType = panel.type;
        m_fontName = panel.fontName;
        m_weight = panel.weight;
        m_italic = panel.italic;
        m_color = COLORREF(panel.color);
        m_fontSize = panel.fontSize;
        m_alignment = panel.alignment;
        m_indent = panel.indent;
        m_lineSpacing = panel.lineSpacing;
        m_caretTop = m_boxTop + kCaretFirstTop;
        // There is no line to take a height from, so it comes from the font size: box top 0, size
        // 12 and line spacing 4 give a caret from 2 to 20.
        m_caretBottom = m_caretTop + kCaretFirstTop + m_fontSize + m_lineSpacing;
        m_caretX = AlignedCaretX(m_alignment);
        return;
    }
    m_caret.line = std::max(m_caret.line, 0);
    m_caret.boundary = std::max(m_caret.boundary, 0);
    if (m_caret.line >= m_lineCount) {
        const int last = m_lineCount - 1;
        const CTextLine& lastLine = *m_lineStarts[size_t(last)].line;
        if (m_caret.line == m_lineCount && m_caret.boundary == 0) {
            // The empty line after a final break lies one line pitch below.
            m_caretTop = LineTop(last) + int(std::trunc(lastLine.lineSpacing + lastLine.height));
        } else {
            // A position further out is pulled back to the last line; only (m_lineCount, 0) may
            // stand past it.
            m_caret.line = last;
            m_caretTop = LineTop(last);
        }
        // No glyph stands on this line, so the side comes from the alignment the next typed glyph
        // would get.
        m_caretX = AlignedCaretX(NewGlyphAttributes().alignment);
        m_caretBottom = m_caretTop + int(std::trunc(lastLine.height));
        return;
    }
    const CTextLine& line = *m_lineStarts[size_t(m_caret.line)].line;
    m_caretTop = LineTop(m_caret.line);
    m_caretBottom = m_caretTop + int(std::trunc(line.height));
    if (line.kind == CTextLine::Placeholder) {
        m_caretX = int(std::trunc(line.first->m_x));
    } else if (line.glyphCount == 0) {
        m_caretX = m_boxLeft + 1;
    } else if (m_caret.boundary >= line.glyphCount) {
        const CTextGlyph* last = line.first;
        for (int i = 1; i < line.glyphCount; ++i)
            last = last->GetNext();
        // The last glyph's right edge: box left 100, m_x 40 and a layout advance of 9 give 149. A
        // boundary past the end is then brought back to the glyph count.
        m_caretX = int(std::trunc(last->m_x + GlyphLayoutAdvance(*last) + m_boxLeft));
        m_caret.boundary = line.glyphCount;
    } else {
        const CTextGlyph* g = line.first;
        for (int i = 0; i < m_caret.boundary; ++i)
            g = g->GetNext();
        m_caretX = int(std::trunc(m_boxLeft + g->m_x + 1));
    }
}

// DrawCaret calls this just when it is about to show the caret. Both ends are mapped, so the line
// slants with a rotated text.
void CTextEditor::UpdateCaretScreenPos()
{
    double x[2] = {double(m_caretX), double(m_caretX)};
    double y[2] = {double(m_caretTop), double(m_caretBottom)};
    LocalToScreen(x, y, 2);
    for (int i = 0; i < 2; ++i)
        m_caretScreen[i] = QPoint(int(std::trunc(x[i])), int(std::trunc(y[i])));
}

// Without a host the caret geometry and viewport members are still refreshed. The viewport is not
// read again after the host scrolls; Draw does that when it starts.
void CTextEditor::ScrollCaretIntoView()
{
    UpdateCaretPos();
    GetCurrentViewport(&m_scrollX, &m_scrollY, &m_originX, &m_originY, &m_zoom, &m_margin);
    if (!m_host)
        return;
    // Half the font size on either side keeps some surroundings of the caret in view: size 12 asks
    // for 6 units left and right.
    const int half = NewGlyphAttributes().fontSize / 2;
    double x[4] = {double(m_caretX - half), double(m_caretX + half), double(m_caretX + half), double(m_caretX - half)};
    double y[4] = {double(m_caretTop), double(m_caretTop), double(m_caretBottom), double(m_caretBottom)};
    LocalToScreen(x, y, 4);
    // Under a rotation or mirroring any corner can be the outermost one, so the extremes are
    // searched among the four.
    const auto [minX, maxX] = std::minmax_element(x, x + 4);
    const auto [minY, maxY] = std::minmax_element(y, y + 4);
    m_host->ScrollRectIntoView(int(*minX), int(*minY), int(*maxX), int(*maxY), m_clipLeft, m_clipTop, m_clipRight,
                               m_clipBottom);
}
