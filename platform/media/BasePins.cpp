#include "platform/media/BasePins.h"

#include "platform/media/MemAllocator.h"

CBasePin::CBasePin(CBaseFilter* filter, CCritSec* lock, const char* name, PIN_DIRECTION direction)
    : CUnknown(filter), m_filter(filter), m_lock(lock), m_name(name ? name : ""), m_direction(direction)
{
}

CBasePin::~CBasePin()
{
    if (m_connected)
        m_connected->Release();
}

HRESULT CBasePin::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::Pin || iid == Iid::Unknown)
        return GetInterface(static_cast<IPin*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT CBasePin::Connect(IPin* receivePin, const CMediaType* type)
{
    if (!receivePin)
        return E_POINTER;
    CAutoLock lock(*m_lock);
    if (m_connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    if (type)
        return CheckMediaType(*type) == S_OK ? AttemptConnection(receivePin, *type) : VFW_E_TYPE_NOT_ACCEPTED;
    // Our own types first, then the ones the other pin offers.
    HRESULT last = VFW_E_CANNOT_CONNECT;
    for (IPin* offerer : {static_cast<IPin*>(this), receivePin}) {
        CMediaType candidate;
        for (int i = 0; offerer->GetMediaType(i, &candidate) == S_OK; ++i) {
            if (CheckMediaType(candidate) != S_OK)
                continue;
            last = AttemptConnection(receivePin, candidate);
            if (SUCCEEDED(last))
                return S_OK;
        }
    }
    return last;
}

HRESULT CBasePin::AttemptConnection(IPin* receivePin, const CMediaType& type)
{
    HRESULT hr = CheckConnect(receivePin);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    m_connected = receivePin;
    m_connected->AddRef();
    SetMediaType(type);
    hr = receivePin->ReceiveConnection(this, &type);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(receivePin);
        if (SUCCEEDED(hr))
            return S_OK;
        receivePin->Disconnect();
    }
    BreakConnect();
    DisconnectInternal();
    return hr;
}

HRESULT CBasePin::ReceiveConnection(IPin* connector, const CMediaType* type)
{
    if (!connector || !type)
        return E_POINTER;
    CAutoLock lock(*m_lock);
    if (m_connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(connector);
    if (SUCCEEDED(hr) && CheckMediaType(*type) != S_OK)
        hr = VFW_E_TYPE_NOT_ACCEPTED;
    if (SUCCEEDED(hr)) {
        m_connected = connector;
        m_connected->AddRef();
        SetMediaType(*type);
        hr = CompleteConnect(connector);
        if (SUCCEEDED(hr))
            return S_OK;
        DisconnectInternal();
    }
    BreakConnect();
    return hr;
}

HRESULT CBasePin::DisconnectInternal()
{
    if (!m_connected)
        return S_FALSE;
    m_connected->Release();
    m_connected = nullptr;
    return S_OK;
}

HRESULT CBasePin::Disconnect()
{
    CAutoLock lock(*m_lock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    if (!m_connected)
        return S_FALSE;
    const HRESULT hr = BreakConnect();
    if (FAILED(hr))
        return hr;
    return DisconnectInternal();
}

HRESULT CBasePin::ConnectedTo(IPin** pin)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(*m_lock);
    *pin = m_connected;
    if (!m_connected)
        return VFW_E_NOT_CONNECTED;
    m_connected->AddRef();
    return S_OK;
}

HRESULT CBasePin::ConnectionMediaType(CMediaType* type)
{
    if (!type)
        return E_POINTER;
    CAutoLock lock(*m_lock);
    if (!m_connected)
        return VFW_E_NOT_CONNECTED;
    *type = m_mt;
    return S_OK;
}

HRESULT CBasePin::QueryPinInfo(IBaseFilter** filter, std::string* name, PIN_DIRECTION* direction)
{
    if (filter) {
        *filter = m_filter;
        m_filter->AddRef();
    }
    if (name)
        *name = m_name;
    if (direction)
        *direction = m_direction;
    return S_OK;
}

HRESULT CBasePin::QueryDirection(PIN_DIRECTION* direction)
{
    if (!direction)
        return E_POINTER;
    *direction = m_direction;
    return S_OK;
}

HRESULT CBasePin::GetMediaType(int position, CMediaType*)
{
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    m_segmentStart = start;
    m_segmentStop = stop;
    m_segmentRate = rate;
    return S_OK;
}

HRESULT CBasePin::CheckConnect(IPin* pin)
{
    PIN_DIRECTION other = PINDIR_INPUT;
    pin->QueryDirection(&other);
    return other == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin*)
{
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType& type)
{
    m_mt = type;
    return S_OK;
}

CBaseOutputPin::CBaseOutputPin(CBaseFilter* filter, CCritSec* lock, const char* name)
    : CBasePin(filter, lock, name, PINDIR_OUTPUT)
{
}

CBaseOutputPin::~CBaseOutputPin() = default;

// Agrees an allocator with the input pin: its own when it has one, else ours.
HRESULT CBaseOutputPin::CompleteConnect(IPin* receivePin)
{
    m_inputPin = ComPtr<IPin>(receivePin).As<IMemInputPin>(Iid::MemInputPin);
    if (!m_inputPin)
        return VFW_E_NO_TRANSPORT;
    ComPtr<IMemAllocator> allocator;
    if (FAILED(m_inputPin->GetAllocator(allocator.Out())) || !allocator)
        allocator = ComPtr<IMemAllocator>(new CMemAllocator);
    ALLOCATOR_PROPERTIES props;
    HRESULT hr = DecideBufferSize(allocator.Get(), &props);
    if (SUCCEEDED(hr))
        hr = m_inputPin->NotifyAllocator(allocator.Get(), FALSE);
    if (FAILED(hr)) {
        m_inputPin.Reset();
        return hr;
    }
    m_allocator = allocator;
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    if (m_allocator)
        m_allocator->Decommit();
    m_allocator.Reset();
    m_inputPin.Reset();
    return S_OK;
}

HRESULT CBaseOutputPin::Active()
{
    return m_allocator ? m_allocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive()
{
    return m_allocator ? m_allocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                          DWORD flags)
{
    if (!m_allocator)
        return VFW_E_NO_ALLOCATOR;
    return m_allocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample)
{
    if (!m_inputPin)
        return VFW_E_NOT_CONNECTED;
    return m_inputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    IPin* peer = m_connected;
    return peer ? peer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    IPin* peer = m_connected;
    return peer ? peer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    IPin* peer = m_connected;
    return peer ? peer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    IPin* peer = m_connected;
    return peer ? peer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

CBaseInputPin::CBaseInputPin(CBaseFilter* filter, CCritSec* lock, const char* name)
    : CBasePin(filter, lock, name, PINDIR_INPUT)
{
}

CBaseInputPin::~CBaseInputPin() = default;

HRESULT CBaseInputPin::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::MemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), out);
    return CBasePin::NonDelegatingQueryInterface(iid, out);
}

HRESULT CBaseInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(*m_lock);
    if (!m_allocator)
        m_allocator = ComPtr<IMemAllocator>(new CMemAllocator);
    *allocator = m_allocator.Get();
    m_allocator->AddRef();
    return S_OK;
}

HRESULT CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    CAutoLock lock(*m_lock);
    m_allocator = ComPtr<IMemAllocator>(allocator);
    return S_OK;
}

HRESULT CBaseInputPin::CheckStreaming()
{
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    if (m_flushing)
        return S_FALSE;
    return S_OK;
}

HRESULT CBaseInputPin::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    return CheckStreaming();
}

HRESULT CBaseInputPin::BeginFlush()
{
    m_flushing = true;
    return S_OK;
}

HRESULT CBaseInputPin::EndFlush()
{
    m_flushing = false;
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect()
{
    m_allocator.Reset();
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_flushing = false;
    return S_OK;
}
