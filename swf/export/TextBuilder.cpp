// Texts: static texts as paragraphs of runs, edit texts with their options,
// HTML edit texts as the HTML that the player reads.

#include "swf/export/MovieBuilder.h"

#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The glyph's character as UTF-8, the form the description's texts take.
CString GlyphText(const CTextGlyph& glyph)
{
    const char16_t code = glyph.GetUnicode();
    return CString(QString(QChar(code)).toUtf8().toStdString());
}

// The model's alignments 1 left, 2 centre and 4 right.
uint8_t AlignmentCode(int alignment)
{
    switch (alignment) {
    case 2:
        return kAlignCenter;
    case 4:
        return kAlignRight;
    default:
        return kAlignLeft;
    }
}

void SetRgb(uint32_t color, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    red = uint8_t(color & 0xFF);
    green = uint8_t((color >> 8) & 0xFF);
    blue = uint8_t((color >> 16) & 0xFF);
}

// Characters that HTML text and attribute values cannot hold as they are.
const char* HtmlEntity(char ch)
{
    switch (ch) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

CString EscapeHtml(const CString& text)
{
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (const char* entity = HtmlEntity(text[i]))
            escaped += entity;
        else
            escaped += text[i];
    }
    return escaped;
}

bool IsSameFontName(const CTextGlyph& a, const CTextGlyph& b)
{
    return std::strcmp(a.GetFontName(), b.GetFontName()) == 0;
}

// Writes an HTML edit text glyph by glyph. Tags nest as
// <p><font><a><b><i>: a change of an outer tag closes the inner ones first
// and opens them again as the next glyph needs.
class CHtmlTextWriter
{
public:
    explicit CHtmlTextWriter(CTextDesc& record) : m_record(record) {}

    void Write(const CTextField& text)
    {
        for (const CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
            WriteGlyph(*glyph);
            m_previous = glyph;
        }
        if (m_previous && !m_previous->IsParagraphBreak())
            EndParagraph();
        m_record.m_text = m_html;
    }

private:
    enum Change { FontName = 0x01, Size = 0x02, Color = 0x04, Weight = 0x08, Italic = 0x10, Link = 0x20 };

    int ChangesFrom(const CTextGlyph& glyph) const
    {
        const CTextGlyph& p = *m_previous;
        return (IsSameFontName(p, glyph) ? 0 : FontName) | (p.m_size == glyph.m_size ? 0 : Size)
            | (p.m_color == glyph.m_color ? 0 : Color) | ((p.m_weight == 700) == (glyph.m_weight == 700) ? 0 : Weight)
            | ((p.m_italic == 1) == (glyph.m_italic == 1) ? 0 : Italic)
            | (p.m_url == glyph.m_url && p.m_linkTarget == glyph.m_linkTarget ? 0 : Link);
    }

    void WriteGlyph(const CTextGlyph& glyph)
    {
        // A break shows nothing: its own look changes no tag.
        if (glyph.IsParagraphBreak()) {
            if (!m_previous || m_previous->IsParagraphBreak())
                StartParagraph(glyph);
            EndParagraph();
            return;
        }
        int changes;
        if (!m_previous || m_previous->IsParagraphBreak()) {
            StartParagraph(glyph);
            changes = FontName | Size | Color | Link;
        } else {
            changes = ChangesFrom(glyph);
        }
        if (changes & (FontName | Size | Color)) {
            CloseStyle();
            CloseLink();
            OpenFont(glyph, changes);
        } else if (changes & Link) {
            CloseStyle();
            CloseLink();
        } else if (changes & (Weight | Italic)) {
            CloseStyle();
            RecordFont(glyph);
        }
        if (!m_linkOpen && !glyph.m_url.IsEmpty())
            OpenLink(glyph);
        OpenStyle(glyph);
        if (glyph.IsSpace())
            m_html += m_previous && m_previous->IsSpace() ? "&nbsp;" : " ";
        else
            m_html += EscapeHtml(GlyphText(glyph));
    }

    void StartParagraph(const CTextGlyph& glyph)
    {
        switch (glyph.m_alignment) {
        case 1:
            m_html += "<p align=\"left\">";
            break;
        case 2:
            m_html += "<p align=\"center\">";
            break;
        case 4:
            m_html += "<p align=\"right\">";
            break;
        default:
            break;
        }
    }

    void RecordFont(const CTextGlyph& glyph)
    {
        const CTextFontDesc font{glyph.GetFontName(), glyph.GetStyleBits()};
        if (m_record.m_htmlFonts.empty()) {
            m_record.m_fontName = font.m_fontName;
            m_record.m_fontStyle = uint8_t(font.m_style);
        }
        m_record.m_htmlFonts.push_back(font);
    }

