#pragma once

// The memory source "AudioMemSource": makes a block of sound bytes readable
// by the graph through one pull-model output pin ("Output", IAsyncReader),
// offering a stream type that says whether the bytes are a RIFF WAVE image
// or MPEG audio.

#include "library/sound/AsyncReadEngine.h"
#include "platform/media/BasePins.h"

#include <memory>

class CMemorySourceFilter;

class CMemorySourcePin final : public CBasePin, public IAsyncReader
{
public:
    CMemorySourcePin(CMemorySourceFilter* filter, CAsyncReadEngine* engine, CCritSec* lock);
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    HRESULT RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props, IMemAllocator** actual) override;
    HRESULT Request(IMediaSample* sample, DWORD_PTR user) override;
    HRESULT WaitForNext(DWORD timeoutMs, IMediaSample** sample, DWORD_PTR* user) override;
    HRESULT SyncReadAligned(IMediaSample* sample) override;
    HRESULT SyncRead(int64_t position, LONG length, BYTE* buffer) override;
    HRESULT Length(int64_t* total, int64_t* available) override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

    HRESULT Connect(IPin* receivePin, const CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;

    // Makes the allocator the pin offers when the preferred one will not do.
    HRESULT InitAllocator(IMemAllocator** allocator);

private:
    // The byte range of a sample's times, cut to the data; the sample's stop
    // time is rewritten when cut.
    HRESULT SampleRange(IMediaSample* sample, int64_t& position, LONG& length, BYTE*& buffer);

    CMemorySourceFilter* const m_source;
    CAsyncReadEngine* const m_engine;
    std::atomic<bool> m_queried{false};
};

class CMemorySourceFilter final : public CBaseFilter
{
public:
    static constexpr GUID kClassId{0x9656D632, 0x17F8, 0x48D0, {0x96, 0x39, 0xA0, 0x86, 0x84, 0xCC, 0xEF, 0xF0}};

    CMemorySourceFilter();
    ~CMemorySourceFilter() override;
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    HRESULT Connect(IPin* pin, const CMediaType* type);

    // Takes the bytes (holding a reference to them) and classifies them.
    HRESULT LoadBuffer(SoundBytes bytes);
    bool IsWave() const { return m_wave != 0; }
    const CMediaType& MediaType() const { return m_mediaType; }

private:
    CCritSec m_filterLock;
    // Declared before the engine: the engine's worker reads the stream, so
    // the engine (and its thread) must go first.
    CMemoryByteStream m_stream;
    CAsyncReadEngine m_engine;
    std::unique_ptr<CMemorySourcePin> m_pin;
    CMediaType m_mediaType;
    int64_t m_length = 0;
    SoundBytes m_bytes;
    int m_wave = 0;
};

// True when the bytes are a RIFF WAVE image with a "fmt " chunk (the rule
// by which the source offers a WAVE stream).
bool IsWaveImage(const BYTE* data, uint64_t length);
