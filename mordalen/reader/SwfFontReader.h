#pragma once

// The font tags, read only as far as texts need them: the name, the bold and
// italic flags and the character code of each glyph (DefineFont with
// DefineFontInfo or DefineFontInfo2, DefineFont2, DefineFont3). Glyph
// outlines are not kept: texts are rebuilt from installed fonts.

#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfStream.h"

#include <cstdint>

// tag: the data after the font id.
void ReadDefineFont(CSwfStream& tag, uint16_t fontId, CSwfReadContext& context);
// infoVersion 1 or 2; tag: the whole tag data.
void ReadFontInfo(CSwfStream& tag, int infoVersion, CSwfReadContext& context);
// fontVersion 2 or 3; tag: the data after the font id.
void ReadDefineFont2(CSwfStream& tag, uint16_t fontId, int fontVersion, CSwfReadContext& context);
// The characters of a font's glyphs in glyph order, as UTF-8.
CString FontCharacters(const CSwfFont& font);
