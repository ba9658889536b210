#pragma once

// The MPEG audio splitter "AudioSplitter": pulls an MPEG audio Layer III
// byte stream from an upstream IAsyncReader, finds its frames with
// CAudioFrameParser and pushes one time-stamped sample per frame out of its
// output pin. Seeks and plays at a rate through IMediaSeeking, on the filter
// and on its output pin.

#include "library/sound/AudioFrameParser.h"
#include "library/sound/SplitterOutputPin.h"
#include "platform/media/MediaTimeSeeking.h"

#include <memory>
#include <vector>

class CAudioSplitterFilter;

class CSplitterInputPin final : public CBasePin
{
public:
    CSplitterInputPin(CAudioSplitterFilter* filter, CCritSec* lock);
    ~CSplitterInputPin() override;

    HRESULT CheckMediaType(const CMediaType&) override { return S_OK; }
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override { return S_OK; }
    HRESULT EndOfStream() override { return S_OK; }
    HRESULT BeginFlush() override { return E_UNEXPECTED; }
    HRESULT EndFlush() override { return E_UNEXPECTED; }

    IAsyncReader* Reader() const { return m_reader.Get(); }

private:
    CAudioSplitterFilter* const m_splitter;
    ComPtr<IAsyncReader> m_reader;
};

class CAudioSplitterFilter final : public CBaseFilter, public CAMThread, public CMediaTimeSeeking
{
public:
    static constexpr GUID kClassId{0x8DEA707A, 0x80B8, 0x4972, {0x80, 0x1C, 0x25, 0xFD, 0xF8, 0x25, 0xCE, 0xA0}};
    static constexpr DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards
                                           | AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetStopPos
                                           | AM_SEEKING_CanGetDuration;

    CAudioSplitterFilter();
    ~CAudioSplitterFilter() override;
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;

    HRESULT GetCapabilities(DWORD* caps) override;
    HRESULT GetDuration(int64_t* duration) override;
    HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;

    HRESULT OnInputConnect(int direction, CSplitterInputPin* pin);
    HRESULT OnInputDisconnect();
    HRESULT OpenStream(IAsyncReader* reader);
    // Seeking from the filter's or the output pin's interface; the same
    // request from the other one is not performed twice.
    HRESULT SetPositionsFrom(void* requester, int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags);

    CSplitterOutputPin* OutputPin() const { return m_output.get(); }
    CAudioFrameParser* Parser() const { return m_parser.get(); }
    const CMediaType& MediaType() const { return m_mediaType; }

protected:
    DWORD ThreadProc() override;

private:
    void SeekToTime(int64_t time);
    void ReadFrames();
    HRESULT OfferPacket(std::unique_ptr<CAudioPacket> packet);

    CCritSec m_filterLock;
    CMediaType m_mediaType;
    ComPtr<IAsyncReader> m_reader;
    std::unique_ptr<CAudioFrameParser> m_parser;
    std::atomic<int64_t> m_currentTime{0};
    std::atomic<int64_t> m_stop{0};
    std::atomic<int64_t> m_position{0};
    std::atomic<int64_t> m_seekStart{0};
    std::atomic<int64_t> m_seekStop{0};
    std::atomic<double> m_rate{1.0};
    CEvent m_go{false};
    std::unique_ptr<CSplitterInputPin> m_input;
    std::unique_ptr<CSplitterOutputPin> m_output;
    int64_t m_lastCurrent = kNoTime;
    int64_t m_lastStop = kNoTime;
    std::vector<void*> m_requesters;
};
