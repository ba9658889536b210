#pragma once

// The SWF's ADPCM sound data as 16-bit little-endian PCM samples.

#include "platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes one block of ADPCM data (code size, then packets of 4096
// samples per channel, each packet restarting the coder) and appends the
// samples, channels interleaved, to pcm. Returns the samples per channel
// decoded; a packet cut short ends the block. The padding of the last byte
// would read as codes, so at most maxSamples are decoded (0: no limit).
KESTRAVA_EXPORT int64_t DecodeSwfAdpcm(const uint8_t* data, size_t size, int channels, int64_t maxSamples, std::vector<uint8_t>& pcm);
