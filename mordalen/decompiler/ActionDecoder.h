#pragma once

// The first phase of decompiling: action bytes become a list of records
// with their offsets, and a bounds-checked reader for their payloads.

#include "mordalen/ActionRecords.h"
#include "platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace decompiler {

// A vector for one script that takes over the storage that the last script
// on this thread left in the same slot: the tables of a large script take
// megabytes, and storage handed back to the system costs a page fault per
// page when it is taken again. Storage past a limit, or mostly unused by
// the script, is freed.
template <class T, int Slot = 0>
class CScratchVector : public std::vector<T>
{
public:
    CScratchVector()
    {
        this->swap(Spare());
        this->clear();
    }
    ~CScratchVector()
    {
        if (this->capacity() * sizeof(T) <= kMaxKeptBytes && this->size() >= this->capacity() / 4)
            this->swap(Spare());
    }
    CScratchVector(const CScratchVector&) = delete;
    CScratchVector& operator=(const CScratchVector&) = delete;

private:
    static constexpr size_t kMaxKeptBytes = 16 << 20;

    static std::vector<T>& Spare()
    {
        thread_local std::vector<T> spare;
        return spare;
    }
};

class KESTRAVA_EXPORT CActionList
{
public:
    // Action bytes come from one tag, whose length is 32 bits: the list
    // reads at most that many.
    CActionList(const uint8_t* bytes, size_t size);

    size_t Count() const { return m_records.size(); }
    // The record at the index, made from its entry and the bytes.
    CActionRecord operator[](size_t index) const
    {
        const Entry entry = m_records[index];
        return {entry.offset, entry.code, m_bytes + entry.offset + (entry.code >= 0x80 ? 3 : 1), entry.length};
    }
    // The index of the record that starts at the offset; Count() for the
    // offset just past the last record; -1 for any other offset. The search
    // starts at the index near: branches and blocks end close to where they
    // start, and a search there touches few records of a large list.
    long IndexAt(size_t offset, size_t near = 0) const;
    // The index reached by a branch of the record at index with a signed
    // byte offset from its end, or -1 when that is no record boundary.
    long BranchTarget(size_t index, long delta) const;
    // Where the records stopped: a record that runs past the bytes.
    bool Overran() const { return m_overran; }
    size_t StopOffset() const { return m_stopOffset; }

private:
    // A record in 8 bytes: the rest follows from the bytes. Every pass over
    // a large script reads these, so fewer bytes mean fewer cache misses.
    struct Entry
    {
        uint32_t offset;
        uint16_t length;
        uint8_t code;
    };
    static size_t End(const Entry& entry) { return entry.offset + (entry.code >= 0x80 ? 3u : 1u) + entry.length; }

    const uint8_t* m_bytes;
    CScratchVector<Entry> m_records;
    bool m_overran = false;
    size_t m_stopOffset = 0;
};

// Reads the payload of one record; any read past its end sets Failed() and
// gives zero or an empty text.
class CPayloadReader
{
public:
    CPayloadReader(const CActionRecord& record, int swfVersion)
        : m_data(record.data), m_size(record.length), m_swfVersion(swfVersion) {}

    uint8_t U8();
    uint16_t U16();
    int16_t S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    float Float();
    // The SWF double: the high word first, each word little-endian.
    double Double();
    // A zero-terminated text in UTF-8 (SWF 5 and older hold Latin-1 text).
    std::string String();
    bool AtEnd() const { return m_at >= m_size; }
    bool Failed() const { return m_failed; }

private:
    bool Need(size_t count);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    int m_swfVersion;
    bool m_failed = false;
};

// The texts of an ActionConstantPool record; as many as it holds when it is
// cut short.
std::vector<std::string> ConstantPoolOf(const CActionRecord& record, int swfVersion);
// The last ActionConstantPool of the actions, whose pool the scripts after
// them start with; false when they set none.
bool LastConstantPool(const uint8_t* bytes, size_t size, CActionRecord& pool);

} // namespace decompiler
