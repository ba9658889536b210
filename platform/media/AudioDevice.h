#pragma once

// Where an audio renderer sends its samples: the sound device, or whatever
// device the factory set by SetAudioDeviceFactory makes (tests use one that
// plays nothing).

#include "platform/media/MediaTypes.h"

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