    void OpenFont(const CTextGlyph& glyph, int changes)
    {
        m_html += "<font";
        ++m_openFonts;
        if (changes & FontName) {
            RecordFont(glyph);
            m_html.AppendFormat(" face=\"%s\"", EscapeHtml(glyph.GetFontName()).GetString());
        } else if (changes & (Weight | Italic)) {
            RecordFont(glyph);
        }
        if (changes & Size)
            m_html.AppendFormat(" size=\"%d\"", glyph.m_size);
        if (changes & Color) {
            uint8_t red, green, blue;
            SetRgb(glyph.m_color, red, green, blue);
            m_html.AppendFormat(" color=\"#%02X%02X%02X\"", red, green, blue);
        }
        m_html += ">";
    }

    void OpenLink(const CTextGlyph& glyph)
    {
        m_html.AppendFormat("<a href=\"%s\"", EscapeHtml(glyph.m_url).GetString());
        if (const char* target = GetLinkTargetName(glyph.m_linkTarget))
            m_html.AppendFormat(" target=\"%s\"", target);
        m_html += ">";
        m_linkOpen = true;
    }

    void OpenStyle(const CTextGlyph& glyph)
    {
        if (glyph.m_weight == 700 && !m_boldOpen) {
            m_html += "<b>";
            m_boldOpen = true;
        }
        if (glyph.m_italic == 1 && !m_italicOpen) {
            m_html += "<i>";
            m_italicOpen = true;
        }
    }

    void CloseStyle()
    {
        if (m_italicOpen)
            m_html += "</i>";
        if (m_boldOpen)
            m_html += "</b>";
        m_italicOpen = m_boldOpen = false;
    }

    void CloseLink()
    {
        if (m_linkOpen)
            m_html += "</a>";
        m_linkOpen = false;
    }

    void EndParagraph()
    {
        CloseStyle();
        CloseLink();
        for (; m_openFonts > 0; --m_openFonts)
            m_html += "</font>";
        m_html += "</p>";
    }

    CTextDesc& m_record;
    CString m_html;
    const CTextGlyph* m_previous = nullptr;
    bool m_boldOpen = false;
    bool m_italicOpen = false;
    bool m_linkOpen = false;
    int m_openFonts = 0;
};

bool StartsNewRun(const CTextGlyph& a, const CTextGlyph& b)
{
    return !IsSameFontName(a, b) || a.m_size != b.m_size || a.m_color != b.m_color || a.m_alpha != b.m_alpha
        || a.m_charPosition != b.m_charPosition || a.m_weight != b.m_weight || a.m_italic != b.m_italic
        || a.m_letterSpacing != b.m_letterSpacing;
}

CTextRunDesc StartRun(const CTextGlyph& glyph)
{
    CTextRunDesc run;
    run.m_fontName = glyph.GetFontName();
    run.m_style = uint8_t((glyph.m_italic ? kFontItalic : 0) | (glyph.m_weight == 700 ? kFontBold : 0));
    SetRgb(glyph.m_color, run.m_red, run.m_green, run.m_blue);
    run.m_alpha = uint8_t((glyph.m_alpha * 255 / 100) | (glyph.m_color >> 24));
    // At the size the stage draws it (sub- and superscript at half size); a
    // break draws nothing, and its size gives an empty line the full height
    // that the stage gives it.
    const double scale = glyph.IsParagraphBreak() ? 1.0 : glyph.GetDrawnScale();
    run.m_fontSize = FieldTwips<int16_t>(std::round(glyph.m_size * 20.0 * scale));
    run.m_lineHeight = FieldTwips<int16_t>(glyph.m_lineHeight * 20.0);
    // The model numbers the two reduced positions the other way round.
    run.m_charPosition = uint8_t(glyph.m_charPosition == 1 ? 2 : glyph.m_charPosition == 2 ? 1 : glyph.m_charPosition);
    run.m_letterSpacing = ClampedTwips(glyph.m_letterSpacing * 20.0);
    return run;
}

// Where the stage draws the glyph: its outline hangs from its ascent, which
// scales with the drawn size.
CGlyphPlaceDesc GlyphPlace(const CTextGlyph& glyph)
{
    const CPointD origin = glyph.GetOutlineOrigin();
    const double ascent = glyph.m_ascent * glyph.GetDrawnScale();
    return {ClampedTwips(std::round(origin.x * 20)), ClampedTwips(std::round((origin.y + ascent) * 20))};
}

} // namespace

std::vector<CGlyphPlace> LaidGlyphPlaces(const CTextField& text)
{
    std::vector<CGlyphPlace> places;
    for (const CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
        if (glyph->IsParagraphBreak())
            continue;
        const CGlyphPlaceDesc place = GlyphPlace(*glyph);
        places.push_back({place.m_x, place.m_baseline});
    }
    return places;
}

