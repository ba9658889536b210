#include "platform/media/AudioRendererFilter.h"

CAudioRendererInputPin::CAudioRendererInputPin(CAudioRendererFilter* filter)
    : CBaseInputPin(filter, &filter->m_filterLock, "Audio Input"), m_renderer(filter)
{
}

HRESULT CAudioRendererInputPin::CheckMediaType(const CMediaType& type)
{
    WAVEFORMATEX wave;
    if (type.majortype != MEDIATYPE_Audio || type.subtype != MEDIASUBTYPE_PCM || !type.GetWaveFormat(wave))
        return S_FALSE;
    const bool sizeOk = wave.wBitsPerSample == 8 || wave.wBitsPerSample == 16;
    return wave.wFormatTag == WAVE_FORMAT_PCM && sizeOk && wave.nChannels > 0 && wave.nSamplesPerSec > 0
                   && wave.nBlockAlign == wave.nChannels * wave.wBitsPerSample / 8
               ? S_OK
               : S_FALSE;
}

// The device is opened with the agreed format: a machine without a sound
// device refuses the connection here, so that rendering fails at once.
HRESULT CAudioRendererInputPin::CompleteConnect(IPin* receivePin)
{
    const HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    if (FAILED(hr))
        return hr;
    WAVEFORMATEX wave;
    m_mt.GetWaveFormat(wave);
    return m_renderer->m_device ? m_renderer->m_device->Open(wave) : VFW_E_NO_AUDIO_HARDWARE;
}

HRESULT CAudioRendererInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    hr = m_renderer->WaitUntilRunning();
    if (hr != S_OK)
        return hr;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    hr = m_renderer->m_device->Write(data, static_cast<size_t>(sample->GetActualDataLength()));
    // A device that fails ends the playing: whoever waits for its end hears
    // of it (an abort is no failure).
    if (FAILED(hr))
        m_renderer->NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

HRESULT CAudioRendererInputPin::EndOfStream()
{
    if (CheckStreaming() != S_OK || m_renderer->WaitUntilRunning() != S_OK)
        return S_OK;
    const HRESULT hr = m_renderer->m_device->Drain();
    if (FAILED(hr))
        m_renderer->NotifyEvent(EC_ERRORABORT, hr, 0);
    else if (hr == S_OK && !IsFlushing() && !IsStopped())
        m_renderer->NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

HRESULT CAudioRendererInputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    m_renderer->m_device->Abort();
    m_renderer->WakeStreaming();
    return S_OK;
}

HRESULT CAudioRendererInputPin::EndFlush()
{
    m_renderer->m_device->Reset();
    return CBaseInputPin::EndFlush();
}

CAudioRendererFilter::CAudioRendererFilter(std::unique_ptr<IAudioDevice> device)
    : CBaseFilter(&m_filterLock, kClassId), m_device(std::move(device)),
      m_pin(std::make_unique<CAudioRendererInputPin>(this))
{
}

CAudioRendererFilter::~CAudioRendererFilter() = default;

CBasePin* CAudioRendererFilter::GetPin(int n)
{
    return n == 0 ? m_pin.get() : nullptr;
}

HRESULT CAudioRendererFilter::WaitUntilRunning()
{
    std::unique_lock<std::mutex> lock(m_streamMutex);
    m_streamChanged.wait(lock, [this] { return m_state != State_Paused || m_pin->IsFlushing(); });
    if (m_state == State_Stopped)
        return VFW_E_WRONG_STATE;
    return m_pin->IsFlushing() ? S_FALSE : S_OK;
}

void CAudioRendererFilter::WakeStreaming()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    m_streamChanged.notify_all();
}

HRESULT CAudioRendererFilter::Stop()
{
    CAutoLock lock(m_filterLock);
    if (m_device)
        m_device->Abort();
    {
        std::lock_guard<std::mutex> streamLock(m_streamMutex);
        CBaseFilter::Stop();
        m_streamChanged.notify_all();
    }
    return S_OK;
}

HRESULT CAudioRendererFilter::Pause()
{
    CAutoLock lock(m_filterLock);
    if (m_state == State_Stopped && m_device)
        m_device->Reset();
    if (m_device)
        m_device->Pause();
    std::lock_guard<std::mutex> streamLock(m_streamMutex);
    const HRESULT hr = CBaseFilter::Pause();
    m_streamChanged.notify_all();
    return hr;
}

HRESULT CAudioRendererFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(m_filterLock);
    if (m_state == State_Stopped)
        Pause();
    if (m_device)
        m_device->Start();
    std::lock_guard<std::mutex> streamLock(m_streamMutex);
    const HRESULT hr = CBaseFilter::Run(start);
    m_streamChanged.notify_all();
    return hr;
}
