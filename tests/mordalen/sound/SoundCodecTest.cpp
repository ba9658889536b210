/*
 * Tests the WAV reader and the MP3 header parser, encoder and decoder on sounds computed at run
 * time. The WAV tests build a good file with MakeWav, then patch header fields or move whole
 * chunks, so that a rejection points to that change. The MP3 tests encode a tone, decode it and
 * compare pitch, level, length and start, because lossy coding rules out comparing samples. Byte
 * offsets rely on the layout of MakeWav's result: RIFF header in bytes 0..11, format chunk in
 * 12..35, data chunk from 36, samples from 44.
 */
#include "SoundFixtures.h"

#include "mordalen/sound/Mp3Decoder.h"
#include "mordalen/sound/Mp3Encoder.h"
#include "mordalen/sound/Mp3Frame.h"
#include "mordalen/sound/WavReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Overwrites four bytes that must already exist, low byte first: 40 becomes 28 00 00 00.
void Patch32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST(SoundObjectWav, ReadsPcmOfEverySupportedShape)
{
    for (int bits : {8, 16}) {
        for (int channels : {1, 2}) {
            Tone params;
            params.sampleRate = 8000;
            params.channels = channels;
            params.bitsPerSample = bits;
            // Gives the right channel its own pitch, so that swapped or mixed channels fail the
            // frequency checks below.
            params.rightHz = 1000;
            const std::vector<uint8_t> wav = MakeWav(params);
            PcmSound sound;
            ASSERT_TRUE(ReadWavData(wav.data(), wav.size(), sound)) << bits << " bits, " << channels << " channels";
            EXPECT_EQ(8000, sound.m_sampleRate);
            EXPECT_EQ(channels, sound.m_channels);
            EXPECT_EQ(4000u, sound.GetFrameCount());
            EXPECT_NEAR(440, EstimateFrequency(Channel(sound, 0), 8000), 5);
            if (channels == 2) {
                EXPECT_NEAR(1000, EstimateFrequency(Channel(sound, 1), 8000), 5);
            }
            // 8-bit samples lose their low byte only.
            const PcmSound tone = MakeTone(params);
            EXPECT_NEAR(tone.m_samples[7], sound.m_samples[7], bits == 8 ? 256 : 0);
        }
    }
}

