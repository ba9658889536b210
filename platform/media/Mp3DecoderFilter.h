#pragma once

// The MP3 decoder: takes MPEG audio Layer III frames (one per sample, as a
// splitter sends them) and delivers 16-bit PCM through the playback module's
// decoder (PlaybackModule.h).

#include "platform/media/BasePins.h"

#include <memory>
#include <mutex>

class IMp3Stream;

class CMp3DecoderFilter;

class CMp3DecoderInputPin final : public CBaseInputPin
{
public:
    explicit CMp3DecoderInputPin(CMp3DecoderFilter* filter);

    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CMp3DecoderFilter* const m_decoder;
};

class CMp3DecoderOutputPin final : public CBaseOutputPin
{
public:
    explicit CMp3DecoderOutputPin(CMp3DecoderFilter* filter);

    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;

private:
    CMp3DecoderFilter* const m_decoder;
};

class CMp3DecoderFilter final : public CBaseFilter
{
public:
    static constexpr GUID kClassId{0x6B0F2C31, 0x8E47, 0x4C5D, {0xB1, 0x2A, 0x93, 0x0E, 0x6F, 0x52, 0x18, 0xC4}};

    CMp3DecoderFilter();
    ~CMp3DecoderFilter() override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    HRESULT Pause() override;

private:
    friend class CMp3DecoderInputPin;
    friend class CMp3DecoderOutputPin;
    // The PCM type that follows from the connected input's wave format.
    bool OutputType(CMediaType& type) const;
    // Opens a fresh decoder for the input's rate and channels.
    bool ResetDecoder();
    // Feeds the bytes and delivers every sample that decodes.
    HRESULT Decode(const BYTE* data, size_t size);

    CCritSec m_filterLock;
    std::mutex m_streamLock;
    std::unique_ptr<CMp3DecoderInputPin> m_input;
    std::unique_ptr<CMp3DecoderOutputPin> m_output;
    std::unique_ptr<IMp3Stream> m_stream;
};
