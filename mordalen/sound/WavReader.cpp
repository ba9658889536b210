#include "mordalen/sound/WavReader.h"

#include <cstring>

namespace {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;
// The GUID of KSDATAFORMAT_SUBTYPE_PCM after its first two bytes (the format
// code, 1).
constexpr uint8_t kPcmSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24); }

struct WavFormat
{
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

bool ReadFormatChunk(const uint8_t* chunk, uint32_t length, WavFormat& format)
{
    if (length < 16)
        return false;
    uint16_t code = Read16(chunk);
    format.channels = Read16(chunk + 2);
    format.sampleRate = Read32(chunk + 4);
    format.blockAlign = Read16(chunk + 12);
    format.bitsPerSample = Read16(chunk + 14);
    if (code == kWaveFormatExtensible) {
        // cbSize (2), valid bits (2), channel mask (4), then the sub-format.
        if (length < 40 || Read16(chunk + 16) < 22 || std::memcmp(chunk + 26, kPcmSubtypeTail, sizeof kPcmSubtypeTail) != 0)
            return false;
        code = Read16(chunk + 24);
    }
    return code == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.blockAlign == format.channels * format.bitsPerSample / 8 && format.sampleRate > 0 &&
           format.sampleRate <= 384000;
}

} // namespace

bool IsWavData(const uint8_t* data, size_t size)
{
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool ReadWavData(const uint8_t* data, size_t size, PcmSound& sound)
{
    if (!IsWavData(data, size))
        return false;
    WavFormat format;
    bool haveFormat = false;
    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t* header = data + pos;
        const uint32_t length = Read32(header + 4);
        const size_t bodyStart = pos + 8;
        const size_t available = size - bodyStart;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (length > available || !ReadFormatChunk(data + bodyStart, length, format))
                return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            const size_t bytes = length < available ? length : available;
            const size_t frames = bytes / format.blockAlign;
            sound.m_sampleRate = static_cast<int>(format.sampleRate);
            sound.m_channels = format.channels;
            sound.m_sourceBits = format.bitsPerSample;
            sound.m_samples.clear();
            AppendPcmSamples(data + bodyStart, frames, format.channels, format.bitsPerSample, sound.m_samples);
            return !sound.m_samples.empty();
        }
        // Chunks are padded to an even length.
        const size_t skip = static_cast<size_t>(length) + (length & 1);
        if (skip > available)
            return false;
        pos = bodyStart + skip;
    }
    return false;
}
