#pragma once

// CArchive: the framework's binary archive over a CFile, byte for byte:
// little-endian integers, 4-byte floats, 8-byte doubles, flags as one byte,
// the counted string form and counted byte arrays. Reading never trusts a
// size from the data: anything larger than the bytes left throws
// CArchiveException(endOfFile) before memory is allocated for it.

#include "platform/Exceptions.h"
#include "platform/Export.h"
#include "platform/File.h"
#include "platform/String.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class KESTRAVA_EXPORT CArchive
{
public:
    enum Mode : unsigned { store = 0, load = 1 };

    CArchive(CFile* file, unsigned mode, unsigned bufferSize = 64 * 1024);
    // Writes what is buffered; errors at this point are swallowed, so callers
    // that must know call Close first.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    void Flush();
    void Close();
    void Abort();

    void Write(const void* data, size_t count)
    {
        if (count && count <= static_cast<size_t>(m_storeEnd - m_storeNext)) {
            std::memcpy(m_storeNext, data, count);
            m_storeNext += count;
            return;
        }
        WriteThroughFile(data, count);
    }
    // Storing: the bytes stored so far, and room for that many more.
    uint64_t GetStorePosition() const { return m_file->GetPosition() + static_cast<uint64_t>(m_storeNext - m_buffer.get()); }
    void ReserveStore(uint64_t bytes) { m_file->Reserve(bytes); }
    // Reads up to count bytes and returns how many were read.
    size_t Read(void* data, size_t count);
    // Reads exactly count bytes or throws endOfFile.
    void ReadExact(void* data, size_t count);

    // Bytes not yet read (loading only).
    uint64_t GetRemaining() const
    {
        CheckLoading();
        return (m_fileLength > m_filePos ? m_fileLength - m_filePos : 0) + static_cast<uint64_t>(m_loadEnd - m_loadNext);
    }
    void EnsureRemaining(uint64_t count) const
    {
        if (GetRemaining() < count)
            ThrowEndOfFile();
    }

    CArchive& operator<<(int8_t v) { return Put(v); }
    CArchive& operator<<(uint8_t v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(int16_t v) { return Put(v); }
    CArchive& operator<<(uint16_t v) { return Put(v); }
    CArchive& operator<<(int32_t v) { return Put(v); }
    CArchive& operator<<(uint32_t v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(v); }
    CArchive& operator<<(uint64_t v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(bool v) { return Put(static_cast<uint8_t>(v ? 1 : 0)); }
    // Strings are most of a record's fields: a short one that fits the
    // buffer is copied in place.
    CArchive& operator<<(const CString& s)
    {
        const std::string& text = s.Str();
        const size_t size = text.size();
        if (size < 0xFF && size < static_cast<size_t>(m_storeEnd - m_storeNext)) {
            // Most are empty: no copy, and no reload of the buffer's place
            // after a call.
            *m_storeNext = static_cast<uint8_t>(size);
            if (size)
                std::memcpy(m_storeNext + 1, text.data(), size);
            m_storeNext += 1 + size;
            return *this;
        }
        return WriteString(s);
    }
    CArchive& operator<<(const char* s) { return *this << CString(s); }
    // A run of fixed-size fields in the order given, with one check for room
    // in the buffer; the same bytes as the fields stored one by one.
    template <typename... T>
    void WriteFields(T... values)
    {
        static_assert(((std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) && ...), "fixed-size fields only");
        constexpr size_t bytes = (sizeof(T) + ...);
        if (static_cast<size_t>(m_storeEnd - m_storeNext) < bytes) {
            (Put(values), ...);
            return;
        }
        uint8_t* next = m_storeNext;
        ((reinterpret_cast<Unaligned<T>*>(next)->value = values, next += sizeof(T)), ...);
        m_storeNext = next;
    }

    // Integer fields held in int, stored as a run of int32 with one check for
    // room; the same bytes as the fields stored one by one.
    template <typename Int, size_t N>
    void WriteInts(const std::array<Int*, N>& fields)
    {
        static_assert(std::is_same_v<std::remove_const_t<Int>, int>, "int fields only");
        if (static_cast<size_t>(m_storeEnd - m_storeNext) < N * sizeof(int32_t)) {
            for (const int* field : fields)
                Put(int32_t(*field));
            return;
        }
        // Unrolled, so that each field is one load and one store at a known
        // place of the record.
        uint8_t* next = m_storeNext;
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((reinterpret_cast<Unaligned<int32_t>*>(next + I * sizeof(int32_t))->value = int32_t(*fields[I])), ...);
        }(std::make_index_sequence<N>{});
        m_storeNext = next + N * sizeof(int32_t);
    }

    CArchive& operator>>(int8_t& v) { return Get(v); }
    CArchive& operator>>(uint8_t& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(int16_t& v) { return Get(v); }
    CArchive& operator>>(uint16_t& v) { return Get(v); }
    CArchive& operator>>(int32_t& v) { return Get(v); }
    CArchive& operator>>(uint32_t& v) { return Get(v); }
    CArchive& operator>>(int64_t& v) { return Get(v); }
    CArchive& operator>>(uint64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    // Any non-zero byte reads as true.
    CArchive& operator>>(bool& v);
    // A run of fixed-size fields in the order given, with one check that the
    // buffer holds them all; a run that crosses the buffer's end is read
    // field by field. Flags go through a byte: not every byte is a bool.
    template <typename... T>
    void ReadFields(T&... values)
    {
        static_assert(((std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) && ...), "fixed-size fields only");
        constexpr size_t bytes = (sizeof(T) + ...);
        if (static_cast<size_t>(m_loadEnd - m_loadNext) >= bytes) {
            uint8_t* next = m_loadNext;
            ((values = reinterpret_cast<const Unaligned<T>*>(next)->value, next += sizeof(T)), ...);
            m_loadNext = next;
            return;
        }
        (Get(values), ...);
    }
    template <size_t N>
    void ReadInts(const std::array<int*, N>& fields)
    {
        if (static_cast<size_t>(m_loadEnd - m_loadNext) < N * sizeof(int32_t)) {
            for (int* field : fields) {
                int32_t value;
                Get(value);
                *field = value;
            }
            return;
        }
        uint8_t* next = m_loadNext;
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((*fields[I] = reinterpret_cast<const Unaligned<int32_t>*>(next + I * sizeof(int32_t))->value), ...);
        }(std::make_index_sequence<N>{});
        m_loadNext = next + N * sizeof(int32_t);
    }
    CArchive& operator>>(CString& s)
    {
        if (m_loadNext < m_loadEnd) {
            const uint8_t length = *m_loadNext;
            if (length < 0xFF && length < m_loadEnd - m_loadNext) {
                // Most fields are empty: clearing costs no call.
                if (length == 0)
                    s.Str().clear();
                else
                    s.Str().assign(reinterpret_cast<const char*>(m_loadNext + 1), length);
                m_loadNext += 1 + length;
                return *this;
            }
        }
        return ReadString(s);
    }

    // The count form of byte arrays: 16 bits, or 0xFFFF and 32 bits.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();
    void WriteByteArray(const std::vector<uint8_t>& bytes);
    void WriteByteArray(const void* data, uint32_t count);
    void ReadByteArray(std::vector<uint8_t>& bytes);

    // Lists: an int32 count and the records. Reading checks that the bytes
    // left can hold count records of at least minRecordBytes each.
    void WriteListCount(int32_t count) { *this << count; }
    // The count of a list whose records are all in the buffer is checked
    // without a call.
    int32_t ReadListCount(uint32_t minRecordBytes = 1)
    {
        int32_t count = 0;
        Get(count);
        const uint64_t least = static_cast<uint64_t>(count) * (minRecordBytes ? minRecordBytes : 1u);
        if (count >= 0 && least <= static_cast<uint64_t>(m_loadEnd - m_loadNext))
            return count;
        return CheckListCount(count, minRecordBytes);
    }

private:
    // A field at any address of the buffer. Fields go in and out as their
    // own type rather than as bytes: a byte copy may alias anything, so the
    // compiler would reload the buffer position after every field of a
    // record; a typed access leaves it in a register. A run of fields moves
    // a position of its own and stores it once: a flag is a byte, and a byte
    // stored into the record may alias the member.
    template <typename T>
    struct [[gnu::packed]] Unaligned
    {
        T value;
    };

    template <typename T>
    CArchive& Put(T value)
    {
        static_assert(std::endian::native == std::endian::little, "the archive format is little-endian");
        if (static_cast<size_t>(m_storeEnd - m_storeNext) < sizeof(T))
            MakeRoom();
        reinterpret_cast<Unaligned<T>*>(m_storeNext)->value = value;
        m_storeNext += sizeof(T);
        return *this;
    }

    template <typename T>
    CArchive& Get(T& value)
    {
        if (static_cast<size_t>(m_loadEnd - m_loadNext) >= sizeof(T)) {
            value = reinterpret_cast<const Unaligned<T>*>(m_loadNext)->value;
            m_loadNext += sizeof(T);
        } else {
            ReadExact(&value, sizeof(T));
        }
        return *this;
    }

    void CheckStoring() const
    {
        if (m_loading)
            ThrowWrongMode();
    }
    void CheckLoading() const
    {
        if (!m_loading)
            ThrowWrongMode();
    }
    [[noreturn]] void ThrowWrongMode() const;
    [[noreturn]] void ThrowEndOfFile() const;
    // Storing only: writes the buffer out.
    void MakeRoom();
    void FillBuffer();
    void WriteThroughFile(const void* data, size_t count);
    int32_t CheckListCount(int32_t count, uint32_t minRecordBytes) const;
    CArchive& WriteString(const CString& s);
    CArchive& ReadString(CString& s);

    CFile* m_file;
    bool m_loading;
    bool m_closed = false;
    unsigned m_bufferSize;
    // Stored bytes not yet written, or read bytes not yet taken: left
    // uninitialised, every byte is written before it is used.
    std::unique_ptr<uint8_t[]> m_buffer;
    // Storing: where the next byte goes, and the buffer's end. Loading: the
    // next byte to take, and the end of the bytes read into the buffer. The
    // pair of the other mode stays empty, so that its fast paths always
    // fall through to the checks of the mode.
    uint8_t* m_storeNext = nullptr;
    uint8_t* m_storeEnd = nullptr;
    uint8_t* m_loadNext = nullptr;
    uint8_t* m_loadEnd = nullptr;
    // The file's length and our read position in it, kept here so that size
    // checks cost no system call.
    uint64_t m_fileLength = 0;
    uint64_t m_filePos = 0;
};
