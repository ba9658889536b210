#pragma once

// A downstream filter for tests: one input pin that accepts any type (or
// only audio of one wave tag), records every sample, end of stream, flush
// and new segment in order, and answers Receive with a chosen result.

#include "platform/media/BasePins.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

struct SinkRecord
{
    enum Kind { Sample, EndOfStream, BeginFlush, EndFlush, NewSegment } kind;
    long size = 0;
    bool timed = false;
    REFERENCE_TIME start = 0, stop = 0;
    bool preroll = false, sync = false;
    std::vector<BYTE> bytes;
};

class CTestSinkFilter;

class CTestSinkPin final : public CBaseInputPin
{
public:
    explicit CTestSinkPin(CTestSinkFilter* filter);
    HRESULT CheckMediaType(const CMediaType& type) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CTestSinkFilter* const m_sink;
};

class CTestSinkFilter final : public CBaseFilter
{
public:
    CTestSinkFilter();
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pin.get() : nullptr; }
    CTestSinkPin* Pin() const { return m_pin.get(); }

    // Waits (up to 30 s) until the predicate holds for the records.
    bool WaitFor(const std::function<bool(const std::vector<SinkRecord>&)>& ready);
    bool WaitForCount(SinkRecord::Kind kind, size_t count);
    std::vector<SinkRecord> Records();
    size_t Count(SinkRecord::Kind kind);

    std::atomic<HRESULT> m_receiveResult{S_OK};
    WORD m_acceptedTag = 0;  // 0: any type

private:
    friend class CTestSinkPin;
    void Add(SinkRecord record);

    CCritSec m_lock;
    std::unique_ptr<CTestSinkPin> m_pin;
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::vector<SinkRecord> m_records;
};
