#include "mordalen/reader/SwfFontReader.h"

#include "mordalen/reader/SwfShapeReader.h"

#include <algorithm>
#include <vector>

namespace {

CString ReadFontName(CSwfStream& tag, const CSwfReadContext& context)
{
    size_t length = tag.ReadU8();
    std::string_view name(reinterpret_cast<const char*>(tag.ReadBytes(length)), length);
    // Some writers count the terminating zero in the length.
    while (!name.empty() && name.back() == '\0')
        name.remove_suffix(1);
    return context.DecodeString(name);
}

// Reads up to the font's glyph count of codes; a table cut short by the end
// of the tag keeps the codes it has.
void ReadCodeTable(CSwfStream& tag, bool wideCodes, CSwfFont& font)
{
    size_t width = wideCodes ? 2 : 1;
    size_t count = std::min(font.m_glyphCount, tag.GetRemaining() / width);
    font.m_codes.clear();
    font.m_codes.reserve(count);
    for (size_t i = 0; i < count; ++i)
        font.m_codes.push_back(wideCodes ? tag.ReadU16() : tag.ReadU8());
}

// The glyphs and metrics of a font with its layout, for the writer; tag
// stands after the code table. A font whose glyphs cannot be read is not
// kept: texts then take the system font's.
void KeepEmbeddedFont(CSwfStream& tag, size_t tableStart, const std::vector<size_t>& offsets, int fontVersion,
                      const CSwfFont& font, CSwfReadContext& context)
{
    // DefineFont3 draws in twentieths of the units of the others.
    const int32_t scale = fontVersion >= 3 ? 20 : 1;
    CEmbeddedFontDesc embedded;
    embedded.m_name = font.m_name;
    embedded.m_style = font.m_style;
    try {
        embedded.m_ascent = static_cast<int16_t>(tag.ReadU16() / scale);
        embedded.m_descent = static_cast<int16_t>(tag.ReadU16() / scale);
        embedded.m_leading = static_cast<int16_t>(tag.ReadS16() / scale);
        embedded.m_glyphs.resize(font.m_codes.size());
        for (CEmbeddedFontDesc::CGlyph& glyph : embedded.m_glyphs)
            glyph.m_advance = tag.ReadS16() / scale;
        for (size_t i = 0; i < embedded.m_glyphs.size(); ++i) {
            CEmbeddedFontDesc::CGlyph& glyph = embedded.m_glyphs[i];
            glyph.m_code = static_cast<char16_t>(font.m_codes[i]);
            if (offsets[i + 1] < offsets[i])
                return;
            CSwfStream shape = tag;
            shape.Seek(tableStart + offsets[i]);
            CSwfStream records = shape.ReadSub(offsets[i + 1] - offsets[i]);
            glyph.m_outline = ReadGlyphOutline(records, context);
            for (CPathPointDesc& point : glyph.m_outline) {
                point.m_x /= scale;
                point.m_y /= scale;
            }
        }
    } catch (const CSwfFormatError&) {
        return;
    }
    context.GetHeader().m_embeddedFonts.push_back(std::move(embedded));
}

} // namespace

void ReadDefineFont(CSwfStream& tag, uint16_t fontId, CSwfReadContext& context)
{
    CSwfFont& font = context.DefineFont(fontId);
    // The offset table comes first, so its first entry tells the glyph count.
    font.m_glyphCount = tag.GetRemaining() >= 2 ? tag.ReadU16() / 2 : 0;
}

void ReadFontInfo(CSwfStream& tag, int infoVersion, CSwfReadContext& context)
{
    uint16_t fontId = tag.ReadU16();
    CString name = ReadFontName(tag, context);
    uint8_t flags = tag.ReadU8();
    if (infoVersion >= 2)
        tag.ReadU8();   // language code
    const CSwfFont* known = context.FindFont(fontId);
    if (!known)
        return;
    CSwfFont& font = context.DefineFont(fontId);
    font.m_name = name;
    font.m_style = static_cast<uint8_t>(((flags & 0x02) ? kFontBold : 0) | ((flags & 0x04) ? kFontItalic : 0));
    ReadCodeTable(tag, infoVersion >= 2 || (flags & 0x01), font);
}

void ReadDefineFont2(CSwfStream& tag, uint16_t fontId, int fontVersion, CSwfReadContext& context)
{
    uint8_t flags = tag.ReadU8();
    tag.ReadU8();   // language code
    CString name = ReadFontName(tag, context);
    size_t glyphCount = tag.ReadU16();
    bool wideOffsets = flags & 0x08;
    bool wideCodes = fontVersion >= 3 || (flags & 0x04);

    CSwfFont& font = context.DefineFont(fontId);
    font.m_name = name;
    font.m_style = static_cast<uint8_t>(((flags & 0x01) ? kFontBold : 0) | ((flags & 0x02) ? kFontItalic : 0));
    font.m_glyphCount = glyphCount;
    // A font without glyphs may end here, without its code table offset.
    if (glyphCount == 0 || tag.AtEnd())
        return;
    size_t offsetWidth = wideOffsets ? 4 : 2;
    size_t tableStart = tag.GetPos();
    tag.CheckCount(glyphCount, offsetWidth);
    std::vector<size_t> offsets(glyphCount + 1);
    for (size_t& offset : offsets)
        offset = wideOffsets ? tag.ReadU32() : tag.ReadU16();
    size_t codeTableOffset = offsets.back();
    if (codeTableOffset > tag.GetSize() - tableStart)
        CSwfStream::Fail("the code table offset points past the end of the tag");
    tag.Seek(tableStart + codeTableOffset);
    ReadCodeTable(tag, wideCodes, font);
    if ((flags & 0x80) && font.m_codes.size() == glyphCount)
        KeepEmbeddedFont(tag, tableStart, offsets, fontVersion, font, context);
}

CString FontCharacters(const CSwfFont& font)
{
    std::string text;
    text.reserve(font.m_codes.size());
    for (uint32_t code : font.m_codes)
        AppendUtf8(text, code);
    return CString(std::move(text));
}
