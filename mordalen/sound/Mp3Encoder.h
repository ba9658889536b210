#pragma once

// MP3 encoding through LAME, at the sample rates an SWF sound may have.

#include "mordalen/sound/PcmSound.h"
#include "platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct Mp3Encoding
{
    std::vector<uint8_t> m_frames;  // MP3 frames, no tags
    int m_sampleRate = 0;           // Hz: 11025, 22050 or 44100
    int m_channels = 0;
    int m_bitRate = 0;              // bits per second, as LAME chose it
    int32_t m_sampleCount = 0;      // samples per channel of the sound itself
    int m_seekSamples = 0;          // samples a decoder gives before the sound
};

// The SWF sample rate of MP3 sounds nearest the request: up to 11025 Hz gives
// 11025, up to 22050 gives 22050, anything else 44100.
int SwfMp3Rate(int requestedRate);

// Encodes the sound at SwfMp3Rate(sampleRate) with constant bit rate kbps
// (LAME takes the nearest rate its MPEG version allows) in one or two
// channels, resampling and mixing as needed. progress gets the share of the
// samples encoded. False when LAME refuses the settings or fails.
KESTRAVA_EXPORT bool EncodeMp3(const PcmSound& sound, int sampleRate, int kbps, int channels, Mp3Encoding& encoding,
                               const SoundProgress& progress);
