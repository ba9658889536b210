#pragma once

// CFile: an unbuffered binary file on a POSIX descriptor. CMemFile: the same
// interface over a growable memory block. Failures throw CFileException,
// except Open, which reports through its return value.

#include "platform/Exceptions.h"
#include "platform/Export.h"
#include "platform/String.h"

#include <cstdint>
#include <functional>
#include <vector>

class KESTRAVA_EXPORT CFile
{
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens the file or throws CFileException.
    CFile(const char* path, unsigned flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
    // Takes over a descriptor that is already open on the path.
    void Attach(int fd, const CString& path);
    virtual void Close();
    // Closes without throwing; for clean-up paths.
    virtual void Abort();

    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual uint64_t Seek(int64_t offset, SeekPosition from);
    virtual uint64_t GetLength() const;
    virtual uint64_t GetPosition() const;
    virtual void Flush();
    // Makes room for that many more bytes after the position, so that
    // writing them grows a memory file's block once; nothing on disk.
    virtual void Reserve(uint64_t) {}
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }

    bool IsOpen() const { return m_fd >= 0; }
    const CString& GetFilePath() const { return m_path; }

protected:
    [[noreturn]] void ThrowErrno(int error) const;

    int m_fd = -1;
    CString m_path;
};

class KESTRAVA_EXPORT CMemFile : public CFile
{
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> data) : m_data(std::move(data)) {}

    bool Open(const char*, unsigned, CFileException* = nullptr) override { return true; }
    void Close() override {}
    void Abort() override {}
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetLength() const override { return m_data.size(); }
    uint64_t GetPosition() const override { return m_position; }
    void Flush() override {}
    void Reserve(uint64_t bytes) override;

    const std::vector<uint8_t>& Data() const { return m_data; }
    // Hands the block over and leaves the file empty.
    std::vector<uint8_t> Detach();

private:
    std::vector<uint8_t> m_data;
    size_t m_position = 0;
};

// Writes a file so that it appears complete or not at all: the content goes
// to a new file beside the path, reaches the disk, takes the old file's
// permissions and is renamed over it. Any failure (a full disk, a folder
// that cannot be written) throws CFileException and leaves what was at the
// path unchanged.
KESTRAVA_EXPORT void WriteFileReplacing(const CString& path, const std::function<void(CFile&)>& write);
// Removes the part files that saves of the path left when they were killed
// before they ended; a save still writing keeps its own.
KESTRAVA_EXPORT void RemoveSaveLeftovers(const CString& path);