TEST(SoundObjectWav, ReadsExtensiblePcmAndRejectsOtherSubFormats)
{
    Tone params;
    params.channels = 2;
    const std::vector<uint8_t> plain = MakeWav(params);
    // The 40-byte extensible format chunk with the PCM sub-format GUID.
    std::vector<uint8_t> wav(plain.begin(), plain.begin() + 36);
    // The format chunk's length grows from 16 to 40 to take in the 24 bytes inserted below.
    Patch32(wav, 16, 40);
    wav[20] = 0xFE;
    wav[21] = 0xFF;
    // Lands at offsets 36..59. The sub-format starts 8 bytes in, so wav[44] further down is its
    // first byte, and changing that alone must turn the file down.
    const uint8_t extension[24] = {22, 0, 16, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    wav.insert(wav.end(), extension, extension + sizeof extension);
    wav.insert(wav.end(), plain.begin() + 36, plain.end());
    // Set last, because the RIFF length counts all bytes after the first 8 and the insertions
    // changed the size.
    Patch32(wav, 4, static_cast<uint32_t>(wav.size() - 8));
    PcmSound sound;
    ASSERT_TRUE(ReadWavData(wav.data(), wav.size(), sound));
    EXPECT_EQ(2, sound.m_channels);
    EXPECT_EQ(static_cast<size_t>(22050 / 2), sound.GetFrameCount());
    // IEEE float as the sub-format.
    wav[44] = 3;
    EXPECT_FALSE(ReadWavData(wav.data(), wav.size(), sound));
}

TEST(SoundObjectWav, RejectsWhatIsNotPlainPcm)
{
    const std::vector<uint8_t> good = MakeWav(Tone{});
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t value;
        int width;
    };
    // Offsets of the canonical header: 20 format code, 22 channels, 24 rate,
    // 32 block align, 34 bits, 16 format chunk length.
    const Case cases[] = {
        {"float samples", 20, 3, 2},
        {"24-bit samples", 34, 24, 2},
        {"three channels", 22, 3, 2},
        {"zero rate", 24, 0, 4},
        {"block align that does not match", 32, 3, 2},
        {"format chunk past the end", 16, 0x7FFFFFF0u, 4},
        {"format chunk too short", 16, 8, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Two-byte fields are patched alone: Patch32 at offset 20 would also zero the channel
        // count at 22, and the file could be rejected for that instead.
        if (c.width == 2) {
            bad[c.offset] = static_cast<uint8_t>(c.value);
            bad[c.offset + 1] = static_cast<uint8_t>(c.value >> 8);
        } else {
            Patch32(bad, c.offset, c.value);
        }
        PcmSound sound;
        EXPECT_FALSE(ReadWavData(bad.data(), bad.size(), sound)) << c.what;
    }
    // Truncated at every length up to the first sample.
    for (size_t length = 0; length <= 44; ++length) {
        // At length 44 the header is whole but no sample follows, and that must fail too.
        PcmSound sound;
        EXPECT_FALSE(ReadWavData(good.data(), length, sound)) << length;
    }
    // A data chunk before the format chunk.
    std::vector<uint8_t> swapped(good.begin(), good.begin() + 12);
    swapped.insert(swapped.end(), good.begin() + 36, good.end());
    swapped.insert(swapped.end(), good.begin() + 12, good.begin() + 36);
    PcmSound sound;
    EXPECT_FALSE(ReadWavData(swapped.data(), swapped.size(), sound));
}

TEST(SoundObjectWav, SkipsOtherChunksAndCutsAnOverlongDataChunk)
{
    std::vector<uint8_t> wav = MakeWav(Tone{});
    // A "LIST" chunk of odd length (padded) between format and data.
    const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The chunk takes 12 bytes (8 of header, 3 of data, 1 of padding), so the data chunk moves
    // from 36 to 48 and its length field to 36 + 12 + 4 = 52. The RIFF length keeps its old value,
    // so this test also needs a reader that accepts one that is too small.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    // Streaming writers leave the data length at its maximum.
    Patch32(wav, 36 + list.size() + 4, 0xFFFFFFFFu);
    PcmSound sound;
    ASSERT_TRUE(ReadWavData(wav.data(), wav.size(), sound));
    EXPECT_EQ(static_cast<size_t>(22050 / 2), sound.GetFrameCount());
}

TEST(SoundObjectMp3, FrameHeadersGiveRateChannelsAndSize)
{
    struct Case
    {
        uint8_t bytes[4];
        int sampleRate;
        int bitRate;
        int channels;
        int frameSize;
        int samplesPerFrame;
    };
    // Frame size is samples / 8 * bit rate / sample rate, rounded down, plus one byte if padded:
    // 144 * 128000 / 44100 = 417.9 gives 417, or 418 with padding, and 72 * 64000 / 22050 gives
    // 208.
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x00}, 44100, 128000, 2, 417, 1152},  // MPEG-1, joint stereo
        {{0xFF, 0xFB, 0x92, 0xC0}, 44100, 128000, 1, 418, 1152},  // padded, mono
        {{0xFF, 0xF3, 0x80, 0xC0}, 22050, 64000, 1, 208, 576},    // MPEG-2
        {{0xFF, 0xE3, 0x40, 0x40}, 11025, 32000, 2, 208, 576},    // MPEG-2.5
    };
    for (const Case& c : cases) {
        Mp3FrameHeader header;
        ASSERT_TRUE(ParseMp3FrameHeader(c.bytes, 4, header));
        EXPECT_EQ(c.sampleRate, header.m_sampleRate);
        EXPECT_EQ(c.bitRate, header.m_bitRate);
        EXPECT_EQ(c.channels, header.m_channels);
        EXPECT_EQ(c.frameSize, header.m_frameSize);
        EXPECT_EQ(c.samplesPerFrame, header.m_samplesPerFrame);
    }
    const uint8_t bad[][4] = {
        {0xFF, 0xFD, 0x90, 0x00},  // layer I
        {0xFF, 0xFB, 0x00, 0x00},  // free format
        {0xFF, 0xFB, 0xF0, 0x00},  // bad bit rate
        {0xFF, 0xFB, 0x9C, 0x00},  // reserved rate
        {0xFF, 0xEB, 0x90, 0x00},  // reserved version
        {0xFE, 0xFB, 0x90, 0x00},  // no sync
    };
    for (const auto& bytes : bad) {
        Mp3FrameHeader header;
        EXPECT_FALSE(ParseMp3FrameHeader(bytes, 4, header));
    }
    Mp3FrameHeader header;
    // These bytes parse above with length 4; one byte fewer must fail.
    EXPECT_FALSE(ParseMp3FrameHeader(cases[0].bytes, 3, header));
}

