#pragma once

// Decoded sound: interleaved signed 16-bit samples.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct PcmSound
{
    int m_sampleRate = 0;
    int m_channels = 0;
    // The bits of a sample in the file the sound was read from (8 or 16 for
    // a WAVE); 0 for a decoded sound.
    int m_sourceBits = 0;
    std::vector<int16_t> m_samples;

    size_t GetFrameCount() const { return m_channels > 0 ? m_samples.size() / static_cast<size_t>(m_channels) : 0; }
};

// Receives the done part of a long step, 0.0 to 1.0; it may throw to stop the
// step (the work's cancellation).
using SoundProgress = std::function<void(double done)>;

// Appends frames of little-endian PCM (8-bit unsigned or 16-bit signed
// samples, interleaved) to samples as 16-bit values.
void AppendPcmSamples(const uint8_t* bytes, size_t frames, int channels, int bitsPerSample, std::vector<int16_t>& samples);
