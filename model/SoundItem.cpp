#include "model/SoundItem.h"

#include "platform/Archive.h"

CSoundItem* CSoundItem::Clone() const
{
    CSoundItem* sound = new CSoundItem;
    sound->m_id = m_id;
    sound->m_name = m_name;
    sound->m_path = m_path;
    sound->m_linkage = m_linkage;
    return sound;
}

void CSoundItem::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << m_name << m_path;
    } else {
        int32_t id;
        ar >> id >> m_name >> m_path;
        m_id = id;
    }
    m_linkage.Serialize(ar, version);
}
