/*
 * Decodes MPEG layer III header bits and uses them to find where the audio starts in a buffer. The
 * search skips a leading ID3v2 tag, then tries one byte position after another, using the frame
 * size from a candidate header to check what follows it. The bit rate tables serve both the header
 * parser and the choice of an encoding rate.
 */
#include "mordalen/sound/Mp3Frame.h"

#include <algorithm>
#include <cstdlib>

namespace {

// kbit/s by bitrate index for MPEG-1 and for MPEG-2 and 2.5; 0 is free format.
constexpr int kMpeg1BitRates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2BitRates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMpeg1Rates[3] = {44100, 48000, 32000};

// Frames of MP3 files with junk in front are looked for this far.
constexpr size_t kSearchWindow = 64 * 1024;

// Gives the number of bytes to skip, 0 without a valid tag. The result is capped at size, so the
// subtraction size - start in the search cannot wrap.
size_t Id3v2Length(const uint8_t* data, size_t size)
{
    if (size < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3')
        return 0;
    // Four 7-bit bytes of size, plus the footer when flagged.
    if ((data[6] | data[7] | data[8] | data[9]) & 0x80)
        return 0;
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, and 267 with the 10-byte header.
    const size_t body = (static_cast<size_t>(data[6]) << 21) | (static_cast<size_t>(data[7]) << 14) |
                        (static_cast<size_t>(data[8]) << 7) | data[9];
    const size_t total = 10 + body + ((data[5] & 0x10) ? 10 : 0);
    return total <= size ? total : size;
}

} // namespace

bool ParseMp3FrameHeader(const uint8_t* data, size_t size, Mp3FrameHeader& header)
{
    if (size < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0)
        return false;
    const int version = (data[1] >> 3) & 3;   // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    const int layer = (data[1] >> 1) & 3;     // 1 layer III
    const int bitRateIndex = data[2] >> 4;
    const int rateIndex = (data[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    // Each lower MPEG version halves the rates: 44100 becomes 22050, then 11025.
    const int rateShift = version == 3 ? 0 : (version == 2 ? 1 : 2);
    header.m_sampleRate = kMpeg1Rates[rateIndex] >> rateShift;
    header.m_bitRate = (mpeg1 ? kMpeg1BitRates : kMpeg2BitRates)[bitRateIndex] * 1000;
    header.m_channels = (data[3] >> 6) == 3 ? 1 : 2;
    header.m_samplesPerFrame = mpeg1 ? 1152 : 576;
    const int padding = (data[2] >> 1) & 1;
    // MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 after rounding down, or
    // 418 with padding.
    header.m_frameSize = (mpeg1 ? 144 : 72) * header.m_bitRate / header.m_sampleRate + padding;
    return true;
}

bool FindFirstMp3Frame(const uint8_t* data, size_t size, size_t& offset, Mp3FrameHeader& header)
{
    const size_t start = Id3v2Length(data, size);
    const size_t end = size - start > kSearchWindow ? start + kSearchWindow : size;
    for (size_t pos = start; pos + 4 <= end; ++pos) {
        if (!ParseMp3FrameHeader(data + pos, size - pos, header))
            continue;
        const size_t next = pos + static_cast<size_t>(header.m_frameSize);
        Mp3FrameHeader second;
        // Two bytes inside other data can look like a sync pattern, so one header alone is not
        // enough.
        if (next == size || (next < size && ParseMp3FrameHeader(data + next, size - next, second) &&
                             second.m_sampleRate == header.m_sampleRate && second.m_channels == header.m_channels)) {
            offset = pos;
            return true;
        }
    }
    return false;
}

int NearestMp3BitRate(int sampleRate, int kbps)
{
    // LAME's choice: MPEG-2.5 (below 16000 Hz) stops at 64 kbit/s; ties go
    // to the lower rate.
    kbps = std::clamp(kbps, 0, 1000);
    const int* table = sampleRate >= 32000 ? kMpeg1BitRates : kMpeg2BitRates;
    // Index 8 is 64 kbit/s in the MPEG-2 table, so 128 requested at 11025 Hz gives 64000.
    const int last = sampleRate < 16000 ? 8 : 14;
    int best = table[1];
    for (int i = 2; i <= last; ++i)
        if (std::abs(table[i] - kbps) < std::abs(best - kbps))
            best = table[i];
    return best * 1000;
}
