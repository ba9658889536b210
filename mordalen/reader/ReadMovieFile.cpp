#include "mordalen/Mordalen.h"

#include "mordalen/MovieFileError.h"
#include "mordalen/reader/SwfMovieReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

SwfReadResult RefuseRead(CProgressWork* work, const std::string& reason)
{
    AddMovieFileError(work, reason);
    return kSwfReadFailed;
}

// Reads the file, its header first so that a file that is no SWF movie is
// not read whole: data then holds only the header, which ReadMovieBytes
// refuses with its reason.
SwfReadResult ReadSwfFile(const char* path, std::vector<uint8_t>& data, CProgressWork* work)
{
    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return RefuseRead(work, std::string(path) + ": the file cannot be opened: " + std::strerror(errno));
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return RefuseRead(work, std::string(path) + ": not a file");
    // The file is read in two calls straight into the vector: a stream
    // buffer would only add a copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    size_t size = static_cast<size_t>(info.st_size);
    data.resize(std::min<size_t>(size, 8));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        return RefuseRead(work, std::string(path) + ": the file cannot be read");
    if (CheckSwfHeader(data.data(), data.size()) != kSwfReadOk)
        return kSwfReadOk;
    data.resize(size);
    size_t rest = size - 8;
    if (std::fread(data.data() + 8, 1, rest, file.get()) != rest)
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
    std::vector<uint8_t> data;
    try {
        SwfReadResult read = ReadSwfFile(path, data, work);
        if (read != kSwfReadOk)
            return read;
    } catch (const std::bad_alloc&) {
        return RefuseRead(work, std::string(path) + ": not enough memory to read the file");
    }
    std::unique_ptr<CMovieDesc> movie;
    SwfReadResult result = ReadMovieBytes(data.data(), data.size(), work, movie, pointStorage);
    if (result == kSwfReadOk)
        *description = movie.release();
    return result;
}