TEST(SoundObjectMp3, EncodesAtTheSwfRatesAndDecodesBack)
{
    struct Case
    {
        int inRate;
        int inChannels;
        int rate;
        int kbps;
        int channels;
        int outRate;
    };
    // A rate other than 11025, 22050 or 44100 goes up to the next of them, or to 44100 when it
    // lies above: 16000 gives 22050, 96000 gives 44100.
    const Case cases[] = {
        {44100, 2, 44100, 128, 2, 44100},
        {48000, 2, 22050, 64, 1, 22050},   // resampled and mixed down
        {8000, 1, 11025, 32, 2, 11025},    // resampled up, channel doubled
        {22050, 2, 11025, 96, 2, 11025},   // MPEG-2.5 stops at 64 kbit/s
        {22050, 1, 16000, 96, 1, 22050},   // other rates take the next SWF rate
        {22050, 1, 96000, 96, 1, 44100},
    };
    for (const Case& c : cases) {
        Tone params;
        params.sampleRate = c.inRate;
        params.channels = c.inChannels;
        params.seconds = 0.6;
        params.silenceSeconds = 0.1;
        const PcmSound tone = MakeTone(params);
        Mp3Encoding mp3;
        ASSERT_TRUE(EncodeMp3(tone, c.rate, c.kbps, c.channels, mp3, nullptr)) << c.inRate << " to " << c.rate;
        EXPECT_EQ(c.outRate, mp3.m_sampleRate);
        EXPECT_EQ(c.channels, mp3.m_channels);
        EXPECT_EQ(NearestMp3BitRate(c.outRate, c.kbps), mp3.m_bitRate);
        // The product comes before the division, since c.outRate / c.inRate alone is 0 for 48000
        // to 22050.
        EXPECT_EQ(static_cast<int64_t>(tone.GetFrameCount()) * c.outRate / c.inRate, mp3.m_sampleCount);
        EXPECT_GT(CountMp3Frames(mp3.m_frames.data(), mp3.m_frames.size()), 0) << "frames only, no tags";

        PcmSound decoded;
        ASSERT_TRUE(DecodeMp3(mp3.m_frames.data(), mp3.m_frames.size(), decoded, nullptr));
        EXPECT_EQ(c.outRate, decoded.m_sampleRate);
        ASSERT_EQ(c.channels, decoded.m_channels);
        // Fatal on failure, because the slices below index into the decoded samples.
        ASSERT_GE(decoded.GetFrameCount(), static_cast<size_t>(mp3.m_seekSamples + mp3.m_sampleCount));
        for (int channel = 0; channel < c.channels; ++channel) {
            // A sine reaches half its peak after a twelfth of a period, hence the second term of
            // the expected onset: at 44100 Hz that is 4410 + 8.4 samples, give or take 44.
            const std::vector<int16_t> samples = Channel(decoded, channel, static_cast<size_t>(mp3.m_seekSamples));
            // The tone starts where the source's does once the seek samples
            // are skipped.
            EXPECT_NEAR(static_cast<double>(FindOnset(samples)), 0.1 * c.outRate + c.outRate / (12.0 * 440), 0.001 * c.outRate);
            // The stretch from 0.2 s to 0.5 s lies clear of the silence before 0.1 s, which would
            // lower the level.
            const std::vector<int16_t> body(samples.begin() + c.outRate / 5, samples.begin() + c.outRate / 2);
            EXPECT_NEAR(440, EstimateFrequency(body, c.outRate), 10);
            // A sine's RMS is its peak over the square root of two, here about 11585. Mixing down
            // has to average the channels to stay there; adding them would double it.
            EXPECT_NEAR(16384 / std::sqrt(2.0), Rms(body), 1500);
        }
    }
}

TEST(SoundObjectMp3, DecoderFindsFramesAfterTagsAndRejectsNoise)
{
    PcmSound tone = MakeTone(Tone{});
    Mp3Encoding mp3;
    ASSERT_TRUE(EncodeMp3(tone, 22050, 64, 1, mp3, nullptr));
    // An ID3v2 tag of 20 bytes and some junk before the first frame.
    std::vector<uint8_t> file{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    // Ten bytes of tag header, 20 of tag content and 7 of junk put the first frame at offset 37.
    // 0x55 cannot pass for a sync, which begins with 0xFF.
    file.resize(file.size() + 20 + 7, 0x55);
    file.insert(file.end(), mp3.m_frames.begin(), mp3.m_frames.end());
    PcmSound decoded;
    ASSERT_TRUE(DecodeMp3(file.data(), file.size(), decoded, nullptr));
    // A lower bound only, as the decoded sound may also hold the seek samples and the filling of
    // the last frame.
    EXPECT_GE(decoded.GetFrameCount(), static_cast<size_t>(mp3.m_sampleCount));

    std::vector<uint8_t> noise(20000);
    uint32_t seed = 12345;
    for (uint8_t& byte : noise) {
        // The fixed seed gives the same bytes on each run. The top byte is taken because the low
        // bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    // In 20000 random bytes about 10 places look like the 11 set bits of a sync, so a lone match
    // must not count as sound.
    EXPECT_FALSE(DecodeMp3(noise.data(), noise.size(), decoded, nullptr));
    // Three bytes cannot hold even one 4-byte frame header.
    EXPECT_FALSE(DecodeMp3(mp3.m_frames.data(), 3, decoded, nullptr));
    EXPECT_FALSE(DecodeMp3(nullptr, 0, decoded, nullptr));
}
