/*
 * Keeps named objects in registration order behind one recursive lock, which lets FindOrCreate
 * call Find and Register while already holding it.
 */
#include "platform/SingletonRegistry.h"

#include <cstring>

CSingletonRegistry::~CSingletonRegistry()
{
    Clear();
}

CSingletonRegistry& CSingletonRegistry::Instance()
{
    static CSingletonRegistry registry;
    return registry;
}

CSingleton* CSingletonRegistry::Find(const char* name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const Entry& entry : m_entries) {
        if (std::strcmp(entry.name.GetString(), name ? name : "") == 0)
            return entry.object;
    }
    return nullptr;
}

void CSingletonRegistry::Register(CSingleton* object, const char* name, BOOL owns)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_entries.push_back(Entry{object, CString(name), owns});
}

void CSingletonRegistry::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    while (!m_entries.empty()) {
        // The entry is copied and removed before the delete, so a destructor that calls back into
        // the registry no longer finds its own object, and anything it registers is handled by a
        // later pass of the loop.
        Entry entry = m_entries.back();
        m_entries.pop_back();
        if (entry.owns && entry.object)
            delete entry.object;
    }
    m_entries.shrink_to_fit();
}

CSingleton* CSingletonRegistry::FindOrCreate(const char* name, const std::function<CSingleton*()>& create)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (CSingleton* existing = Find(name))
        return existing;
    CSingleton* object = create();
    // Registered as owned, so Clear deletes it.
    Register(object, name, TRUE);
    return object;
}
