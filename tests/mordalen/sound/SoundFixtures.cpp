/*
 * Makes sine tones as interleaved 16-bit samples, packs them into WAV bytes and measures samples
 * that come back from a decoder. MakeWav takes its samples from MakeTone, so both follow the same
 * length and silence rules. WriteTestFile puts bytes on disk for code that reads paths. Channel
 * picks one channel out of a PcmSound, and the measures after it work on that plain list of
 * samples.
 */
#include "SoundFixtures.h"

#include "mordalen/sound/Mp3Frame.h"
#include "support/TestData.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

void Put16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

PcmSound MakeTone(const Tone& params)
{
    PcmSound sound;
    sound.m_sampleRate = params.sampleRate;
    sound.m_channels = params.channels;
    const size_t silent = static_cast<size_t>(params.silenceSeconds * params.sampleRate);
    const size_t frames = silent + static_cast<size_t>(params.seconds * params.sampleRate);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < params.channels; ++c) {
            const double hz = c == 0 ? params.leftHz : params.rightHz;
            // While i is below silent the unsigned difference wraps round to a huge value, but t
            // is not used then because the sample is 0.
            const double t = static_cast<double>(i - silent) / params.sampleRate;
            sound.m_samples.push_back(i < silent ? 0 : static_cast<int16_t>(16384 * std::sin(2 * M_PI * hz * t)));
        }
    }
    return sound;
}

std::vector<uint8_t> MakeWav(const Tone& params)
{
    const PcmSound tone = MakeTone(params);
    const uint32_t dataBytes = static_cast<uint32_t>(tone.m_samples.size() * static_cast<size_t>(params.bitsPerSample / 8));
    const unsigned blockAlign = static_cast<unsigned>(params.channels * params.bitsPerSample / 8);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 header bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(params.channels));
    Put32(out, static_cast<uint32_t>(params.sampleRate));
    Put32(out, static_cast<uint32_t>(params.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<unsigned>(params.bitsPerSample));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t sample : tone.m_samples) {
        // 8-bit WAV samples are unsigned with silence at 128, so a sample of 16384 becomes 64 +
        // 128 = 192.
        if (params.bitsPerSample == 8)
            out.push_back(static_cast<uint8_t>((sample >> 8) + 128));
        else
            Put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

std::string WriteTestFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Static, so the first call makes the folder and later calls share it; a repeated name
    // overwrites the earlier file.
    static const std::string folder = MakeTestFolder();
    const std::string path = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

int CountMp3Frames(const uint8_t* data, size_t size)
{
    int frames = 0;
    for (size_t pos = 0; pos < size; ++frames) {
        Mp3FrameHeader header;
        if (!ParseMp3FrameHeader(data + pos, size - pos, header) || static_cast<size_t>(header.m_frameSize) > size - pos)
            return -1;
        pos += static_cast<size_t>(header.m_frameSize);
    }
    return frames;
}

std::vector<int16_t> Channel(const PcmSound& sound, int channel, size_t first)
{
    std::vector<int16_t> out;
    for (size_t i = first; i < sound.GetFrameCount(); ++i)
        out.push_back(sound.m_samples[i * static_cast<size_t>(sound.m_channels) + static_cast<size_t>(channel)]);
    return out;
}

double EstimateFrequency(const std::vector<int16_t>& samples, int sampleRate)
{
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    // A sine crosses zero twice a cycle: 440 crossings in 11025 samples at 22050 Hz give 220 * 2 =
    // 440 Hz.
    return crossings / 2.0 * sampleRate / static_cast<double>(samples.size());
}

double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

size_t FindOnset(const std::vector<int16_t>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 8192)
            return i;
    return samples.size();
}
