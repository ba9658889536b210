#pragma once

// Item references kept together: the instances of a symbol that the library
// and the Replace Symbol command work on, in the order they were added.

#include "model/movie/ItemRef.h"

#include <list>

class CItemRefList
{
public:
    using const_iterator = std::list<CItemRef>::const_iterator;

    // Appends a copy.
    void AddTail(const CItemRef& ref) { m_refs.push_back(ref); }
    void RemoveAll() { m_refs.clear(); }
    int GetCount() const { return int(m_refs.size()); }
    bool IsEmpty() const { return m_refs.empty(); }
    const_iterator begin() const { return m_refs.begin(); }
    const_iterator end() const { return m_refs.end(); }

private:
    std::list<CItemRef> m_refs;
};
