#pragma once

// The base of every filter: its state under the filter's lock, its graph,
// its name and its pins (which the derived filter lists).

#include "platform/media/CritSec.h"
#include "platform/media/Unknown.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter
{
public:
    CBaseFilter(CCritSec* lock, const GUID& classId);
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int n) = 0;

    // Stop deactivates the pins, Pause activates them when leaving Stopped,
    // Run pauses first when stopped.
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT GetState(DWORD timeoutMs, FILTER_STATE* state) override;
    HRESULT EnumPins(std::vector<IPin*>* pins) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, const char* name) override;
    HRESULT QueryFilterName(std::string* name) override;

    FILTER_STATE State() const { return m_state; }
    bool IsStopped() const { return m_state == State_Stopped; }
    IFilterGraph* Graph() const { return m_graph; }
    CCritSec* FilterLock() const { return m_lock; }
    const GUID& ClassId() const { return m_classId; }
    // Reports an event to the graph, when the filter is in one.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);

protected:
    CCritSec* const m_lock;
    std::atomic<FILTER_STATE> m_state{State_Stopped};
    // Not held: the graph holds the filter.
    IFilterGraph* m_graph = nullptr;
    std::atomic<IMediaEventSink*> m_sink{nullptr};
    std::string m_name;
    const GUID m_classId;
};
