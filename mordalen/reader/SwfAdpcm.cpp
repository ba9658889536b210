#include "mordalen/reader/SwfAdpcm.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 89> kStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by code size 2 to 5, for the code without its sign bit.
const int kIndexTable2[] = {-1, 2};
const int kIndexTable3[] = {-1, -1, 2, 4};
const int kIndexTable4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int kIndexTable5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const kIndexTables[] = {kIndexTable2, kIndexTable3, kIndexTable4, kIndexTable5};

constexpr int kPacketSamples = 4096;

class CAdpcmBitReader
{
public:
    CAdpcmBitReader(const uint8_t* data, size_t size) : m_data(data), m_bits(size * 8) {}

    bool Has(size_t count) const { return m_position + count <= m_bits; }

    uint32_t Read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++m_position)
            value = (value << 1) | ((m_data[m_position / 8] >> (7 - m_position % 8)) & 1);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_bits;
    size_t m_position = 0;
};

struct CAdpcmChannel
{
    int predictor = 0;
    int index = 0;
};

void AppendSample(std::vector<uint8_t>& pcm, int sample)
{
    pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
    pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
}

} // namespace

int64_t DecodeSwfAdpcm(const uint8_t* data, size_t size, int channels, int64_t maxSamples, std::vector<uint8_t>& pcm)
{
    auto room = [&](int64_t decoded) { return maxSamples <= 0 || decoded < maxSamples; };
    channels = std::clamp(channels, 1, 2);
    CAdpcmBitReader bits(data, size);
    if (!bits.Has(2))
        return 0;
    const int codeBits = static_cast<int>(bits.Read(2)) + 2;
    const int* indexTable = kIndexTables[codeBits - 2];
    const uint32_t signBit = 1u << (codeBits - 1);
    int64_t decoded = 0;
    CAdpcmChannel state[2];
    while (room(decoded) && bits.Has(static_cast<size_t>(22 * channels))) {
        for (int c = 0; c < channels; ++c) {
            state[c].predictor = static_cast<int16_t>(bits.Read(16));
            state[c].index = static_cast<int>(bits.Read(6));
            AppendSample(pcm, state[c].predictor);
        }
        ++decoded;
        for (int n = 1; n < kPacketSamples && room(decoded) && bits.Has(static_cast<size_t>(codeBits * channels));
             ++n, ++decoded) {
            for (int c = 0; c < channels; ++c) {
                const uint32_t code = bits.Read(codeBits);
                int step = kStepTable[static_cast<size_t>(state[c].index)];
                int difference = 0;
                for (uint32_t k = signBit >> 1; k; k >>= 1, step >>= 1)
                    if (code & k)
                        difference += step;
                difference += step;
                state[c].predictor = std::clamp(state[c].predictor + ((code & signBit) ? -difference : difference),
                                                -32768, 32767);
                state[c].index = std::clamp(state[c].index + indexTable[code & (signBit - 1)], 0, 88);
                AppendSample(pcm, state[c].predictor);
            }
        }
    }
    return decoded;
}
