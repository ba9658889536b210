// The pencil's fit of a 2,000-point stroke, as a release commits it: the
// raw points copied into the buffer, then fitted.

#include "stage/tools/PenPointBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Mouse moves in whole pixels along a wavy scribble.
std::vector<CPointD> ScribbleStroke(int count)
{
    std::vector<CPointD> raw;
    raw.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = i * 0.01;
        raw.emplace_back(std::round(200 + 150 * std::cos(t) + 20 * std::sin(7 * t) + i * 0.1),
                         std::round(200 + 120 * std::sin(1.3 * t) + 15 * std::cos(5 * t)));
    }
    return raw;
}

void PencilStrokeFit(benchmark::State& state)
{
    const std::vector<CPointD> raw = ScribbleStroke(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CPenPointBuffer buffer;
        for (const CPointD& point : raw)
            buffer.AppendGrowing(point.x, point.y);
        buffer.FitFreehandStroke();
        benchmark::DoNotOptimize(buffer.GetCount());
    }
}
BENCHMARK(PencilStrokeFit)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
