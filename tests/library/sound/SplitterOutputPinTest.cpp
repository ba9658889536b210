/*
 * Checks an output pin that queues audio packets and passes them downstream on a delivery thread.
 * The fixture builds the pin outside any stream, connects it to a recording sink and activates it;
 * the tests then queue packets, flush or ask for types, and compare the pin's results with the
 * sink's records. Delivery runs beside the test, so a test that needs its effects first waits for
 * a sink record or for the pin's stop result. One test connects again through an allocator whose
 * samples log their setters and fail in a chosen one.
 */
#include "SoundFixtures.h"
#include "TestSinkFilter.h"

#include "library/sound/AudioSplitterFilter.h"
#include "platform/media/MemAllocator.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include <mutex>
#include <string>

namespace {

// The names of the sample setters called, in order, shared by the samples of
// one allocator (the delivery thread calls them).
struct SetterLog
{
    std::mutex mutex;
    std::vector<std::string> calls;
    std::string failing;

    // Logs the name before picking the result, so the failing setter appears in the list too.
    // failing is compared as text and must match a setter's name exactly.
    HRESULT Call(const char* name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.emplace_back(name);
        return failing == name ? E_FAIL : S_OK;
    }
    // Returns a copy made under the lock, because the delivery thread may still be appending.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

// A sample of the real allocator whose setters are logged, one of them
// failing.
class CLoggedSample final : public IMediaSample
{
public:
    CLoggedSample(ComPtr<IMediaSample> inner, SetterLog& log) : m_inner(std::move(inner)), m_log(log) {}
    HRESULT QueryInterface(Iid iid, void** out) override
    {
        if (iid == Iid::MediaSample || iid == Iid::Unknown)
            return GetInterface(static_cast<IMediaSample*>(this), out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is kept in a local because m_refs no longer exists after the delete, which
        // also lets go of the inner sample.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetPointer(BYTE** buffer) override { return m_inner->GetPointer(buffer); }
    long GetSize() override { return m_inner->GetSize(); }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override { return m_inner->GetTime(start, stop); }
    // The setters log and answer but do not forward, so the getters keep reporting the inner
    // sample's own values.
    HRESULT SetTime(const REFERENCE_TIME*, const REFERENCE_TIME*) override { return m_log.Call("SetTime"); }
    HRESULT IsSyncPoint() override { return m_inner->IsSyncPoint(); }
    HRESULT SetSyncPoint(BOOL) override { return m_log.Call("SetSyncPoint"); }
    HRESULT IsPreroll() override { return m_inner->IsPreroll(); }
    HRESULT SetPreroll(BOOL) override { return m_log.Call("SetPreroll"); }
    long GetActualDataLength() override { return m_inner->GetActualDataLength(); }
    HRESULT SetActualDataLength(long) override { return m_log.Call("SetActualDataLength"); }
    HRESULT IsDiscontinuity() override { return m_inner->IsDiscontinuity(); }
    HRESULT SetDiscontinuity(BOOL) override { return m_log.Call("SetDiscontinuity"); }
    HRESULT GetMediaTime(int64_t* start, int64_t* stop) override { return m_inner->GetMediaTime(start, stop); }
    HRESULT SetMediaTime(const int64_t*, const int64_t*) override { return m_log.Call("SetMediaTime"); }

private:
    ~CLoggedSample() = default;
    ComPtr<IMediaSample> m_inner;
    SetterLog& m_log;
    std::atomic<ULONG> m_refs{0};
};

// The real allocator, handing out logged samples.
class CLoggedAllocator final : public CUnknown, public IMemAllocator
{
public:
    explicit CLoggedAllocator(SetterLog& log) : m_inner(new CMemAllocator), m_log(log) {}
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override
    {
        if (iid == Iid::MemAllocator || iid == Iid::Unknown)
            return GetInterface(static_cast<IMemAllocator*>(this), out);
        return CUnknown::NonDelegatingQueryInterface(iid, out);
    }
    HRESULT SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override
    {
        return m_inner->SetProperties(request, actual);
    }
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* props) override { return m_inner->GetProperties(props); }
    HRESULT Commit() override { return m_inner->Commit(); }
    HRESULT Decommit() override { return m_inner->Decommit(); }
    // Wraps the real allocator's buffer in a new CLoggedSample. Any result but S_OK is passed on
    // before a wrapper is made. The wrapper's count starts at 0, and GetInterface takes the first
    // reference on behalf of the caller.
    HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) override
    {
        ComPtr<IMediaSample> inner;
        const HRESULT hr = m_inner->GetBuffer(inner.Out(), start, stop, flags);
        if (hr != S_OK)
            return hr;
        return GetInterface(static_cast<IMediaSample*>(new CLoggedSample(std::move(inner), m_log)),
                            reinterpret_cast<void**>(sample));
    }
    HRESULT ReleaseBuffer(IMediaSample* sample) override { return m_inner->ReleaseBuffer(sample); }

private:
    ComPtr<CMemAllocator> m_inner;
    SetterLog& m_log;
};

// An output pin of its own (outside any stream) connected to a test sink,
// active, with packets queued by the test itself.
class SplitterOutputPinTest : public ::testing::Test
{
protected:
    SplitterOutputPinTest() : m_splitter(new CAudioSplitterFilter), m_sink(new CTestSinkFilter)
    {
        CAudioFrameParser::BuildMediaType(Header(), m_type);
        // Starts as a failure, so the check below passes only if the constructor stores S_OK
        // itself.
        HRESULT hr = E_FAIL;
        m_pin = std::make_unique<CSplitterOutputPin>(m_type, "OutPin", m_splitter.Get(), &m_lock, &hr, 0);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(m_pin->Connect(m_sink->Pin(), nullptr), S_OK);
        m_sink->Run(0);
        EXPECT_EQ(m_pin->Active(), S_OK);
    }
    ~SplitterOutputPinTest() override
    {
        // Both sides stop before either end is disconnected, and the pin goes while the splitter
        // and the lock it was given still exist.
        m_sink->Stop();
        m_pin->Inactive();
        m_sink->Pin()->Disconnect();
        m_pin->Disconnect();
        m_pin.reset();
    }

