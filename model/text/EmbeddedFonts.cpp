#include "model/text/EmbeddedFonts.h"

#include "platform/Archive.h"

#include <algorithm>

namespace {

// Name, style, three metrics and the glyph count.
constexpr uint32_t kFontRecordBytes = 1 + 1 + 3 * 2 + 4;
// Code, advance and the point count.
constexpr uint32_t kGlyphRecordBytes = 2 + 4 + 4;
// x, y and kind.
constexpr uint32_t kPointRecordBytes = 4 + 4 + 1;

bool ByCode(const CEmbeddedFontDesc::CGlyph& glyph, char16_t code)
{
    return glyph.m_code < code;
}

void SerializeGlyph(CArchive& ar, CEmbeddedFontDesc::CGlyph& glyph)
{
    if (ar.IsStoring()) {
        ar << uint16_t(glyph.m_code) << int32_t(glyph.m_advance);
        ar.WriteListCount(static_cast<int32_t>(glyph.m_outline.size()));
        for (const CPathPointDesc& point : glyph.m_outline)
            ar << point.m_x << point.m_y << point.m_kind;
        return;
    }
    uint16_t code;
    ar >> code >> glyph.m_advance;
    glyph.m_code = static_cast<char16_t>(code);
    glyph.m_outline.resize(static_cast<size_t>(ar.ReadListCount(kPointRecordBytes)));
    for (CPathPointDesc& point : glyph.m_outline)
        ar >> point.m_x >> point.m_y >> point.m_kind;
}

} // namespace

void CEmbeddedFonts::Add(const CEmbeddedFontDesc& font)
{
    const CEmbeddedFontDesc* found = Find(font.m_name.GetString(), font.m_style);
    CEmbeddedFontDesc* kept = found ? &m_fonts[static_cast<size_t>(found - m_fonts.data())] : nullptr;
    if (!kept) {
        kept = &m_fonts.emplace_back();
        kept->m_name = font.m_name;
        kept->m_style = font.m_style & (kFontBold | kFontItalic);
        kept->m_ascent = font.m_ascent;
        kept->m_descent = font.m_descent;
        kept->m_leading = font.m_leading;
    }
    // Sorted once, not inserted one by one, so that fonts of thousands of
    // glyphs add quickly; the sort is stable and the kept glyphs come first,
    // so a code held twice keeps the glyph first read for it.
    std::vector<CEmbeddedFontDesc::CGlyph>& glyphs = kept->m_glyphs;
    glyphs.insert(glyphs.end(), font.m_glyphs.begin(), font.m_glyphs.end());
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const CEmbeddedFontDesc::CGlyph& a, const CEmbeddedFontDesc::CGlyph& b) { return a.m_code < b.m_code; });
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                             [](const CEmbeddedFontDesc::CGlyph& a, const CEmbeddedFontDesc::CGlyph& b) {
                                 return a.m_code == b.m_code;
                             }),
                 glyphs.end());
}

const CEmbeddedFontDesc* CEmbeddedFonts::Find(const char* name, BYTE style) const
{
    const BYTE bits = style & (kFontBold | kFontItalic);
    for (const CEmbeddedFontDesc& font : m_fonts)
        if (font.m_style == bits && font.m_name.CompareNoCase(name) == 0)
            return &font;
    return nullptr;
}

const CEmbeddedFontDesc::CGlyph* CEmbeddedFonts::FindGlyph(const CEmbeddedFontDesc& font, char16_t code)
{
    auto at = std::lower_bound(font.m_glyphs.begin(), font.m_glyphs.end(), code, ByCode);
    return at != font.m_glyphs.end() && at->m_code == code ? &*at : nullptr;
}

void CEmbeddedFonts::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteListCount(static_cast<int32_t>(m_fonts.size()));
        for (CEmbeddedFontDesc& font : m_fonts) {
            ar << font.m_name << font.m_style << font.m_ascent << font.m_descent << font.m_leading;
            ar.WriteListCount(static_cast<int32_t>(font.m_glyphs.size()));
            for (CEmbeddedFontDesc::CGlyph& glyph : font.m_glyphs)
                SerializeGlyph(ar, glyph);
        }
        return;
    }
    m_fonts.clear();
    const int32_t count = ar.ReadListCount(kFontRecordBytes);
    for (int32_t i = 0; i < count; ++i) {
        CEmbeddedFontDesc font;
        ar >> font.m_name >> font.m_style >> font.m_ascent >> font.m_descent >> font.m_leading;
        font.m_glyphs.resize(static_cast<size_t>(ar.ReadListCount(kGlyphRecordBytes)));
        for (CEmbeddedFontDesc::CGlyph& glyph : font.m_glyphs)
            SerializeGlyph(ar, glyph);
        // Through Add, so that a file's glyphs out of order or twice are
        // found as the import keeps them.
        Add(font);
    }
}
