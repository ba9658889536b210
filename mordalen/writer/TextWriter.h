#pragma once

// Writes the texts of a movie description: static texts as DefineText2 with
// embedded glyphs, edit texts as DefineEditText with device or embedded
// fonts. Fonts are DefineFont2 tags with ids after the dictionary's, each
// written before the first text that uses it with every glyph any text needs.

#include "mordalen/MovieDesc.h"
#include "mordalen/fonts/FontFace.h"
#include "platform/Export.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CSwfBuffer;

class KESTRAVA_EXPORT CTextWriter
{
public:
    // Collects the fonts and characters of every text of the dictionary;
    // glyphs come from the embedded fonts first, then from system fonts.
    CTextWriter(const std::vector<std::unique_ptr<CCharacterDesc>>& dictionary,
                const std::vector<CEmbeddedFontDesc>& embeddedFonts);

    void WriteText(CSwfBuffer& out, int characterId, const CTextDesc& text);

private:
    struct CGlyph
    {
        char16_t m_code = 0;
        int m_advance = 0;                   // 1024 units per em
        // Swapped into the glyph shape for writing: of the same kind.
        std::pmr::vector<CPathPointDesc> m_points;
    };
    struct CFont
    {
        CString m_name;
        uint8_t m_style = 0;
        int m_id = 0;                        // 0 until written
        std::set<char16_t> m_characters;     // glyphs to embed
        std::vector<CGlyph> m_glyphs;        // by code, once written
        int16_t m_ascent = 0;
        int16_t m_descent = 0;
        int16_t m_leading = 0;
    };
    // The lower-case name (a std::string: a CString key would compare as
    // pointers through its conversion) and the style bits.
    using CFontKey = std::pair<std::string, uint8_t>;

    CFont& FindFont(const CString& name, uint8_t style);
    CFont& UseFont(CSwfBuffer& out, const CString& name, uint8_t style);
    void WriteFont(CSwfBuffer& out, CFont& font);
    void WriteStaticText(CSwfBuffer& out, int characterId, const CTextDesc& text);
    void WriteEditText(CSwfBuffer& out, int characterId, const CTextDesc& text);
    static bool EmbedsGlyphs(const CTextDesc& text);

    const CEmbeddedFontDesc* FindEmbeddedFont(const CFont& font) const;

    const std::vector<CEmbeddedFontDesc>& m_embeddedFonts;
    std::map<CFontKey, CFont> m_fonts;
    int m_nextFontId;
};