    static CMpegFrameHeader Header()
    {
        CMpegFrameHeader header;
        header.layer = 1;
        header.version = 3;
        header.bitRateIndex = 9;
        CAudioFrameParser::ComputeHeader(header);
        return header;
    }

    // Makes a packet of equal bytes that is marked as a sync point. Different fills let a test
    // tell packets apart in the sink's records, and leaving out the times makes the packet
    // untimed.
    static std::unique_ptr<CAudioPacket> Packet(size_t size, REFERENCE_TIME start = kNoTime,
                                                REFERENCE_TIME stop = kNoTime, BYTE fill = 0x5A)
    {
        auto packet = std::make_unique<CAudioPacket>();
        packet->m_bytes.assign(size, fill);
        packet->m_start = start;
        packet->m_stop = stop;
        packet->m_syncPoint = true;
        return packet;
    }

    long BufferSize()
    {
        ALLOCATOR_PROPERTIES props;
        m_pin->Allocator()->GetProperties(&props);
        return props.cbBuffer;
    }

    // The lock and the splitter are declared before m_pin, which is given plain pointers to both,
    // so they are built earlier and destroyed later.
    CCritSec m_lock;
    CMediaType m_type;
    ComPtr<CAudioSplitterFilter> m_splitter;
    ComPtr<CTestSinkFilter> m_sink;
    std::unique_ptr<CSplitterOutputPin> m_pin;
};

// The buffer starts at 1 byte, so the packet of 417 bytes forces it to grow; 625 is 417 * 3 / 2
// rounded down. The next packet of 418 bytes fits into that room and leaves the size alone.
TEST_F(SplitterOutputPinTest, GrowsTheBufferForAFrameThatDoesNotFit)
{
    EXPECT_EQ(BufferSize(), 1);
    ASSERT_EQ(m_pin->EnqueuePacket(Packet(417, 0, 261224, 0x11)), S_OK);
    // The size is read only after the sample has arrived, because the buffer grows during
    // delivery.
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::Sample, 1));
    EXPECT_EQ(BufferSize(), 625);
    ASSERT_EQ(m_pin->EnqueuePacket(Packet(418, 261224, 522448, 0x22)), S_OK);
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::Sample, 2));
    EXPECT_EQ(BufferSize(), 625);
    const auto records = m_sink->Records();
    EXPECT_EQ(records[0].bytes, Bytes(417, 0x11));
    EXPECT_EQ(records[1].bytes, Bytes(418, 0x22));
    // With one buffer no flush went downstream.
    EXPECT_EQ(m_sink->Count(SinkRecord::BeginFlush), 0u);
}

