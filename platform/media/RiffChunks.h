#pragma once

// The chunk walk of a RIFF file, shared by everything that looks into WAVE
// data. Offsets are 64-bit, so no chunk size can wrap the walk back, and a
// chunk header is read only when it lies wholly inside the data.

#include "platform/Types.h"

#include <cstdint>
#include <functional>

struct RiffChunk
{
    char id[4];
    uint64_t headerOffset;  // where the 8-byte header starts
    uint64_t dataOffset;    // headerOffset + 8
    uint32_t size;          // as stored; the chunk may claim more than the data holds
};

// Reads size bytes at offset into out; false when they cannot be read.
using RiffReader = std::function<bool(uint64_t offset, BYTE* out, size_t size)>;
// Returns false to end the walk.
using RiffVisitor = std::function<bool(const RiffChunk& chunk)>;

constexpr uint64_t kRiffFirstChunk = 12;

// True when the 12 bytes are a RIFF header of form "WAVE".
bool IsRiffWaveHeader(const BYTE* header12);

// Visits the chunks from offset 12 in order. The next chunk starts at
// dataOffset + size (odd sizes are not padded, as the files we read have
// them); the walk ends at the end of the data, at a header that would not fit
// in it, or when the visitor says so.
void WalkRiffChunks(uint64_t length, const RiffReader& read, const RiffVisitor& visit);

bool IsChunk(const RiffChunk& chunk, const char (&id)[5]);
