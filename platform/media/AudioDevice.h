#pragma once

// Where an audio renderer sends its samples: the sound device, or a null
// device for tests and machines without sound that counts what it gets.

#include "platform/media/MediaTypes.h"

#include <atomic>
#include <functional>
#include <memory>

class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;
    // VFW_E_NO_AUDIO_HARDWARE when there is no device or it refuses the format.
    virtual HRESULT Open(const WAVEFORMATEX& format) = 0;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    // Blocks while the device's buffer is full; returns early after Abort.
    virtual HRESULT Write(const BYTE* data, size_t size) = 0;
    // Blocks until everything written was played, or until Abort.
    virtual HRESULT Drain() = 0;
    // Drops what is buffered and releases a blocked Write or Drain until Reset.
    virtual void Abort() = 0;
    virtual void Reset() = 0;
};

using AudioDeviceFactory = std::function<std::unique_ptr<IAudioDevice>()>;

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

    HRESULT Open(const WAVEFORMATEX& format) override;
    void Start() override {}
    void Pause() override {}
    HRESULT Write(const BYTE* data, size_t size) override;
    HRESULT Drain() override;
    void Abort() override {}
    void Reset() override {}

private:
    std::shared_ptr<AudioTally> m_tally;
};
