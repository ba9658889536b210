#include "mordalen/Mordalen.h"

#include "mordalen/MovieFileError.h"
#include "mordalen/reader/SwfMovieReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Files up to this size are read whole in one call into a buffer that the
// thread keeps for its next file: most movies are a few kilobytes, and a
// header read apart and a fresh buffer for each cost more than reading them.
constexpr size_t kKeptBufferSize = 1 << 20;

class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

SwfReadResult RefuseRead(CProgressWork* work, const std::string& reason)
{
    AddMovieFileError(work, reason);
    return kSwfReadFailed;
}

// Reads count bytes into out; false when the file ends first or fails.
bool ReadFully(int fd, uint8_t* out, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::read(fd, out, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

std::vector<uint8_t>& KeptBuffer()
{
    thread_local std::vector<uint8_t> buffer;
    return buffer;
}

// Reads the file into the thread's kept buffer when it is small, else into
// large, its header first so that a large file that is no SWF movie is not
// read whole: data then holds only the header, which ReadMovieBytes refuses
// with its reason. data: the buffer that holds the bytes.
SwfReadResult ReadSwfFile(const char* path, std::vector<uint8_t>& large, std::vector<uint8_t>*& data,
                          CProgressWork* work)
{
    CFileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return RefuseRead(work, std::string(path) + ": the file cannot be opened: " + std::strerror(errno));
    struct stat info;
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return RefuseRead(work, std::string(path) + ": not a file");
    const size_t size = static_cast<size_t>(info.st_size);
    const size_t head = size <= kKeptBufferSize ? size : 8;
    data = size <= kKeptBufferSize ? &KeptBuffer() : &large;
    data->resize(head);
    if (!ReadFully(file.Get(), data->data(), head))
        return RefuseRead(work, std::string(path) + ": the file cannot be read");
    if (head == size || CheckSwfHeader(data->data(), head) != kSwfReadOk)
        return kSwfReadOk;
    data->resize(size);
    if (!ReadFully(file.Get(), data->data() + head, size - head))
        return RefuseRead(work, std::string(path) + ": the file cannot be read");
    return kSwfReadOk;
}

} // namespace

int ReadMovieFile(CMovieDesc** description, const char* path, CProgressWork* work,
                  std::pmr::memory_resource* pointStorage)
{
    // A refusal before the bytes are read must not leave the reasons of an
    // earlier call on this thread.
    ClearMovieFileError();
    if (!description || !path)
        return RefuseRead(work, "no movie or no path given");
    std::vector<uint8_t> large;
    std::vector<uint8_t>* data = nullptr;
    try {
        SwfReadResult read = ReadSwfFile(path, large, data, work);
        if (read != kSwfReadOk)
            return read;
    } catch (const std::bad_alloc&) {
        return RefuseRead(work, std::string(path) + ": not enough memory to read the file");
    }
    std::unique_ptr<CMovieDesc> movie;
    SwfReadResult result = ReadMovieBytes(data->data(), data->size(), work, movie, pointStorage);
    if (result == kSwfReadOk)
        *description = movie.release();
    return result;
}
