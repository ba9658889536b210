#include "library/sound/SplitterOutputPin.h"

#include "library/sound/AudioSplitterFilter.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t BytesPerSecond(const CMediaType& type)
{
    WAVEFORMATEX wave;
    return type.GetWaveFormat(wave) ? wave.nAvgBytesPerSec : 0;
}

} // namespace

CSplitterOutputPin::CSplitterOutputPin(const CMediaType& type, const char* name, CAudioSplitterFilter* filter,
                                       CCritSec* lock, HRESULT* result, int bufferCount)
    : CBaseOutputPin(filter, lock, name), m_splitter(filter), m_offered(type),
      m_bufferCount(std::max(bufferCount, 1)), m_queue(QueueLimitForRate(BytesPerSecond(type)))
{
    if (result)
        *result = S_OK;
}

CSplitterOutputPin::~CSplitterOutputPin()
{
    StopThread(0);
    m_queue.Clear();
}

HRESULT CSplitterOutputPin::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::MediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), out);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, out);
}

HRESULT CSplitterOutputPin::GetMediaType(int position, CMediaType* type)
{
    CAutoLock lock(*m_lock);
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (!type)
        return E_POINTER;
    *type = m_offered;
    return S_OK;
}

HRESULT CSplitterOutputPin::CheckMediaType(const CMediaType& type)
{
    const bool same = type.majortype == m_offered.majortype && type.subtype == m_offered.subtype
                      && type.formattype == m_offered.formattype && type.format == m_offered.format;
    return same ? S_OK : E_INVALIDARG;
}

HRESULT CSplitterOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    ALLOCATOR_PROPERTIES request;
    request.cBuffers = m_bufferCount;
    request.cbBuffer = std::max<long>(static_cast<long>(m_mt.lSampleSize), 1);
    request.cbAlign = 1;
    const HRESULT hr = allocator->SetProperties(&request, props);
    if (FAILED(hr))
        return hr;
    return props->cbBuffer < request.cbBuffer ? E_FAIL : S_OK;
}

HRESULT CSplitterOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                              DWORD flags)
{
    if (!m_allocator)
        return E_NOINTERFACE;
    return m_allocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CSplitterOutputPin::Deliver(IMediaSample* sample)
{
    if (!m_inputPin)
        return VFW_E_NOT_CONNECTED;
    return m_inputPin->Receive(sample);
}

HRESULT CSplitterOutputPin::Active()
{
    CAutoLock lock(*m_lock);
    if (IsConnected())
        Create();
    return CBaseOutputPin::Active();
}

HRESULT CSplitterOutputPin::Inactive()
{
    CAutoLock lock(*m_lock);
    StopThread(0);
    return CBaseOutputPin::Inactive();
}

HRESULT CSplitterOutputPin::DeliverBeginFlush()
{
    m_ready.ResetEvent();
    m_flushed = false;
    m_flushing = true;
    m_stopResult = S_FALSE;
    m_queue.Clear();
    if (!IsConnected())
        return S_OK;
    const HRESULT hr = CBaseOutputPin::DeliverBeginFlush();
    if (hr != S_OK)
        m_ready.SetEvent();
    return hr;
}

HRESULT CSplitterOutputPin::DeliverEndFlush()
{
    if (!ThreadExists())
        return S_FALSE;
    const HRESULT hr = IsConnected() ? CBaseOutputPin::DeliverEndFlush() : S_OK;
    m_stopResult = S_OK;
    m_flushing = false;
    m_flushed = true;
    m_ready.SetEvent();
    return hr;
}

HRESULT CSplitterOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    if (m_flushing || !ThreadExists())
        return S_FALSE;
    return CBaseOutputPin::DeliverNewSegment(start, stop, rate);
}

HRESULT CSplitterOutputPin::EnqueuePacket(std::unique_ptr<CAudioPacket> packet)
{
    // A worker waiting for room stops with a flush, a failed delivery or the
    // end of the delivery thread.
    m_queue.WaitForRoom([this] { return m_stopResult != S_OK || !ThreadExists(); });
    if (!ThreadExists())
        return S_FALSE;
    const HRESULT stop = m_stopResult;
    if (stop != S_OK)
        return stop;
    m_queue.Push(std::move(packet));
    return S_OK;
}

HRESULT CSplitterOutputPin::EnqueueEndOfStream()
{
    return EnqueuePacket(nullptr);
}

DWORD CSplitterOutputPin::ThreadProc()
{
    m_stopResult = S_OK;
    m_flushing = false;
    m_flushed = false;
    m_ready.SetEvent();
    const auto requested = [this] { return CheckRequest(); };
    while (!CheckRequest()) {
        for (;;) {
            std::unique_ptr<CAudioPacket> entry;
            const size_t count = m_queue.Take(entry);
            if (m_stopResult == S_OK && count >= 1) {
                m_flushed = false;
                const HRESULT hr = entry ? SendPacket(std::move(entry)) : DeliverEndOfStream();
                m_ready.Wait();
                if (hr != S_OK && !m_flushed) {
                    m_stopResult = hr;
                    m_queue.Wake();
                    break;
                }
            }
            // A packet not handed over goes with entry.
            if (count <= 1)
                break;
        }
        m_queue.WaitForEntry(requested);
    }
    MarkEnded();
    m_queue.Wake();
    GetRequest();
    Reply(0);
    return 0;
}

