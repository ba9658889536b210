/*
 * Tests CAudioSplitterFilter alone and between a source and a recording sink. Connecting the input
 * makes the splitter parse the stream, and only Layer III data gives it an output pin for the
 * sink. Once running, it sends a new segment, the frames as timed samples and an end of stream,
 * which the sink stores as records. Delivery goes on beside the test, so a test waits for a count
 * of records before it reads them. Seeks go in through SetPositions, before or during a run.
 */
#include "SoundFixtures.h"
#include "TestSinkFilter.h"

#include "library/sound/AudioSplitterFilter.h"
#include "platform/media/GraphHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioSplitterTest, AnswersSeekingCapabilitiesAndRates)
{
    ComPtr<CAudioSplitterFilter> splitter(new CAudioSplitterFilter);
    DWORD caps = 0;
    ASSERT_EQ(splitter->GetCapabilities(&caps), S_OK);
    EXPECT_EQ(caps, 55u);
    // The capabilities 55 are 1 + 2 + 4 + 16 + 32. Asking for none or for all of them gives S_OK,
    // and a partial match S_FALSE. 0x49 is 64 + 8 + 1, of which just the 1 is supported; 8 and
    // 0x40 have nothing in common with 55 and fail.
    const std::pair<DWORD, HRESULT> checks[] = {{0, S_OK}, {1, S_FALSE}, {55, S_OK}, {8, E_FAIL}, {0x40, E_FAIL}, {0x49, S_FALSE}};
    for (const auto& [asked, result] : checks) {
        DWORD value = asked;
        EXPECT_EQ(splitter->CheckCapabilities(&value), result) << asked;
        EXPECT_EQ(value, asked);
    }
    EXPECT_EQ(splitter->CheckCapabilities(nullptr), E_POINTER);
    for (const double bad : {0.0, -1.0})
        EXPECT_EQ(splitter->SetRate(bad), E_INVALIDARG) << bad;
    ASSERT_EQ(splitter->SetRate(2.0), S_OK);
    double rate = 0;
    EXPECT_EQ(splitter->GetRate(&rate), S_OK);
    EXPECT_EQ(rate, 2.0);
    EXPECT_EQ(splitter->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(splitter->IsFormatSupported(&TIME_FORMAT_BYTE), S_FALSE);
    EXPECT_EQ(splitter->SetTimeFormat(&TIME_FORMAT_BYTE), E_INVALIDARG);
    EXPECT_EQ(splitter->GetCurrentPosition(nullptr), E_NOTIMPL);

    // Unconnected: one pin, no duration.
    EXPECT_EQ(splitter->GetPinCount(), 1);
    EXPECT_EQ(splitter->GetPin(1), nullptr);
    int64_t duration = 0;
    EXPECT_EQ(splitter->GetDuration(&duration), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(splitter->OnInputConnect(PINDIR_INPUT, nullptr), E_POINTER);
}

// A source, the splitter behind it and a test sink behind the splitter.
struct SplitterChain
{
    // The input is connected first because the output pin does not exist until the splitter has
    // accepted the stream. The sink's tag is set before it is offered a type. After a refusal,
    // connected keeps the failure and the sink stays unconnected.
    explicit SplitterChain(const Bytes& bytes) : source(bytes), splitter(new CAudioSplitterFilter), sink(new CTestSinkFilter)
    {
        sink->m_acceptedTag = WAVE_FORMAT_MPEGLAYER3;
        connected = source.source->GetPin(0)->Connect(splitter->GetPin(0), nullptr);
        if (SUCCEEDED(connected))
            connected = splitter->GetPin(1)->Connect(sink->Pin(), nullptr);
    }
    ~SplitterChain()
    {
        // Streaming has to end first, as the input refuses to disconnect while the filter runs.
        // Both ends of each connection are released, and the output pin is tested for null because
        // a refused stream has none.
        Stop();
        splitter->GetPin(0)->Disconnect();
        source.source->GetPin(0)->Disconnect();
        if (CBasePin* out = splitter->GetPin(1)) {
            sink->Pin()->Disconnect();
            out->Disconnect();
        }
    }
    void Run()
    {
        // The sink starts first, so it is ready when the splitter begins to deliver. Stop keeps
        // the same order.
        sink->Run(0);
        splitter->Run(0);
    }
    void Stop()
    {
        sink->Stop();
        splitter->Stop();
    }

    SourceFixture source;
    ComPtr<CAudioSplitterFilter> splitter;
    ComPtr<CTestSinkFilter> sink;
    HRESULT connected = E_UNEXPECTED;
};

TEST(AudioSplitterTest, ConnectsOnlyToLayerIII)
{
    Bytes layer2;
    for (int i = 0; i < 12; ++i) {
        const Bytes frame = MakeFrame({3, 2, 4, 0, 0, 0, 0}, 208);
        layer2.insert(layer2.end(), frame.begin(), frame.end());
    }
    SplitterChain refused(layer2);
    EXPECT_EQ(refused.connected, E_FAIL);
    // The failed connection also leaves no output pin behind, so the pin count stays that of an
    // unconnected filter.
    EXPECT_EQ(refused.splitter->GetPin(1), nullptr);

    SplitterChain chain(MakeFrames(40));
    ASSERT_EQ(chain.connected, S_OK);
    EXPECT_EQ(chain.splitter->GetPinCount(), 2);
    CMediaType offered;
    ASSERT_EQ(chain.splitter->GetPin(1)->GetMediaType(0, &offered), S_OK);
    EXPECT_EQ(offered, chain.splitter->Parser()->MediaType());
    EXPECT_EQ(chain.splitter->GetPin(1)->CheckMediaType(CMediaType()), E_INVALIDARG);
    int64_t duration = 0;
    EXPECT_EQ(chain.splitter->GetDuration(&duration), S_OK);
    // 16,680 bytes x 8 / 128,000 bit/s is 1.0425 s, or 10,425,000 units.
    EXPECT_EQ(duration, int64_t{40 * 417} * 8 * kUnitsPerSecond / 128000);

    // The input may not go while the filter streams.
    chain.Run();
    EXPECT_EQ(chain.splitter->OnInputDisconnect(), VFW_E_NOT_STOPPED);
}

TEST(AudioSplitterTest, PlaysEveryFrameThenOneEndOfStreamAndStartsANewSegmentOnSeek)
{
    SplitterChain chain(MakeFrames(40));
    ASSERT_EQ(chain.connected, S_OK);
    chain.Run();
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::EndOfStream, 1));
    std::vector<SinkRecord> records = chain.sink->Records();
    ASSERT_EQ(records.front().kind, SinkRecord::NewSegment);
    EXPECT_EQ(records.front().start, 0);
    size_t samples = 0;
    for (const SinkRecord& r : records) {
        if (r.kind != SinkRecord::Sample)
            continue;
        EXPECT_EQ(r.size, 417);
        // Each sample starts where the one before it stops. Sample 2, for example, runs from
        // 522,448 to 783,672.
        EXPECT_EQ(r.start, int64_t(samples) * 261224);
        EXPECT_EQ(r.stop, int64_t(samples + 1) * 261224);
        EXPECT_TRUE(r.sync);
        ++samples;
    }
    EXPECT_EQ(samples, 40u);
    EXPECT_EQ(records.back().kind, SinkRecord::EndOfStream);

    // The first run has already reached its end, so this seek must start delivery again. A second
    // end of stream marks the end of that pass.
    int64_t seekTo = 5 * 261224;
    ASSERT_EQ(chain.splitter->SetPositions(&seekTo, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::EndOfStream, 2));
    records = chain.sink->Records();
    // The search starts behind the first record, which is the segment of the first run.
    auto segment = std::find_if(records.begin() + 1, records.end(),
                                [](const SinkRecord& r) { return r.kind == SinkRecord::NewSegment; });
    ASSERT_NE(segment, records.end());
    EXPECT_EQ(segment->start, seekTo);
    EXPECT_EQ(chain.sink->Count(SinkRecord::EndOfStream), 2u);
}

