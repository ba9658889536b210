/*
 * Opens the MPEG stream when the input pin connects, then turns it into time-stamped packets on a
 * worker thread. Pause from the stopped state starts the worker, which positions the parser, waits
 * for m_go, and reads frames into the output pin's queue. Request 0 ends the worker; another
 * request makes it start a new pass from m_seekStart and m_seekStop. Stop and SetPositionsFrom
 * hold the filter lock and put a flush around their call to the worker.
 */
#include "library/sound/AudioSplitterFilter.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

CSplitterInputPin::CSplitterInputPin(CAudioSplitterFilter* filter, CCritSec* lock)
    : CBasePin(filter, lock, "Input", PINDIR_INPUT), m_splitter(filter)
{
}

CSplitterInputPin::~CSplitterInputPin() = default;

HRESULT CSplitterInputPin::CheckConnect(IPin* pin)
{
    const HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    // Only tests that the peer offers IAsyncReader; the reader that is kept is fetched in
    // CompleteConnect.
    return ComPtr<IPin>(pin).As<IAsyncReader>(Iid::AsyncReader) ? S_OK : E_NOINTERFACE;
}

HRESULT CSplitterInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = CBasePin::CompleteConnect(receivePin);
    if (FAILED(hr))
        return hr;
    m_reader = ComPtr<IPin>(receivePin).As<IAsyncReader>(Iid::AsyncReader);
    if (!m_reader)
        return E_NOINTERFACE;
    // m_reader must be set before this call, because OnInputConnect fetches it back through
    // Reader(). A stream that fails to open drops it again.
    hr = m_splitter->OnInputConnect(PINDIR_INPUT, this);
    if (FAILED(hr))
        m_reader.Reset();
    return hr;
}

HRESULT CSplitterInputPin::BreakConnect()
{
    CBasePin::BreakConnect();
    m_splitter->OnInputDisconnect();
    m_reader.Reset();
    return S_OK;
}

CAudioSplitterFilter::CAudioSplitterFilter()
    : CBaseFilter(&m_filterLock, kClassId), m_input(std::make_unique<CSplitterInputPin>(this, &m_filterLock))
{
}

CAudioSplitterFilter::~CAudioSplitterFilter()
{
    CAutoLock lock(m_filterLock);
    // The worker uses m_output and the parser, so it has to end before the pins go.
    StopThread(0);
    m_output.reset();
    m_input.reset();
}

HRESULT CAudioSplitterFilter::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::MediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), out);
    return CBaseFilter::NonDelegatingQueryInterface(iid, out);
}

int CAudioSplitterFilter::GetPinCount()
{
    // The output pin is made by OpenStream, so the filter shows one pin until a stream has opened;
    // a disconnect keeps the second.
    return m_output ? 2 : 1;
}

CBasePin* CAudioSplitterFilter::GetPin(int n)
{
    CAutoLock lock(m_filterLock);
    if (n == 0)
        return m_input.get();
    if (n == 1)
        return m_output.get();
    return nullptr;
}

HRESULT CAudioSplitterFilter::Stop()
{
    CAutoLock lock(m_filterLock);
    // The flush begins before the worker is stopped and ends after it, so whatever the worker
    // still queues in between falls inside the flush.
    if (m_output)
        m_output->DeliverBeginFlush();
    StopThread(0);
    if (m_output)
        m_output->DeliverEndFlush();
    m_go.SetEvent();
    const HRESULT hr = CBaseFilter::Stop();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CAudioSplitterFilter::Pause()
{
    CAutoLock lock(m_filterLock);
    // Read before the base class changes the state: only the step from stopped needs a new worker,
    // while pausing a running graph keeps the present one.
    const bool wasStopped = m_state == State_Stopped;
    const HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr))
        return hr;
    if (wasStopped)
        Create();
    return S_OK;
}

HRESULT CAudioSplitterFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(m_filterLock);
    const HRESULT hr = CBaseFilter::Run(start);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CAudioSplitterFilter::OnInputConnect(int direction, CSplitterInputPin* pin)
{
    if (!pin)
        return E_POINTER;
    if (direction == PINDIR_OUTPUT)
        return S_OK;
    if (direction != PINDIR_INPUT)
        return E_UNEXPECTED;
    IAsyncReader* reader = pin->Reader();
    if (!reader)
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = OpenStream(reader);
    if (FAILED(hr))
        return hr;
    m_reader = ComPtr<IAsyncReader>(reader);
    return S_OK;
}

