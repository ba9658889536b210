/*
 * Supplies the shared half of a filter's pins and leaves the decisions to derived classes: each
 * concrete pin must supply CheckMediaType, and an output pin DecideBufferSize as well. Data and
 * control flow downstream, from the Deliver methods of an output pin to the Receive, flush and
 * segment methods of the input pin it is connected to. Active and Inactive are the hooks for
 * starting and stopping work, CompleteConnect and BreakConnect those for gaining and losing a
 * peer.
 */
#pragma once

// The base pins: connection and media-type agreement (CBasePin), pushing
// samples through an allocator to a connected input (CBaseOutputPin), and
// receiving them (CBaseInputPin). A pin counts its references on its filter.

#include "platform/media/BaseFilter.h"

class CBasePin : public CUnknown, public IPin
{
public:
    CBasePin(CBaseFilter* filter, CCritSec* lock, const char* name, PIN_DIRECTION direction);
    ~CBasePin() override;
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    HRESULT Connect(IPin* receivePin, const CMediaType* type) override;
    HRESULT ReceiveConnection(IPin* connector, const CMediaType* type) override;
    HRESULT Disconnect() override;
    HRESULT ConnectedTo(IPin** pin) override;
    HRESULT ConnectionMediaType(CMediaType* type) override;
    HRESULT QueryPinInfo(IBaseFilter** filter, std::string* name, PIN_DIRECTION* direction) override;
    HRESULT QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    // End of stream and flushes are accepted and dropped by default. CBaseInputPin overrides the
    // two flush calls but not EndOfStream, so a pin that must pass the end of stream on has to
    // override it.
    HRESULT EndOfStream() override { return S_OK; }
    HRESULT BeginFlush() override { return S_OK; }
    HRESULT EndFlush() override { return S_OK; }
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // What a derived pin decides.
    virtual HRESULT CheckMediaType(const CMediaType& type) = 0;
    virtual HRESULT CheckConnect(IPin* pin);
    virtual HRESULT CompleteConnect(IPin* receivePin);
    virtual HRESULT BreakConnect() { return S_OK; }
    virtual HRESULT SetMediaType(const CMediaType& type);
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }

    bool IsConnected() const { return m_connected != nullptr; }
    // Lends the peer without adding a reference, unlike ConnectedTo, whose caller must release
    // what it gets. The pointer is null while unconnected.
    IPin* GetConnected() const { return m_connected; }
    const CMediaType& CurrentMediaType() const { return m_mt; }
    CBaseFilter* Filter() const { return m_filter; }
    bool IsStopped() const { return m_filter->IsStopped(); }

protected:
    // Breaks the connection on this side only.
    HRESULT DisconnectInternal();

    // Plain pointer, not a counted one: references to the pin count on the filter, so holding a
    // pin keeps its filter alive.
    CBaseFilter* const m_filter;
    // Borrowed from the creator of the pin, so it must outlive the pin.
    CCritSec* const m_lock;
    const std::string m_name;
    const PIN_DIRECTION m_direction;
    IPin* m_connected = nullptr;  // held
    CMediaType m_mt;
    REFERENCE_TIME m_segmentStart = 0, m_segmentStop = 0;
    double m_segmentRate = 1.0;

private:
    HRESULT AttemptConnection(IPin* receivePin, const CMediaType& type);
};

class CBaseOutputPin : public CBasePin
{
public:
    CBaseOutputPin(CBaseFilter* filter, CCritSec* lock, const char* name);
    ~CBaseOutputPin() override;

    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    // An output pin takes no flush or end of stream from downstream.
    HRESULT EndOfStream() override { return E_UNEXPECTED; }
    HRESULT BeginFlush() override { return E_UNEXPECTED; }
    HRESULT EndFlush() override { return E_UNEXPECTED; }

    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) = 0;
    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                      DWORD flags);
    virtual HRESULT Deliver(IMediaSample* sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // Lent without a reference; null while no allocator is set.
    IMemAllocator* Allocator() const { return m_allocator.Get(); }

protected:
    ComPtr<IMemAllocator> m_allocator;
    ComPtr<IMemInputPin> m_inputPin;
};

class CBaseInputPin : public CBasePin, public IMemInputPin
{
public:
    CBaseInputPin(CBaseFilter* filter, CCritSec* lock, const char* name);
    ~CBaseInputPin() override;
    // Repeated here because IMemInputPin brings a second IUnknown base, whose methods the ones in
    // CBasePin do not override. CBaseOutputPin adds no interface and needs no repeat.
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    HRESULT GetAllocator(IMemAllocator** allocator) override;
    HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    // Refuses samples while flushing (S_FALSE) or stopped.
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    bool IsFlushing() const { return m_flushing; }

protected:
    HRESULT CheckStreaming();

    ComPtr<IMemAllocator> m_allocator;
    // Atomic because IsFlushing reads it without taking a lock.
    std::atomic<bool> m_flushing{false};
};
