#pragma once

// Plays a library sound for preview: builds a graph over the sound's bytes
// (the memory source, then the WAVE parser or the MPEG audio splitter, then
// a decoder and the audio output), plays, pauses, stops and seeks it, and has
// the graph post kSoundPlayerNotify to the owning window whenever events
// wait. The player keeps its own reference to the bytes, so the caller may
// free or replace the sound's data at any time.

#include "library/sound/ByteStream.h"
#include "platform/media/Unknown.h"

class CMemorySourceFilter;
class CAudioSplitterFilter;

// WM_USER + 498: graph events are waiting.
constexpr UINT kSoundPlayerNotify = 0x5F2;

class CSoundPlayer
{
public:
    CSoundPlayer();
    virtual ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // False when a graph already exists or none can be made.
    bool CreateGraph();
    bool QueryGraphInterfaces();
    // Copies the bytes; false for a negative size.
    bool LoadFromMemory(const BYTE* data, int32_t size);
    bool LoadFromMemory(SoundBytes bytes);
    bool SetNotifyWindow(QObject* window);
    // False when nothing was loaded that a sound device plays.
    bool Play();
    bool Pause();
    bool Stop();
    bool IsRunning();
    bool IsPaused();
    bool IsStopped();
    bool SetPosition(double seconds);
    IMediaEventEx* GetMediaEvent() const { return m_events.Get(); }
    void ReleaseAll();

    // For tests and the pane: the graph and the filters in it.
    IGraphBuilder* Graph() const { return m_graph.Get(); }
    CMemorySourceFilter* Source() const { return m_source.Get(); }
    CAudioSplitterFilter* Splitter() const { return m_splitter.Get(); }

private:
    bool IsInState(FILTER_STATE wanted);

    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEventEx> m_events;
    ComPtr<IMediaSeeking> m_seeking;
    ComPtr<CMemorySourceFilter> m_source;
    ComPtr<CAudioSplitterFilter> m_splitter;
    // The bytes were loaded and reach a sound device: Play has something
    // to play.
    bool m_loaded = false;
};
