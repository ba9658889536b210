#pragma once

#include "model/text/TextGlyph.h"

#include <QString>

// The characters of a glyph list, from the given glyph on.
inline QString GlyphText(const CTextGlyph* g)
{
    QString s;
    for (; g; g = g->GetNext())
        s += QChar(g->GetUnicode());
    return s;
}