HRESULT CAudioSplitterFilter::OpenStream(IAsyncReader* reader)
{
    if (!reader)
        return E_POINTER;
    // Dropped first, so a stream that fails to parse leaves m_parser null, a state that
    // GetDuration and ThreadProc check for.
    m_parser.reset();
    HRESULT hr = S_OK;
    auto parser = std::unique_ptr<CAudioFrameParser>(new (std::nothrow) CAudioFrameParser(reader, &hr));
    if (!parser)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    m_parser = std::move(parser);
    m_mediaType = m_parser->MediaType();
    m_output.reset(new (std::nothrow) CSplitterOutputPin(m_mediaType, "OutPin", this, &m_filterLock, &hr, 0));
    if (!m_output || FAILED(hr))
        return E_FAIL;
    m_position = 0;
    m_currentTime = 0;
    m_seekStart = 0;
    m_stop = m_parser->Duration();
    m_seekStop = m_parser->Duration();
    return S_OK;
}

HRESULT CAudioSplitterFilter::OnInputDisconnect()
{
    if (!m_output)
        return S_OK;
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // Both ends are disconnected, since each pin gives up only its own side of the connection.
    if (IPin* peer = m_output->GetConnected())
        peer->Disconnect();
    m_output->Disconnect();
    m_reader.Reset();
    return S_OK;
}

HRESULT CAudioSplitterFilter::SetPositionsFrom(void* requester, int64_t* current, DWORD currentFlags, int64_t* stop,
                                               DWORD stopFlags)
{
    CAutoLock lock(m_filterLock);
    const DWORD currentMode = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stopMode = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((!current && !stop) || (currentMode == 0 && stopMode == 0))
        return S_OK;
    // With m_position 50 and m_stop 200, a relative current of 20 gives 70. A stop of 30 then
    // gives 230 when relative, which counts from the old stop, and 100 when incremental, which
    // counts from the new current.
    int64_t newCurrent = m_position;
    if (current) {
        if (currentMode == AM_SEEKING_AbsolutePositioning)
            newCurrent = *current;
        else if (currentMode != AM_SEEKING_NoPositioning)
            newCurrent = m_position + *current;
    }
    int64_t newStop = m_stop;
    if (stop) {
        if (stopMode == AM_SEEKING_AbsolutePositioning)
            newStop = *stop;
        else if (stopMode == AM_SEEKING_RelativePositioning)
            newStop = m_stop + *stop;
        else if (stopMode == AM_SEEKING_IncrementalPositioning)
            newStop = newCurrent + *stop;
    }
    if (newCurrent == m_position && newStop == m_stop)
        return S_OK;
    // The same target arriving from a second requester is only recorded. If the filter seeks to 70
    // and the output pin then asks for 70, the second call does nothing; a repeat from a requester
    // already listed is a new seek and is performed.
    if (newCurrent == m_lastCurrent && newStop == m_lastStop) {
        if (std::find(m_requesters.begin(), m_requesters.end(), requester) == m_requesters.end()) {
            m_requesters.push_back(requester);
            return S_OK;
        }
    }
    m_lastCurrent = newCurrent;
    m_lastStop = newStop;
    m_requesters.assign(1, requester);
    // The worker picks up m_seekStart and m_seekStop at the top of its next pass; m_stop changes
    // only then.
    m_seekStop = newStop;
    m_position = newCurrent;
    m_seekStart = newCurrent;
    if (ThreadExists() && m_output) {
        m_output->DeliverBeginFlush();
        // Returns once the worker has left its read loop and moved the parser, because it replies
        // after SeekToTime. It then waits for m_go, which is set after the flush has ended, so no
        // packet of the new position is lost in the flush.
        CallWorker(1);
        m_output->DeliverEndFlush();
        m_go.SetEvent();
    }
    return S_OK;
}

// Maps time to bytes in proportion, which is exact only for a constant bit rate. With audio from
// byte 1000 to 101000 and a duration of 200, time 50 is a share of 0.25 and lands on byte 26000.
// The frame search then finds the next header, and that frame is stamped with the requested time.
// Without a known duration it goes to the start.
void CAudioSplitterFilter::SeekToTime(int64_t time)
{
    const int64_t start = m_parser->AudioStart();
    const int64_t end = m_parser->DataEnd();
    const int64_t duration = m_parser->Duration();
    if (time > 0 && duration > 0) {
        const double share = static_cast<double>(time) / static_cast<double>(duration);
        m_parser->Seek(start + static_cast<int64_t>(share * static_cast<double>(end - start)));
        m_currentTime = time;
    } else {
        m_parser->Seek(start);
        m_currentTime = 0;
    }
}

