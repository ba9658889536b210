#include "model/TextField.h"

#include "platform/Archive.h"

CTextField* CTextField::Clone() const
{
    CTextField* text = new CTextField;
    text->m_id = m_id;
    text->m_text = m_text;
    return text;
}

void CTextField::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << m_text;
    } else {
        int32_t id;
        ar >> id >> m_text;
        m_id = id;
    }
}
