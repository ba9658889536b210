/*
 * Builds and drives a chain of media filters. Connect and Render both go through ConnectThrough,
 * which tries the two pins directly and otherwise inserts converters from a table, recursing from
 * each converter's output. State changes visit the filters in the order DownstreamFirst works out.
 * Two locks split the shared state: m_lock guards the filter list and m_state, while m_eventMutex
 * guards the event queue and the notification target, so a filter can report an event while a
 * state change holds m_lock. Seeking calls go to the first filter offering IMediaSeeking, apart
 * from SetTimeFormat and ConvertTimeFormat, which the graph answers itself.
 */
#include "platform/media/FilterGraph.h"

#include "platform/Modules.h"
#include "platform/RegisteredMessages.h"
#include "platform/media/AudioRendererFilter.h"
#include "platform/media/BasePins.h"
#include "platform/media/GraphHelpers.h"
#include "platform/media/Mp3DecoderFilter.h"
#include "platform/media/PlaybackModule.h"
#include "platform/media/WaveParserFilter.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>

namespace {

std::mutex g_factoryMutex;
AudioDeviceFactory g_deviceFactory;

// The filters that may stand between two pins, tried in this order.
struct Converter
{
    const char* name;
    std::function<IBaseFilter*()> make;
};
const Converter kConverters[] = {
    {"Wave Parser", [] { return static_cast<IBaseFilter*>(new CWaveParserFilter); }},
    {"MPEG Layer-3 Decoder", [] { return static_cast<IBaseFilter*>(new CMp3DecoderFilter); }},
};
// The most converters in one chain. At depth 3 ConnectThrough still tries a direct connection but
// inserts nothing more, which also bounds the recursion if converters keep accepting each other's
// output.
constexpr int kMaxConverters = 3;

} // namespace

HRESULT CreateFilterGraph(IGraphBuilder** graph)
{
    if (!graph)
        return E_POINTER;
    auto* made = new (std::nothrow) CFilterGraph;
    if (!made) {
        *graph = nullptr;
        return E_OUTOFMEMORY;
    }
    return made->NonDelegatingQueryInterface(Iid::GraphBuilder, reinterpret_cast<void**>(graph));
}

void SetAudioDeviceFactory(AudioDeviceFactory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    g_deviceFactory = std::move(factory);
}

// Returns a copy, so the factory runs outside g_factoryMutex. The default one loads the playback
// module when it is called, not here; if that fails it yields a null device, which Render turns
// into VFW_E_NO_AUDIO_HARDWARE.
AudioDeviceFactory GetAudioDeviceFactory()
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    if (g_deviceFactory)
        return g_deviceFactory;
    // Without the module the renderer has no device and reports no audio
    // hardware.
    return [] {
        QString error;
        const auto create =
            reinterpret_cast<CreateAudioDeviceFunction>(LoadModuleEntryOnce(kPlaybackModule, kAudioDeviceEntry, &error));
        if (!create)
            qWarning("%s", qUtf8Printable(error));
        return std::unique_ptr<IAudioDevice>(create ? create() : nullptr);
    };
}

// The factory is copied once, so a later SetAudioDeviceFactory affects only graphs made after it.
CFilterGraph::CFilterGraph() : m_deviceFactory(GetAudioDeviceFactory())
{
}

// Connected pins hold each other's filters; the graph breaks those cycles.
CFilterGraph::~CFilterGraph()
{
    Stop();
    for (Entry& entry : m_filters) {
        std::vector<IPin*> pins;
        entry.filter->EnumPins(&pins);
        for (IPin* pin : pins) {
            pin->Disconnect();
            pin->Release();
        }
    }
    // Someone else may still hold a filter after the graph is gone, so each one is told to forget
    // the graph before m_filters releases it.
    for (Entry& entry : m_filters)
        entry.filter->JoinFilterGraph(nullptr, nullptr);
}

// Each case must cast to the very interface asked for: the pointer leaves as void*, and the base
// classes lie at different addresses. IGraphBuilder also serves for FilterGraph, which it derives
// from, and for Unknown, where the cast picks one of several IUnknown bases.
HRESULT CFilterGraph::NonDelegatingQueryInterface(Iid iid, void** out)
{
    switch (iid) {
    case Iid::Unknown:
    case Iid::FilterGraph:
    case Iid::GraphBuilder:
        return GetInterface(static_cast<IGraphBuilder*>(this), out);
    case Iid::MediaControl:
        return GetInterface(static_cast<IMediaControl*>(this), out);
    case Iid::MediaEventEx:
        return GetInterface(static_cast<IMediaEventEx*>(this), out);
    case Iid::MediaSeeking:
        return GetInterface(static_cast<IMediaSeeking*>(this), out);
    case Iid::MediaEventSink:
        return GetInterface(static_cast<IMediaEventSink*>(this), out);
    default:
        return CUnknown::NonDelegatingQueryInterface(iid, out);
    }
}

