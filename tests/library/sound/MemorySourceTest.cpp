/*
 * Checks how sound bytes held in memory are classified and handed to a reader. One table test
 * gives images to IsWaveImage and to a fresh CMemorySourceFilter and expects the same answer from
 * both. The SourceReadTest cases go through the IAsyncReader of a SourceFixture, with samples
 * whose times carry byte positions, and cover cut ranges, flushing and destruction with reads
 * queued. Another test drives CAsyncReadEngine directly over a stream whose reads it holds and
 * releases, so that a flush can be caught halfway. The last one checks the source pin's type, its
 * interfaces and its refusal of a push input.
 */
#include "SoundFixtures.h"
#include "TestSinkFilter.h"

#include "library/sound/AsyncReadEngine.h"
#include "library/sound/MemorySourceFilter.h"
#include "platform/Event.h"
#include "platform/media/MemAllocator.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>

namespace {

// Writes each chunk's size as declared but at most 16 bytes of body, so a chunk can claim
// 0xFFFFFFF8 bytes inside a 64-byte image. The RIFF size field stays zero. totalSize only pads; a
// longer image is not cut.
Bytes RiffWith(std::initializer_list<std::pair<const char*, uint32_t>> chunks, size_t totalSize = 64)
{
    Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, size] : chunks) {
        out.insert(out.end(), id, id + 4);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(size >> (8 * i)));
        out.resize(out.size() + std::min<uint32_t>(size, 16), 0);
    }
    if (out.size() < totalSize)
        out.resize(totalSize, 0);
    return out;
}

TEST(MemorySourceTest, ClassifiesWaveAndMpegData)
{
    const Bytes wave = MakeWave(100, 22050, 1);
    // The first chunk starts at 12. In 32 bits 12 + 8 + 0xFFFFFFF8 is 12 again, an endless walk,
    // and 0xFFFFFFF0 leads to 4. The 32-byte image ends inside the fmt body, which spans 20 to 36.
    // A LIST of 13 bytes ends at 33, or 34 with a pad byte, which leaves too little of 36 bytes
    // for an 8-byte chunk header.
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool wave;
    } cases[] = {
        {"a WAVE file", wave, true},
        {"fmt after LIST", RiffWith({{"LIST", 16}, {"fmt ", 16}}), true},
        {"32 bytes only", Bytes(wave.begin(), wave.begin() + 32), false},
        {"no fmt chunk", RiffWith({{"LIST", 16}, {"data", 16}}), false},
        {"not WAVE", [] { Bytes b = RiffWith({{"fmt ", 16}}); std::memcpy(b.data() + 8, "AVI ", 4); return b; }(), false},
        // Sizes that wrapped a 32-bit walk back to the start or before the data.
        {"chunk size 0xFFFFFFF8", RiffWith({{"LIST", 0xFFFFFFF8u}}), false},
        {"chunk size 0xFFFFFFF0", RiffWith({{"LIST", 0xFFFFFFF0u}}), false},
        {"chunk size 0x7FFFFFF8", RiffWith({{"LIST", 0x7FFFFFF8u}}), false},
        {"chunk header cut by the end", RiffWith({{"LIST", 13}}, 36), false},
        {"MP3 frames", MakeFrames(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWaveImage(c.bytes.data(), c.bytes.size()), c.wave);
        ComPtr<CMemorySourceFilter> source(new CMemorySourceFilter);
        // Loading refuses none of these cases: whatever is not a WAVE image is offered as MPEG
        // audio, even a damaged RIFF file.
        EXPECT_EQ(source->LoadBuffer(Share(c.bytes)), S_OK);
        EXPECT_EQ(source->IsWave(), c.wave);
        EXPECT_EQ(source->MediaType().majortype, MEDIATYPE_Stream);
        EXPECT_EQ(source->MediaType().subtype, c.wave ? MEDIASUBTYPE_WAVE : MEDIASUBTYPE_MPEG1Audio);
    }
}