void CSplitterOutputPin::RequestPosted()
{
    m_queue.Wake();
}

IMediaSeeking* CSplitterOutputPin::FilterSeeking() const
{
    return static_cast<IMediaSeeking*>(m_splitter);
}

HRESULT CSplitterOutputPin::SendPacket(std::unique_ptr<CAudioPacket> packet)
{
    if (packet->Size() == 0)
        return S_OK;
    REFERENCE_TIME start = packet->m_start, stop = packet->m_stop;
    const bool timed = start != kNoTime;
    if (timed) {
        double rate = 1.0;
        if (SUCCEEDED(FilterSeeking()->GetRate(&rate))) {
            start = static_cast<REFERENCE_TIME>(static_cast<double>(start) / rate);
            stop = static_cast<REFERENCE_TIME>(static_cast<double>(stop) / rate);
        }
    }
    ComPtr<IMediaSample> sample;
    HRESULT hr = GetDeliveryBuffer(sample.Out(), nullptr, nullptr, 0);
    if (hr != S_OK)
        return hr;
    const long size = static_cast<long>(packet->Size());
    if (size > sample->GetSize()) {
        sample.Reset();
        ALLOCATOR_PROPERTIES props, actual;
        hr = m_allocator->GetProperties(&props);
        if (hr != S_OK)
            return hr;
        props.cbBuffer = size * 3 / 2;
        if (props.cBuffers > 1) {
            // Samples held downstream must come back before the buffers change.
            CBaseOutputPin::DeliverBeginFlush();
            CBaseOutputPin::DeliverEndFlush();
        }
        hr = m_allocator->Decommit();
        if (hr == S_OK)
            hr = m_allocator->SetProperties(&props, &actual);
        if (hr == S_OK)
            hr = m_allocator->Commit();
        if (hr == S_OK)
            hr = GetDeliveryBuffer(sample.Out(), nullptr, nullptr, 0);
        if (hr != S_OK)
            return hr;
    }
    BYTE* buffer = nullptr;
    hr = sample->GetPointer(&buffer);
    if (hr != S_OK || !buffer)
        return hr != S_OK ? hr : E_POINTER;
    std::memcpy(buffer, packet->m_bytes.data(), packet->Size());
    // The first setter that fails ends the packet; the rest are not tried.
    hr = sample->SetActualDataLength(size);
    if (hr == S_OK)
        hr = timed ? sample->SetTime(&start, &stop) : sample->SetTime(nullptr, nullptr);
    if (hr == S_OK)
        hr = sample->SetMediaTime(nullptr, nullptr);
    if (hr == S_OK)
        hr = sample->SetDiscontinuity(packet->m_discontinuity);
    if (hr == S_OK)
        hr = sample->SetSyncPoint(packet->m_syncPoint);
    if (hr == S_OK)
        hr = sample->SetPreroll(timed && start < 0);
    return hr == S_OK ? Deliver(sample.Get()) : hr;
}

HRESULT CSplitterOutputPin::GetCapabilities(DWORD* caps) { return FilterSeeking()->GetCapabilities(caps); }
HRESULT CSplitterOutputPin::CheckCapabilities(DWORD* caps) { return FilterSeeking()->CheckCapabilities(caps); }
HRESULT CSplitterOutputPin::IsFormatSupported(const GUID* format) { return FilterSeeking()->IsFormatSupported(format); }
HRESULT CSplitterOutputPin::QueryPreferredFormat(GUID* format) { return FilterSeeking()->QueryPreferredFormat(format); }
HRESULT CSplitterOutputPin::GetTimeFormat(GUID* format) { return FilterSeeking()->GetTimeFormat(format); }
HRESULT CSplitterOutputPin::IsUsingTimeFormat(const GUID* format) { return FilterSeeking()->IsUsingTimeFormat(format); }
HRESULT CSplitterOutputPin::SetTimeFormat(const GUID* format) { return FilterSeeking()->SetTimeFormat(format); }
HRESULT CSplitterOutputPin::GetDuration(int64_t* duration) { return FilterSeeking()->GetDuration(duration); }
HRESULT CSplitterOutputPin::GetStopPosition(int64_t* stop) { return FilterSeeking()->GetStopPosition(stop); }
HRESULT CSplitterOutputPin::GetCurrentPosition(int64_t* current) { return FilterSeeking()->GetCurrentPosition(current); }
HRESULT CSplitterOutputPin::ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                                              const GUID* sourceFormat)
{
    return FilterSeeking()->ConvertTimeFormat(target, targetFormat, source, sourceFormat);
}
HRESULT CSplitterOutputPin::SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags)
{
    return m_splitter->SetPositionsFrom(this, current, currentFlags, stop, stopFlags);
}
HRESULT CSplitterOutputPin::GetPositions(int64_t* current, int64_t* stop) { return FilterSeeking()->GetPositions(current, stop); }
HRESULT CSplitterOutputPin::GetAvailable(int64_t* earliest, int64_t* latest) { return FilterSeeking()->GetAvailable(earliest, latest); }
HRESULT CSplitterOutputPin::SetRate(double rate) { return FilterSeeking()->SetRate(rate); }
HRESULT CSplitterOutputPin::GetRate(double* rate) { return FilterSeeking()->GetRate(rate); }
HRESULT CSplitterOutputPin::GetPreroll(int64_t* preroll) { return FilterSeeking()->GetPreroll(preroll); }
