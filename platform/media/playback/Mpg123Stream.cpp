// The playback module's MP3 decoder on mpg123.

#include "platform/Export.h"
#include "platform/media/PlaybackModule.h"

#include <mpg123.h>

#include <mutex>

namespace {

class CMpg123Stream final : public IMp3Stream
{
public:
    explicit CMpg123Stream(mpg123_handle* handle) : m_handle(handle) {}
    ~CMpg123Stream() override
    {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }

    bool Feed(const BYTE* data, size_t size) override { return mpg123_feed(m_handle, data, size) == MPG123_OK; }

    ReadResult Read(BYTE* pcm, size_t size, size_t* done) override
    {
        *done = 0;
        const int status = mpg123_read(m_handle, pcm, size, done);
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            return NeedMore;
        return status == MPG123_OK || status == MPG123_NEW_FORMAT ? Decoded : Damaged;
    }

private:
    mpg123_handle* const m_handle;
};

} // namespace

extern "C" KESTRAVA_EXPORT IMp3Stream* KestravaOpenMp3Stream(long sampleRate, int channels)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle)
        return nullptr;
    auto* stream = new CMpg123Stream(handle);
    // Every frame is sound: the splitter already left out tag and header
    // frames, so no gapless trimming.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_format_none(handle);
    mpg123_format(handle, sampleRate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle) != MPG123_OK) {
        delete stream;
        return nullptr;
    }
    return stream;
}
