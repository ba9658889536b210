#pragma once

// Reads or writes int fields of a record in place, each as a 32-bit
// little-endian integer, in the order given.

#include "platform/Archive.h"

#include <cstdint>
#include <type_traits>

template <class... Ints>
void SerializeInts(CArchive& ar, Ints&... values)
{
    if (ar.IsStoring()) {
        (ar << ... << int32_t(values));
        return;
    }
    auto read = [&ar](auto& value) {
        int32_t v;
        ar >> v;
        value = static_cast<std::remove_reference_t<decltype(value)>>(v);
    };
    (read(values), ...);
}
