/*
 * Breaks a chain of glyphs into paragraphs and lines and gives each glyph its place in the text
 * box. Layout cuts the chain at the paragraph breaks, each CTextParagraph then breaks its lines
 * and sets the horizontal places, and a last pass sets the vertical ones and may make the box
 * taller. The lines only point into the chain, so after a change to it Layout must run before they
 * are used again. The editor deletes the glyphs it still holds when it ends, so glyphs that belong
 * to a text must be detached first.
 */
#include "model/text/TextEditor.h"

#include "model/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kGlyphAlignLeft = 1;
constexpr uint8_t kGlyphAlignCentre = 2;
constexpr uint8_t kGlyphAlignRight = 4;
// The fixed inset of the margins inside the box.
constexpr int kMarginInset = 3;
// Lines start this far below the box's top; the box keeps this much room
// below the last line.
constexpr double kFirstLineTop = 2.0;
constexpr int kBottomRoom = 4;
// Room added to the widest glyph by FitWidestGlyph.
constexpr int kWidestGlyphRoom = 6;

// Line metrics on a grid of 1/20 pixel, as the movie stores lengths.
double Quantise(double v)
{
    // Cuts to the grid and then adds half a pixel: 10.33 becomes 10.3 and then 10.8.
    return std::trunc(v * 20) * 0.05 + 0.5;
}

// A glyph that really moves loses its cached contour flag. Writing m_x or m_y directly would leave
// the flag set for the old place.
void PlaceGlyph(CTextGlyph& g, double x, double y)
{
    if (g.m_x != x || g.m_y != y)
        g.m_layoutFlags[CTextGlyph::CachedContourFlag] = 0;
    g.m_x = x;
    g.m_y = y;
}

int Spacing(const CTextGlyph& g)
{
    return g.m_letterSpacing;
}

} // namespace

// A break takes no width. Sub- and superscripts take half, rounded down, so 15 becomes 7.
int GlyphLayoutAdvance(const CTextGlyph& glyph)
{
    if (glyph.IsParagraphBreak())
        return 0;
    if (glyph.m_charPosition == CTextGlyph::Superscript || glyph.m_charPosition == CTextGlyph::Subscript)
        return glyph.m_advance / 2;
    return glyph.m_advance;
}

