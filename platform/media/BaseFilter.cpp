#include "platform/media/BaseFilter.h"

#include "platform/media/BasePins.h"

CBaseFilter::CBaseFilter(CCritSec* lock, const GUID& classId) : m_lock(lock), m_classId(classId)
{
}

HRESULT CBaseFilter::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::BaseFilter || iid == Iid::MediaFilter || iid == Iid::Persist || iid == Iid::Unknown)
        return GetInterface(static_cast<IBaseFilter*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT CBaseFilter::Stop()
{
    CAutoLock lock(*m_lock);
    HRESULT result = S_OK;
    if (m_state != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            if (CBasePin* pin = GetPin(i); pin && pin->IsConnected()) {
                const HRESULT hr = pin->Inactive();
                if (FAILED(hr) && SUCCEEDED(result))
                    result = hr;
            }
        }
    }
    m_state = State_Stopped;
    return result;
}

HRESULT CBaseFilter::Pause()
{
    CAutoLock lock(*m_lock);
    if (m_state == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            if (CBasePin* pin = GetPin(i); pin && pin->IsConnected()) {
                const HRESULT hr = pin->Active();
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_state = State_Paused;
    return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME)
{
    CAutoLock lock(*m_lock);
    if (m_state == State_Stopped) {
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    m_state = State_Running;
    return S_OK;
}

HRESULT CBaseFilter::GetState(DWORD, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    *state = m_state;
    return S_OK;
}

HRESULT CBaseFilter::EnumPins(std::vector<IPin*>* pins)
{
    if (!pins)
        return E_POINTER;
    CAutoLock lock(*m_lock);
    pins->clear();
    for (int i = 0; i < GetPinCount(); ++i) {
        if (CBasePin* pin = GetPin(i)) {
            pin->AddRef();
            pins->push_back(pin);
        }
    }
    return S_OK;
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph* graph, const char* name)
{
    CAutoLock lock(*m_lock);
    m_graph = graph;
    m_name = name ? name : "";
    m_sink = nullptr;
    void* sink = nullptr;
    if (graph && SUCCEEDED(graph->QueryInterface(Iid::MediaEventSink, &sink))) {
        // Weak: the graph outlives its filters' streaming.
        static_cast<IMediaEventSink*>(sink)->Release();
        m_sink = static_cast<IMediaEventSink*>(sink);
    }
    return S_OK;
}

HRESULT CBaseFilter::QueryFilterName(std::string* name)
{
    if (!name)
        return E_POINTER;
    *name = m_name;
    return S_OK;
}

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2)
{
    IMediaEventSink* sink = m_sink;
    return sink ? sink->Notify(code, param1, param2) : E_NOTIMPL;
}
