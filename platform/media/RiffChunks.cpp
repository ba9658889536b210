/*
 * Walks the chunks of a RIFF file through a caller's reader, handing each header to a visitor
 * until it returns false, a read fails or no full header is left. Chunk data is not read here.
 */
#include "platform/media/RiffChunks.h"

#include <cstring>

bool IsRiffWaveHeader(const BYTE* header12)
{
    // Needs 12 readable bytes; the size field in bytes 4 to 7 is not checked.
    return std::memcmp(header12, "RIFF", 4) == 0 && std::memcmp(header12 + 8, "WAVE", 4) == 0;
}

void WalkRiffChunks(uint64_t length, const RiffReader& read, const RiffVisitor& visit)
{
    uint64_t offset = kRiffFirstChunk;
    // The first test keeps the unsigned subtraction from wrapping; fewer than 8 bytes left cannot
    // hold a header.
    while (offset < length && length - offset >= 8) {
        BYTE header[8];
        if (!read(offset, header, sizeof header))
            return;
        RiffChunk chunk;
        std::memcpy(chunk.id, header, 4);
        chunk.size = static_cast<uint32_t>(header[4]) | (static_cast<uint32_t>(header[5]) << 8)
                     | (static_cast<uint32_t>(header[6]) << 16) | (static_cast<uint32_t>(header[7]) << 24);
        chunk.headerOffset = offset;
        chunk.dataOffset = offset + 8;
        if (!visit(chunk))
            return;
        // 64-bit: the next offset always grows by at least the header.
        offset = chunk.dataOffset + chunk.size;
    }
}

bool IsChunk(const RiffChunk& chunk, const char (&id)[5])
{
    // The array of 5 takes a four-letter literal with its terminator, which is not compared.
    return std::memcmp(chunk.id, id, 4) == 0;
}
