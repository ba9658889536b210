#pragma once

// MP3 decoding on mpg123 and encoding on LAME live in a module of their own
// (mordalen/sound/mp3/), loaded by the first sound that is decoded or
// encoded: start-up does not load either library.

#include "mordalen/sound/Mp3Decoder.h"
#include "mordalen/sound/Mp3Encoder.h"

// DecodeMp3 and EncodeMp3 check their input and hand over to these: the
// decoder starts at the first frame, at offset; the encoder encodes at
// outRate, an SWF rate.
bool Mpg123DecodeMp3(const uint8_t* data, size_t size, size_t offset, PcmSound& sound, const SoundProgress& progress);
bool LameEncodeMp3(const PcmSound& sound, int outRate, int kbps, int channels, Mp3Encoding& encoding,
                   const SoundProgress& progress);

struct Mp3Codec
{
    decltype(&Mpg123DecodeMp3) decode;
    decltype(&LameEncodeMp3) encode;
};

inline constexpr char kMp3CodecModule[] = "libmordalen_mp3.so";
inline constexpr char kMp3CodecEntry[] = "KestravaMp3Codec";
using GetMp3CodecFunction = const Mp3Codec* (*)();

// The loaded module's codec; null (with a warning naming the module and the
// reason) when it cannot be loaded.
const Mp3Codec* LoadMp3Codec();
