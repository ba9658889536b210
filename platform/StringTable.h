#pragma once

// The string table: texts by numeric id. Each module keeps its ids and texts
// in one list (see platform/StringList.h); the list's table registers itself
// with this registry in every program that uses one of its ids.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

struct StringEntry
{
    UINT id;
    const char* name;
    const char* text;
};

struct StringTable
{
    const char* module;
    const StringEntry* entries;
    size_t count;
};

// Adds a module's table. A module already registered under the same name
// (its copy in another shared object) is ignored.
KESTRAVA_EXPORT void RegisterStringTable(const StringTable& table);
KESTRAVA_EXPORT std::vector<StringTable> RegisteredStringTables();

// Two entries that claim one id, named "module:IDS_NAME".
struct StringIdClash
{
    UINT id;
    std::string first;
    std::string second;
};
KESTRAVA_EXPORT std::vector<StringIdClash> FindStringIdClashes(const std::vector<StringTable>& tables);

// The entry, or an empty string when no registered table has the id.
KESTRAVA_EXPORT CString LoadResString(UINT id);
// The entry of the named module's own table (its name as registered), or of
// any table when module is null; empty when that table has no such id.
KESTRAVA_EXPORT CString LoadResStringFrom(UINT id, const char* module);
KESTRAVA_EXPORT bool HasResString(UINT id);
// The entry formatted with printf-style arguments.
KESTRAVA_EXPORT CString FormatResString(UINT id, ...);

// Registers a module's table during static initialisation.
struct StringTableRegistration
{
    template <size_t N>
    StringTableRegistration(const char* module, const StringEntry (&entries)[N])
    {
        RegisterStringTable({module, entries, N});
    }
};
