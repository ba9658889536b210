/*
 * Builds the sound data for the tests in memory, so that they need no sound files. Synthetic MPEG
 * frames are put together from header fields by HeaderWord, PutHeader and MakeFrame, and WAVE
 * images are written field by field in little-endian order. MakeMp3 instead encodes a tone and
 * then walks the result frame by frame, so that tests can compare playback with an exact count.
 * SourceFixture puts such bytes behind a memory source and its reader.
 */
#include "SoundFixtures.h"

#include "mordalen/sound/Mp3Encoder.h"
#include "mordalen/sound/Mp3Frame.h"

#include <cmath>
#include <stdexcept>

// The default fields give 0xFFFB9000: eleven sync bits, version 3, layer 1, the bit that says no
// CRC follows, and bit rate index 9. Fields are not masked, so a value too wide for its place
// spills into its neighbours.
uint32_t HeaderWord(const FrameFields& f)
{
    return 0xFFE00000u | (uint32_t(f.version) << 19) | (uint32_t(f.layer) << 17) | (1u << 16)
           | (uint32_t(f.bitRateIndex) << 12) | (uint32_t(f.sampleRateIndex) << 10) | (uint32_t(f.padding) << 9)
           | (uint32_t(f.channelMode) << 6) | uint32_t(f.emphasis);
}

void PutHeader(Bytes& out, const FrameFields& fields)
{
    const uint32_t word = HeaderWord(fields);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(word >> shift));
}

// frameLength counts the 4 header bytes and is not derived from the fields; a caller who wants
// consecutive frames to be found must pass the length that the header implies.
Bytes MakeFrame(const FrameFields& fields, int frameLength, BYTE filler)
{
    Bytes frame;
    PutHeader(frame, fields);
    frame.resize(static_cast<size_t>(frameLength), filler);
    return frame;
}

Bytes MakeFrames(int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i) {
        // 144 * 128000 / 44100 is 417.96, cut to 417 for a frame without padding.
        const Bytes frame = MakeFrame(FrameFields{}, 417);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

Bytes MakeId3v2(int totalSize)
{
    // The tag stores its size without the 10-byte header, in four bytes of 7 bits each. A total of
    // 300 stores 290 as 0, 0, 2, 34, since 2 * 128 + 34 = 290. totalSize must be at least 10.
    const int size = totalSize - 10;
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<BYTE>((size >> shift) & 0x7F));
    tag.resize(static_cast<size_t>(totalSize), 0);
    return tag;
}

namespace {

void PutLe(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

} // namespace

Bytes MakeWave(int frames, int sampleRate, int channels, const Bytes& chunksBefore)
{
    const uint32_t dataSize = static_cast<uint32_t>(frames * channels * 2);
    Bytes out = {'R', 'I', 'F', 'F'};
    // Counts everything after this field: WAVE, the extra chunks, 24 bytes of fmt chunk, the data
    // header and the samples. 100 mono frames without extra chunks give 4 + 24 + 8 + 200 = 236.
    PutLe(out, static_cast<uint32_t>(4 + chunksBefore.size() + 24 + 8 + dataSize), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunksBefore.begin(), chunksBefore.end());
    out.insert(out.end(), {'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataSize, 4);
    for (int i = 0; i < frames * channels; ++i)
        PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.05))), 2);
    return out;
}

Mp3Fixture MakeMp3(double seconds, int sampleRate, int channels, int kbps)
{
    PcmSound pcm;
    pcm.m_sampleRate = sampleRate;
    pcm.m_channels = channels;
    const size_t frames = static_cast<size_t>(seconds * sampleRate);
    for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
        pcm.m_samples.push_back(static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.03)));
    Mp3Encoding encoding;
    if (!EncodeMp3(pcm, sampleRate, kbps, channels, encoding, nullptr))
        throw std::runtime_error("LAME refused the settings");
    Mp3Fixture fixture;
    fixture.bytes = encoding.m_frames;
    fixture.sampleRate = encoding.m_sampleRate;
    fixture.channels = encoding.m_channels;
    size_t offset = 0;
    Mp3FrameHeader header;
    // Counts the frames by following their sizes. The walk has to end exactly at the last byte,
    // checked below, or frames * samplesPerFrame would not describe the whole stream.
    while (ParseMp3FrameHeader(fixture.bytes.data() + offset, fixture.bytes.size() - offset, header)
           && offset + static_cast<size_t>(header.m_frameSize) <= fixture.bytes.size()) {
        ++fixture.frames;
        fixture.samplesPerFrame = header.m_samplesPerFrame;
        offset += static_cast<size_t>(header.m_frameSize);
    }
    if (offset != fixture.bytes.size())
        throw std::runtime_error("LAME's frames do not fill the stream");
    return fixture;
}

SoundBytes Share(const Bytes& bytes)
{
    // Copies the bytes, so the caller's vector may change or go afterwards.
    return std::make_shared<const Bytes>(bytes);
}

SourceFixture::SourceFixture(const Bytes& bytes) : source(new CMemorySourceFilter)
{
    source->LoadBuffer(Share(bytes));
    reader = ComPtr<IPin>(source->GetPin(0)).As<IAsyncReader>(Iid::AsyncReader);
}

SourceFixture::~SourceFixture() = default;
