#include "library/sound/SoundPlayer.h"

#include "library/sound/AudioSplitterFilter.h"
#include "library/sound/MemorySourceFilter.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/GraphHelpers.h"

#include <new>

CSoundPlayer::CSoundPlayer() = default;

CSoundPlayer::~CSoundPlayer()
{
    ReleaseAll();
}

bool CSoundPlayer::CreateGraph()
{
    if (m_graph)
        return false;
    if (FAILED(CreateFilterGraph(m_graph.Out()))) {
        m_graph.Reset();
        return false;
    }
    return QueryGraphInterfaces();
}

bool CSoundPlayer::QueryGraphInterfaces()
{
    if (!m_graph)
        return false;
    m_control = m_graph.As<IMediaControl>(Iid::MediaControl);
    m_events = m_graph.As<IMediaEventEx>(Iid::MediaEventEx);
    m_seeking = m_graph.As<IMediaSeeking>(Iid::MediaSeeking);
    if (m_seeking)
        m_seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    return m_control && m_events && m_seeking;
}

bool CSoundPlayer::LoadFromMemory(const BYTE* data, int32_t size)
{
    if (size < 0 || (!data && size > 0))
        return false;
    SoundBytes bytes;
    try {
        bytes = std::make_shared<const std::vector<BYTE>>(data, data + size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return LoadFromMemory(std::move(bytes));
}

bool CSoundPlayer::LoadFromMemory(SoundBytes bytes)
{
    if (!m_graph)
        return false;
    auto* source = new (std::nothrow) CMemorySourceFilter;
    if (!source)
        return false;
    m_source = ComPtr<CMemorySourceFilter>(source);
    if (FAILED(m_graph->AddFilter(source, "AudioMemSource")))
        return false;
    source->LoadBuffer(std::move(bytes));
    IBaseFilter* renderFrom = source;
    if (!source->IsWave()) {
        auto* splitter = new (std::nothrow) CAudioSplitterFilter;
        if (!splitter)
            return false;
        m_splitter = ComPtr<CAudioSplitterFilter>(splitter);
        if (FAILED(m_graph->AddFilter(splitter, "AudioSplitter")))
            return false;
        ConnectFilters(m_graph.Get(), source, splitter);
        renderFrom = splitter;
    }
    ComPtr<IPin> pin;
    if (FAILED(FindUnconnectedOutputPin(renderFrom, pin.Out())))
        return false;
    m_loaded = m_graph->Render(pin.Get()) == S_OK;
    return m_loaded;
}

bool CSoundPlayer::SetNotifyWindow(QObject* window)
{
    if (!m_events)
        return false;
    m_events->SetNotifyWindow(window, kSoundPlayerNotify, 0);
    return true;
}

bool CSoundPlayer::IsInState(FILTER_STATE wanted)
{
    if (!m_graph || !m_control)
        return false;
    FILTER_STATE state = State_Stopped;
    return SUCCEEDED(m_control->GetState(10, &state)) && state == wanted;
}

bool CSoundPlayer::IsRunning()
{
    return IsInState(State_Running);
}

bool CSoundPlayer::IsPaused()
{
    return IsInState(State_Paused);
}

bool CSoundPlayer::IsStopped()
{
    return IsInState(State_Stopped);
}

bool CSoundPlayer::Play()
{
    if (!m_graph || !m_control || !m_loaded)
        return false;
    return IsRunning() || SUCCEEDED(m_control->Run());
}

bool CSoundPlayer::Pause()
{
    if (!m_graph || !m_control)
        return false;
    return IsPaused() || SUCCEEDED(m_control->Pause());
}

bool CSoundPlayer::Stop()
{
    if (!m_graph || !m_control)
        return false;
    return IsStopped() || SUCCEEDED(m_control->Stop());
}

bool CSoundPlayer::SetPosition(double seconds)
{
    if (!m_seeking)
        return false;
    int64_t current = static_cast<int64_t>(seconds * static_cast<double>(kUnitsPerSecond));
    return SUCCEEDED(m_seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                                             nullptr, AM_SEEKING_NoPositioning));
}

void CSoundPlayer::ReleaseAll()
{
    m_seeking.Reset();
    m_control.Reset();
    m_events.Reset();
    m_graph.Reset();
    m_source.Reset();
    m_splitter.Reset();
    m_loaded = false;
}
