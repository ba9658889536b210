#pragma once

// Small WAV and MP3 fixtures made in memory, and measures of decoded sound.

#include "mordalen/sound/PcmSound.h"

#include <cstdint>
#include <string>
#include <vector>

struct Tone
{
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    double seconds = 0.5;
    // Frequencies of the left and right channels.
    double leftHz = 440.0;
    double rightHz = 440.0;
    // Silence before the tone starts.
    double silenceSeconds = 0.0;
};

// The interleaved samples of a tone at 0.5 of full scale.
PcmSound MakeTone(const Tone& params);
// A canonical PCM WAV file of the tone.
std::vector<uint8_t> MakeWav(const Tone& params);
// Writes the bytes to a new file of this name in the test's folder.
std::string WriteTestFile(const std::string& name, const std::vector<uint8_t>& bytes);

// The number of MP3 frames when the bytes are frames end to end with no
// other bytes, else -1.
int CountMp3Frames(const uint8_t* data, size_t size);

// One channel of the sound from frame first on.
std::vector<int16_t> Channel(const PcmSound& sound, int channel, size_t first = 0);
// The tone's frequency from its zero crossings.
double EstimateFrequency(const std::vector<int16_t>& samples, int sampleRate);
double Rms(const std::vector<int16_t>& samples);
// The first frame whose magnitude passes a quarter of full scale.
size_t FindOnset(const std::vector<int16_t>& samples);