// 100,000 audio bytes at 80 kbit/s: a duration of 10 s.
Bytes TenSecondStream()
{
    Bytes out;
    const FrameFields fields{3, 1, 6, 0, 0, 0, 0};  // 261-byte frames
    // A frame has 144 x 80000 / 44100 = 261 bytes. 383 of them fill 99,963 bytes, and the resize
    // adds 37 zero bytes to reach exactly 100,000.
    while (out.size() + 261 <= 100000) {
        const Bytes frame = MakeFrame(fields, 261);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    out.resize(100000, 0);
    return out;
}

TEST(AudioSplitterTest, SeeksByTheShareOfTheDuration)
{
    SplitterChain chain(TenSecondStream());
    ASSERT_EQ(chain.connected, S_OK);
    int64_t duration = 0;
    chain.splitter->GetDuration(&duration);
    ASSERT_EQ(duration, 10 * kUnitsPerSecond);
    int64_t seekTo = 2 * kUnitsPerSecond;
    // The seek comes before Run, so the very first segment already starts at 2 s.
    ASSERT_EQ(chain.splitter->SetPositions(&seekTo, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    chain.Run();
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::Sample, 1));
    const std::vector<SinkRecord> records = chain.sink->Records();
    EXPECT_EQ(records.front().kind, SinkRecord::NewSegment);
    EXPECT_EQ(records.front().start, 20'000'000);
    // The first sample carries the time that was asked for, although its frame begins a little
    // behind the byte the seek landed on.
    EXPECT_EQ(records[1].start, 20'000'000);
    // The parser went to byte 20,000 and found the frame that follows it.
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::EndOfStream, 1));
    // 20,000 / 261 is 76 whole frames, and byte 20,000 lies inside the next one, which is lost as
    // well. That leaves 383 - 76 - 1 = 306 samples.
    EXPECT_EQ(chain.sink->Count(SinkRecord::Sample), size_t(383 - 20000 / 261 - 1));
}

