#pragma once

// zlib compression for compressed files and bitmap data.

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the zlib stream of the bytes to out; throws CSwfWriteError when
// zlib fails.
void DeflateAppend(std::vector<uint8_t>& out, const uint8_t* data, size_t size);
