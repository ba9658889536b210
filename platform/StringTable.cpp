#include "platform/StringTable.h"

#include "resources/Strings.h"

#include <unordered_map>

namespace {

const std::unordered_map<UINT, const char*>& Table()
{
    static const std::unordered_map<UINT, const char*> table = [] {
        std::unordered_map<UINT, const char*> map;
        size_t count = 0;
        const StringEntry* entries = GetStringEntries(count);
        for (size_t i = 0; i < count; ++i)
            map.emplace(entries[i].id, entries[i].text);
        return map;
    }();
    return table;
}

} // namespace

CString LoadResString(UINT id)
{
    auto it = Table().find(id);
    return it == Table().end() ? CString() : CString(it->second);
}

bool HasResString(UINT id)
{
    return Table().count(id) != 0;
}

CString FormatResString(UINT id, ...)
{
    CString format = LoadResString(id);
    CString text;
    va_list args;
    va_start(args, id);
    text.FormatV(format.GetString(), args);
    va_end(args);
    return text;
}
