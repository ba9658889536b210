/*
 * Finds imported classes by exact name and moves the whole list to or from an archive, each name
 * followed by its kept actions in both directions.
 */
#include "model/movie/ImportedClasses.h"

#include "platform/Archive.h"

#include <algorithm>

// The pointer goes into the vector, so adding, clearing or loading classes can leave it dangling.
// Of equal names the first added wins.
const CImportedClass* CImportedClasses::Find(const CString& name) const
{
    const auto found =
        std::find_if(m_classes.begin(), m_classes.end(), [&name](const CImportedClass& c) { return c.m_name == name; });
    return found == m_classes.end() ? nullptr : &*found;
}

void CImportedClasses::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteListCount(static_cast<int32_t>(m_classes.size()));
        for (CImportedClass& c : m_classes) {
            ar << c.m_name;
            c.m_kept.Serialize(ar);
        }
        return;
    }
    m_classes.clear();
    // A name, an empty text and an empty byte array at the least.
    constexpr uint32_t kMinRecordBytes = 4;
    m_classes.resize(static_cast<size_t>(ar.ReadListCount(kMinRecordBytes)));
    for (CImportedClass& c : m_classes) {
        ar >> c.m_name;
        c.m_kept.Serialize(ar);
    }
}
