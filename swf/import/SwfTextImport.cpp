// Text characters: static texts, plain and HTML edit texts as text objects
// laid out by the text engine.

#include "swf/import/SwfImporter.h"

#include "model/movie/MovieModel.h"
#include "model/text/TextEditor.h"
#include "platform/StringTable.h"
#include "swf/export/MovieBuilder.h"
#include "swf/import/GlyphBytes.h"
#include "swf/import/SwfHtmlText.h"
#include "swf/import/SwfImportFormats.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBold = 700;
constexpr int kRegular = 400;

int Pixels(int twips)
{
    return static_cast<int>(twips * 0.05);
}

// The description's alignment (left, centre, right, justify) as the model's
// codes: 1 left, 2 centre, 4 right; justify lays out as left; -1 unknown.
int ModelAlignment(uint8_t alignment)
{
    switch (alignment) {
    case kAlignLeft:
    case kAlignJustify: return 1;
    case kAlignCenter: return 2;
    case kAlignRight: return 4;
    default: return -1;
    }
}

COLORREF ColorOf(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

// Glyphs of the characters in the style of the template glyph; carriage
// returns become paragraph breaks.
void AppendCharacters(const CString& text, const CTextGlyph& style, CModelList<CTextGlyph>& glyphs)
{
    ForEachGlyphCharacter(text, [&](const char* bytes, int count) {
        CTextGlyph* glyph = glyphs.Append(style.Clone());
        if (count == 1 && bytes[0] == CTextGlyph::ParagraphBreakChar)
            glyph->m_glyphKind = CTextGlyph::ParagraphBreak;
        else
            glyph->m_glyphKind = count == 2 ? CTextGlyph::DoubleByte : CTextGlyph::SingleByte;
        std::memcpy(glyph->m_character, bytes, static_cast<size_t>(count));
    });
}

// Appends the glyphs of the static text's paragraphs, and to places where
// the file put each of them, from the text's corner; places is left empty
// when a run's places do not pair with its glyphs.
void AppendStaticText(const CTextDesc& record, CModelList<CTextGlyph>& glyphs, std::vector<CGlyphPlace>& places)
{
    bool paired = true;
    for (size_t p = 0; p < record.m_paragraphs.size(); ++p) {
        const CTextParagraphDesc& paragraph = record.m_paragraphs[p];
        // Each paragraph keeps its own margins.
        const CGlyphParagraphValues values{Pixels(paragraph.m_lineSpacing), Pixels(paragraph.m_indent),
                                           Pixels(paragraph.m_leftMargin), Pixels(paragraph.m_rightMargin)};
        CTextGlyph style("Arial", 31);
        SetGlyphParagraphValues(style, values);
        style.m_alignment = static_cast<uint8_t>(ModelAlignment(paragraph.m_alignment));
        for (const CTextRunDesc& run : paragraph.m_runs) {
            style.SetFontName(run.m_fontName.GetString());
            style.m_size = Pixels(run.m_fontSize);
            style.m_color = ColorOf(run.m_red, run.m_green, run.m_blue);
            style.m_alpha = static_cast<uint8_t>(run.m_alpha * 100 / 255);
            style.m_weight = (run.m_style & kFontBold) ? kBold : kRegular;
            style.m_italic = (run.m_style & kFontItalic) ? 1 : 0;
            style.m_charPosition = run.m_charPosition == 1 ? 2 : run.m_charPosition == 2 ? 1 : 0;
            style.m_letterSpacing = Pixels(run.m_letterSpacing);
            const int before = glyphs.GetCount();
            AppendCharacters(run.m_text, style, glyphs);
            paired = paired && glyphs.GetCount() - before == static_cast<int>(run.m_places.size());
            for (const CGlyphPlaceDesc& place : run.m_places)
                places.push_back({place.m_x - record.m_xMin, place.m_baseline - record.m_yMin});
        }
        if (p + 1 < record.m_paragraphs.size()) {
            CTextGlyph* end = glyphs.Append(style.Clone());
            end->m_glyphKind = CTextGlyph::ParagraphBreak;
            end->m_character[0] = CTextGlyph::ParagraphBreakChar;
        }
    }
    if (!paired)
        places.clear();
}

} // namespace

