#pragma once

// The WAVE parser: pulls a RIFF WAVE image through IAsyncReader, finds its
// "fmt " and "data" chunks and pushes the PCM samples downstream in blocks of
// a tenth of a second from a worker thread. Seeks absolute positions.

#include "platform/Event.h"
#include "platform/media/AMThread.h"
#include "platform/media/MediaTimeSeeking.h"
#include "platform/media/BasePins.h"

#include <memory>

class CWaveParserFilter;

class CWaveParserInputPin final : public CBasePin
{
public:
    explicit CWaveParserInputPin(CWaveParserFilter* filter);

    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;

private:
    CWaveParserFilter* const m_parser;
};

class CWaveParserOutputPin final : public CBaseOutputPin
{
public:
    explicit CWaveParserOutputPin(CWaveParserFilter* filter);

    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;

private:
    CWaveParserFilter* const m_parser;
};

class CWaveParserFilter final : public CBaseFilter, public CAMThread, public CMediaTimeSeeking
{
public:
    static constexpr GUID kClassId{0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

    CWaveParserFilter();
    ~CWaveParserFilter() override;
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    HRESULT Stop() override;
    HRESULT Pause() override;

    HRESULT GetCapabilities(DWORD* caps) override;
    HRESULT GetDuration(int64_t* duration) override;
    HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT SetRate(double rate) override { return rate == 1.0 ? S_OK : E_NOTIMPL; }
    HRESULT GetRate(double* rate) override;

    // The wave format and where the samples lie, once the input connected.
    const WAVEFORMATEX& Format() const { return m_format; }
    uint64_t DataOffset() const { return m_dataOffset; }
    uint64_t DataSize() const { return m_dataSize; }

protected:
    DWORD ThreadProc() override;

private:
    friend class CWaveParserInputPin;
    friend class CWaveParserOutputPin;
    // Reads the chunks; E_FAIL (VFW_E_INVALIDMEDIATYPE) for a file without
    // PCM samples or whose chunks lie outside it.
    HRESULT ParseHeader(IAsyncReader* reader);
    REFERENCE_TIME BytesToTime(uint64_t bytes) const;
    bool OutputType(CMediaType& type) const;

    CCritSec m_filterLock;
    std::unique_ptr<CWaveParserInputPin> m_input;
    std::unique_ptr<CWaveParserOutputPin> m_output;
    ComPtr<IAsyncReader> m_reader;
    WAVEFORMATEX m_format;
    uint64_t m_dataOffset = 0;
    uint64_t m_dataSize = 0;
    std::atomic<uint64_t> m_seekBytes{0};  // from the data's start
    CEvent m_go{false};
};
