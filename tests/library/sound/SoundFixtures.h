#pragma once

// Sound bytes made by the tests: WAVE images, LAME-encoded MP3 streams, and
// synthetic MPEG audio frames with chosen header fields.

#include "library/sound/ByteStream.h"
#include "library/sound/MemorySourceFilter.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

struct FrameFields
{
    int version = 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
    int layer = 1;    // coded: 1 Layer III, 2 Layer II, 3 Layer I
    int bitRateIndex = 9;
    int sampleRateIndex = 0;
    int padding = 0;
    int channelMode = 0;
    int emphasis = 0;
};

uint32_t HeaderWord(const FrameFields& fields);
void PutHeader(Bytes& out, const FrameFields& fields);
// One frame: its header and a body of filler bytes to the frame's length.
Bytes MakeFrame(const FrameFields& fields, int frameLength, BYTE filler = 0x00);
// count frames of 128 kbit/s, 44.1 kHz MPEG-1 Layer III (417 bytes each).
Bytes MakeFrames(int count);
// An ID3v2 tag of the given total size (header included).
Bytes MakeId3v2(int totalSize);

// A 16-bit PCM WAVE image of a tone.
Bytes MakeWave(int frames, int sampleRate, int channels, const Bytes& chunksBefore = {});

struct Mp3Fixture
{
    Bytes bytes;
    int sampleRate = 0;
    int channels = 0;
    int frames = 0;          // MPEG frames in the stream
    int samplesPerFrame = 0;
};
// A tone encoded by LAME at constant bit rate.
Mp3Fixture MakeMp3(double seconds, int sampleRate, int channels, int kbps);

SoundBytes Share(const Bytes& bytes);

// A memory source over the bytes and its reader interface.
struct SourceFixture
{
    explicit SourceFixture(const Bytes& bytes);
    ~SourceFixture();
    ComPtr<CMemorySourceFilter> source;
    ComPtr<IAsyncReader> reader;
};
