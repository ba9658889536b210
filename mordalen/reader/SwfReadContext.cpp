/*
 * Maps the file's 16-bit character ids to one-based dictionary positions and converts the file's
 * text to UTF-8. Adding a character appends it to the dictionary, then records its position in the
 * id table; lookups read that table without growing it. Fonts sit in a separate map, so an id is
 * taken when either one holds it.
 */
#include "mordalen/reader/SwfReadContext.h"

#include "mordalen/reader/SwfStream.h"

#include <algorithm>

bool CSwfReadContext::IsFreeId(uint16_t swfId) const
{
    // A reserved id holds -1 and so is not free, though FindId gives 0 for it.
    return IdAt(swfId) == 0 && !m_fonts.contains(swfId);
}

int CSwfReadContext::AddCharacter(uint16_t swfId, std::unique_ptr<CCharacterDesc> character)
{
    // Appending comes first: if the dictionary is full, the throw leaves the id unmapped.
    int id = AddCharacter(std::move(character));
    IdSlot(swfId) = id;
    return id;
}

int CSwfReadContext::AddCharacter(std::unique_ptr<CCharacterDesc> character)
{
    // Records refer to characters by 16-bit ids.
    if (m_header.m_dictionary.size() >= 0xFFFF)
        CSwfStream::Fail("the movie has more characters than a description can hold");
    m_header.m_dictionary.push_back(std::move(character));
    return static_cast<int>(m_header.m_dictionary.size());
}

int& CSwfReadContext::IdSlot(uint16_t swfId)
{
    // Doubling keeps regrowth rare: with 100 entries, id 120 grows the table to 200 and id 500 to
    // 501.
    if (swfId >= m_ids.size())
        m_ids.resize(std::clamp<size_t>(2 * m_ids.size(), size_t(swfId) + 1, 0x10000), 0);
    return m_ids[swfId];
}

int CSwfReadContext::FindId(uint16_t swfId) const
{
    return std::max(IdAt(swfId), 0);
}

CCharacterDesc* CSwfReadContext::FindCharacter(uint16_t swfId) const
{
    int id = FindId(swfId);
    return id == 0 ? nullptr : m_header.m_dictionary[static_cast<size_t>(id - 1)].get();
}

const CSwfFont* CSwfReadContext::FindFont(uint16_t swfId) const
{
    auto found = m_fonts.find(swfId);
    return found == m_fonts.end() ? nullptr : &found->second;
}

CString CSwfReadContext::DecodeString(std::string_view text) const
{
    if (m_swfVersion >= 6)
        return CString(text);
    std::string out;
    out.reserve(text.size());
    // The cast stops bytes from 0x80 up turning negative; 0xE9 becomes C3 A9.
    for (char ch : text)
        AppendUtf8(out, static_cast<uint8_t>(ch));
    return CString(std::move(out));
}

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For example, U+20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
