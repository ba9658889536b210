#include "mordalen/writer/TextWriter.h"

#include "mordalen/SwfEditText.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/writer/EmbedRanges.h"
#include "mordalen/writer/ShapeWriter.h"
#include "mordalen/writer/SwfBuffer.h"
#include "mordalen/writer/SwfWriteError.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kEmSquare = 1024;
// Static texts are placed as the editor lays them out: the first line starts
// 2 pixels below the box's top, and each line's ascent, descent and leading
// are rounded down to whole twips and grown by half a pixel.
constexpr int32_t kTextTopGutter = 2 * 20;
// Lines keep kTextSideInset from the box's sides; centred ones are centred
// in the whole box.
constexpr int32_t kLineMetricPad = 10;

std::string FontKeyName(const CString& name)
{
    CString key = name;
    key.MakeLower();
    return key.Str();
}

// A glyph of a static text as laid out.
struct CPlacedGlyph
{
    const CTextRunDesc* m_run = nullptr;
    int m_fontId = 0;
    int m_index = 0;         // in its font
    int32_t m_advance = 0;   // twips
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_leading = 0;
    bool m_space = false;
    int32_t m_x = 0;          // pen position, twips in the text's space
    int32_t m_baseline = 0;
};

// A line of a static text: a range of its glyphs.
struct CTextLine
{
    const CTextParagraphDesc* m_paragraph = nullptr;
    bool m_first = false;    // the paragraph's first line, which takes the indent
    size_t m_begin = 0;
    size_t m_end = 0;
    int32_t m_width = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_leading = 0;
    int32_t m_height = 0;   // of an empty line
};

} // namespace

CTextWriter::CTextWriter(const std::vector<std::unique_ptr<CCharacterDesc>>& dictionary,
                         const std::vector<CEmbeddedFontDesc>& embeddedFonts)
    : m_embeddedFonts(embeddedFonts), m_nextFontId(static_cast<int>(dictionary.size()) + 1)
{
    for (const auto& character : dictionary) {
        if (character->m_kind != kTextCharacter)
            continue;
        const auto& text = static_cast<const CTextDesc&>(*character);
        if (text.m_textKind == kStaticText) {
            for (const CTextParagraphDesc& paragraph : text.m_paragraphs)
                for (const CTextRunDesc& run : paragraph.m_runs)
                    AddTextCharacters(run.m_text, FindFont(run.m_fontName, run.m_style).m_characters);
            continue;
        }
        CFont& font = FindFont(text.m_fontName, text.m_fontStyle);
        if (!EmbedsGlyphs(text))
            continue;
        std::set<char16_t> characters;
        for (const CString& range : text.m_embedRanges)
            AddEmbedRange(range, characters);
        AddTextCharacters(text.m_embedChars, characters);
        // The field's own text is embedded too, so that it shows as typed.
        AddTextCharacters(text.m_text, characters);
        font.m_characters.insert(characters.begin(), characters.end());
        for (const CTextFontDesc& htmlFont : text.m_htmlFonts)
            FindFont(htmlFont.m_fontName, static_cast<uint8_t>(htmlFont.m_style))
                .m_characters.insert(characters.begin(), characters.end());
    }
}

bool CTextWriter::EmbedsGlyphs(const CTextDesc& text)
{
    return !text.m_embedRanges.empty() || !text.m_embedChars.IsEmpty();
}

CTextWriter::CFont& CTextWriter::FindFont(const CString& name, uint8_t style)
{
    const uint8_t styleBits = style & (kFontBold | kFontItalic);
    CFont& font = m_fonts[CFontKey(FontKeyName(name), styleBits)];
    if (font.m_name.IsEmpty()) {
        font.m_name = name;
        font.m_style = styleBits;
    }
    return font;
}

const CEmbeddedFontDesc* CTextWriter::FindEmbeddedFont(const CFont& font) const
{
    const std::string name = FontKeyName(font.m_name);
    for (const CEmbeddedFontDesc& embedded : m_embeddedFonts)
        if ((embedded.m_style & (kFontBold | kFontItalic)) == font.m_style && FontKeyName(embedded.m_name) == name)
            return &embedded;
    return nullptr;
}

