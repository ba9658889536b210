#include "mordalen/reader/SwfTextReader.h"

#include "mordalen/reader/SwfFontReader.h"
#include "mordalen/SwfEditText.h"
#include "mordalen/reader/SwfRecords.h"

#include <algorithm>

namespace {

void SetBounds(CTextDesc& text, const CSwfRect& bounds)
{
    text.m_xMin = bounds.m_xMin;
    text.m_xMax = bounds.m_xMax;
    text.m_yMin = bounds.m_yMin;
    text.m_yMax = bounds.m_yMax;
}

int16_t ClampToInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// The style in force while the records of a static text are read.
struct CTextStyle
{
    const CSwfFont* m_font = nullptr;
    // Until a record gives a colour, players draw the glyphs in none.
    CSwfColor m_color{0, 0, 0, 0};
    int m_height = 0;
};

bool SameStyle(const CTextRunDesc& run, const CTextStyle& style, const CString& fontName, uint8_t fontStyle)
{
    return run.m_fontName == fontName && run.m_style == fontStyle && run.m_red == style.m_color.m_red
        && run.m_green == style.m_color.m_green && run.m_blue == style.m_color.m_blue
        && run.m_alpha == style.m_color.m_alpha && run.m_fontSize == ClampToInt16(style.m_height);
}

// A line that sits where a centred or right-aligned line of its width
// goes reads back with that alignment, so that it comes back to the very
// twip; any other line keeps where it starts as its left margin.
void AlignLine(CTextParagraphDesc& paragraph, int32_t boxWidth, int32_t start, int32_t width)
{
    if (paragraph.m_leftMargin == 0)
        return;
    if (start == (boxWidth - width) / 2)
        paragraph.m_alignment = kAlignCenter;
    else if (start == boxWidth - width - kTextSideInset)
        paragraph.m_alignment = kAlignRight;
    else
        return;
    paragraph.m_leftMargin = 0;
}

} // namespace

std::unique_ptr<CTextDesc> ReadStaticText(CSwfStream& tag, int textVersion, const CSwfReadContext& context,
                                          bool* fontMissing)
{
    auto text = std::make_unique<CTextDesc>();
    text->m_textKind = kStaticText;
    SetBounds(*text, ReadRect(tag));
    ReadMatrix(tag);
    int glyphBits = tag.ReadU8();
    int advanceBits = tag.ReadU8();

    CTextStyle style;
    int lineY = 0;
    // Where the next glyph goes: set by a record's x offset, moved on by
    // each glyph's advance.
    int32_t penX = 0;
    bool newLine = true;
    // Where the open line starts and where its last glyph ends.
    int32_t lineStart = 0;
    int32_t lineEnd = 0;
    CTextRunDesc* run = nullptr;
    const int32_t boxWidth = text->m_xMax - text->m_xMin;
    const auto endLine = [&] {
        if (!text->m_paragraphs.empty())
            AlignLine(text->m_paragraphs.back(), boxWidth, lineStart - text->m_xMin, lineEnd - lineStart);
    };
    // The closing zero byte may be missing at the end of the tag.
    while (!tag.AtEnd()) {
        uint8_t flags = tag.ReadU8();
        if (flags == 0)
            break;
        if (!(flags & 0x80))
            CSwfStream::Fail("a text record lacks its type bit");
        if (flags & 0x08) {
            style.m_font = context.FindFont(tag.ReadU16());
            if (!style.m_font && fontMissing)
                *fontMissing = true;
            run = nullptr;
        }
        if (flags & 0x04) {
            style.m_color = ReadColor(tag, textVersion >= 2);
            run = nullptr;
        }
        if (flags & 0x01)
            penX = tag.ReadS16();
        if (flags & 0x02) {
            int y = tag.ReadS16();
            if (y != lineY)
                newLine = true;
            lineY = y;
        }
        if (flags & 0x08)
            style.m_height = tag.ReadU16();
        int glyphCount = tag.ReadU8();

        CString fontName = style.m_font ? style.m_font->m_name : CString();
        uint8_t fontStyle = style.m_font ? style.m_font->m_style : 0;
        if (newLine) {
            // Each line is a paragraph of its own; its margin puts it where
            // it started, whatever the alignment that placed it there.
            endLine();
            lineStart = penX;
            text->m_paragraphs.emplace_back().m_leftMargin = ClampToInt16(penX - text->m_xMin - kTextSideInset);
            run = nullptr;
            newLine = false;
        }
        CTextParagraphDesc& paragraph = text->m_paragraphs.back();
        if (!run || !SameStyle(*run, style, fontName, fontStyle)) {
            CTextRunDesc& added = paragraph.m_runs.emplace_back();
            added.m_fontName = fontName;
            added.m_style = fontStyle;
            added.m_red = style.m_color.m_red;
            added.m_green = style.m_color.m_green;
            added.m_blue = style.m_color.m_blue;
            added.m_alpha = style.m_color.m_alpha;
            added.m_fontSize = ClampToInt16(style.m_height);
            run = &added;
        }
        std::string& characters = run->m_text.Str();
        for (int i = 0; i < glyphCount; ++i) {
            size_t index = tag.ReadUBits(glyphBits);
            const int32_t x = penX;
            penX += tag.ReadSBits(advanceBits);
            // A glyph that its font does not map to a character is dropped.
            if (style.m_font && index < style.m_font->m_codes.size()) {
                AppendUtf8(characters, style.m_font->m_codes[index]);
                ++run->m_charCount;
                // Each glyph keeps where the file put it.
                run->m_places.push_back({x, lineY});
            }
        }
        lineEnd = penX;
        tag.AlignBits();
    }
    endLine();
    return text;
}

