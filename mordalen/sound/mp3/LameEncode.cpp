// The MP3 codec module's encoder on LAME.

#include "mordalen/sound/Mp3Codec.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

struct LameCloser
{
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LameHandle = std::unique_ptr<lame_global_flags, LameCloser>;

// The delay of a standard layer III decoder, on top of the encoder's own.
constexpr int kDecoderDelay = 529;
constexpr size_t kFramesPerCall = 8192;

} // namespace

bool LameEncodeMp3(const PcmSound& sound, int outRate, int kbps, int channels, Mp3Encoding& encoding,
                   const SoundProgress& progress)
{
    const size_t frames = sound.GetFrameCount();
    if (frames == 0 || (sound.m_channels != 1 && sound.m_channels != 2) || sound.m_sampleRate <= 0)
        return false;
    const int outChannels = channels == 1 ? 1 : 2;
    const double outFrames = std::floor(static_cast<double>(frames) * outRate / sound.m_sampleRate);
    if (outFrames > std::numeric_limits<int32_t>::max() - 2 * 1152.0)
        return false;

    LameHandle lame(lame_init());
    if (!lame)
        return false;
    lame_set_in_samplerate(lame.get(), sound.m_sampleRate);
    // LAME encodes a mono input as mono; a stereo sound from it gets the
    // channel on both sides.
    const bool duplicate = sound.m_channels == 1 && outChannels == 2;
    lame_set_num_channels(lame.get(), duplicate ? 2 : sound.m_channels);
    lame_set_out_samplerate(lame.get(), outRate);
    lame_set_mode(lame.get(), outChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    // Only MP3 frames: an info frame or ID3 tags would be played as sound.
    lame_set_bWriteVbrTag(lame.get(), 0);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        return false;

    std::vector<uint8_t> out;
    // LAME's worst case is 1.25 bytes per output sample plus 7200; when it
    // resamples upwards each call takes fewer input samples.
    std::vector<unsigned char> buffer(kFramesPerCall * 5 / 4 + 7200);
    const size_t framesPerCall = std::max<size_t>(1, static_cast<size_t>(kFramesPerCall * std::min(1.0, static_cast<double>(sound.m_sampleRate) / outRate)));
    for (size_t done = 0; done < frames;) {
        const size_t count = std::min(frames - done, framesPerCall);
        const short* samples = sound.m_samples.data() + done * static_cast<size_t>(sound.m_channels);
        const int written = sound.m_channels == 2
            ? lame_encode_buffer_interleaved(lame.get(), const_cast<short*>(samples), static_cast<int>(count), buffer.data(), static_cast<int>(buffer.size()))
            : lame_encode_buffer(lame.get(), samples, samples, static_cast<int>(count), buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0)
            return false;
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
        done += count;
        if (progress)
            progress(static_cast<double>(done) / static_cast<double>(frames));
    }
    const int written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0)
        return false;
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    if (out.empty() || out.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;

    encoding.m_frames = std::move(out);
    encoding.m_sampleRate = lame_get_out_samplerate(lame.get());
    encoding.m_channels = outChannels;
    encoding.m_bitRate = lame_get_brate(lame.get()) * 1000;
    encoding.m_sampleCount = static_cast<int32_t>(outFrames);
    encoding.m_seekSamples = lame_get_encoder_delay(lame.get()) + kDecoderDelay;
    return true;
}
