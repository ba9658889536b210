#pragma once

// The registry of named process-wide singletons. Owned objects are deleted in
// the reverse order of their registration when the registry is cleared at
// process end. It is used from the work thread too, so it takes a lock.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <functional>
#include <mutex>
#include <vector>

// Base of every object kept in the registry.
class KESTRAVA_EXPORT CSingleton
{
public:
    virtual ~CSingleton() = default;
};

class KESTRAVA_EXPORT CSingletonRegistry
{
public:
    CSingletonRegistry() = default;
    ~CSingletonRegistry();
    CSingletonRegistry(const CSingletonRegistry&) = delete;
    CSingletonRegistry& operator=(const CSingletonRegistry&) = delete;

    // The process's registry.
    static CSingletonRegistry& Instance();

    // The object of the first entry with this name (case-sensitive), or null.
    CSingleton* Find(const char* name) const;
    // Appends an entry; duplicates are allowed and Find returns the first.
    void Register(CSingleton* object, const char* name, BOOL owns);
    // Deletes owned objects, last registered first, and empties the registry.
    void Clear();

    // The get-or-create pattern of every user, done under one lock so that two
    // threads never make two objects.
    CSingleton* FindOrCreate(const char* name, const std::function<CSingleton*()>& create);

    template <typename T>
    static T* GetOrCreate(const char* name)
    {
        return static_cast<T*>(Instance().FindOrCreate(name, [] { return new T(); }));
    }

private:
    struct Entry
    {
        CSingleton* object;
        CString name;
        BOOL owns;
    };
    mutable std::recursive_mutex m_mutex;
    std::vector<Entry> m_entries;
};
