#pragma once

// The audio renderer: takes PCM samples and plays them on an audio device.
// While paused it holds the stream (Receive waits); when the stream ends
// while running it lets the device play out and reports EC_COMPLETE.

#include "platform/media/AudioDevice.h"
#include "platform/media/BasePins.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class CAudioRendererFilter;

class CAudioRendererInputPin final : public CBaseInputPin
{
public:
    explicit CAudioRendererInputPin(CAudioRendererFilter* filter);

    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

private:
    CAudioRendererFilter* const m_renderer;
};

class CAudioRendererFilter final : public CBaseFilter
{
public:
    static constexpr GUID kClassId{0x3C1A5E70, 0x2B4D, 0x4E21, {0x9A, 0x61, 0x0D, 0x5B, 0x7E, 0x21, 0x44, 0x90}};

    explicit CAudioRendererFilter(std::unique_ptr<IAudioDevice> device);
    ~CAudioRendererFilter() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;

private:
    friend class CAudioRendererInputPin;
    // Waits while paused; the result to give the sender when not running.
    HRESULT WaitUntilRunning();
    void WakeStreaming();

    CCritSec m_filterLock;
    std::unique_ptr<IAudioDevice> m_device;
    std::unique_ptr<CAudioRendererInputPin> m_pin;
    std::mutex m_streamMutex;
    std::condition_variable m_streamChanged;
};