// Fills each line with as many glyphs as fit and sets their horizontal places. The margins, indent
// and alignment of the first glyph count for the whole paragraph. Needs first, glyphCount and room
// to be set, with at least one glyph.
void CTextParagraph::BreakLines()
{
    lines.clear();
    const int W = room;
    const CTextGlyph& head = *first;
    int I = head.m_indent;
    const uint8_t alignment = head.m_alignment == kGlyphAlignCentre || head.m_alignment == kGlyphAlignRight ? head.m_alignment
                                                                                                  : kGlyphAlignLeft;
    // With a room of 200 and margins of 10 and 20, L is 13, R is 23 and the text ends at 177. An
    // indent of -20 is raised to -10 there, so the first line starts at 3.
    const int L = std::max(kMarginInset, std::min(head.m_leftMargin + kMarginInset, W - kMarginInset));
    int R = std::max(kMarginInset, std::min(head.m_rightMargin + kMarginInset, W - kMarginInset));
    // Margins that overlap give way on the right: with a room of 100, L at 70 and R at 60, R
    // becomes 27, which leaves 3 pixels between them.
    if (L + R > W)
        R = W - L - kMarginInset;
    if (L + I > W - R)
        I = W - R - L;
    if (L + I < kMarginInset)
        I = kMarginInset - L;
    const int right = W - R;

    bool firstLine = true;
    // The indent leaves no room on the first line. A placeholder line keeps that line's height,
    // and the text starts on the next one without the indent. Its glyph belongs to the line and
    // not to the text, so text offsets must not count it.
    if (L + I >= right && !head.IsParagraphBreak()) {
        CTextLine& line = lines.emplace_back();
        line.kind = CTextLine::Placeholder;
        line.placeholder = std::make_unique<CTextGlyph>("Arial", head.m_size);
        CTextGlyph& p = *line.placeholder;
        p.m_lineHeight = head.m_lineHeight;
        p.m_ascent = head.m_ascent;
        p.m_descent = head.m_descent;
        p.m_leading = head.m_leading;
        p.m_lineSpacing = head.m_lineSpacing;
        PlaceGlyph(p, right, 0);
        line.first = &p;
        line.glyphCount = 1;
        line.height = std::max(p.m_lineHeight, p.m_size);
        line.ascent = p.m_ascent;
        line.descent = p.m_descent;
        line.leading = p.m_leading;
        line.lineSpacing = p.m_lineSpacing;
        firstLine = false;
    }

    CTextGlyph* g = first;
    // The chain runs on into the next paragraph, so this count, not a null pointer, marks the end
    // of this one.
    int left = glyphCount;
    while (left > 0) {
        CTextLine& line = lines.emplace_back();
        line.first = g;
        const int lead = firstLine ? I : 0;
        std::vector<CTextGlyph*> taken;
        if (GlyphLayoutAdvance(*g) + (alignment == kGlyphAlignLeft ? L + lead : lead) >= right) {
            // Too wide for any line: a line of its own against the right margin.
            PlaceGlyph(*g, W - GlyphLayoutAdvance(*g) - R, g->m_y);
            taken.push_back(g);
        } else if (alignment == kGlyphAlignLeft) {
            int pen = L + lead;
            double previousX = pen;
            for (CTextGlyph* c = g; c && int(taken.size()) < left; c = c->GetNext()) {
                const int step = GlyphLayoutAdvance(*c) + Spacing(*c);
                // The first glyph of a line is taken even if it does not fit, so every pass uses
                // up at least one glyph and the loop ends. The letter spacing after a glyph has to
                // fit as well.
                if (pen + step > right && !taken.empty())
                    break;
                // Strongly negative spacing could carry a glyph back past the one before. With the
                // previous glyph at 50, the pen at 34 and an advance of 10, it would end at 44, so
                // it is put at 50 instead.
                if (!taken.empty() && pen + GlyphLayoutAdvance(*c) < previousX) {
                    pen = int(previousX);
                    PlaceGlyph(*c, previousX, c->m_y);
                } else {
                    PlaceGlyph(*c, pen, c->m_y);
                    pen += step;
                }
                previousX = c->m_x;
                taken.push_back(c);
            }
        } else {
            // Right and centred lines need their full width before the first glyph can be placed,
            // so the glyphs are collected first. The width includes the indent.
            int width = lead;
            for (CTextGlyph* c = g; c && int(taken.size()) < left; c = c->GetNext()) {
                const int step = GlyphLayoutAdvance(*c) + Spacing(*c);
                if (width + step > right - L && !taken.empty())
                    break;
                width += step;
                taken.push_back(c);
            }
            if (alignment == kGlyphAlignRight) {
                // The width still to be placed: with the right edge at 197 and advances of 10 and
                // 20, the glyphs go to 167 and 177.
                int rest = width - lead;
                for (CTextGlyph* c : taken) {
                    PlaceGlyph(*c, right - rest, c->m_y);
                    rest -= GlyphLayoutAdvance(*c) + Spacing(*c);
                }
            } else {
                // Centred on the whole room, not between the margins.
                int pen = int(std::trunc((W - width) / 2.0)) + lead;
                // In a room of 200, a width of 60 that includes an indent of 10 starts at 70 + 10
                // = 80.
                for (CTextGlyph* c : taken) {
                    PlaceGlyph(*c, pen, c->m_y);
                    pen += GlyphLayoutAdvance(*c) + Spacing(*c);
                }
            }
        }
        line.glyphCount = int(taken.size());
        // The line takes the largest value of each measure, so a single tall glyph raises the
        // whole line.
        for (CTextGlyph* c : taken) {
            line.height = std::max({line.height, double(c->m_lineHeight), double(c->m_size)});
            line.ascent = std::max(line.ascent, c->m_ascent);
            line.descent = std::max(line.descent, c->m_descent);
            line.leading = std::max(line.leading, c->m_leading);
            line.lineSpacing = std::max(line.lineSpacing, c->m_lineSpacing);
        }
        // Each glyph gets the line's spacing back. The 0 is only a start value until
        // PlaceLinesVertically sets the real height.
        for (CTextGlyph* c : taken) {
            c->m_lineSpacing = line.lineSpacing;
            PlaceGlyph(*c, c->m_x, 0);
        }
        left -= line.glyphCount;
        g = taken.back()->GetNext();
        firstLine = false;
    }
}