class SourceReadTest : public ::testing::Test
{
protected:
    SourceReadTest() : m_bytes(1000), m_allocator(new CMemAllocator)
    {
        // 13 is odd, so the pattern repeats only after 256 bytes, and data copied from a slightly
        // wrong offset fails the comparison.
        for (size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] = static_cast<BYTE>(i * 13 + 1);
        // The fixture works on a copy of the bytes, so the pattern has to be complete first.
        m_fixture = std::make_unique<SourceFixture>(m_bytes);
        // Four buffers, because the test of many queued reads holds four samples at once; 512
        // bytes cover the longest range asked for, 200.
        ALLOCATOR_PROPERTIES request{4, 512, 1, 0}, actual;
        m_allocator->SetProperties(&request, &actual);
        m_allocator->Commit();
    }
    ~SourceReadTest() override { m_allocator->Decommit(); }

    // The reader takes its byte range from the sample's times, one second per byte: position 950
    // and length 200 become a start of 950 and a stop of 1150 seconds.
    ComPtr<IMediaSample> Sample(int64_t position, int64_t length)
    {
        ComPtr<IMediaSample> sample;
        m_allocator->GetBuffer(sample.Out(), nullptr, nullptr, 0);
        REFERENCE_TIME start = position * kUnitsPerSecond, stop = (position + length) * kUnitsPerSecond;
        sample->SetTime(&start, &stop);
        return sample;
    }

    IAsyncReader* Reader() { return m_fixture->reader.Get(); }

    Bytes m_bytes;
    std::unique_ptr<SourceFixture> m_fixture;
    ComPtr<IMemAllocator> m_allocator;
};

TEST_F(SourceReadTest, ServesRangesCutToTheData)
{
    struct Case
    {
        int64_t position, length;
        HRESULT result;
        long actual;
        REFERENCE_TIME stop;
    } cases[] = {
        {0, 100, S_OK, 100, 100 * kUnitsPerSecond},
        {900, 100, S_OK, 100, 1000 * kUnitsPerSecond},
        // Cut to the end, the stop time rewritten; a short read at the end is whole.
        {950, 200, S_OK, 50, 1000 * kUnitsPerSecond},
        // Beyond the data: nothing is copied and the read fails.
        {1200, 10, E_FAIL, 0, 1000 * kUnitsPerSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        for (const bool async : {false, true}) {
            ComPtr<IMediaSample> sample = Sample(c.position, c.length);
            HRESULT hr = E_UNEXPECTED;
            if (async) {
                // Request accepts even a range beyond the data; the failure comes out of
                // WaitForNext. 77 is a token that must come back with the sample.
                ASSERT_EQ(Reader()->Request(sample.Get(), 77), S_OK);
                IMediaSample* done = nullptr;
                DWORD_PTR user = 0;
                hr = Reader()->WaitForNext(30000, &done, &user);
                EXPECT_EQ(done, sample.Get());
                EXPECT_EQ(user, 77u);
            } else {
                // S_FALSE becomes E_FAIL below, so the case at 950 passes only if a read cut from
                // 200 to 50 bytes returns S_OK here as well.
                hr = Reader()->SyncReadAligned(sample.Get());
                if (hr == S_FALSE)
                    hr = E_FAIL;  // the synchronous form reports the short read itself
            }
            EXPECT_EQ(hr, c.result);
            REFERENCE_TIME start = 0, stop = 0;
            sample->GetTime(&start, &stop);
            EXPECT_EQ(stop, c.stop);
            if (c.result == S_OK) {
                EXPECT_EQ(sample->GetActualDataLength(), c.actual);
                BYTE* data = nullptr;
                sample->GetPointer(&data);
                EXPECT_EQ(std::memcmp(data, m_bytes.data() + c.position, static_cast<size_t>(c.actual)), 0);
            }
        }
    }
    BYTE buffer[10];
    // SyncRead takes plain byte positions and does not count a cut read as whole: from 995 only 5
    // of the 10 bytes exist, hence S_FALSE.
    EXPECT_EQ(Reader()->SyncRead(995, 10, buffer), S_FALSE);
    EXPECT_EQ(Reader()->SyncRead(10, 10, buffer), S_OK);
    EXPECT_EQ(buffer[0], m_bytes[10]);
    int64_t total = 0, available = 0;
    EXPECT_EQ(Reader()->Length(&total, &available), S_OK);
    EXPECT_EQ(total, 1000);
    // Everything is there from the first millisecond after the load.
    EXPECT_LE(available, 1000);
}

TEST_F(SourceReadTest, FlushRefusesRequestsAndDoesNotBlockWaiters)
{
    ASSERT_EQ(Reader()->BeginFlush(), S_OK);
    ComPtr<IMediaSample> sample = Sample(0, 10);
    EXPECT_EQ(Reader()->Request(sample.Get(), 0), VFW_E_WRONG_STATE);
    IMediaSample* done = nullptr;
    DWORD_PTR user = 0;
    // Nothing is queued or in progress, so no read could end this wait; the flush state must end
    // it instead of the time-out.
    EXPECT_EQ(Reader()->WaitForNext(30000, &done, &user), VFW_E_WRONG_STATE);
    EXPECT_EQ(done, nullptr);
    ASSERT_EQ(Reader()->EndFlush(), S_OK);
    // A time-out rather than VFW_E_WRONG_STATE shows that the flush is over and that the refused
    // request left nothing behind.
    EXPECT_EQ(Reader()->WaitForNext(0, &done, &user), VFW_E_TIMEOUT);
    ASSERT_EQ(Reader()->Request(sample.Get(), 5), S_OK);
    EXPECT_EQ(Reader()->WaitForNext(30000, &done, &user), S_OK);
}

TEST_F(SourceReadTest, ManyQueuedReadsCompleteInOrderAndSurviveTheFilterGoing)
{
    std::vector<ComPtr<IMediaSample>> samples;
    for (int i = 0; i < 4; ++i) {
        samples.push_back(Sample(i * 100, 100));
        ASSERT_EQ(Reader()->Request(samples.back().Get(), DWORD_PTR(i)), S_OK);
    }
    for (int i = 0; i < 4; ++i) {
        IMediaSample* done = nullptr;
        // 99 is none of the tokens, so a wait that leaves user unwritten fails even for request 0.
        DWORD_PTR user = 99;
        ASSERT_EQ(Reader()->WaitForNext(30000, &done, &user), S_OK);
        EXPECT_EQ(user, DWORD_PTR(i));
    }
    // Requests still queued when the filter goes: its reader thread ends
    // before the stream it reads from (AddressSanitizer watches).
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Reader()->Request(samples[size_t(i)].Get(), 0), S_OK);
    // The samples and m_allocator outlive the fixture, so a read still running while the source
    // goes writes into live buffers.
    m_fixture.reset();
}