namespace {

void BuildStaticParagraphs(const CTextField& text, CTextDesc& record)
{
    const std::vector<CGlyphPlace> laid = LaidGlyphPlaces(text);
    const std::vector<CGlyphPlace>* kept = text.KeptPlacesFor(laid);
    const std::vector<CGlyphPlace>& places = kept ? *kept : laid;
    size_t placed = 0;
    CTextParagraphDesc paragraph;
    CTextRunDesc run;
    const CTextGlyph* previous = nullptr;
    const auto finishRun = [&] {
        if (run.m_charCount > 0)
            paragraph.m_runs.push_back(run);
    };
    for (const CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
        const bool startsParagraph = !previous || previous->IsParagraphBreak();
        if (startsParagraph) {
            paragraph.m_indent = ClampedTwips(glyph->m_indent * 20.0);
            paragraph.m_alignment = AlignmentCode(glyph->m_alignment);
            paragraph.m_lineSpacing = FieldTwips<int16_t>(glyph->m_lineSpacing * 20.0);
            paragraph.m_leftMargin = FieldTwips<int16_t>(glyph->m_leftMargin * 20.0);
            paragraph.m_rightMargin = FieldTwips<int16_t>(glyph->m_rightMargin * 20.0);
        }
        if (glyph->IsParagraphBreak()) {
            // An empty paragraph keeps a run without characters: the break's
            // font and size give its line a height.
            if (startsParagraph)
                paragraph.m_runs.push_back(StartRun(*glyph));
            finishRun();
            record.m_paragraphs.push_back(std::move(paragraph));
            paragraph = CTextParagraphDesc();
            run = CTextRunDesc();
            previous = glyph;
            continue;
        }
        if (startsParagraph) {
            run = StartRun(*glyph);
        } else if (StartsNewRun(*previous, *glyph)) {
            finishRun();
            run = StartRun(*glyph);
        }
        run.m_text += GlyphText(*glyph);
        ++run.m_charCount;
        run.m_places.push_back({places[placed].x, places[placed].baseline});
        ++placed;
        previous = glyph;
    }
    if (previous && !previous->IsParagraphBreak()) {
        finishRun();
        record.m_paragraphs.push_back(std::move(paragraph));
    }
}

void SetFieldFont(const CTextField& text, CTextDesc& record)
{
    record.m_fontName = text.m_fontName;
    record.m_fontStyle = uint8_t((text.m_weight == 700 ? kFontBold : 0) | (text.m_italic ? kFontItalic : 0));
}

} // namespace

CString WrittenHtml(const CTextField& text)
{
    CTextDesc record;
    CHtmlTextWriter(record).Write(text);
    return record.m_text;
}

std::unique_ptr<CTextDesc> CMovieBuilder::BuildText(const CTextField& text)
{
    auto record = std::make_unique<CTextDesc>();
    record->m_xMin = ClampedTwips(text.m_left * 20.0);
    record->m_xMax = ClampedTwips(text.m_right * 20.0 + text.m_extraWidthTwips);
    record->m_yMin = ClampedTwips(text.m_top * 20.0);
    record->m_yMax = ClampedTwips(text.m_bottom * 20.0 + text.m_extraHeightTwips);
    record->m_textKind = uint8_t(text.m_kind);
    if (text.m_kind == CTextField::Static) {
        BuildStaticParagraphs(text, *record);
        return record;
    }
    record->m_selectable = CTextField::FieldSelectable(text.m_selectable, text.m_editable);
    record->m_showBorder = text.m_showBorder;
    record->m_editable = text.m_editable;
    record->m_lineType = text.m_lineType;
    record->m_textFlags = uint8_t((text.m_editFlags & CTextField::AutoSize ? kEditTextAutoSize : 0)
                                  | (text.m_editFlags & CTextField::WordWrap ? kEditTextWordWrap : 0));
    record->m_maxChars = uint16_t(text.m_maxChars);
    record->m_variableName.Format("%s", text.m_variableName.GetString());
    record->m_embedRanges = text.m_rangeNames;
    record->m_embedChars = text.m_additionalChars;
    SetRgb(text.m_color, record->m_red, record->m_green, record->m_blue);
    record->m_alpha = 255;
    record->m_fontHeight = FieldTwips<uint16_t>(text.m_fontSize * 20.0);
    record->m_alignment = AlignmentCode(text.m_alignment);
    record->m_lineSpacing = FieldTwips<uint16_t>(text.m_lineSpacing * 20.0);
    record->m_leftMargin = FieldTwips<uint16_t>(text.m_leftMargin * 20.0);
    record->m_rightMargin = FieldTwips<uint16_t>(text.m_rightMargin * 20.0);
    record->m_indent = FieldTwips<uint16_t>(text.m_indent * 20.0);
    if (text.m_kind == CTextField::Html) {
        CHtmlTextWriter(*record).Write(text);
        if (const CString* kept = text.KeptHtmlFor(record->m_text))
            record->m_text = *kept;
        // The field's own font is the format of text that a script sets; an
        // HTML text without one takes its first font.
        if (!text.m_fontName.IsEmpty())
            SetFieldFont(text, *record);
        return record;
    }
    SetFieldFont(text, *record);
    CString characters;
    for (const CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext())
        characters += GlyphText(*glyph);
    record->m_text = characters;
    return record;
}
