/*
 * Feeds CAudioFrameParser with MPEG audio streams built in memory and compares what it finds with
 * values worked out by hand. A SourceFixture wraps the bytes in a reader, and the parser's
 * constructor already searches for the first playable frame and reports the outcome through an
 * HRESULT. The tests then seek to a byte and scan headers, step through frames or read bits, all
 * of which share the parser's one read position. Times are in units of 100 ns.
 */
#include "SoundFixtures.h"

#include "library/sound/AudioFrameParser.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The order of the members matters, as they are initialised in this order. The reader must exist
// before the parser uses it, and result must have its default before the parser's constructor
// writes to it, or the default would overwrite the outcome.
struct Opened
{
    explicit Opened(const Bytes& bytes) : fixture(bytes), parser(fixture.reader.Get(), &result) {}
    SourceFixture fixture;
    HRESULT result = E_UNEXPECTED;
    CAudioFrameParser parser;
};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

struct HeaderCase
{
    const char* name;
    FrameFields fields;
    int layer, sampleRate, frameLength, bitsPerSecond;
    int64_t duration;
};

TEST(AudioFrameParserTest, DecodesHeadersOfEveryVersionAndLayer)
{
    const HeaderCase cases[] = {
        {"MPEG-1 III 128k", {3, 1, 9, 0, 0, 0, 0}, 3, 44100, 417, 128000, 261224},
        {"MPEG-1 III 128k padded", {3, 1, 9, 0, 1, 0, 0}, 3, 44100, 418, 128000, 261224},
        {"MPEG-1 III 320k 48k", {3, 1, 14, 1, 0, 0, 0}, 3, 48000, 960, 320000, 240000},
        {"MPEG-2 III 64k", {2, 1, 8, 0, 0, 0, 0}, 3, 22050, 208, 64000, 261224},
        {"MPEG-2.5 III 8k", {0, 1, 1, 0, 0, 3, 0}, 3, 11025, 52, 8000, 522448},
        {"MPEG-2.5 III 8 kHz", {0, 1, 8, 2, 0, 0, 0}, 3, 8000, 576, 64000, 720000},
        {"MPEG-1 II 64k", {3, 2, 4, 0, 0, 0, 0}, 2, 44100, 208, 64000, 261224},
        {"MPEG-1 I 32k", {3, 3, 1, 0, 0, 0, 0}, 1, 44100, 32, 32000, 87074},
        {"MPEG-2 I 256k 16k", {2, 3, 14, 2, 1, 0, 0}, 1, 16000, 772, 256000, 240000},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Opened opened(MakeFrame(c.fields, 16));
        // The constructor's own search has already used the read position, so it is set back. Its
        // result is not checked here, because 16 bytes are enough for a header but not for a whole
        // frame.
        opened.parser.Seek(0);
        CMpegFrameHeader header;
        CMediaType type;
        int bits = 0;
        ASSERT_TRUE(opened.parser.ScanHeader(header, 16, &type, &bits));
        EXPECT_EQ(header.layer, c.layer);
        EXPECT_EQ(header.sampleRate, c.sampleRate);
        EXPECT_EQ(header.frameLength, c.frameLength);
        EXPECT_EQ(bits, c.bitsPerSecond);
        EXPECT_EQ(header.bytesPerSecond, c.bitsPerSecond / 8);
        EXPECT_EQ(header.frameDuration, c.duration);
        WAVEFORMATEX wave;
        ASSERT_TRUE(type.GetWaveFormat(wave));
        EXPECT_EQ(type.subtype, WaveFormatSubtype(WAVE_FORMAT_MPEGLAYER3));
        EXPECT_EQ(wave.wFormatTag, WAVE_FORMAT_MPEGLAYER3);
        // Channel mode 3 is mono; the other modes have two channels.
        EXPECT_EQ(wave.nChannels, c.fields.channelMode == 3 ? 1 : 2);
        EXPECT_EQ(wave.nSamplesPerSec, DWORD(c.sampleRate));
        EXPECT_EQ(wave.nBlockAlign, c.frameLength);
        EXPECT_EQ(type.format.size(), WAVEFORMATEX::kSize);
    }
}