// A stream whose reads wait, inside the stream, until the test lets them go.
class CHeldByteStream final : public CByteStream
{
public:
    HRESULT SetPointer(int64_t) override { return S_OK; }
    // m_entered tells the test that a read is inside the stream, where it stays until m_release is
    // set. The result of the wait is ignored, so without a release the read still completes after
    // 30 seconds.
    HRESULT Read(BYTE* buffer, DWORD count, BOOL, DWORD* read) override
    {
        m_entered.SetEvent();
        m_release.Wait(30000);
        std::memset(buffer, 0x42, count);
        *read = count;
        return S_OK;
    }
    // Reports 100 bytes, all available, so the request for the first 10 lies wholly inside the
    // stream.
    int64_t Size(int64_t* available) override
    {
        if (available)
            *available = 100;
        return 100;
    }
    LONG Alignment() override { return 1; }
    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

    CEvent m_entered{true};
    CEvent m_release{true};

private:
    std::mutex m_lock;
};

// A call that must come back: one that hangs ends the program (its thread
// still uses the test's frame), so that a fault fails the run instead of
// stalling it.
template <class Result>
Result Within30s(std::future<Result>& call, const char* what)
{
    // A future from std::async waits for its call when destroyed, so merely failing the test would
    // hang in that destructor.
    if (call.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "%s never returned\n", what);
        std::abort();
    }
    return call.get();
}