// Appends a number from 2 upwards until no filter has the name: with "Audio Renderer" and "Audio
// Renderer 2" present, the next one becomes "Audio Renderer 3". It reads m_filters, so the caller
// must hold m_lock.
std::string CFilterGraph::UniqueName(const char* name)
{
    std::string base = name ? name : "";
    std::string candidate = base;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const Entry& entry : m_filters)
            taken = taken || entry.name == candidate;
        if (!taken)
            return candidate;
        candidate = base + " " + std::to_string(n);
    }
}

HRESULT CFilterGraph::AddFilter(IBaseFilter* filter, const char* name)
{
    if (!filter)
        return E_POINTER;
    CAutoLock lock(m_lock);
    Entry entry{ComPtr<IBaseFilter>(filter), UniqueName(name)};
    // The filter joins before it is listed, so a refusal leaves m_filters unchanged.
    const HRESULT hr = filter->JoinFilterGraph(this, entry.name.c_str());
    if (FAILED(hr))
        return hr;
    m_filters.push_back(std::move(entry));
    return S_OK;
}

HRESULT CFilterGraph::RemoveFilter(IBaseFilter* filter)
{
    CAutoLock lock(m_lock);
    for (auto it = m_filters.begin(); it != m_filters.end(); ++it) {
        if (it->filter.Get() != filter)
            continue;
        std::vector<IPin*> pins;
        filter->EnumPins(&pins);
        for (IPin* pin : pins) {
            // The peer has to be fetched before this pin disconnects, since ConnectedTo could not
            // name it afterwards. Both ends are disconnected because the peer's filter stays in
            // the graph and its pin must be free for another connection.
            ComPtr<IPin> peer;
            if (SUCCEEDED(pin->ConnectedTo(peer.Out())))
                peer->Disconnect();
            pin->Disconnect();
            pin->Release();
        }
        filter->JoinFilterGraph(nullptr, nullptr);
        // Last, because this drops the graph's reference to the filter.
        m_filters.erase(it);
        return S_OK;
    }
    return E_FAIL;
}

HRESULT CFilterGraph::FindFilterByName(const char* name, IBaseFilter** filter)
{
    if (!name || !filter)
        return E_POINTER;
    CAutoLock lock(m_lock);
    for (const Entry& entry : m_filters) {
        if (entry.name == name) {
            *filter = entry.filter.Get();
            (*filter)->AddRef();
            return S_OK;
        }
    }
    *filter = nullptr;
    return VFW_E_NOT_FOUND;
}

std::vector<std::string> CFilterGraph::FilterNames()
{
    CAutoLock lock(m_lock);
    std::vector<std::string> names;
    for (const Entry& entry : m_filters)
        names.push_back(entry.name);
    return names;
}

HRESULT CFilterGraph::Connect(IPin* output, IPin* input)
{
    if (!output || !input)
        return E_POINTER;
    CAutoLock lock(m_lock);
    return ConnectThrough(output, input, 0);
}

// Searches depth first for a chain of converters, with depth counting those already inserted. If a
// parser and then a decoder are needed, the direct attempts at depths 0 and 1 fail and the one at
// depth 2 succeeds. The caller holds m_lock; AddFilter and RemoveFilter take it again, which the
// recursive lock allows.
HRESULT CFilterGraph::ConnectThrough(IPin* output, IPin* input, int depth)
{
    HRESULT hr = output->Connect(input, nullptr);
    if (SUCCEEDED(hr) || depth >= kMaxConverters)
        return hr;
    for (const Converter& converter : kConverters) {
        ComPtr<IBaseFilter> filter(converter.make());
        if (FAILED(AddFilter(filter.Get(), converter.name)))
            continue;
        ComPtr<IPin> in;
        if (SUCCEEDED(FindUnconnectedPin(filter.Get(), PINDIR_INPUT, in.Out()))
            && SUCCEEDED(output->Connect(in.Get(), nullptr))) {
            // A converter's output pin may exist only once its input is connected.
            ComPtr<IPin> out;
            if (SUCCEEDED(FindUnconnectedOutputPin(filter.Get(), out.Out()))
                && SUCCEEDED(ConnectThrough(out.Get(), input, depth + 1)))
                return S_OK;
        }
        // Undoes the whole attempt: the filter leaves the graph and output is disconnected from
        // it, ready for the next converter. Deeper levels have already removed their own filters.
        RemoveFilter(filter.Get());
    }
    return VFW_E_CANNOT_CONNECT;
}