TEST(AudioFrameParserTest, RefusesReservedAndFreeFormatFields)
{
    struct Refused
    {
        const char* name;
        FrameFields fields;
    } cases[] = {
        {"bit-rate index 0", {3, 1, 0, 0, 0, 0, 0}},  {"bit-rate index 15", {3, 1, 15, 0, 0, 0, 0}},
        {"sample-rate index 3", {3, 1, 9, 3, 0, 0, 0}}, {"version 1", {1, 1, 9, 0, 0, 0, 0}},
        {"layer 0", {3, 0, 9, 0, 0, 0, 0}},           {"emphasis 2", {3, 1, 9, 0, 0, 0, 2}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        Opened opened(MakeFrame(c.fields, 16));
        opened.parser.Seek(0);
        CMpegFrameHeader header;
        // The media type and the bit rate are optional outputs, and null is passed for both.
        EXPECT_FALSE(opened.parser.ScanHeader(header, 16, nullptr, nullptr));
        // A whole stream of such frames does not open.
        Bytes stream;
        for (int i = 0; i < 8; ++i) {
            const Bytes frame = MakeFrame(c.fields, 417);
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        EXPECT_EQ(Opened(stream).result, E_FAIL);
    }
}

// A Layer III frame of 128 kbit/s whose side information is followed by a
// VBR header name at the given offset.
Bytes VbrHeaderFrame(const char* name, size_t offset)
{
    // In an MPEG-1 stereo frame the 4 header bytes and 32 bytes of side information put the name
    // at offset 36. Just its four letters are copied, without the terminating zero.
    Bytes frame = MakeFrame(FrameFields{}, 417);
    std::memcpy(frame.data() + offset, name, 4);
    return frame;
}

struct FirstFrameCase
{
    const char* name;
    Bytes bytes;
    HRESULT result;
    int64_t audioStart;
    bool vbr;
};

TEST(AudioFrameParserTest, FindsTheFirstFrameBehindTagsAndVbrHeaders)
{
    const Bytes frames = MakeFrames(12);
    Bytes startCode = frames;
    // The bytes 0, 0, 1 overwrite the sync of the first frame. The eleven frames behind it are
    // intact, yet the stream must be refused, whereas 100 bytes of other junk are skipped.
    startCode[0] = 0, startCode[1] = 0, startCode[2] = 1;
    Bytes layer2;
    for (int i = 0; i < 12; ++i) {
        const Bytes frame = MakeFrame({3, 2, 4, 0, 0, 0, 0}, 208);
        layer2.insert(layer2.end(), frame.begin(), frame.end());
    }
    Bytes truncated = MakeFrame(FrameFields{}, 417);
    // The header promises 417 bytes but 300 are left.
    truncated.resize(300);
    // A tag is passed over by its stated size, so 300,000 bytes of it do no harm while 70,000
    // bytes of junk exceed the search. A VBR header frame is not audio: playback starts behind it,
    // at 417, or at 5000 + 417 = 5417 after a tag. An Info frame sets the VBR flag just as Xing
    // does.
    const FirstFrameCase cases[] = {
        // The first frame is played, not only used to find the sync.
        {"plain frames", frames, S_OK, 0, false},
        {"junk before", Join({Bytes(100, 0x11), frames}), S_OK, 100, false},
        {"ID3v2 of 4,000 bytes", Join({MakeId3v2(4000), frames}), S_OK, 4000, false},
        // Cover art: a tag far larger than the search window.
        {"ID3v2 of 300,000 bytes", Join({MakeId3v2(300000), frames}), S_OK, 300000, false},
        {"two ID3v2 tags", Join({MakeId3v2(70000), MakeId3v2(70000), frames}), S_OK, 140000, false},
        {"Xing header frame", Join({VbrHeaderFrame("Xing", 36), frames}), S_OK, 417, true},
        {"Info header frame", Join({VbrHeaderFrame("Info", 36), frames}), S_OK, 417, true},
        {"VBRI header frame", Join({VbrHeaderFrame("VBRI", 36), frames}), S_OK, 417, true},
        {"ID3v2 then Xing", Join({MakeId3v2(5000), VbrHeaderFrame("Xing", 36), frames}), S_OK, 5417, true},
        {"start code", startCode, E_FAIL, 0, false},
        {"Layer II", layer2, E_FAIL, 0, false},
        {"single frame", MakeFrames(1), E_FAIL, 0, false},
        {"frame longer than the data", truncated, E_FAIL, 0, false},
        {"junk beyond the search limit", Join({Bytes(70000, 0x11), frames}), E_FAIL, 0, false},
        {"empty", Bytes{}, E_FAIL, 0, false},
    };
    for (const FirstFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Opened opened(c.bytes);
        EXPECT_EQ(opened.result, c.result);
        // A refused stream has no first frame, so there is no position or header to compare.
        if (c.result != S_OK)
            continue;
        EXPECT_EQ(opened.parser.AudioStart(), c.audioStart);
        EXPECT_EQ(opened.parser.IsVbr(), c.vbr);
        EXPECT_EQ(opened.parser.FirstHeader().frameLength, 417);
        EXPECT_EQ(opened.parser.MediaType().majortype, MEDIATYPE_Audio);
    }
}

TEST(AudioFrameParserTest, EstimatesTheDurationAndLeavesOutAnId3v1Tag)
{
    Bytes tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    for (const bool withTag : {false, true}) {
        SCOPED_TRACE(withTag);
        const Bytes bytes = withTag ? Join({MakeId3v2(1000), MakeFrames(100), tag}) : Join({MakeId3v2(1000), MakeFrames(100)});
        Opened opened(bytes);
        ASSERT_EQ(opened.result, S_OK);
        // The end is 42,700 in both runs, so the 128 bytes of the closing tag count neither as
        // data nor towards the duration.
        EXPECT_EQ(opened.parser.DataEnd(), 1000 + 100 * 417);
        // (data end - audio start) x 8 / bit rate seconds.
        EXPECT_EQ(opened.parser.Duration(), int64_t{100 * 417} * 8 * kUnitsPerSecond / 128000);
        // The scan stops once the estimate is stable.
        EXPECT_LT(opened.parser.CountedFrames(), 100u);

        // Every frame is found in turn, and the last one ends at the data end.
        opened.parser.Seek(opened.parser.AudioStart());
        int found = 0, length = 0;
        int64_t duration = 0;
        // FindNextFrame leaves the position at the start of the frame it found, so the loop must
        // add the length itself. Without that step it would find the same frame again.
        while (opened.parser.FindNextFrame(&length, &duration, CAudioFrameParser::kScanWindow)) {
            ++found;
            opened.parser.Seek(opened.parser.GetBytePosition() + length);
        }
        EXPECT_EQ(found, 100);
        EXPECT_EQ(opened.parser.CountedFrames(), 100u);
        EXPECT_EQ(duration, 261224);
    }
}

TEST(AudioFrameParserTest, ReadsBitsAndBytesAcrossTheCache)
{
    Bytes bytes(5000);
    // Multiplying by 7 gives neighbouring bytes different values, so a read that is off by one
    // shows.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    SourceFixture fixture(bytes);
    HRESULT hr = S_OK;
    CAudioFrameParser parser(fixture.reader.Get(), &hr);
    EXPECT_EQ(hr, E_FAIL);  // no audio, but the reader works
    // Starting two bytes before 2048 makes the next reads run over the edge of the cache.
    parser.Seek(2046);
    // With true the bits are only looked at. The next read begins with the same four bits.
    EXPECT_EQ(parser.ReadBits(4, true), uint64_t(bytes[2046] >> 4));
    EXPECT_EQ(parser.ReadBits(12), (uint64_t(bytes[2046]) << 4) | (bytes[2047] >> 4));
    // The 12 bits before ended in the middle of byte 2047, so this takes its low half and two
    // whole bytes. Together 32 bits are used, which puts the position at 2046 + 4 = 2050.
    EXPECT_EQ(parser.ReadBits(20), ((uint64_t(bytes[2047]) & 0xF) << 16) | (uint64_t(bytes[2048]) << 8) | bytes[2049]);
    EXPECT_EQ(parser.GetBytePosition(), 2050);
    // Longer than the cache: read straight through in 2048-byte pieces.
    Bytes read(2600);
    ASSERT_EQ(parser.ReadBytes(read.data(), 2600), S_OK);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 2050));
    // Past the end: nothing is read and the result says so.
    parser.Seek(4990);
    EXPECT_EQ(parser.ReadBytes(read.data(), 20), S_FALSE);
    // A null reader is reported through the result and leaves a parser that can still be asked for
    // its duration.
    EXPECT_EQ(CAudioFrameParser(nullptr, &hr).Duration(), 0);
    EXPECT_EQ(hr, E_UNEXPECTED);
}

} // namespace