std::unique_ptr<CTextDesc> ReadEditText(CSwfStream& tag, const CSwfReadContext& context)
{
    auto text = std::make_unique<CTextDesc>();
    SetBounds(*text, ReadRect(tag));
    // The two flag bytes as one value, first byte high (SwfEditTextFlag).
    const uint16_t high = tag.ReadU8();
    const uint16_t bits = static_cast<uint16_t>((high << 8) | tag.ReadU8());
    const bool hasFont = bits & kSwfEditHasFont;
    const bool hasFontClass = bits & kSwfEditHasFontClass;

    const CSwfFont* font = nullptr;
    if (hasFont)
        font = context.FindFont(tag.ReadU16());
    if (hasFontClass)
        tag.ReadString();
    if (hasFont || hasFontClass)
        text->m_fontHeight = tag.ReadU16();
    if (bits & kSwfEditHasColor) {
        CSwfColor color = ReadRgba(tag);
        text->m_red = color.m_red;
        text->m_green = color.m_green;
        text->m_blue = color.m_blue;
        text->m_alpha = color.m_alpha;
    }
    if (bits & kSwfEditHasMaxLength)
        text->m_maxChars = tag.ReadU16();
    if (bits & kSwfEditHasLayout) {
        text->m_alignment = AlignmentOfSwf(tag.ReadU8());
        text->m_leftMargin = tag.ReadU16();
        text->m_rightMargin = tag.ReadU16();
        text->m_indent = tag.ReadU16();
        text->m_lineSpacing = static_cast<uint16_t>(std::max<int>(tag.ReadS16(), 0));
    }
    // Some writers end the tag before the variable name.
    if (!tag.AtEnd())
        text->m_variableName = context.DecodeString(tag.ReadString());
    if ((bits & kSwfEditHasText) && !tag.AtEnd())
        text->m_text = context.DecodeString(tag.ReadString());

    text->m_textKind = (bits & kSwfEditHtml) ? kHtmlEditText : kPlainEditText;
    text->m_selectable = (bits & kSwfEditNoSelect) ? 0 : 1;
    text->m_showBorder = (bits & kSwfEditBorder) ? 1 : 0;
    text->m_editable = (bits & kSwfEditReadOnly) ? 0 : 1;
    text->m_lineType = LineTypeOfSwf(bits);
    if (SwfLineFlagsOf(text->m_lineType, 0) != (bits & (kSwfEditMultiline | kSwfEditWordWrap | kSwfEditPassword)))
        text->m_textFlags |= kEditTextWordWrap;
    if (bits & kSwfEditAutoSize)
        text->m_textFlags |= kEditTextAutoSize;
    if (font) {
        text->m_fontName = font->m_name;
        text->m_fontStyle = font->m_style;
        // Glyphs in the file mean the text draws with embedded outlines.
        if (bits & kSwfEditUseOutlines)
            text->m_embedChars = FontCharacters(*font);
    }
    return text;
}
