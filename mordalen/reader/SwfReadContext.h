#pragma once

// What the tag parsers of one SWF file share: the file's version, the
// dictionary being filled with the map from the file's character ids to
// dictionary ids, the fonts and the JPEG tables.

#include "mordalen/MovieDesc.h"
#include "platform/Export.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// A font of the file: what texts need to turn glyph indexes into characters.
struct CSwfFont
{
    CString m_name;
    uint8_t m_style = 0;                 // kFontBold, kFontItalic
    size_t m_glyphCount = 0;
    std::vector<uint32_t> m_codes;       // character code of each glyph
};

class KESTRAVA_EXPORT CSwfReadContext
{
public:
    // pointStorage: where the shapes' points go; null: the arena.
    CSwfReadContext(int swfVersion, CMovieHeaderDesc& header, std::pmr::memory_resource* pointStorage = nullptr)
        : m_swfVersion(swfVersion), m_header(header), m_pointStorage(pointStorage)
    {
    }

    int GetSwfVersion() const { return m_swfVersion; }
    CMovieHeaderDesc& GetHeader() { return m_header; }
    // Where the records of the movie keep their arrays.
    std::pmr::memory_resource* GetArena() const { return &m_header.m_arena; }
    // Where the shapes' points go.
    std::pmr::memory_resource* GetPointStorage() const
    {
        return m_pointStorage ? m_pointStorage : GetArena();
    }

    // Whether the file's id is still free: a second definition of an id is
    // ignored, as players do.
    bool IsFreeId(uint16_t swfId) const;
    // Appends a complete character; returns its dictionary id. A dictionary
    // that would outgrow the 16-bit ids of its records fails the read.
    int AddCharacter(uint16_t swfId, std::unique_ptr<CCharacterDesc> character);
    // Appends a character that has no id in the file (a sound stream).
    int AddCharacter(std::unique_ptr<CCharacterDesc> character);
    // The dictionary id of a file id, 0 when it names no character.
    int FindId(uint16_t swfId) const;
    CCharacterDesc* FindCharacter(uint16_t swfId) const;

    CSwfFont& DefineFont(uint16_t swfId) { return m_fonts[swfId]; }
    const CSwfFont* FindFont(uint16_t swfId) const;
    // Marks an id as taken by a character the description cannot hold (an
    // imported one), so that later definitions with it are ignored like any
    // repeated id.
    void ReserveId(uint16_t swfId) { IdSlot(swfId) = kReservedId; }

    std::vector<uint8_t>& GetJpegTables() { return m_jpegTables; }

    // Strings of SWF 6 and later are UTF-8; earlier ones are in the
    // Windows Western code page, read here as Latin-1.
    CString DecodeString(std::string_view text) const;

private:
    static constexpr int kReservedId = -1;

    int m_swfVersion;
    CMovieHeaderDesc& m_header;
    std::pmr::memory_resource* m_pointStorage;
    // The entry of a file id, the table grown to hold it.
    int& IdSlot(uint16_t swfId);
    // The entry of a file id: 0 past the table's end.
    int IdAt(uint16_t swfId) const { return swfId < m_ids.size() ? m_ids[swfId] : 0; }

    // By file id: the dictionary id, 0 when free, kReservedId when taken by
    // something the description does not hold. It grows to the highest id
    // the file uses: small movies use small ids, and a table for every
    // 16-bit id would cost each of them more than reading it.
    std::vector<int> m_ids;
    std::unordered_map<uint16_t, CSwfFont> m_fonts;
    std::vector<uint8_t> m_jpegTables;
};

// Appends a character code as UTF-8; codes that are no character become
// U+FFFD.
void AppendUtf8(std::string& out, uint32_t code);
