#pragma once

#include <cstddef>

struct StringEntry
{
    unsigned id;
    const char* text;
};

// Every entry of the string table, in no particular order.
const StringEntry* GetStringEntries(size_t& count);
