#pragma once

// The fonts an imported movie embedded, with their glyph outlines and
// advances: its texts in such a font draw and export as the file had them,
// and a character the font lacks comes from the installed font of that name.
// A movie made in the program has none, so its texts and exports stay as
// they are.

#include "mordalen/MovieDesc.h"
#include "platform/Types.h"

#include <vector>

class CArchive;

class CEmbeddedFonts
{
public:
    // A font of the name (without regard to case) and style of one already
    // kept adds only the glyphs that one lacks: texts find a font by name
    // and style alone. Glyphs are kept in code order.
    void Add(const CEmbeddedFontDesc& font);
    // style: kFontBold and kFontItalic.
    const CEmbeddedFontDesc* Find(const char* name, BYTE style) const;
    static const CEmbeddedFontDesc::CGlyph* FindGlyph(const CEmbeddedFontDesc& font, char16_t code);

    const std::vector<CEmbeddedFontDesc>& GetFonts() const { return m_fonts; }
    bool IsEmpty() const { return m_fonts.empty(); }
    void Clear() { m_fonts.clear(); }

    // Stored from data version 6 on.
    void Serialize(CArchive& ar);

private:
    // Glyphs by code, so that a layout finds each in a few steps.
    std::vector<CEmbeddedFontDesc> m_fonts;
};
