#pragma once

// The splitter's output pin "OutPin": queues one packet per MPEG audio frame
// and delivers them from its own thread as media samples, growing the
// allocator's buffers for frames that do not fit, scaling time stamps by the
// playback rate, and passing end of stream, flushes and new segments on.

#include "library/sound/AudioPacketQueue.h"
#include "platform/Event.h"
#include "platform/media/AMThread.h"
#include "platform/media/BasePins.h"

#include <atomic>

class CAudioSplitterFilter;

class CSplitterOutputPin final : public CBaseOutputPin, public CAMThread, public IMediaSeeking
{
public:
    CSplitterOutputPin(const CMediaType& type, const char* name, CAudioSplitterFilter* filter, CCritSec* lock,
                       HRESULT* result, int bufferCount);
    ~CSplitterOutputPin() override;
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;
    HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                              DWORD flags) override;
    HRESULT Deliver(IMediaSample* sample) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT DeliverBeginFlush() override;
    HRESULT DeliverEndFlush() override;
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    HRESULT EnqueuePacket(std::unique_ptr<CAudioPacket> packet);
    HRESULT EnqueueEndOfStream();

    HRESULT GetCapabilities(DWORD* caps) override;
    HRESULT CheckCapabilities(DWORD* caps) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetDuration(int64_t* duration) override;
    HRESULT GetStopPosition(int64_t* stop) override;
    HRESULT GetCurrentPosition(int64_t* current) override;
    HRESULT ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                              const GUID* sourceFormat) override;
    HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT GetAvailable(int64_t* earliest, int64_t* latest) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(int64_t* preroll) override;

    HRESULT StopResult() const { return m_stopResult; }
    uint64_t QueuedBytes() const { return m_queue.QueuedBytes(); }
    // Packets wait while the queue holds more than this: a bound by the
    // sound's byte rate.
    uint64_t QueueLimit() const { return m_queue.LimitBytes(); }

protected:
    DWORD ThreadProc() override;
    void RequestPosted() override;

private:
    HRESULT SendPacket(std::unique_ptr<CAudioPacket> packet);
    IMediaSeeking* FilterSeeking() const;

    CAudioSplitterFilter* const m_splitter;
    const CMediaType m_offered;
    const int m_bufferCount;
    CAudioPacketQueue m_queue;
    // Shared between the worker, the delivery thread and the graph's threads.
    std::atomic<HRESULT> m_stopResult{S_OK};
    std::atomic<bool> m_flushing{false};
    std::atomic<bool> m_flushed{false};
    CEvent m_ready{true};
};
