/*
 * Fills a linkage record from separate values or from a prefixed import name, and persists it in a
 * fixed field order.
 */
#include "model/movie/LinkageInfo.h"

#include "platform/Archive.h"

void CLinkageInfo::Set(int kind, const CString& identifier, const CString& url, const CString& className,
                       int exportInFirstFrame)
{
    m_kind = kind;
    m_identifier = identifier;
    m_url = url;
    m_className = className;
    m_exportInFirstFrame = exportInFirstFrame;
}

void CLinkageInfo::SetFromImportName(const CString& name)
{
    CString trimmed = name;
    trimmed.Trim();
    // A blank name changes the kind alone; the other fields keep their values.
    if (trimmed.IsEmpty()) {
        m_kind = None;
        return;
    }
    m_kind = Export;
    // "1Ball" gives identifier "Ball" with the flag 1, and "0Ball" the same identifier with 0.
    m_identifier = trimmed.Mid(1);
    m_className.Empty();
    m_url.Empty();
    m_exportInFirstFrame = trimmed[0] == '1' ? 1 : 0;
}

void CLinkageInfo::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_kind) << m_identifier << m_className << m_url << int32_t(m_exportInFirstFrame);
    } else {
        int32_t kind, exportInFirstFrame;
        ar >> kind >> m_identifier >> m_className >> m_url >> exportInFirstFrame;
        m_kind = kind;
        m_exportInFirstFrame = exportInFirstFrame;
    }
}
