#include "mordalen/writer/Deflate.h"

#include "mordalen/writer/SwfWriteError.h"

#include <libdeflate.h>

#include <memory>

namespace {

struct CCompressorFree
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// zlib's default level: libdeflate gives smaller output at it, several
// times faster.
constexpr int kLevel = 6;

} // namespace

void DeflateAppend(std::vector<uint8_t>& out, const uint8_t* data, size_t size)
{
    // One compressor per thread: its set-up costs more than a small bitmap's
    // compression.
    thread_local std::unique_ptr<libdeflate_compressor, CCompressorFree> compressor(libdeflate_alloc_compressor(kLevel));
    if (!compressor)
        throw CSwfWriteError("The compressor could not start");
    const size_t start = out.size();
    out.resize(start + libdeflate_zlib_compress_bound(compressor.get(), size));
    const size_t written = libdeflate_zlib_compress(compressor.get(), data, size, out.data() + start, out.size() - start);
    if (written == 0)
        throw CSwfWriteError("The data could not be compressed");
    out.resize(start + written);
}