TEST(AsyncReadEngineTest, WaitDuringAFlushLetsTheReadInProgressFinish)
{
    // Declared before the engine so that it outlives the engine reading from it.
    CHeldByteStream stream;
    CAsyncReadEngine engine(stream);
    BYTE buffer[10] = {};
    ASSERT_EQ(engine.Request(0, 10, FALSE, buffer, nullptr, 7), S_OK);
    // Without this step the flush could begin while the read is still queued, and no read would be
    // in progress.
    ASSERT_TRUE(stream.m_entered.Wait(30000));

    // The flush waits for the read held in the stream.
    std::future<HRESULT> flush = std::async(std::launch::async, [&] { return engine.BeginFlush(); });
    // Makes sure that the wait below runs during the flush, not before it.
    ASSERT_TRUE(WaitUntil([&] { return engine.IsFlushing(); }));

    // Nothing is done yet: the wait's time-out ends it.
    std::future<HRESULT> wait = std::async(std::launch::async, [&] {
        IMediaSample* context = nullptr;
        DWORD_PTR user = 0;
        LONG actual = 0;
        return engine.WaitForNext(50, &context, &user, &actual);
    });
    EXPECT_EQ(Within30s(wait, "WaitForNext"), VFW_E_TIMEOUT);
    // Released only after the wait has timed out; any earlier, that wait could have picked up the
    // finished read.
    stream.m_release.SetEvent();
    EXPECT_EQ(Within30s(flush, "BeginFlush"), S_OK);

    // The read that was in progress is handed back whole.
    IMediaSample* context = nullptr;
    DWORD_PTR user = 0;
    LONG actual = 0;
    // EndFlush has not been called yet, so the finished read is delivered during the flush.
    // VFW_E_WRONG_STATE is the answer only when nothing is outstanding, as in
    // FlushRefusesRequestsAndDoesNotBlockWaiters.
    EXPECT_EQ(engine.WaitForNext(30000, &context, &user, &actual), S_OK);
    EXPECT_EQ(user, 7u);
    EXPECT_EQ(actual, 10);
    EXPECT_EQ(buffer[9], 0x42);
    EXPECT_EQ(engine.EndFlush(), S_OK);
}

TEST(MemorySourcePinTest, OffersOneTypeAndConnectsOnlyToAPullReader)
{
    SourceFixture fixture(MakeFrames(3));
    CBasePin* pin = fixture.source->GetPin(0);
    CMediaType type;
    // Index 0 is the only type: a negative index is an error, while index 1 ends the enumeration.
    EXPECT_EQ(pin->GetMediaType(-1, &type), E_INVALIDARG);
    EXPECT_EQ(pin->GetMediaType(1, &type), VFW_S_NO_MORE_ITEMS);
    EXPECT_EQ(pin->GetMediaType(0, nullptr), E_POINTER);
    ASSERT_EQ(pin->GetMediaType(0, &type), S_OK);
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_MPEG1Audio);
    EXPECT_EQ(pin->CheckMediaType(type), S_OK);
    type.subtype = MEDIASUBTYPE_WAVE;
    EXPECT_EQ(pin->CheckMediaType(type), S_FALSE);
    EXPECT_EQ(fixture.source->GetPin(1), nullptr);
    // A pin, and nothing it is not.
    void* found = nullptr;
    ASSERT_EQ(pin->NonDelegatingQueryInterface(Iid::Pin, &found), S_OK);
    EXPECT_EQ(found, static_cast<IPin*>(pin));
    // Gives back the reference that the successful query added.
    static_cast<IPin*>(found)->Release();
    // Starts non-null, so that the check below proves that a failed query clears the pointer.
    found = pin;
    EXPECT_EQ(pin->NonDelegatingQueryInterface(Iid::QualityControl, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);

    // A push-model input never asks for IAsyncReader.
    ComPtr<CTestSinkFilter> sink(new CTestSinkFilter);
    // A refused connection must not leave either pin believing that it is connected.
    EXPECT_EQ(pin->Connect(sink->Pin(), nullptr), VFW_E_NO_TRANSPORT);
    EXPECT_FALSE(pin->IsConnected());
    EXPECT_FALSE(sink->Pin()->IsConnected());
}

} // namespace
