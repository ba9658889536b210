/*
 * Widens PCM bytes to 16-bit samples behind those already in the vector; a bit depth other than 8
 * is read as 16.
 */
#include "mordalen/sound/PcmSound.h"

void AppendPcmSamples(const uint8_t* bytes, size_t frames, int channels, int bitsPerSample, std::vector<int16_t>& samples)
{
    const size_t count = frames * static_cast<size_t>(channels);
    const size_t start = samples.size();
    samples.resize(start + count);
    int16_t* out = samples.data() + start;
    if (bitsPerSample == 8) {
        // Unsigned samples centre on 128, so 0, 128 and 255 become -32768, 0 and 32512.
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
}
