// The frame parser over a 10-minute 128 kbit/s MP3 (9.6 MB): opening it
// (first frame and duration scan) and walking every frame to its end.

#include "library/sound/AudioFrameParser.h"
#include "library/sound/MemorySourceFilter.h"

#include <benchmark/benchmark.h>

namespace {

// 44.1 kHz MPEG-1 Layer III frames of 128 kbit/s, padded as an encoder pads
// them so that the stream keeps its rate (417 or 418 bytes).
SoundBytes TenMinutes()
{
    auto bytes = std::make_shared<std::vector<BYTE>>();
    const int frames = 600 * 44100 / 1152;
    int64_t owed = 0;
    for (int i = 0; i < frames; ++i) {
        owed += 144 * 128000 % 44100;
        const bool padded = owed >= 44100;
        if (padded)
            owed -= 44100;
        const uint32_t header = 0xFFFB9000u | (padded ? 0x200u : 0u) | 0x40u;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes->push_back(static_cast<BYTE>(header >> shift));
        bytes->resize(bytes->size() + (padded ? 414 : 413), static_cast<BYTE>(i));
    }
    return bytes;
}

void BM_ParserScansTenMinutes(benchmark::State& state)
{
    const SoundBytes bytes = TenMinutes();
    ComPtr<CMemorySourceFilter> source(new CMemorySourceFilter);
    source->LoadBuffer(bytes);
    ComPtr<IAsyncReader> reader = ComPtr<IPin>(source->GetPin(0)).As<IAsyncReader>(Iid::AsyncReader);
    for (auto _ : state) {
        HRESULT hr = E_FAIL;
        CAudioFrameParser parser(reader.Get(), &hr);
        if (hr != S_OK)
            state.SkipWithError("the stream did not open");
        parser.Seek(parser.AudioStart());
        int length = 0;
        int64_t duration = 0, total = 0;
        while (parser.FindNextFrame(&length, &duration, CAudioFrameParser::kScanWindow)) {
            parser.Seek(parser.GetBytePosition() + length);
            total += duration;
        }
        benchmark::DoNotOptimize(total);
        state.counters["frames"] = static_cast<double>(parser.CountedFrames());
        state.counters["duration_s"] = static_cast<double>(parser.Duration()) / kUnitsPerSecond;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes->size()));
}
BENCHMARK(BM_ParserScansTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
