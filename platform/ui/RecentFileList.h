#pragma once

// The recent-file list: the newest path first, at most a fixed number of
// entries, kept in a profile section as "File1", "File2", ...

#include "platform/Export.h"
#include "platform/String.h"

#include <vector>

class KESTRAVA_EXPORT CRecentFileList
{
public:
    CRecentFileList(const char* section, int size);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    // The entry at index, or empty.
    CString operator[](int index) const;

    // Puts the path first; an entry of the same path moves rather than
    // repeats.
    void Add(const CString& path);
    void Remove(int index);

    void ReadList();
    void WriteList() const;

private:
    CString m_section;
    int m_size;
    std::vector<CString> m_paths;
};
