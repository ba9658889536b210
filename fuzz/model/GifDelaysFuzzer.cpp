// libFuzzer target: the frame delays of a GIF read from arbitrary bytes.
// Every input must end in a list of delays, without a crash, a hang or a
// sanitizer report.

#include "model/movie/GifFrameDelays.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadGifFrameDelays(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