TEST(AudioSplitterTest, OneSeekArrivingThroughBothInterfacesIsPerformedOnce)
{
    SplitterChain chain(MakeFrames(200));
    ASSERT_EQ(chain.connected, S_OK);
    chain.Run();
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::EndOfStream, 1));
    // GetPin returns the base class, so the pointer is cast to the output pin first and from there
    // to its seeking interface.
    auto* pinSeeking = static_cast<IMediaSeeking*>(static_cast<CSplitterOutputPin*>(chain.splitter->GetPin(1)));
    int64_t a = 10 * 261224;
    EXPECT_EQ(chain.splitter->SetPositions(&a, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    EXPECT_EQ(pinSeeking->SetPositions(&a, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::EndOfStream, 2));
    // Two requests for the same position, one by the filter and one by the pin, add a single
    // segment to that of the first run.
    EXPECT_EQ(chain.sink->Count(SinkRecord::NewSegment), 2u);
    // The same request again through the filter seeks again.
    EXPECT_EQ(chain.splitter->SetPositions(&a, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::EndOfStream, 3));
    EXPECT_EQ(chain.sink->Count(SinkRecord::NewSegment), 3u);
    // No positioning bits: nothing changes.
    int64_t b = 0, stop = 0;
    EXPECT_EQ(chain.splitter->SetPositions(&b, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    int64_t current = 0;
    chain.splitter->GetPositions(&current, &stop);
    // b is 0, so a position that was wrongly taken over would show up as 0 here.
    EXPECT_NE(current, 0);
}

TEST(AudioSplitterTest, ComputesRelativeAndIncrementalPositions)
{
    SplitterChain chain(MakeFrames(100));
    ASSERT_EQ(chain.connected, S_OK);
    int64_t current = 1000, stop = 0;
    chain.splitter->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    int64_t delta = 500, length = 7000;
    // The start is relative to the current position, 1000 + 500 = 1500. The incremental stop
    // counts from that new start, 1500 + 7000 = 8500.
    chain.splitter->SetPositions(&delta, AM_SEEKING_RelativePositioning, &length, AM_SEEKING_IncrementalPositioning);
    chain.splitter->GetPositions(&current, &stop);
    EXPECT_EQ(current, 1500);
    // The stop takes effect with the next segment.
    chain.Run();
    ASSERT_TRUE(chain.sink->WaitForCount(SinkRecord::NewSegment, 1));
    const SinkRecord segment = chain.sink->Records().front();
    EXPECT_EQ(segment.start, 1500);
    EXPECT_EQ(segment.stop, 8500);
}

} // namespace
