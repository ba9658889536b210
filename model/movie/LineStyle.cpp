/*
 * Copies and persists a line style's id, width and colour, leaving its list link out of both.
 */
#include "model/movie/LineStyle.h"

#include "platform/Archive.h"

void CLineStyle::CopyTo(CLineStyle& target) const
{
    target.m_id = m_id;
    target.m_width = m_width;
    target.m_color = m_color;
    // The copy belongs to no list yet, so it must not lead into the source's chain.
    target.m_next = nullptr;
}

std::unique_ptr<CLineStyle> CLineStyle::Clone() const
{
    auto style = std::make_unique<CLineStyle>();
    CopyTo(*style);
    return style;
}

void CLineStyle::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << m_width << int32_t(m_color);
    } else {
        int32_t id, color;
        ar >> id >> m_width >> color;
        m_id = id;
        m_color = color;
    }
}
