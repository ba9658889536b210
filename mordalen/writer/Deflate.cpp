#include "mordalen/writer/Deflate.h"

#include "mordalen/writer/SwfWriteError.h"

#include <zlib.h>

#include <algorithm>

void DeflateAppend(std::vector<uint8_t>& out, const uint8_t* data, size_t size)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw CSwfWriteError("zlib could not start");
    const size_t start = out.size();
    out.resize(start + deflateBound(&stream, static_cast<uLong>(size)));
    stream.next_in = const_cast<Bytef*>(data);
    stream.next_out = out.data() + start;
    // deflateBound holds the whole stream, but avail_in and avail_out are
    // 32-bit: large inputs go through in slices.
    size_t inLeft = size;
    size_t outLeft = out.size() - start;
    int result = Z_OK;
    while (result == Z_OK) {
        const uInt inSlice = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
        const uInt outSlice = static_cast<uInt>(std::min<size_t>(outLeft, 1u << 30));
        stream.avail_in = inSlice;
        stream.avail_out = outSlice;
        result = deflate(&stream, inLeft == inSlice ? Z_FINISH : Z_NO_FLUSH);
        inLeft -= inSlice - stream.avail_in;
        outLeft -= outSlice - stream.avail_out;
        if (result == Z_BUF_ERROR && outLeft > 0)
            result = Z_OK;
    }
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw CSwfWriteError("zlib could not compress the data");
    out.resize(out.size() - outLeft);
}