void CSwfImporter::ImportText(const CTextDesc& record, int characterId, int step)
{
    SetWorkText(LoadResString(IDS_BUILD_TEXT));
    if (m_movie->FindText(characterId))
        return;
    auto owned = std::make_unique<CTextField>();
    CTextField* text = owned.get();
    m_movie->AddText(std::move(owned));
    text->m_id = characterId;
    // The size keeps its twips; its placement takes the corner's (see
    // ConvertPlacement).
    const int width = std::max(record.m_xMax - record.m_xMin, 0);
    const int height = std::max(record.m_yMax - record.m_yMin, 0);
    text->m_left = Pixels(record.m_xMin);
    text->m_right = text->m_left + width / 20;
    text->m_extraWidthTwips = static_cast<uint8_t>(width % 20);
    text->m_top = Pixels(record.m_yMin);
    text->m_bottom = text->m_top + height / 20;
    text->m_extraHeightTwips = static_cast<uint8_t>(height % 20);
    text->m_kind = record.m_textKind;
    const CGlyphParagraphValues values{Pixels(record.m_lineSpacing), Pixels(record.m_indent),
                                       Pixels(record.m_leftMargin), Pixels(record.m_rightMargin)};
    if (record.m_textKind != kStaticText) {
        // The options mean the same in the description and in the model.
        text->SetEditFlag0(record.m_selectable);
        text->SetEditFlag1(record.m_showBorder);
        text->SetEditFlag2(record.m_editable);
        text->SetEditFlag3(record.m_lineType);
        text->m_editFlags = (record.m_textFlags & kEditTextAutoSize ? CTextField::AutoSize : 0)
            | (record.m_textFlags & kEditTextWordWrap ? CTextField::WordWrap : 0);
        text->m_maxChars = record.m_maxChars;
        text->SetVariableName(record.m_variableName);
        text->m_additionalChars = record.m_embedChars;
        text->m_fontName = record.m_fontName;
        text->m_weight = (record.m_fontStyle & kFontBold) ? kBold : kRegular;
        text->m_italic = (record.m_fontStyle & kFontItalic) ? 1 : 0;
        text->m_color = ColorOf(record.m_red, record.m_green, record.m_blue);
        text->m_fontSize = Pixels(record.m_fontHeight);
        // An HTML field that names no font shows text outside font tags in
        // the player's default size, which the export gives the field.
        if (record.m_textKind == kHtmlEditText && record.m_fontName.IsEmpty())
            text->m_fontSize = kHtmlDefaultSize;
        // An HTML field's paragraphs align by their own tags; its own
        // alignment is what text set by a script takes.
        text->m_alignment = ModelAlignment(record.m_alignment);
        text->m_leftMargin = values.leftMargin;
        text->m_rightMargin = values.rightMargin;
        text->m_indent = values.indent;
        text->m_lineSpacing = values.lineSpacing;
    }
    CModelList<CTextGlyph>& glyphs = text->GetGlyphs();
    std::vector<CGlyphPlace> keptPlaces;
    if (record.m_textKind != kStaticText) {
        CTextGlyph style(record.m_fontName.GetString(), text->m_fontSize);
        style.m_color = text->m_color;
        style.m_alpha = static_cast<uint8_t>(record.m_alpha * 100 / 255);
        style.m_weight = text->m_weight;
        style.m_italic = static_cast<uint8_t>(text->m_italic);
        SetGlyphParagraphValues(style, values);
        if (record.m_textKind == kHtmlEditText && record.m_fontName.IsEmpty()) {
            style.SetFontName(kHtmlDefaultFace);
            style.m_size = kHtmlDefaultSize;
        }
        if (record.m_textKind == kPlainEditText) {
            style.m_alignment = static_cast<uint8_t>(text->m_alignment);
            AppendCharacters(record.m_text, style, glyphs);
        } else {
            // Players align a paragraph of HTML by its own tag alone.
            ParseHtmlText(record.m_text, style, values, glyphs);
        }
    } else {
        AppendStaticText(record, glyphs, keptPlaces);
    }
    Advance(step);
    // The layout loads every glyph's outline and places the glyphs.
    LayoutTextField(*text, &m_movie->GetEmbeddedFonts());
    if (record.m_textKind == kHtmlEditText) {
        text->m_keptHtml = record.m_text;
        text->m_keptHtmlWritten = WrittenHtml(*text);
    }
    if (!keptPlaces.empty()) {
        std::vector<CGlyphPlace> laid = LaidGlyphPlaces(*text);
        if (laid.size() == keptPlaces.size()) {
            text->m_keptPlaces = std::move(keptPlaces);
            text->m_keptPlacesLaid = std::move(laid);
        }
    }
}
