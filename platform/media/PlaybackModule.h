#pragma once

// What sound playback needs from outside libraries, the sound device on Qt
// Multimedia and MP3 decoding on mpg123, lives in a module of its own
// (platform/media/playback/), loaded when the first sound plays: start-up
// loads neither of them nor the sound system's libraries behind Qt
// Multimedia.

#include "platform/media/AudioDevice.h"

#include <cstddef>

// An MP3 decoder fed frame by frame that gives 16-bit samples.
class IMp3Stream
{
public:
    enum ReadResult
    {
        Decoded,  // samples may follow: read again
        NeedMore, // everything fed is decoded
        Damaged,  // a frame that does not decode; the decoder resynchronises
    };

    virtual ~IMp3Stream() = default;
    virtual bool Feed(const BYTE* data, size_t size) = 0;
    // Decodes into the buffer; done gets the bytes written.
    virtual ReadResult Read(BYTE* pcm, size_t size, size_t* done) = 0;
};

inline constexpr char kPlaybackModule[] = "libsound_playback.so";
// A new device, owned by the caller.
using CreateAudioDeviceFunction = IAudioDevice* (*)();
inline constexpr char kAudioDeviceEntry[] = "KestravaCreateAudioDevice";
// A new decoder for frames of that rate and channel count, owned by the
// caller; null when the decoder cannot be made.
using OpenMp3StreamFunction = IMp3Stream* (*)(long sampleRate, int channels);
inline constexpr char kMp3StreamEntry[] = "KestravaOpenMp3Stream";
