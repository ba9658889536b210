/*
 * Records what reaches the pin, in order of arrival, so that a test on another thread can wait for
 * it and inspect it. The pin's methods build a record and pass it to Add, which stores it under
 * m_mutex and wakes the waiting test; readers get copies of the list.
 */
#include "TestSinkFilter.h"

#include <chrono>

CTestSinkPin::CTestSinkPin(CTestSinkFilter* filter) : CBaseInputPin(filter, &filter->m_lock, "In"), m_sink(filter)
{
}

HRESULT CTestSinkPin::CheckMediaType(const CMediaType& type)
{
    if (m_sink->m_acceptedTag == 0)
        return S_OK;
    WAVEFORMATEX wave;
    return type.GetWaveFormat(wave) && wave.wFormatTag == m_sink->m_acceptedTag ? S_OK : S_FALSE;
}

HRESULT CTestSinkPin::Receive(IMediaSample* sample)
{
    // The base class decides first, and a sample it turns down is not recorded. The chosen result
    // is returned only after recording, so a refused sample still shows up in the list.
    const HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    SinkRecord record{SinkRecord::Sample};
    record.size = sample->GetActualDataLength();
    record.timed = sample->GetTime(&record.start, &record.stop) == S_OK;
    // A plain no is S_FALSE, also a success code, so only S_OK counts as yes.
    record.preroll = sample->IsPreroll() == S_OK;
    record.sync = sample->IsSyncPoint() == S_OK;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    record.bytes.assign(data, data + record.size);
    m_sink->Add(record);
    return m_sink->m_receiveResult;
}

HRESULT CTestSinkPin::EndOfStream()
{
    m_sink->Add({SinkRecord::EndOfStream});
    return S_OK;
}

HRESULT CTestSinkPin::BeginFlush()
{
    m_sink->Add({SinkRecord::BeginFlush});
    return CBaseInputPin::BeginFlush();
}

HRESULT CTestSinkPin::EndFlush()
{
    m_sink->Add({SinkRecord::EndFlush});
    return CBaseInputPin::EndFlush();
}

HRESULT CTestSinkPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double)
{
    SinkRecord record{SinkRecord::NewSegment};
    record.start = start;
    record.stop = stop;
    m_sink->Add(record);
    return S_OK;
}

CTestSinkFilter::CTestSinkFilter()
    : CBaseFilter(&m_lock, GUID{0x11111111, 0, 0, {}}), m_pin(std::make_unique<CTestSinkPin>(this))
{
}

void CTestSinkFilter::Add(SinkRecord record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(std::move(record));
    m_added.notify_all();
}

bool CTestSinkFilter::WaitFor(const std::function<bool(const std::vector<SinkRecord>&)>& ready)
{
    // The predicate runs with m_mutex held, so it must use the list it is given; calling Records
    // or Count from it would lock the same mutex twice. False means the time ran out.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_added.wait_for(lock, std::chrono::seconds(30), [&] { return ready(m_records); });
}

bool CTestSinkFilter::WaitForCount(SinkRecord::Kind kind, size_t count)
{
    return WaitFor([&](const std::vector<SinkRecord>& records) {
        size_t n = 0;
        for (const SinkRecord& r : records)
            n += r.kind == kind;
        return n >= count;
    });
}

std::vector<SinkRecord> CTestSinkFilter::Records()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

size_t CTestSinkFilter::Count(SinkRecord::Kind kind)
{
    size_t n = 0;
    for (const SinkRecord& r : Records())
        n += r.kind == kind;
    return n;
}