CTextEditor::CTextEditor() = default;

// Takes over the head of the text's chain without unlinking it from the text. Unless the glyphs
// are detached before the editor ends, both hold the same ones.
CTextEditor::CTextEditor(CTextField& text)
    : m_textType(text.m_kind), m_variableName(text.m_variableName), m_boxLeft(text.m_left), m_boxTop(text.m_top),
      m_boxRight(text.m_right), m_boxBottom(text.m_bottom), m_fontName(text.m_fontName), m_weight(text.m_weight),
      m_italic(text.m_italic), m_color(text.m_color), m_fontSize(text.m_fontSize), m_alignment(text.m_alignment),
      m_indent(text.m_indent), m_leftMargin(text.m_leftMargin), m_rightMargin(text.m_rightMargin),
      m_lineSpacing(text.m_lineSpacing), m_url(text.m_url), m_linkTarget(text.m_linkTarget), m_style(text.m_lineType),
      m_selectable(text.m_selectable), m_editable(text.m_editable), m_showBorder(text.m_showBorder),
      m_glyphs(text.GetGlyphs().GetHead())
{
}

CTextEditor::~CTextEditor()
{
    // The lines go first, as they point at the glyphs deleted next.
    m_paragraphs.clear();
    for (CTextGlyph* g = m_glyphs; g;)
        delete std::exchange(g, g->GetNext());
}

// Hands the whole chain to the caller, who then has to delete or link it. The lines are dropped
// with it because they point into it.
CTextGlyph* CTextEditor::DetachGlyphs()
{
    m_paragraphs.clear();
    m_lineStarts.clear();
    m_lineCount = 0;
    return std::exchange(m_glyphs, nullptr);
}

// Deletes the glyphs held so far and moves those of the list over in their order. There are no
// lines until the next Layout.
void CTextEditor::TakeGlyphs(CModelList<CTextGlyph>& glyphs)
{
    for (CTextGlyph* g = DetachGlyphs(); g;)
        delete std::exchange(g, g->m_next);
    CTextGlyph* tail = nullptr;
    // Ends when the list has no head left, which relies on Unlink giving null for null.
    while (CTextGlyph* g = glyphs.Unlink(glyphs.GetHead())) {
        (tail ? tail->m_next : m_glyphs) = g;
        tail = g;
    }
}

void CTextEditor::GiveGlyphs(CModelList<CTextGlyph>& glyphs)
{
    // The next pointer is read before Append gets the glyph, so the walk does not depend on what
    // Append does to the links.
    for (CTextGlyph* g = DetachGlyphs(); g;)
        glyphs.Append(std::exchange(g, g->m_next));
}

// Only stores the frame and puts the caret at its top left corner. The lines keep their old width
// until the next Layout.
void CTextEditor::SetFrame(int left, int top, int right, int bottom, uint8_t transformed, double translateX,
                           double translateY, double scaleX, double scaleY, double m0, double m1, double m2, double m3,
                           int clipLeft, int clipTop, int clipRight, int clipBottom)
{
    m_boxLeft = left;
    m_boxTop = top;
    m_boxRight = right;
    m_boxBottom = bottom;
    m_transformed = transformed;
    m_translateX = translateX;
    m_translateY = translateY;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_m0 = m0;
    m_m1 = m1;
    m_m2 = m2;
    m_m3 = m3;
    m_clipLeft = clipLeft;
    m_clipTop = clipTop;
    m_clipRight = clipRight;
    m_clipBottom = clipBottom;
    m_caretX = left;
    m_caretTop = top;
}