CTextWriter::CFont& CTextWriter::UseFont(CSwfBuffer& out, const CString& name, uint8_t style)
{
    CFont& font = FindFont(name, style);
    if (font.m_id == 0)
        WriteFont(out, font);
    return font;
}

void CTextWriter::WriteFont(CSwfBuffer& out, CFont& font)
{
    if (m_nextFontId > 0xFFFF)
        throw CSwfWriteError("The movie has more characters than a SWF file can hold");
    font.m_id = m_nextFontId++;
    if (!font.m_characters.empty()) {
        // An uninstalled font takes its glyphs from the font the system
        // substitutes, as the stage draws it.
        CFontFace face;
        BYTE synthesised = font.m_style;
        const bool open = face.LoadFontOrSubstitute(font.m_name, synthesised) != 0;
        // A font the file embedded keeps its own glyphs and metrics.
        const CEmbeddedFontDesc* embedded = FindEmbeddedFont(font);
        if (embedded) {
            font.m_ascent = embedded->m_ascent;
            font.m_descent = embedded->m_descent;
            font.m_leading = embedded->m_leading;
        } else if (open) {
            font.m_ascent = face.GetAscent();
            font.m_descent = face.GetDescent();
            font.m_leading = face.GetLeading();
        }
        std::vector<OutlinePoint> outline;
        for (char16_t code : font.m_characters) {
            CGlyph glyph;
            glyph.m_code = code;
            const CEmbeddedFontDesc::CGlyph* kept = nullptr;
            if (embedded) {
                const auto found = std::find_if(embedded->m_glyphs.begin(), embedded->m_glyphs.end(),
                                                [code](const CEmbeddedFontDesc::CGlyph& g) { return g.m_code == code; });
                if (found != embedded->m_glyphs.end())
                    kept = &*found;
            }
            if (kept) {
                glyph.m_advance = kept->m_advance;
                glyph.m_points.assign(kept->m_outline.begin(), kept->m_outline.end());
            } else if (open) {
                outline.clear();
                glyph.m_advance = face.GetGlyphOutline(outline, code, synthesised);
                glyph.m_points.reserve(outline.size());
                for (const OutlinePoint& point : outline) {
                    CPathPointDesc converted;
                    converted.m_x = point.m_x;
                    converted.m_y = point.m_y;
                    converted.m_kind = point.m_kind;
                    glyph.m_points.push_back(converted);
                }
            } else {
                continue;
            }
            // The first point selects the glyph's one fill.
            for (size_t i = 0; i < glyph.m_points.size(); ++i)
                glyph.m_points[i].m_styleChange = i == 0 ? 1 : 0;
            font.m_glyphs.push_back(std::move(glyph));
        }
    }

    // Glyph shapes: one fill style (index 1 on the left), no lines.
    CShapeDesc glyphShape;
    glyphShape.m_fillStyles.resize(1);
    glyphShape.m_styleChanges.push_back({0, 1, 0});
    CSwfBuffer shapes;
    std::vector<size_t> offsets;
    for (CGlyph& glyph : font.m_glyphs) {
        offsets.push_back(shapes.Size());
        glyphShape.m_points.swap(glyph.m_points);
        WriteShapeRecords(shapes, glyphShape);
        glyphShape.m_points.swap(glyph.m_points);
    }
    const size_t glyphCount = font.m_glyphs.size();
    const bool wideOffsets = (glyphCount + 1) * 2 + shapes.Size() > 0xFFFF;
    const size_t offsetSize = wideOffsets ? 4 : 2;
    const bool hasLayout = glyphCount > 0;

    CSwfBuffer body;
    body.WriteU16(static_cast<uint32_t>(font.m_id));
    uint32_t flags = 0x04;   // wide codes
    if (hasLayout)
        flags |= 0x80;
    if (wideOffsets)
        flags |= 0x08;
    if (font.m_style & kFontItalic)
        flags |= 0x02;
    if (font.m_style & kFontBold)
        flags |= 0x01;
    body.WriteU8(flags);
    body.WriteU8(1);   // Latin language code
    const std::string& name = font.m_name.Str();
    const size_t nameLength = std::min<size_t>(name.size(), 255);
    body.WriteU8(static_cast<uint32_t>(nameLength));
    body.WriteBytes(name.data(), nameLength);
    body.WriteU16(static_cast<uint32_t>(glyphCount));
    const size_t tableSize = (glyphCount + 1) * offsetSize;
    for (size_t offset : offsets) {
        if (wideOffsets)
            body.WriteU32(static_cast<uint32_t>(tableSize + offset));
        else
            body.WriteU16(static_cast<uint32_t>(tableSize + offset));
    }
    if (wideOffsets)
        body.WriteU32(static_cast<uint32_t>(tableSize + shapes.Size()));
    else
        body.WriteU16(static_cast<uint32_t>(tableSize + shapes.Size()));
    body.Append(shapes);
    for (const CGlyph& glyph : font.m_glyphs)
        body.WriteU16(glyph.m_code);
    if (hasLayout) {
        body.WriteU16(static_cast<uint16_t>(font.m_ascent));
        body.WriteU16(static_cast<uint16_t>(font.m_descent));
        body.WriteU16(static_cast<uint16_t>(font.m_leading));
        for (const CGlyph& glyph : font.m_glyphs)
            body.WriteU16(static_cast<uint16_t>(std::clamp(glyph.m_advance, -32768, 32767)));
        for (const CGlyph& glyph : font.m_glyphs) {
            const CPointBounds bounds = PointBounds(glyph.m_points);
            body.WriteRect(bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax);
        }
        body.WriteU16(0);   // no kerning
    }
    out.WriteTag(kTagDefineFont2, body.Bytes().data(), body.Size(), true);
}