HRESULT CFilterGraph::Render(IPin* output)
{
    if (!output)
        return E_POINTER;
    CAutoLock lock(m_lock);
    // The device comes first, so that without one the graph is left as it was.
    std::unique_ptr<IAudioDevice> device = m_deviceFactory ? m_deviceFactory() : nullptr;
    if (!device)
        return VFW_E_NO_AUDIO_HARDWARE;
    ComPtr<IBaseFilter> renderer(new CAudioRendererFilter(std::move(device)));
    HRESULT hr = AddFilter(renderer.Get(), "Audio Renderer");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> in;
    hr = FindUnconnectedPin(renderer.Get(), PINDIR_INPUT, in.Out());
    if (SUCCEEDED(hr))
        hr = ConnectThrough(output, in.Get(), 0);
    // Converters were already removed by ConnectThrough, so only the renderer is left to take out.
    if (FAILED(hr)) {
        RemoveFilter(renderer.Get());
        return VFW_E_CANNOT_RENDER;
    }
    return S_OK;
}

// The filters with every downstream filter before them, so that a renderer
// is ready before anything sends it samples and stops taking them first.
std::vector<IBaseFilter*> CFilterGraph::DownstreamFirst()
{
    auto downstreamOf = [](IBaseFilter* filter) {
        std::vector<IBaseFilter*> next;
        std::vector<IPin*> pins;
        filter->EnumPins(&pins);
        for (IPin* pin : pins) {
            PIN_DIRECTION direction = PINDIR_INPUT;
            pin->QueryDirection(&direction);
            IPin* peer = nullptr;
            if (direction == PINDIR_OUTPUT && SUCCEEDED(pin->ConnectedTo(&peer))) {
                IBaseFilter* owner = nullptr;
                peer->QueryPinInfo(&owner, nullptr, nullptr);
                next.push_back(owner);
                owner->Release();  // the graph holds it
                peer->Release();
            }
            pin->Release();
        }
        return next;
    };
    std::vector<IBaseFilter*> ordered;
    std::vector<IBaseFilter*> left;
    for (const Entry& entry : m_filters)
        left.push_back(entry.filter.Get());
    // Each round takes the first filter whose downstream filters are all placed. For source,
    // decoder and renderer added in that order, the rounds pick renderer, decoder, source. The
    // pointers are borrowed from m_filters, so the caller keeps m_lock while using them.
    while (!left.empty()) {
        auto ready = std::find_if(left.begin(), left.end(), [&](IBaseFilter* filter) {
            for (IBaseFilter* next : downstreamOf(filter))
                if (std::find(ordered.begin(), ordered.end(), next) == ordered.end())
                    return false;
            return true;
        });
        // A cycle cannot be ordered; the rest keeps the order added.
        if (ready == left.end())
            ready = left.begin();
        ordered.push_back(*ready);
        left.erase(ready);
    }
    return ordered;
}

// A failing filter does not end the loop: the others still get the call, and the first error is
// returned. Other success codes, such as S_FALSE, are reported as S_OK. m_state changes only if no
// filter failed, except that a stop is recorded regardless.
HRESULT CFilterGraph::ChangeState(FILTER_STATE target)
{
    CAutoLock lock(m_lock);
    HRESULT result = S_OK;
    for (IBaseFilter* filter : DownstreamFirst()) {
        HRESULT hr = S_OK;
        if (target == State_Stopped)
            hr = filter->Stop();
        else if (target == State_Paused)
            hr = filter->Pause();
        else
            hr = filter->Run(0);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    if (SUCCEEDED(result) || target == State_Stopped)
        m_state = target;
    return result;
}

HRESULT CFilterGraph::Run()
{
    CAutoLock lock(m_lock);
    // A stopped graph pauses first, so that every filter has been paused before the first one
    // runs.
    if (m_state == State_Stopped) {
        const HRESULT hr = ChangeState(State_Paused);
        if (FAILED(hr))
            return hr;
    }
    return ChangeState(State_Running);
}

HRESULT CFilterGraph::Pause()
{
    return ChangeState(State_Paused);
}

HRESULT CFilterGraph::Stop()
{
    const HRESULT hr = ChangeState(State_Stopped);
    // Cleared after the filters have stopped, so events they queued while stopping are discarded
    // too. By now ChangeState has released m_lock, so the two locks are not nested.
    std::lock_guard<std::mutex> events(m_eventMutex);
    m_events.clear();
    return hr;
}

// Ignores the timeout and reports the state last recorded by ChangeState, without asking the
// filters.
HRESULT CFilterGraph::GetState(long, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *state = m_state;
    return S_OK;
}

HRESULT CFilterGraph::Notify(long code, LONG_PTR param1, LONG_PTR param2)
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    m_events.push_back({code, param1, param2});
    m_eventQueued.notify_all();
    // The QPointer turns null when the window object is destroyed, which ends the posting. The
    // message carries only the instance value; the receiver fetches the event with GetEvent.
    if (m_notifyWindow)
        PostMessage(m_notifyWindow.data(), m_notifyMessage, 0, m_notifyInstance);
    return S_OK;
}