void CTextEditor::LoadOutlines()
{
    // A font that fails is retried once per layout, not once per glyph.
    m_fontLoader.failedFonts.clear();
    for (CTextGlyph* g = m_glyphs; g; g = g->GetNext())
        g->LoadOutlineWith(m_fontLoader);
}

// Makes the box just wide enough for the longest paragraph on one line. Without margins and
// indent, advances of 10, 12 and 8 need 3 + 3 + 30 = 36. An empty text keeps its width.
void CTextEditor::FitBoxToText()
{
    int widest = 0;
    for (const CTextGlyph* head = m_glyphs; head;) {
        // As BreakLines takes them: the head's margins with their inset, and
        // its indent, raised so that the first line starts inside the inset.
        const int L = std::max(kMarginInset, head->m_leftMargin + kMarginInset);
        const int R = std::max(kMarginInset, head->m_rightMargin + kMarginInset);
        int need = L + R + std::max(head->m_indent, kMarginInset - L);
        const CTextGlyph* g = head;
        for (; g; g = g->GetNext()) {
            need += GlyphLayoutAdvance(*g) + Spacing(*g);
            if (g->IsParagraphBreak())
                break;
        }
        widest = std::max(widest, need);
        head = g ? g->GetNext() : nullptr;
    }
    if (m_glyphs)
        m_boxRight = m_boxLeft + widest;
}

// Rebuilds all lines from the chain. The automatic width has to come first, since each paragraph
// takes its room from the box.
void CTextEditor::Layout()
{
    if (m_autoWidth)
        FitBoxToText();
    m_paragraphs.clear();
    m_lineStarts.clear();
    m_lineCount = 0;
    for (CTextGlyph* g = m_glyphs; g;) {
        CTextParagraph& paragraph = m_paragraphs.emplace_back();
        paragraph.first = g;
        paragraph.room = m_boxRight - m_boxLeft;
        CTextGlyph* c = g;
        for (;;) {
            ++paragraph.glyphCount;
            // The first glyph decides for its paragraph. When a break is deleted and two
            // paragraphs become one, the glyphs of the second take over these settings from the
            // first.
            if (c != g) {
                c->m_alignment = g->m_alignment;
                c->m_indent = g->m_indent;
                c->m_lineSpacing = g->m_lineSpacing;
                c->m_offsetX = g->m_offsetX;
                c->m_paragraphValue = g->m_paragraphValue;
            }
            if (c->IsParagraphBreak() || !c->GetNext())
                break;
            c = c->GetNext();
        }
        // After a final break this is null, so the empty line behind it gets no entry and is not
        // in m_lineCount.
        g = c->GetNext();
        paragraph.BreakLines();
        m_lineCount += int(paragraph.lines.size());
    }
    int offset = 0;
    for (size_t p = 0; p < m_paragraphs.size(); ++p)
        for (const CTextLine& line : m_paragraphs[p].lines) {
            // Line addresses are stored only after all paragraphs are complete, so no vector grows
            // afterwards and moves them.
            m_lineStarts.push_back({&line, int(p), offset});
            // Placeholder lines hold no glyph of the text, so the line after one starts at the
            // same offset.
            if (line.kind == CTextLine::Text)
                offset += line.glyphCount;
        }
    PlaceLinesVertically();
    // Taken last, because placing the lines may have moved the bottom of the box.
    m_localRight = m_boxRight - m_boxLeft;
    m_localBottom = m_boxBottom - m_boxTop;
}