void CTextWriter::WriteText(CSwfBuffer& out, int characterId, const CTextDesc& text)
{
    if (text.m_textKind == kStaticText)
        WriteStaticText(out, characterId, text);
    else
        WriteEditText(out, characterId, text);
}

void CTextWriter::WriteEditText(CSwfBuffer& out, int characterId, const CTextDesc& text)
{
    const bool embed = EmbedsGlyphs(text);
    if (embed)
        for (const CTextFontDesc& htmlFont : text.m_htmlFonts)
            UseFont(out, htmlFont.m_fontName, static_cast<uint8_t>(htmlFont.m_style));
    // A field without a font (as files of other tools have) shows in the
    // player's default font.
    const CFont* font = text.m_fontName.IsEmpty() ? nullptr : &UseFont(out, text.m_fontName, text.m_fontStyle);
    const bool html = text.m_textKind == kHtmlEditText;
    const bool hasText = !text.m_text.IsEmpty();

    CSwfBuffer body;
    body.WriteU16(static_cast<uint32_t>(characterId));
    body.WriteRect(text.m_xMin, text.m_xMax, text.m_yMin, text.m_yMax);
    uint16_t flags = kSwfEditHasColor | kSwfEditHasLayout | SwfLineFlagsOf(text.m_lineType, text.m_textFlags);
    if (font)
        flags |= kSwfEditHasFont;
    if (hasText)
        flags |= kSwfEditHasText;
    if (!text.m_editable)
        flags |= kSwfEditReadOnly;
    if (text.m_maxChars > 0)
        flags |= kSwfEditHasMaxLength;
    if (text.m_textFlags & kEditTextAutoSize)
        flags |= kSwfEditAutoSize;
    if (!text.m_selectable)
        flags |= kSwfEditNoSelect;
    if (text.m_showBorder)
        flags |= kSwfEditBorder;
    if (html)
        flags |= kSwfEditHtml;
    if (embed && font && !font->m_glyphs.empty())
        flags |= kSwfEditUseOutlines;
    body.WriteU8(flags >> 8);
    body.WriteU8(flags & 0xFF);
    if (font) {
        body.WriteU16(static_cast<uint32_t>(font->m_id));
        body.WriteU16(text.m_fontHeight);
    }
    body.WriteU8(text.m_red);
    body.WriteU8(text.m_green);
    body.WriteU8(text.m_blue);
    body.WriteU8(text.m_alpha);
    if (text.m_maxChars > 0)
        body.WriteU16(text.m_maxChars);
    body.WriteU8(SwfAlignmentOf(text.m_alignment));
    body.WriteU16(text.m_leftMargin);
    body.WriteU16(text.m_rightMargin);
    body.WriteU16(text.m_indent);
    body.WriteU16(text.m_lineSpacing);
    body.WriteString(text.m_variableName.Str());
    if (hasText)
        body.WriteString(text.m_text.Str());
    out.WriteTag(kTagDefineEditText, body.Bytes().data(), body.Size(), true);
}

