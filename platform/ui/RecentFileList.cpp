#include "platform/ui/RecentFileList.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {

CString RecentEntryName(int index)
{
    CString name;
    name.Format("File%d", index + 1);
    return name;
}

} // namespace

CRecentFileList::CRecentFileList(const char* section, int size) : m_section(section), m_size(std::max(size, 0))
{
}

CString CRecentFileList::operator[](int index) const
{
    return index >= 0 && index < GetCount() ? m_paths[static_cast<size_t>(index)] : CString();
}

void CRecentFileList::Add(const CString& path)
{
    if (m_size == 0 || path.IsEmpty())
        return;
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_size)
        m_paths.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_paths.erase(m_paths.begin() + index);
}

void CRecentFileList::ReadList()
{
    m_paths.clear();
    for (int i = 0; i < m_size; ++i) {
        const CString path = GetProfileString(m_section, RecentEntryName(i));
        if (!path.IsEmpty())
            m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList() const
{
    // One write for the whole list: each write of the profile waits for the
    // disk, and the list is written with every document opened.
    std::vector<std::pair<CString, CString>> entries;
    for (int i = 0; i < GetCount(); ++i)
        entries.emplace_back(RecentEntryName(i), m_paths[static_cast<size_t>(i)]);
    WriteProfileSection(m_section, entries);
}