void CTextEditor::PlaceLinesVertically()
{
    double y = kFirstLineTop;
    for (CTextParagraph& paragraph : m_paragraphs) {
        for (CTextLine& line : paragraph.lines) {
            const double ascent = Quantise(line.ascent);
            const double descent = Quantise(line.descent);
            const double leading = Quantise(line.leading);
            CTextGlyph* g = line.first;
            for (int i = 0; i < line.glyphCount && g; ++i, g = g->GetNext()) {
                // Lowers smaller glyphs so that all stand on one baseline: with a line ascent of
                // 20 and a glyph ascent of 10, the glyph starts 10 lower than the tallest.
                double top = y + leading + ascent - Quantise(g->m_ascent);
                // A subscript is drawn at half size, so half its height is taken from the bottom
                // of the line. A superscript starts at the top, below the leading.
                if (g->m_charPosition == CTextGlyph::Subscript)
                    top = y + descent + leading + ascent
                        - (Quantise(g->m_ascent) + Quantise(g->m_leading) + Quantise(g->m_descent)) / 2;
                else if (g->m_charPosition == CTextGlyph::Superscript)
                    top = y + leading;
                PlaceGlyph(*g, g->m_x, top);
            }
            // Replaces the height found by BreakLines. The line spacing is not part of it and is
            // added only to the start of the next line.
            line.height = descent + leading + ascent;
            y += descent + ascent + line.lineSpacing + leading;
        }
    }
    // The box only grows here. With y at 50.7 and a height of 50, 51 is more than 46, so the
    // height becomes 54.
    if (std::trunc(y + 0.5) > m_boxBottom - m_boxTop - kBottomRoom)
        m_boxBottom = m_boxTop + int(std::trunc(y)) + kBottomRoom;
}

void CTextEditor::FitWidestGlyph()
{
    int widest = 0;
    bool startsParagraph = true;
    for (const CTextGlyph* g = m_glyphs; g; g = g->GetNext()) {
        int need = g->m_rightMargin + g->m_leftMargin + g->m_letterSpacing + GlyphLayoutAdvance(*g);
        // The indent counts only for the first glyph of the text and for each glyph after a break.
        if (startsParagraph)
            need += g->m_indent;
        widest = std::max(widest, need);
        startsParagraph = g->IsParagraphBreak();
    }
    if (m_glyphs && m_boxRight < widest + kWidestGlyphRoom)
        m_boxRight = widest + kWidestGlyphRoom;
}

// Looks for the glyph by its address. The line index runs through all paragraphs and counts
// placeholder lines, as in GetLine. If null is returned, both outputs are left unset.
CTextGlyph* CTextEditor::FindGlyph(const CTextGlyph* glyph, int* lineIndex, int* indexInLine) const
{
    int index = 0;
    for (const CTextParagraph& paragraph : m_paragraphs) {
        for (const CTextLine& line : paragraph.lines) {
            CTextGlyph* g = line.first;
            for (int i = 0; i < line.glyphCount && g; ++i, g = g->GetNext()) {
                if (g != glyph)
                    continue;
                *lineIndex = index;
                *indexInLine = i;
                return g;
            }
            ++index;
        }
    }
    return nullptr;
}

const CTextLine* CTextEditor::GetLine(int lineIndex) const
{
    if (lineIndex < 0)
        return nullptr;
    for (const CTextParagraph& paragraph : m_paragraphs) {
        if (lineIndex < int(paragraph.lines.size()))
            return &paragraph.lines[size_t(lineIndex)];
        lineIndex -= int(paragraph.lines.size());
    }
    return nullptr;
}

// Lays out the text's own glyphs in place through a temporary editor. The glyphs keep their new
// places, but changes to the box stay in the editor and do not reach the text.
void LayoutTextField(CTextField& text, const CEmbeddedFonts* fonts)
{
    CTextEditor editor(text);
    editor.SetEmbeddedFonts(fonts);
    // The chain goes back to the text however the layout ends.
    struct Detach
    {
        CTextEditor& editor;
        // Declared after the editor and so destroyed before it. Otherwise the editor's destructor
        // would delete glyphs that the text still holds.
        ~Detach() { editor.DetachGlyphs(); }
    } detach{editor};
    editor.LoadOutlines();
    editor.Layout();
}