void CTextWriter::WriteStaticText(CSwfBuffer& out, int characterId, const CTextDesc& text)
{
    const int32_t boxWidth = text.m_xMax - text.m_xMin;
    std::vector<CPlacedGlyph> glyphs;
    std::vector<CTextLine> lines;
    auto closeLine = [&](const CTextParagraphDesc& paragraph, bool first, size_t begin, size_t end) {
        CTextLine line{&paragraph, first, begin, end};
        for (size_t i = begin; i < end; ++i) {
            line.m_width += glyphs[i].m_advance;
            line.m_ascent = std::max(line.m_ascent, glyphs[i].m_ascent);
            line.m_descent = std::max(line.m_descent, glyphs[i].m_descent);
            line.m_leading = std::max(line.m_leading, glyphs[i].m_leading);
        }
        // An empty paragraph still takes the height of its text.
        if (begin == end && !paragraph.m_runs.empty()) {
            const CTextRunDesc& run = paragraph.m_runs.front();
            line.m_height = (run.m_lineHeight > 0 ? run.m_lineHeight : run.m_fontSize) + 3 * kLineMetricPad;
        }
        lines.push_back(line);
    };
    // Runs laid out by the editor keep its places; otherwise the writer
    // breaks and places the lines itself.
    bool laidOut = true;
    for (const CTextParagraphDesc& paragraph : text.m_paragraphs)
        for (const CTextRunDesc& run : paragraph.m_runs)
            laidOut = laidOut && run.m_places.size() == DecodeUtf8(run.m_text).size();
    for (const CTextParagraphDesc& paragraph : text.m_paragraphs) {
        const size_t paragraphStart = glyphs.size();
        for (const CTextRunDesc& run : paragraph.m_runs) {
            // A run without characters (an empty paragraph's) needs no font.
            if (run.m_text.IsEmpty())
                continue;
            const CFont& font = UseFont(out, run.m_fontName, run.m_style);
            const int32_t size = std::max<int32_t>(run.m_fontSize, 0);
            const std::u16string codes = DecodeUtf8(run.m_text);
            for (size_t c = 0; c < codes.size(); ++c) {
                const char16_t code = codes[c];
                const auto glyph = std::lower_bound(font.m_glyphs.begin(), font.m_glyphs.end(), code,
                                                    [](const CGlyph& g, char16_t c) { return g.m_code < c; });
                if (glyph == font.m_glyphs.end() || glyph->m_code != code)
                    continue;
                CPlacedGlyph placed;
                placed.m_run = &run;
                placed.m_fontId = font.m_id;
                placed.m_index = static_cast<int>(glyph - font.m_glyphs.begin());
                placed.m_advance =
                    static_cast<int32_t>(std::lround(static_cast<double>(glyph->m_advance) * size / kEmSquare)) +
                    run.m_letterSpacing;
                placed.m_ascent = font.m_ascent * size / kEmSquare;
                placed.m_descent = font.m_descent * size / kEmSquare;
                placed.m_leading = font.m_leading * size / kEmSquare;
                placed.m_space = code == u' ';
                if (laidOut) {
                    placed.m_x = run.m_places[c].m_x;
                    placed.m_baseline = run.m_places[c].m_baseline;
                }
                glyphs.push_back(placed);
            }
        }
        if (laidOut)
            continue;
        // Lines break after the last space that keeps them inside the box,
        // or inside a word longer than the box.
        size_t lineStart = paragraphStart;
        size_t lastSpace = SIZE_MAX;
        bool first = true;
        int32_t width = 0;
        for (size_t i = paragraphStart; i < glyphs.size(); ++i) {
            const int32_t indent = paragraph.m_leftMargin + (first ? paragraph.m_indent : 0);
            if (boxWidth > 0 && i > lineStart && !glyphs[i].m_space &&
                indent + width + glyphs[i].m_advance > boxWidth - paragraph.m_rightMargin - 2 * kTextSideInset) {
                const size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
                closeLine(paragraph, first, lineStart, breakAt);
                first = false;
                lineStart = breakAt;
                lastSpace = SIZE_MAX;
                width = 0;
                for (size_t k = breakAt; k < i; ++k)
                    width += glyphs[k].m_advance;
            }
            width += glyphs[i].m_advance;
            if (glyphs[i].m_space)
                lastSpace = i;
        }
        closeLine(paragraph, first, lineStart, glyphs.size());
    }

    int32_t top = text.m_yMin + kTextTopGutter;
    for (const CTextLine& line : lines) {
        const CTextParagraphDesc& paragraph = *line.m_paragraph;
        const int32_t indent = paragraph.m_leftMargin + (line.m_first ? paragraph.m_indent : 0);
        const int32_t room = boxWidth - indent - paragraph.m_rightMargin - line.m_width;
        int32_t x = text.m_xMin + indent;
        if (paragraph.m_alignment == kAlignCenter)
            x += room / 2;
        else if (paragraph.m_alignment == kAlignRight)
            x += room - kTextSideInset;
        else
            x += kTextSideInset;
        // The leading goes above the line's ascent.
        const int32_t baseline = top + line.m_leading + kLineMetricPad + line.m_ascent;
        for (size_t i = line.m_begin; i < line.m_end; ++i) {
            glyphs[i].m_x = x;
            glyphs[i].m_baseline = baseline;
            x += glyphs[i].m_advance;
        }
        const bool empty = line.m_begin == line.m_end;
        top += (empty ? line.m_height
                      : line.m_ascent + line.m_descent + line.m_leading + 3 * kLineMetricPad)
            + paragraph.m_lineSpacing;
    }

    // One record per stretch of a run on one baseline, of at most 255
    // glyphs; inside it each advance reaches the next glyph's place.
    const auto continues = [&](size_t i, size_t recordStart) {
        return i + 1 < glyphs.size() && i + 1 - recordStart < 255 && glyphs[i + 1].m_run == glyphs[i].m_run
            && glyphs[i + 1].m_baseline == glyphs[i].m_baseline;
    };
    std::vector<int32_t> advances(glyphs.size());
    int glyphBits = 1;
    int advanceBits = 1;
    for (size_t i = 0, recordStart = 0; i < glyphs.size(); ++i) {
        const bool next = continues(i, recordStart);
        advances[i] = next ? glyphs[i + 1].m_x - glyphs[i].m_x : glyphs[i].m_advance;
        glyphBits = std::max(glyphBits, UnsignedBitsNeeded(static_cast<uint32_t>(glyphs[i].m_index)));
        advanceBits = std::max(advanceBits, SignedBitsNeeded(advances[i]));
        if (!next)
            recordStart = i + 1;
    }
    CSwfBuffer records;
    for (size_t begin = 0; begin < glyphs.size();) {
        size_t end = begin + 1;
        while (continues(end - 1, begin))
            ++end;
        const CTextRunDesc& run = *glyphs[begin].m_run;
        records.WriteU8(0x8F);   // font, colour, x and y offsets
        records.WriteU16(static_cast<uint32_t>(glyphs[begin].m_fontId));
        records.WriteU8(run.m_red);
        records.WriteU8(run.m_green);
        records.WriteU8(run.m_blue);
        records.WriteU8(run.m_alpha);
        records.WriteU16(static_cast<uint16_t>(std::clamp(glyphs[begin].m_x, -32768, 32767)));
        records.WriteU16(static_cast<uint16_t>(std::clamp(glyphs[begin].m_baseline, -32768, 32767)));
        records.WriteU16(static_cast<uint32_t>(std::max<int>(run.m_fontSize, 0)));
        records.WriteU8(static_cast<uint32_t>(end - begin));
        for (size_t i = begin; i < end; ++i) {
            records.WriteBits(static_cast<uint32_t>(glyphs[i].m_index), glyphBits);
            records.WriteSignedBits(advances[i], advanceBits);
        }
        records.FlushBits();
        begin = end;
    }

    CSwfBuffer body;
    body.WriteU16(static_cast<uint32_t>(characterId));
    body.WriteRect(text.m_xMin, text.m_xMax, text.m_yMin, text.m_yMax);
    body.WriteIdentityMatrix();
    body.WriteU8(static_cast<uint32_t>(glyphBits));
    body.WriteU8(static_cast<uint32_t>(advanceBits));
    body.Append(records);
    body.WriteU8(0);
    out.WriteTag(kTagDefineText2, body.Bytes().data(), body.Size(), true);
}