// A worker that queues three times the pin's bound (two seconds of this
// 128 kbit/s sound, at least 64 KB) waits for room as the delivery thread
// drains, and every packet arrives whole and in order.
TEST_F(SplitterOutputPinTest, AWorkerBeyondTheBoundWaitsAndEveryPacketArrives)
{
    constexpr size_t kPacket = 4096;
    // 3 * 65536 / 4096 gives 48 packets. Two seconds at 128 kbit/s are only 32000 bytes, so the
    // minimum of 64 KB is the limit here.
    const size_t count = 3 * m_pin->QueueLimit() / kPacket;
    ASSERT_EQ(m_pin->QueueLimit(), 64u * 1024);
    auto worker = std::async(std::launch::async, [&] {
        uint64_t mostQueued = 0;
        for (size_t i = 0; i < count; ++i) {
            // The fill is the packet's index, and 48 values fit a BYTE without repeating, so a
            // swapped packet would show. A refused packet ends the worker early, and the wait for
            // all samples then fails.
            if (m_pin->EnqueuePacket(Packet(kPacket, kNoTime, kNoTime, static_cast<BYTE>(i))) != S_OK)
                return uint64_t(0);
            mostQueued = std::max(mostQueued, m_pin->QueuedBytes());
        }
        return mostQueued;
    });
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The queue may pass its limit by one packet, since a packet can be let in while there is
    // still a little room: at most 65536 + 4096 = 69632 bytes.
    EXPECT_LE(worker.get(), m_pin->QueueLimit() + kPacket);
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::Sample, count));
    const auto records = m_sink->Records();
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(records[i].bytes, Bytes(kPacket, static_cast<BYTE>(i))) << "packet " << i;
}

// Times are divided by the rate, so 261224 becomes 130612 at rate 2.0. The packet that starts
// before zero arrives as preroll, and the one without times arrives untimed and without the
// preroll mark.
TEST_F(SplitterOutputPinTest, StampsByTheRateAndMarksPreroll)
{
    ASSERT_EQ(m_splitter->SetRate(2.0), S_OK);
    struct Case
    {
        REFERENCE_TIME start, stop;
        bool timed;
        REFERENCE_TIME expectStart, expectStop;
        bool preroll;
    } cases[] = {
        {0, 261224, true, 0, 130612, false},
        {-261224, 0, true, -130612, 0, true},
        {kNoTime, kNoTime, false, 0, 0, false},
    };
    for (const Case& c : cases)
        ASSERT_EQ(m_pin->EnqueuePacket(Packet(100, c.start, c.stop)), S_OK);
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::Sample, 3));
    const auto records = m_sink->Records();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].timed, cases[i].timed);
        if (cases[i].timed) {
            EXPECT_EQ(records[i].start, cases[i].expectStart);
            EXPECT_EQ(records[i].stop, cases[i].expectStop);
        }
        EXPECT_EQ(records[i].preroll, cases[i].preroll);
        EXPECT_TRUE(records[i].sync);
    }
}

// The empty packet is accepted with S_OK but leaves no record, so the sink holds three samples and
// the end of stream, four records in all.
TEST_F(SplitterOutputPinTest, DropsEmptyPacketsAndPassesTheEndAfterTheLastPacket)
{
    ASSERT_EQ(m_pin->EnqueuePacket(Packet(0, 0, 1)), S_OK);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(m_pin->EnqueuePacket(Packet(50, i * 10, i * 10 + 10)), S_OK);
    ASSERT_EQ(m_pin->EnqueueEndOfStream(), S_OK);
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::EndOfStream, 1));
    const auto records = m_sink->Records();
    ASSERT_EQ(records.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(records[i].kind, SinkRecord::Sample);
    EXPECT_EQ(records[3].kind, SinkRecord::EndOfStream);
}

