// The MP3 codec module's decoder on mpg123.

#include "mordalen/sound/Mp3Codec.h"

#include <mpg123.h>

#include <climits>
#include <memory>
#include <mutex>

namespace {

struct HandleCloser
{
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// Signed 16-bit output at any rate mpg123 knows, mono or stereo as the
// stream is, without resampling and without messages on stderr.
Mpg123Handle OpenDecoder()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    Mpg123Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        return nullptr;
    return handle;
}

constexpr size_t kFeedChunk = 64 * 1024;
constexpr size_t kOutputChunk = 64 * 1024;

} // namespace

bool Mpg123DecodeMp3(const uint8_t* data, size_t size, size_t offset, PcmSound& sound, const SoundProgress& progress)
{
    Mpg123Handle handle = OpenDecoder();
    if (!handle)
        return false;

    PcmSound result;
    alignas(int16_t) unsigned char output[kOutputChunk];
    size_t fed = offset;
    for (;;) {
        size_t done = 0;
        const int status = mpg123_read(handle.get(), output, sizeof output, &done);
        // Samples may come with any status, the end of the input included.
        if (done > 0 && result.m_channels > 0) {
            const auto* samples = reinterpret_cast<const int16_t*>(output);
            result.m_samples.insert(result.m_samples.end(), samples, samples + done / sizeof(int16_t));
            // Sample counts of the sound object are 32-bit.
            if (result.GetFrameCount() > INT32_MAX)
                return false;
        }
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            if (result.m_channels != 0 && (rate != result.m_sampleRate || channels != result.m_channels))
                return false;
            result.m_sampleRate = static_cast<int>(rate);
            result.m_channels = channels;
        } else if (status == MPG123_NEED_MORE) {
            if (fed == size)
                break;
            const size_t chunk = size - fed < kFeedChunk ? size - fed : kFeedChunk;
            if (mpg123_feed(handle.get(), data + fed, chunk) != MPG123_OK)
                return false;
            fed += chunk;
            if (progress)
                progress(static_cast<double>(fed) / static_cast<double>(size));
        } else if (status == MPG123_DONE) {
            break;
        } else if (status != MPG123_OK) {
            return false;
        }
    }
    if (result.m_channels == 0 || result.GetFrameCount() == 0)
        return false;
    sound = std::move(result);
    return true;
}