DWORD CAudioSplitterFilter::ThreadProc()
{
    if (!m_parser) {
        // With nothing to read the worker still answers each request, since a caller waiting for
        // the reply would otherwise hang.
        for (;;) {
            if (GetRequest() == 0) {
                MarkEnded();
                Reply(0);
                return 0;
            }
            Reply(0);
        }
    }
    m_go.SetEvent();
    // The first pass was not started by a request, so there is nobody to reply to; later passes
    // owe a reply, given once the parser is in place.
    bool byCommand = false;
    for (;;) {
        m_currentTime = m_seekStart.load();
        m_stop = m_seekStop.load();
        SeekToTime(m_currentTime);
        if (byCommand)
            Reply(0);
        m_go.Wait();
        if (m_output && m_output->IsConnected())
            m_output->DeliverNewSegment(m_currentTime, m_stop, m_rate);
        ReadFrames();
        // A pass cut short by a waiting request is not the end of the stream, so the end marker is
        // queued only when none is pending.
        if (!CheckRequest() && m_output)
            m_output->EnqueueEndOfStream();
        // Blocks after the data has run out, which keeps the thread alive for a later seek.
        if (GetRequest() == 0) {
            MarkEnded();
            Reply(0);
            return 0;
        }
        byCommand = true;
    }
}

void CAudioSplitterFilter::ReadFrames()
{
    HRESULT last = S_OK;
    // S_FALSE counts as success here, so frames offered to an unconnected output are dropped while
    // reading goes on; a failure code ends the pass.
    while (last >= 0) {
        if (CheckRequest() || m_parser->GetBytePosition() >= m_parser->DataEnd() - 9)
            return;
        int length = 0;
        int64_t duration = 0;
        const int64_t before = m_parser->GetBytePosition();
        if (!m_parser->FindNextFrame(&length, &duration, CAudioFrameParser::kScanWindow)) {
            // A search that cannot move on (a failing reader) ends the data.
            if (m_parser->GetBytePosition() == before)
                return;
            // The window held no frame but the position moved, so the search goes on from there
            // after a short pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        auto packet = std::make_unique<CAudioPacket>();
        packet->m_bytes.resize(static_cast<size_t>(length));
        // A frame that cannot be read whole (one cut off by the end of the
        // data) is not delivered.
        if (m_parser->ReadBytes(packet->m_bytes.data(), length) != S_OK)
            continue;
        // Stamps are a running sum, so each frame starts where the last delivered one stopped.
        // MPEG-1 frames at 48 kHz last 24 ms, or 240000 units; from zero, the third runs from
        // 480000 to 720000.
        packet->m_start = m_currentTime;
        packet->m_stop = m_currentTime + duration;
        packet->m_syncPoint = true;
        last = OfferPacket(std::move(packet));
        m_currentTime += duration;
    }
}

HRESULT CAudioSplitterFilter::OfferPacket(std::unique_ptr<CAudioPacket> packet)
{
    if (!m_output || !m_output->IsConnected())
        return S_FALSE;
    // The position follows the packet being queued, so GetPositions runs ahead of what has been
    // delivered by the queue's contents.
    m_position = packet->m_start;
    return m_output->EnqueuePacket(std::move(packet));
}

HRESULT CAudioSplitterFilter::GetCapabilities(DWORD* caps)
{
    if (!caps)
        return E_POINTER;
    *caps = kCapabilities;
    return S_OK;
}







HRESULT CAudioSplitterFilter::GetDuration(int64_t* duration)
{
    if (!duration)
        return E_POINTER;
    if (!m_parser)
        return VFW_E_NOT_CONNECTED;
    *duration = m_parser->Duration();
    return S_OK;
}


HRESULT CAudioSplitterFilter::SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags)
{
    return SetPositionsFrom(this, current, currentFlags, stop, stopFlags);
}

HRESULT CAudioSplitterFilter::GetPositions(int64_t* current, int64_t* stop)
{
    if (current)
        *current = m_position;
    if (stop)
        *stop = m_stop;
    return S_OK;
}


HRESULT CAudioSplitterFilter::SetRate(double rate)
{
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0))
        return E_INVALIDARG;
    // The worker reads the rate when it announces a segment, so a change during a pass shows in
    // the next one.
    m_rate = rate;
    return S_OK;
}

HRESULT CAudioSplitterFilter::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = m_rate;
    return S_OK;
}