TEST_F(SplitterOutputPinTest, AFailedDeliveryStopsEverythingUntilTheNextFlushEnds)
{
    // S_FALSE is formally a success code, yet the pin has to stop on it as it would on an error.
    m_sink->m_receiveResult = S_FALSE;
    ASSERT_EQ(m_pin->EnqueuePacket(Packet(10, 0, 1)), S_OK);
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::Sample, 1));
    // The delivery thread records the failure once the sample came back.
    WaitUntil([&] { return m_pin->StopResult() != S_OK; });
    EXPECT_EQ(m_pin->StopResult(), S_FALSE);
    EXPECT_EQ(m_pin->EnqueuePacket(Packet(10, 1, 2)), S_FALSE);
    // The sink accepts samples again from here, but the pin goes on refusing, because its stored
    // result is cleared only when the flush ends.
    m_sink->m_receiveResult = S_OK;

    EXPECT_EQ(m_pin->DeliverBeginFlush(), S_OK);
    // Neither a segment nor a packet gets through while the flush is open. The single NewSegment
    // record counted below is therefore the one sent after its end.
    EXPECT_EQ(m_pin->DeliverNewSegment(0, 100, 1.0), S_FALSE);
    EXPECT_EQ(m_pin->EnqueuePacket(Packet(10, 1, 2)), S_FALSE);
    EXPECT_EQ(m_pin->DeliverEndFlush(), S_OK);
    EXPECT_EQ(m_pin->DeliverNewSegment(0, 100, 1.0), S_OK);
    ASSERT_EQ(m_pin->EnqueuePacket(Packet(20, 5, 6)), S_OK);
    ASSERT_TRUE(m_sink->WaitForCount(SinkRecord::Sample, 2));
    const auto records = m_sink->Records();
    EXPECT_EQ(m_sink->Count(SinkRecord::NewSegment), 1u);
    EXPECT_EQ(records.back().size, 20);
}

TEST_F(SplitterOutputPinTest, AFailingSampleSetterEndsThePacketAtOnce)
{
    // Connected again, to a sink whose allocator hands out logged samples.
    SetterLog log;
    log.failing = "SetActualDataLength";
    m_sink->Stop();
    m_pin->Inactive();
    m_sink->Pin()->Disconnect();
    m_pin->Disconnect();
    ComPtr<CLoggedAllocator> allocator(new CLoggedAllocator(log));
    // The sink must have the allocator before Connect, because the two pins settle which allocator
    // to use while they connect.
    ASSERT_EQ(m_sink->Pin()->NotifyAllocator(allocator.Get(), FALSE), S_OK);
    ASSERT_EQ(m_pin->Connect(m_sink->Pin(), nullptr), S_OK);
    m_sink->Run(0);
    ASSERT_EQ(m_pin->Active(), S_OK);

    ASSERT_EQ(m_pin->EnqueuePacket(Packet(1, 0, 10)), S_OK);
    WaitUntil([&] { return m_pin->StopResult() != S_OK; });
    EXPECT_EQ(m_pin->StopResult(), E_FAIL);
    // A single entry shows that this setter comes first and that no other is called once it has
    // failed. The sample is then not delivered either.
    EXPECT_EQ(log.Calls(), std::vector<std::string>{"SetActualDataLength"});
    EXPECT_EQ(m_sink->Count(SinkRecord::Sample), 0u);
}

TEST_F(SplitterOutputPinTest, OffersOnlyItsOwnType)
{
    CMediaType type;
    // Index 0 is the only valid one. A negative index is an error, while one past the end gives a
    // success code that ends the enumeration.
    EXPECT_EQ(m_pin->GetMediaType(-1, &type), E_INVALIDARG);
    EXPECT_EQ(m_pin->GetMediaType(1, &type), VFW_S_NO_MORE_ITEMS);
    ASSERT_EQ(m_pin->GetMediaType(0, &type), S_OK);
    EXPECT_EQ(m_pin->CheckMediaType(type), S_OK);
    // Byte 4 is the low byte of nSamplesPerSec, which follows the two-byte format tag and the
    // two-byte channel count.
    type.format[4] ^= 1;  // another sample rate
    EXPECT_EQ(m_pin->CheckMediaType(type), E_INVALIDARG);
    // Inactive: packets are dropped and flushes end at once.
    m_pin->Inactive();
    EXPECT_EQ(m_pin->EnqueuePacket(Packet(10)), S_FALSE);
    EXPECT_EQ(m_pin->DeliverEndFlush(), S_FALSE);
    EXPECT_EQ(m_pin->DeliverNewSegment(0, 1, 1.0), S_FALSE);
}

} // namespace
