// Writing and reading a large movie: 10,000 shapes placed over 1,000 frames
// (no JPEG or MP3 encoding). Reports the SWF bytes handled per second.

#include "benchmarks/support/ShapeGrid.h"
#include "mordalen/Mordalen.h"

#include "benchmarks/support/PlainRead.h"
#include "benchmarks/support/PrivateFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kShapes = 10000;
constexpr int kFrames = 1000;
constexpr int kLayers = kShapes / kFrames;

// A closed curved star with a gradient or solid fill and an outline.
std::unique_ptr<CShapeDesc> MakeStar(int index)
{
    auto shape = std::make_unique<CShapeDesc>();
    CFillStyleDesc fill;
    fill.m_matrix.m_scaleX = fill.m_matrix.m_scaleY = 0.05f;
    if (index % 2) {
        fill.m_fillType = kFillRadialGradient;
        fill.m_gradient = {{0, 255, 0, 0, 255}, {128, 0, 255, 0, 200}, {255, 0, 0, 255, 255}};
    } else {
        fill.m_red = static_cast<uint8_t>(index);
    }
    shape->m_fillStyles.push_back(fill);
    shape->m_lineStyles.push_back({40, 0, 0, 0, 255});
    shape->m_styleChanges.push_back({1, 0, 1});
    const int points = 8 + index % 8;
    const double radius = 400 + index % 1000;
    for (int i = 0; i <= points; ++i) {
        const double angle = 2 * M_PI * i / points;
        const double r = i % 2 ? radius / 2 : radius;
        CPathPointDesc control;
        control.m_x = static_cast<int32_t>(r * 1.2 * std::cos(angle - M_PI / points));
        control.m_y = static_cast<int32_t>(r * 1.2 * std::sin(angle - M_PI / points));
        control.m_kind = kPointControl;
        CPathPointDesc point;
        point.m_x = static_cast<int32_t>(r * std::cos(angle));
        point.m_y = static_cast<int32_t>(r * std::sin(angle));
        point.m_kind = i == 0 ? kPointMoveTo : kPointLineTo;
        point.m_styleChange = i == 0 ? 1 : 0;
        if (i > 0)
            shape->m_points.push_back(control);
        shape->m_points.push_back(point);
    }
    return shape;
}

std::unique_ptr<CMovieDesc> MakeLargeMovie(bool compress)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_header->m_compress = compress ? 1 : 0;
    for (int i = 0; i < kShapes; ++i)
        movie->m_header->m_dictionary.push_back(MakeStar(i));
    movie->m_scenes.push_back(MakeShapeGrid(kLayers, kFrames, 600));
    return movie;
}

std::string MoviePath(bool compress)
{
    return BenchmarkPath(compress ? "cws.swf" : "fws.swf");
}

// The SWF bytes handled per second of CPU time, in decimal megabytes
// (shown as MB=.../s).
void ReportRate(benchmark::State& state, const std::string& path)
{
    const auto bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WriteMovieFile(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    const auto movie = MakeLargeMovie(compress);
    const std::string path = MoviePath(compress);
    for (auto _ : state) {
        if (WriteMovieFile(movie.get(), path.c_str(), nullptr) != 1) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    ReportRate(state, path);
}

// The large movie's file for the reads, compressed or not by the argument;
// empty, with the error set, when it could not be written.
std::string WriteLargeMovie(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    const auto movie = MakeLargeMovie(compress);
    const std::string path = MoviePath(compress);
    if (WriteMovieFile(movie.get(), path.c_str(), nullptr) != 1) {
        state.SkipWithError("the write failed");
        return {};
    }
    return path;
}

// Reads the large movie's file over and over. The importer frees each
// description it reads; that free is timed only with timeFree.
void ReadMovie(benchmark::State& state, bool timeFree)
{
    const std::string path = WriteLargeMovie(state);
    if (path.empty())
        return;
    for (auto _ : state) {
        CMovieDesc* read = nullptr;
        if (ReadMovieFile(&read, path.c_str(), nullptr) != 1) {
            state.SkipWithError("the read failed");
            return;
        }
        if (!timeFree)
            state.PauseTiming();
        delete read;
        if (!timeFree)
            state.ResumeTiming();
    }
    ReportRate(state, path);
}

void BM_ReadMovieFile(benchmark::State& state)
{
    ReadMovie(state, false);
}

void BM_ReadAndFreeMovieFile(benchmark::State& state)
{
    ReadMovie(state, true);
}

// The limit the reads are measured against: the same file's bytes read whole.
void BM_PlainReadOfMovieFile(benchmark::State& state)
{
    const std::string path = WriteLargeMovie(state);
    if (path.empty())
        return;
    for (auto _ : state) {
        const std::vector<char> bytes = ReadWholeFile(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    ReportRate(state, path);
}

} // namespace

BENCHMARK(BM_WriteMovieFile)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMovieFile)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndFreeMovieFile)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfMovieFile)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
