#pragma once

// zlib inflation of SWF data with limits taken from the data itself.

#include "platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The most a zlib stream can expand: deflate's best case is about 1032:1.
constexpr size_t kMaxInflateRatio = 1032;

// Inflates the body of a CWS file. The output never grows past maxSize (the
// length the header gives) nor past what srcSize bytes can expand to; a stream
// that ends early yields what it held. Fails on corrupt data.
KESTRAVA_EXPORT bool InflateSwfBody(const uint8_t* src, size_t srcSize, size_t maxSize, std::vector<uint8_t>& out);

// Inflates a stream that must yield exactly size bytes (bitmap data); fails
// on corrupt or short data and when size cannot come from srcSize bytes.
bool InflateExact(const uint8_t* src, size_t srcSize, size_t size, std::vector<uint8_t>& out);
