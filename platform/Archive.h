#pragma once

// CArchive: the framework's binary archive over a CFile, byte for byte:
// little-endian integers, 4-byte floats, 8-byte doubles, flags as one byte,
// the counted string form and counted byte arrays. Reading never trusts a
// size from the data: anything larger than the bytes left throws
// CArchiveException(endOfFile) before memory is allocated for it.

#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/String.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

class CArchive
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

    void Write(const void* data, size_t count);
    // Storing: the bytes stored so far, and room for that many more.
    uint64_t GetStorePosition() const { return m_file->GetPosition() + m_storePos; }
    void ReserveStore(uint64_t bytes) { m_file->Reserve(bytes); }
    // Reads up to count bytes and returns how many were read.
    size_t Read(void* data, size_t count);
    // Reads exactly count bytes or throws endOfFile.
    void ReadExact(void* data, size_t count);

    // Bytes not yet read (loading only).
    uint64_t GetRemaining() const;
    void EnsureRemaining(uint64_t count) const;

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
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const char* s) { return *this << CString(s); }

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
    CArchive& operator>>(CString& s);

    // The count form of byte arrays: 16 bits, or 0xFFFF and 32 bits.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();
    void WriteByteArray(const std::vector<uint8_t>& bytes);
    void WriteByteArray(const void* data, uint32_t count);
    void ReadByteArray(std::vector<uint8_t>& bytes);

    // Lists: an int32 count and the records. Reading checks that the bytes
    // left can hold count records of at least minRecordBytes each.
    void WriteListCount(int32_t count) { *this << count; }
    int32_t ReadListCount(uint32_t minRecordBytes = 1);

private:
    template <typename T>
    CArchive& Put(T value)
    {
        static_assert(std::endian::native == std::endian::little, "the archive format is little-endian");
        if (m_storePos + sizeof(T) > m_bufferSize)
            Flush();
        std::memcpy(m_store.data() + m_storePos, &value, sizeof(T));
        m_storePos += sizeof(T);
        return *this;
    }

    template <typename T>
    CArchive& Get(T& value)
    {
        if (m_loadEnd - m_loadPos >= sizeof(T)) {
            std::memcpy(&value, m_load.data() + m_loadPos, sizeof(T));
            m_loadPos += sizeof(T);
        } else {
            ReadExact(&value, sizeof(T));
        }
        return *this;
    }

    void CheckStoring() const;
    void CheckLoading() const;
    void FillBuffer();

    CFile* m_file;
    bool m_loading;
    bool m_closed = false;
    unsigned m_bufferSize;
    std::vector<uint8_t> m_store;
    size_t m_storePos = 0;
    std::vector<uint8_t> m_load;
    size_t m_loadPos = 0;
    size_t m_loadEnd = 0;
    // The file's length and our read position in it, kept here so that size
    // checks cost no system call.
    uint64_t m_fileLength = 0;
    uint64_t m_filePos = 0;
};
