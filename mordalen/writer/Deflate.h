#pragma once

// zlib streams for compressed files and bitmap data.

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the zlib stream of the bytes to out; throws CSwfWriteError when
// compression fails.
void DeflateAppend(std::vector<uint8_t>& out, const uint8_t* data, size_t size);
