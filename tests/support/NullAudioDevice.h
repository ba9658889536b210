#pragma once

// A sound device for tests: it plays nothing and counts what it gets.

#include "platform/media/AudioDevice.h"
#include "platform/media/MediaResults.h"

#include <atomic>
#include <cstdint>
#include <memory>

// What a null device received, shared with whoever watches it.
struct AudioTally
{
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint32_t> blockAlign{0};
    std::atomic<uint32_t> sampleRate{0};
    std::atomic<uint32_t> channels{0};
    std::atomic<int> drained{0};

    uint64_t Frames() const { return blockAlign ? bytes / blockAlign : 0; }
};

class CNullAudioDevice final : public IAudioDevice
{
public:
    explicit CNullAudioDevice(std::shared_ptr<AudioTally> tally) : m_tally(std::move(tally)) {}

    HRESULT Open(const WAVEFORMATEX& format) override
    {
        if (format.nBlockAlign == 0)
            return VFW_E_INVALIDMEDIATYPE;
        m_tally->blockAlign = format.nBlockAlign;
        m_tally->sampleRate = format.nSamplesPerSec;
        m_tally->channels = format.nChannels;
        return S_OK;
    }
    void Start() override {}
    void Pause() override {}
    HRESULT Write(const BYTE* data, size_t size) override
    {
        if (!data && size > 0)
            return E_POINTER;
        m_tally->bytes += size;
        return S_OK;
    }
    HRESULT Drain() override
    {
        ++m_tally->drained;
        return S_OK;
    }
    void Abort() override {}
    void Reset() override {}

private:
    std::shared_ptr<AudioTally> m_tally;
};
