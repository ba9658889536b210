#pragma once

// The filter graph manager: holds the filters, connects pins (putting the
// WAVE parser or the MP3 decoder between pins that cannot connect directly),
// renders an output pin to the audio renderer, runs, pauses and stops the
// filters, passes seeking to the filter that seeks, and queues the filters'
// events for its owner with a posted notification message.

#include "platform/media/AudioDevice.h"
#include "platform/media/CritSec.h"
#include "platform/media/Unknown.h"

#include <QPointer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Stands for creating the graph object by its class: a new graph with one
// reference, or E_OUTOFMEMORY.
HRESULT CreateFilterGraph(IGraphBuilder** graph);

// The device the audio renderers of new graphs play on. The default is the
// sound device through Qt Multimedia, from the playback module loaded when
// the first device is made; tests put a null device here.
void SetAudioDeviceFactory(AudioDeviceFactory factory);
AudioDeviceFactory GetAudioDeviceFactory();

class CFilterGraph final : public CUnknown,
                           public IGraphBuilder,
                           public IMediaControl,
                           public IMediaEventEx,
                           public IMediaSeeking,
                           public IMediaEventSink
{
public:
    CFilterGraph();
    ~CFilterGraph() override;
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    HRESULT AddFilter(IBaseFilter* filter, const char* name) override;
    HRESULT RemoveFilter(IBaseFilter* filter) override;
    HRESULT FindFilterByName(const char* name, IBaseFilter** filter) override;
    HRESULT Connect(IPin* output, IPin* input) override;
    HRESULT Render(IPin* output) override;

    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT GetState(long timeoutMs, FILTER_STATE* state) override;

    HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) override;
    HRESULT FreeEventParams(long, LONG_PTR, LONG_PTR) override { return S_OK; }
    HRESULT SetNotifyWindow(QObject* window, UINT message, LONG_PTR instance) override;
    HRESULT Notify(long code, LONG_PTR param1, LONG_PTR param2) override;

    // Seeking goes to the first filter (in the order added) that seeks.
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
    HRESULT ConvertTimeFormat(int64_t*, const GUID*, int64_t, const GUID*) override { return E_NOTIMPL; }
    HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT GetAvailable(int64_t* earliest, int64_t* latest) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(int64_t* preroll) override;

    // The names of the filters, in the order added.
    std::vector<std::string> FilterNames();

private:
    struct Entry
    {
        ComPtr<IBaseFilter> filter;
        std::string name;
    };
    HRESULT ConnectThrough(IPin* output, IPin* input, int depth);
    HRESULT ChangeState(FILTER_STATE target);
    std::vector<IBaseFilter*> DownstreamFirst();
    ComPtr<IMediaSeeking> Seeker();
    std::string UniqueName(const char* name);

    CCritSec m_lock;
    std::vector<Entry> m_filters;
    FILTER_STATE m_state = State_Stopped;
    AudioDeviceFactory m_deviceFactory;

    struct Event
    {
        long code;
        LONG_PTR param1, param2;
    };
    std::mutex m_eventMutex;
    std::condition_variable m_eventQueued;
    std::deque<Event> m_events;
    QPointer<QObject> m_notifyWindow;
    UINT m_notifyMessage = 0;
    LONG_PTR m_notifyInstance = 0;
};
