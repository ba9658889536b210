#include "model/movie/LineStyleTable.h"

#include "model/document/ModelStrings.h"

#include <cstdint>

namespace {

int LineColor(int rgb, uint8_t alpha)
{
    return static_cast<int>((static_cast<unsigned>(alpha) << 24) | (static_cast<unsigned>(rgb) & 0xFFFFFFu));
}

// A width in whole quarter pixels, truncated; widths read from a file may be
// anything, so the conversion is kept in range.
int64_t Quarters(float width)
{
    const double quarters = static_cast<double>(width) * 4;
    if (!(quarters > -1e15 && quarters < 1e15))
        return 0;
    return static_cast<int64_t>(quarters);
}

// Hairlines and no line (width 0) keep their look at every scale, so each
// matches only itself; lines that scale match in quarter pixels.
bool SameWidth(float a, float b)
{
    const auto fixed = [](float width) { return width == 0 || width == CLineStyle::HairlineWidth; };
    if (fixed(a) || fixed(b))
        return a == b;
    return Quarters(a) == Quarters(b);
}

} // namespace

CLineStyleTable::CLineStyleTable(int maxId)
    : CStyleTable(maxId, IDS_TOO_MANY_LINE_STYLES)
{
    // The first style of an empty table gets id 1.
    Add(1.0f, 0xFF0000, 0x64);
}

int CLineStyleTable::Add(float width, int rgb, uint8_t alpha)
{
    auto style = std::make_unique<CLineStyle>();
    style->m_width = width;
    style->m_color = LineColor(rgb, alpha);
    return Insert(std::move(style), true);
}

int CLineStyleTable::AddLike(const CLineStyle& like)
{
    auto style = std::make_unique<CLineStyle>();
    style->m_width = like.m_width;
    style->m_color = like.m_color;
    return Insert(std::move(style), true);
}

int CLineStyleTable::FindOrAdd(float width, int rgb, int alpha)
{
    const uint8_t lowAlpha = static_cast<uint8_t>(alpha);
    if (CLineStyle* found = FindMatch(width, LineColor(rgb, lowAlpha)))
        return found->m_id;
    return m_lastId = Add(width, rgb, lowAlpha);
}

int CLineStyleTable::FindOrAddLike(const CLineStyle* like)
{
    if (!like)
        return 0;
    // The same width first: a width within a quarter pixel of another
    // matches that one too.
    if (const CLineStyle* same = FindIf([like](const CLineStyle& s) { return s.IsEqual(*like); }))
        return m_lastId = same->m_id;
    if (CLineStyle* found = FindMatch(like->m_width, like->m_color))
        return found->m_id;
    return m_lastId = AddLike(*like);
}

CLineStyle* CLineStyleTable::FindMatch(float width, int color)
{
    m_lastId = 0;
    CLineStyle* found =
        FindIf([&](const CLineStyle& s) { return SameWidth(s.m_width, width) && s.m_color == color; });
    if (found)
        m_lastId = found->m_id;
    return found;
}