HRESULT CFilterGraph::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs)
{
    if (!code || !param1 || !param2)
        return E_POINTER;
    std::unique_lock<std::mutex> lock(m_eventMutex);
    auto queued = [this] { return !m_events.empty(); };
    // A negative timeout waits without limit, and zero only looks: an empty queue then gives
    // E_ABORT at once. The predicate is checked before waiting, so an event queued earlier is not
    // missed.
    if (timeoutMs < 0)
        m_eventQueued.wait(lock, queued);
    else if (!m_eventQueued.wait_for(lock, std::chrono::milliseconds(timeoutMs), queued))
        return E_ABORT;
    const Event event = m_events.front();
    m_events.pop_front();
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

HRESULT CFilterGraph::SetNotifyWindow(QObject* window, UINT message, LONG_PTR instance)
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    m_notifyWindow = window;
    m_notifyMessage = message;
    m_notifyInstance = instance;
    return S_OK;
}

ComPtr<IMediaSeeking> CFilterGraph::Seeker()
{
    CAutoLock lock(m_lock);
    for (const Entry& entry : m_filters) {
        if (ComPtr<IMediaSeeking> seeking = entry.filter.As<IMediaSeeking>(Iid::MediaSeeking))
            return seeking;
    }
    return nullptr;
}

// Forms a whole function body, as it declares a local and returns. The local holds a reference
// during the call, which runs after Seeker has released m_lock.
#define KS_FORWARD_SEEK(call)                        \
    ComPtr<IMediaSeeking> seeking = Seeker();        \
    return seeking ? seeking->call : E_NOTIMPL

HRESULT CFilterGraph::GetCapabilities(DWORD* caps) { KS_FORWARD_SEEK(GetCapabilities(caps)); }
HRESULT CFilterGraph::CheckCapabilities(DWORD* caps) { KS_FORWARD_SEEK(CheckCapabilities(caps)); }
HRESULT CFilterGraph::IsFormatSupported(const GUID* format) { KS_FORWARD_SEEK(IsFormatSupported(format)); }
HRESULT CFilterGraph::QueryPreferredFormat(GUID* format) { KS_FORWARD_SEEK(QueryPreferredFormat(format)); }
HRESULT CFilterGraph::GetTimeFormat(GUID* format) { KS_FORWARD_SEEK(GetTimeFormat(format)); }
HRESULT CFilterGraph::IsUsingTimeFormat(const GUID* format) { KS_FORWARD_SEEK(IsUsingTimeFormat(format)); }
HRESULT CFilterGraph::GetDuration(int64_t* duration) { KS_FORWARD_SEEK(GetDuration(duration)); }
HRESULT CFilterGraph::GetStopPosition(int64_t* stop) { KS_FORWARD_SEEK(GetStopPosition(stop)); }
HRESULT CFilterGraph::GetCurrentPosition(int64_t* current) { KS_FORWARD_SEEK(GetCurrentPosition(current)); }
HRESULT CFilterGraph::GetPositions(int64_t* current, int64_t* stop) { KS_FORWARD_SEEK(GetPositions(current, stop)); }
HRESULT CFilterGraph::GetAvailable(int64_t* earliest, int64_t* latest) { KS_FORWARD_SEEK(GetAvailable(earliest, latest)); }
HRESULT CFilterGraph::SetRate(double rate) { KS_FORWARD_SEEK(SetRate(rate)); }
HRESULT CFilterGraph::GetRate(double* rate) { KS_FORWARD_SEEK(GetRate(rate)); }
HRESULT CFilterGraph::GetPreroll(int64_t* preroll) { KS_FORWARD_SEEK(GetPreroll(preroll)); }
HRESULT CFilterGraph::SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags)
{
    KS_FORWARD_SEEK(SetPositions(current, currentFlags, stop, stopFlags));
}

// The graph's own time format is media time; a graph without a seeking
// filter still accepts it, so that a player can set it before loading.
HRESULT CFilterGraph::SetTimeFormat(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}
