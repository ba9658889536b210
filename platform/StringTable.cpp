/*
 * Holds the registered string tables and an index from id to text, both guarded by one mutex.
 * Registration fills the two together; lookups without a module use the index, and those with a
 * module search that module's table. Entries and texts are kept as pointers, so the arrays given
 * at registration must stay alive as long as lookups are made.
 */
#include "platform/StringTable.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Registry
{
    std::mutex mutex;
    std::vector<StringTable> tables;
    // The first registered text of each id.
    std::unordered_map<UINT, const char*> texts;
};

// Built on first use: tables register during static initialisation, in no
// fixed order with other files.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

const char* FindText(UINT id)
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.texts.find(id);
    return it == registry.texts.end() ? nullptr : it->second;
}

} // namespace

void RegisterStringTable(const StringTable& table)
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    for (const StringTable& known : registry.tables) {
        // Names are compared by content, since another copy of the module has its name at a
        // different address.
        if (std::strcmp(known.module, table.module) == 0)
            return;
    }
    registry.tables.push_back(table);
    for (size_t i = 0; i < table.count; ++i)
        registry.texts.emplace(table.entries[i].id, table.entries[i].text);
}

std::vector<StringTable> RegisteredStringTables()
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Returns a copy made under the lock, so callers can go through it without holding the mutex.
    return registry.tables;
}

std::vector<StringIdClash> FindStringIdClashes(const std::vector<StringTable>& tables)
{
    std::vector<StringIdClash> clashes;
    std::unordered_map<UINT, std::string> owners;
    for (const StringTable& table : tables) {
        for (size_t i = 0; i < table.count; ++i) {
            const StringEntry& entry = table.entries[i];
            std::string owner = std::string(table.module) + ":" + entry.name;
            auto [it, added] = owners.emplace(entry.id, owner);
            // Each later claimant is paired with the first: if A:X, B:Y and C:Z share an id, the
            // clashes are A:X with B:Y and A:X with C:Z.
            if (!added)
                clashes.push_back({entry.id, it->second, owner});
        }
    }
    return clashes;
}

CString LoadResString(UINT id)
{
    const char* text = FindText(id);
    return text ? CString(text) : CString();
}

CString LoadResStringFrom(UINT id, const char* module)
{
    if (!module)
        return LoadResString(id);
    // The index can hold another module's text for this id, so the module's own entries are
    // searched.
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    for (const StringTable& table : registry.tables) {
        if (std::strcmp(table.module, module) != 0)
            continue;
        for (size_t i = 0; i < table.count; ++i) {
            if (table.entries[i].id == id)
                return CString(table.entries[i].text);
        }
        // Module names are unique in the list, so no later table can match.
        break;
    }
    return CString();
}

bool HasResString(UINT id)
{
    return FindText(id) != nullptr;
}

CString FormatResString(UINT id, ...)
{
    CString format = LoadResString(id);
    CString text;
    va_list args;
    va_start(args, id);
    // An unknown id gives an empty format and so an empty result.
    text.FormatV(format.GetString(), args);
    va_end(args);
    return text;
}
