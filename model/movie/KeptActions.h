#pragma once

// The action bytes that an imported movie's file held for one script whose
// text does not carry their meaning (the decompiler could only list them,
// or their text would run otherwise). The export writes the bytes as they
// are while the script is still the text it was imported with; once the
// script is edited, the edited text compiles as any other.

#include "platform/String.h"

#include <cstdint>
#include <vector>

class CArchive;

struct CKeptActions
{
    CString m_text;
    std::vector<uint8_t> m_bytes;

    // The bytes to write for the script as it stands now; null when there
    // are none or the script changed since.
    const std::vector<uint8_t>* For(const CString& script) const
    {
        return !m_bytes.empty() && script == m_text ? &m_bytes : nullptr;
    }
    bool operator==(const CKeptActions&) const = default;
    void Serialize(CArchive& ar);
};
