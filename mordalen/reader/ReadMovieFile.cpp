#include "mordalen/Mordalen.h"

#include "mordalen/reader/SwfMovieReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the file, its header first so that a file that is no SWF movie is
// not read whole.
SwfReadResult ReadSwfFile(const char* path, std::vector<uint8_t>& data)
{
    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path, "rb"));
    struct stat info;
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return kSwfReadFailed;
    // The file is read in two calls straight into the vector: a stream
    // buffer would only add a copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    size_t size = static_cast<size_t>(info.st_size);
    data.resize(std::min<size_t>(size, 8));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        return kSwfReadFailed;
    SwfReadResult header = CheckSwfHeader(data.data(), data.size());
    if (header != kSwfReadOk)
        return header;
    data.resize(size);
    size_t rest = size - 8;
    return std::fread(data.data() + 8, 1, rest, file.get()) == rest ? kSwfReadOk : kSwfReadFailed;
}

} // namespace

int ReadMovieFile(CMovieDesc** description, const char* path, CProgressWork* work)
{
    if (!description || !path)
        return kSwfReadFailed;
    std::vector<uint8_t> data;
    try {
        SwfReadResult read = ReadSwfFile(path, data);
        if (read != kSwfReadOk)
            return read;
    } catch (const std::bad_alloc&) {
        return kSwfReadFailed;
    }
    std::unique_ptr<CMovieDesc> movie;
    SwfReadResult result = ReadMovieBytes(data.data(), data.size(), work, movie);
    if (result == kSwfReadOk)
        *description = movie.release();
    return result;
}
