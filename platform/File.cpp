/*
 * Reads and writes files through a POSIX descriptor or a memory block, and replaces a file on disk
 * in one step. A CFile owns its descriptor from Open or Attach until Close or Abort, and system
 * call failures pass through ThrowErrno or a CFileException built on the spot. WriteFileReplacing
 * builds on this: it clears old part files, attaches a CFile to a new one, lets the caller write,
 * then syncs, closes and renames. A lock on the part file tells a running save from a dead one.
 */
#include "platform/File.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile(const char* path, unsigned flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    // A destructor must not throw, so a close error is dropped here. Callers that need to know
    // whether the data was accepted call Close first.
    Abort();
}

bool CFile::Open(const char* path, unsigned flags, CFileException* error)
{
    // The file held before is closed even if the new open then fails.
    Abort();
    int access = O_RDONLY;
    // The low two bits choose the access, and modeRead is zero, so it is what remains when neither
    // test matches. For example, modeCreate | modeWrite is 0x1001: the low bits give O_WRONLY, and
    // the create bit adds O_CREAT and O_TRUNC. The share flags are not consulted.
    if ((flags & 0x3) == modeWrite)
        access = O_WRONLY;
    else if ((flags & 0x3) == modeReadWrite)
        access = O_RDWR;
    int oflags = access | O_CLOEXEC;
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    int fd = ::open(path ? path : "", oflags, 0644);
    if (fd < 0) {
        // Saved at once, because building the exception may run code that changes errno.
        int err = errno;
        if (error)
            *error = CFileException(CFileException::CauseFromErrno(err), err, path);
        return false;
    }
    struct stat info {};
    // POSIX lets a directory be opened for reading, so success of open alone does not prove that
    // this is a file.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, path);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

// Ownership passes to this object: the caller must not close the descriptor itself afterwards.
void CFile::Attach(int fd, const CString& path)
{
    Abort();
    m_fd = fd;
    m_path = path;
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    // Cleared before the close, so that a throw leaves the object closed and the destructor cannot
    // close the same number again after another open has received it.
    m_fd = -1;
    if (::close(fd) != 0)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Repeats short reads until the buffer is full or the file ends, so a result below count means the
// end was reached. With 30 bytes left, a request for 100 returns 30 and the next one returns 0.
unsigned CFile::Read(void* buffer, unsigned count)
{
    unsigned total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        ssize_t n = ::read(m_fd, out + total, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        total += static_cast<unsigned>(n);
    }
    return total;
}

void CFile::Write(const void* buffer, unsigned count)
{
    unsigned total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < count) {
        ssize_t n = ::write(m_fd, in + total, count - total);
        if (n < 0) {
            // A signal arrived before anything was written; the same piece is tried again.
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        total += static_cast<unsigned>(n);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_path);
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        ThrowErrno(errno);
    return static_cast<uint64_t>(info.st_size);
}

uint64_t CFile::GetPosition() const
{
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<uint64_t>(pos);
}

void CFile::Flush()
{
    // EINVAL means that the descriptor is of a kind that cannot be synced, which is not counted as
    // a failure.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

void CFile::ThrowErrno(int error) const
{
    throw CFileException(CFileException::CauseFromErrno(error), error, m_path);
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    // Seek may leave the position past the end. The comparison keeps the unsigned subtraction from
    // wrapping: size 10 and position 12 give 0 available bytes, not a huge number.
    size_t available = m_data.size() > m_position ? m_data.size() - m_position : 0;
    size_t n = count < available ? count : available;
    if (n)
        std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<unsigned>(n);
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Appending copies once; growing by resize would first fill the new
    // bytes with zeros.
    if (m_position == m_data.size()) {
        m_data.insert(m_data.end(), bytes, bytes + count);
        m_position += count;
        return;
    }
    // Overwrites and extends in one go: with size 10, position 8 and count 5 the block grows to
    // 13, two bytes are replaced and three are new. If the position lies past the end, resize
    // fills the gap with zeros.
    if (m_position + count > m_data.size())
        m_data.resize(m_position + count);
    if (count)
        std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
}

void CMemFile::Reserve(uint64_t bytes)
{
    // Only a hint, so a size that no vector can hold is ignored instead of throwing; the writes
    // grow the block themselves.
    if (bytes <= m_data.max_size() - m_position)
        m_data.reserve(m_position + static_cast<size_t>(bytes));
}

uint64_t CMemFile::Seek(int64_t offset, SeekPosition from)
{
    int64_t base = from == begin ? 0 : (from == current ? static_cast<int64_t>(m_position) : static_cast<int64_t>(m_data.size()));
    // With 10 bytes, an offset of -3 from the end gives 7. A target past the end is accepted and
    // grows nothing until a write; a negative one throws and leaves the position as it was.
    int64_t target = base + offset;
    if (target < 0)
        throw CFileException(CFileException::badSeek, EINVAL);
    m_position = static_cast<size_t>(target);
    return m_position;
}

std::vector<uint8_t> CMemFile::Detach()
{
    std::vector<uint8_t> out;
    // The swap moves the block without copying and leaves m_data empty, so the object can be
    // written again from position 0.
    out.swap(m_data);
    m_position = 0;
    return out;
}

namespace {

// A save holds a lock on its part file while it writes: a part file that
// nobody locks is a leftover of a save that never finished.
bool IsLeftOver(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The lock belongs to the open file, not to the process, so this attempt also fails against a
    // save running in the same program. A lock won here ends with the close below.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Part files of earlier saves of the same file that never finished (the
// program was killed while writing): prefix, a counter, ".part".
void RemoveStalePartFiles(const CString& folder, const CString& prefix)
{
    DIR* directory = ::opendir(folder.GetString());
    if (!directory)
        return;
    const std::string start = prefix.Str();
    constexpr std::string_view end = ".part";
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        // The length must exceed both ends together, so at least one character is left for the
        // counter.
        if (name.size() <= start.size() + end.size() || name.substr(0, start.size()) != start
            || name.substr(name.size() - end.size()) != end)
            continue;
        const std::string_view counter = name.substr(start.size(), name.size() - start.size() - end.size());
        // Keeps the part files of other names: for a file "a", the name ".~a.1.0.part" leaves
        // "1.0" as counter, whose dot shows that it belongs to "a.1".
        if (counter.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const std::string stale = folder.Str() + std::string(name);
        struct stat info {};
        // The type is checked before IsLeftOver opens the file, since opening a FIFO for reading
        // would block.
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IsLeftOver(stale))
            ::unlink(stale.c_str());
    }
    ::closedir(directory);
}

} // namespace

void RemoveSaveLeftovers(const CString& path)
{
    const int slash = path.ReverseFind('/');
    // The folder keeps its slash because names are appended directly: "docs/a.txt" gives "docs/"
    // and the prefix ".~a.txt.".
    const CString folder = slash < 0 ? CString("./") : path.Left(slash + 1);
    RemoveStalePartFiles(folder, ".~" + GetPathFileName(path.GetString()) + ".");
}

void WriteFileReplacing(const CString& path, const std::function<void(CFile&)>& write)
{
    const int slash = path.ReverseFind('/');
    const CString folder = slash < 0 ? CString("./") : path.Left(slash + 1);
    const CString prefix = ".~" + GetPathFileName(path.GetString()) + ".";
    RemoveSaveLeftovers(path);
    // Written through the descriptor that created it: opening it again by
    // name costs a path look-up each time.
    int written = -1;
    const CString temporary = CreateUniqueTempFile(folder.GetString(), prefix.GetString(), "part", &written);
    if (temporary.IsEmpty())
        throw CFileException(CFileException::CauseFromErrno(errno), errno, path);
    // From here the CFile closes the descriptor on every way out, including a throw from the
    // callback.
    CFile file;
    file.Attach(written, temporary);
    // A second descriptor of the same open file holds the lock until the
    // part file is renamed or removed, after the writing one is closed:
    // another save or open of the same file must not take it for a leftover.
    const int lock = ::fcntl(written, F_DUPFD_CLOEXEC, 0);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    struct Unlock
    {
        int fd;
        ~Unlock()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } unlock{lock};
    try {
        write(file);
        // On disk before it takes the old file's place.
        file.Flush();
        // Closed explicitly because Close throws where the destructor stays silent: an error
        // reported this late must still prevent the rename.
        file.Close();
        // The new file keeps the old one's permissions, or those of a file
        // the program creates.
        struct stat old;
        ::chmod(temporary.GetString(), ::stat(path.GetString(), &old) == 0 ? old.st_mode & 07777 : 0644);
        // Both names are in one folder, hence on one file system, where rename replaces the target
        // atomically: a reader finds the old content or the new, never a mixture.
        if (std::rename(temporary.GetString(), path.GetString()) != 0)
            throw CFileException(CFileException::CauseFromErrno(errno), errno, path);
    } catch (...) {
        // The lock is still held here, as unlock is destroyed only after the handler rethrows.
        std::remove(temporary.GetString());
        throw;
    }
}
