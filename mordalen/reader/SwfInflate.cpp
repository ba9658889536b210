#include "mordalen/reader/SwfInflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Movies seldom compress better than this; data that claims more is read
// by the streaming inflate, which grows its buffer with the output.
constexpr size_t kPlausibleRatio = 32;
constexpr size_t kPlausibleFloor = 64 * 1024;

struct CDecompressorFree
{
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Inflates a whole stream into out[0..size) in one call, several times
// faster than zlib's streaming. Returns false for anything but a complete
// stream (damaged, cut short or longer than size), which the streaming
// inflate then reads as far as it can. produced: the bytes it gave.
bool InflateWhole(const uint8_t* src, size_t srcSize, std::vector<uint8_t>& out, size_t size, size_t& produced)
{
    thread_local std::unique_ptr<libdeflate_decompressor, CDecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    out.resize(size);
    return libdeflate_zlib_decompress(decompressor.get(), src, srcSize, out.data(), size, &produced)
        == LIBDEFLATE_SUCCESS;
}

// Runs inflate into out[0..limit), growing out geometrically from its
// current size. Returns the zlib status that ended the run.
int InflateInto(const uint8_t* src, size_t srcSize, size_t limit, std::vector<uint8_t>& out, size_t& produced)
{
    z_stream stream{};
    produced = 0;
    if (inflateInit(&stream) != Z_OK)
        return Z_MEM_ERROR;
    stream.next_in = const_cast<Bytef*>(src);
    size_t inputLeft = srcSize;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() >= limit)
                break;
            out.resize(std::min(limit, std::max<size_t>(out.size() * 2, 4096)));
        }
        uInt inChunk = static_cast<uInt>(std::min<size_t>(inputLeft, std::numeric_limits<uInt>::max()));
        uInt outChunk = static_cast<uInt>(std::min<size_t>(out.size() - produced, std::numeric_limits<uInt>::max()));
        stream.avail_in = inChunk;
        stream.next_out = out.data() + produced;
        stream.avail_out = outChunk;
        status = inflate(&stream, Z_NO_FLUSH);
        inputLeft -= inChunk - stream.avail_in;
        produced += outChunk - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_out != 0)
            break;   // input exhausted before the stream's end
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    return status;
}

size_t ExpansionLimit(size_t srcSize)
{
    if (srcSize > std::numeric_limits<size_t>::max() / kMaxInflateRatio)
        return std::numeric_limits<size_t>::max();
    return srcSize * kMaxInflateRatio + 64;
}

} // namespace

bool InflateSwfBody(const uint8_t* src, size_t srcSize, size_t maxSize, std::vector<uint8_t>& out)
{
    size_t limit = std::min(maxSize, ExpansionLimit(srcSize));
    size_t produced = 0;
    // The header's length is right in nearly every file: the whole stream
    // then inflates in one call. Only a length that movies compress to is
    // taken on trust, as the buffer is made before any byte is inflated.
    const bool plausible = limit / kPlausibleRatio <= std::max<size_t>(srcSize, kPlausibleFloor);
    if (plausible && InflateWhole(src, srcSize, out, limit, produced)) {
        out.resize(produced);
        return true;
    }
    out.clear();
    out.resize(std::min(limit, std::max<size_t>(srcSize * 4, 4096)));
    int status = InflateInto(src, srcSize, limit, out, produced);
    out.resize(produced);
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
}

bool InflateExact(const uint8_t* src, size_t srcSize, size_t size, std::vector<uint8_t>& out)
{
    if (size > ExpansionLimit(srcSize))
        return false;
    size_t produced = 0;
    if (InflateWhole(src, srcSize, out, size, produced) && produced == size)
        return true;
    out.clear();
    out.resize(size);
    int status = InflateInto(src, srcSize, size, out, produced);
    // Some writers leave the stream without its end once all bytes are out.
    return produced == size && (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR);
}
