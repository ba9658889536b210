#include "model/movie/KeptActions.h"

#include "platform/Archive.h"

void CKeptActions::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Bytes without their text would never be written: neither is kept.
        ar << (m_bytes.empty() ? CString() : m_text);
        ar.WriteByteArray(m_bytes);
        return;
    }
    ar >> m_text;
    ar.ReadByteArray(m_bytes);
}
