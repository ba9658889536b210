// Importing a large SWF file: rings (a curved outline with a hole, filled
// and stroked) placed over many frames, read and converted into a movie.
// The file of scale 1 is about 10 MB; scale 2 doubles every count, to show
// whether the time grows linearly. No texts, so no font outlines are loaded.
// The import is timed with the freeing of the imported movie, beside a
// plain read of the same file.
//
// Beside it, a small file of many styles: shapes of a thousand small
// triangles, each filled with a colour of its own (and, in the second kind,
// stroked with a line of its own), at 10,000 and 80,000 styles, to show that
// filling the movie's style tables grows linearly.

#include "benchmarks/support/ShapeGrid.h"
#include "model/movie/MovieModel.h"
#include "model/document/Workspace.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "swf/import/SwfImporter.h"

#include "benchmarks/support/PeakMemory.h"
#include "benchmarks/support/PrivateFolder.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kShapesPerScale = 12000;
constexpr int kLayers = 20;
constexpr int kOutline = 114;  // curves of the outer outline

std::unique_ptr<CMovieDesc> MakeMovie(int scale)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_header->m_compress = 0;
    const int shapes = kShapesPerScale * scale;
    for (int i = 0; i < shapes; ++i)
        movie->m_header->m_dictionary.push_back(MakeRing(i, kOutline));
    movie->m_scenes.push_back(MakeShapeGrid(kLayers, shapes / kLayers, 300));
    return movie;
}

constexpr int kStylesPerShape = 1000;
constexpr int kTriangleGrid = 40;   // triangles in a row of a shape

// A shape of kStylesPerShape triangles; style i of the file is the colour i
// (red in the low byte), and with lines also a line of that colour.
std::unique_ptr<CShapeDesc> MakeStyledTriangles(int firstStyle, bool lines)
{
    auto shape = std::make_unique<CShapeDesc>();
    for (int i = 0; i < kStylesPerShape; ++i) {
        const int style = firstStyle + i;
        CFillStyleDesc fill;
        fill.m_red = static_cast<uint8_t>(style);
        fill.m_green = static_cast<uint8_t>(style >> 8);
        fill.m_blue = static_cast<uint8_t>(style >> 16);
        shape->m_fillStyles.push_back(fill);
        if (lines)
            shape->m_lineStyles.push_back({20, fill.m_red, fill.m_green, fill.m_blue, 255});
        const uint16_t index = static_cast<uint16_t>(i + 1);
        shape->m_styleChanges.push_back({static_cast<uint16_t>(lines ? index : 0), index, 0});
        const double x = i % kTriangleGrid * 40, y = i / kTriangleGrid * 40;
        AddRingPoint(*shape, x, y, kPointMoveTo, index);
        AddRingPoint(*shape, x + 30, y, kPointLineTo);
        AddRingPoint(*shape, x, y + 30, kPointLineTo);
        AddRingPoint(*shape, x, y, kPointLineTo);
    }
    return shape;
}

std::unique_ptr<CMovieDesc> MakeStyledMovie(int styles, bool lines)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_header->m_compress = 0;
    const int shapes = styles / kStylesPerShape;
    for (int i = 0; i < shapes; ++i)
        movie->m_header->m_dictionary.push_back(MakeStyledTriangles(i * kStylesPerShape, lines));
    movie->m_scenes.push_back(MakeShapeGrid(1, shapes, 300));
    return movie;
}

// The file of that name, written once into the run's folder; empty when the
// write failed.
template <class Make>
const std::string& WrittenFile(const std::string& name, Make make)
{
    static std::map<std::string, std::string> files;
    auto& path = files[name];
    if (path.empty()) {
        path = BenchmarkPath(name);
        const std::unique_ptr<CMovieDesc> movie = make();
        if (WriteMovieFile(movie.get(), path.c_str(), nullptr) != 1)
            path.clear();
    }
    return path;
}

const std::string& ImportFile(int scale)
{
    return WrittenFile("import-" + std::to_string(scale) + ".swf", [scale] { return MakeMovie(scale); });
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds of the steps of one import: the read of the file, its
// conversion into a new movie and the freeing of the movie with the
// description; and the processor time of all three in all threads.
struct ImportSteps
{
    double readMs = 0, convertMs = 0, freeMs = 0, cpuMs = 0;
};

bool ImportOnce(const std::string& path, ImportSteps& steps)
{
    auto movie = std::make_unique<CMovieModel>();
    GetWorkspace().AddMovieWithScene(movie.get());
    const std::clock_t cpuStart = std::clock();
    auto start = Clock::now();
    {
        CSwfImporter importer(movie.get(), CString(path), nullptr);
        if (!importer.ReadSwf()) {
            GetWorkspace().RemoveMovie(movie.get());
            return false;
        }
        steps.readMs += MsSince(start);
        start = Clock::now();
        importer.ConvertToMovie();
        steps.convertMs += MsSince(start);
        start = Clock::now();
        GetWorkspace().RemoveMovie(movie.get());
        movie.reset();
    }
    steps.freeMs += MsSince(start);
    steps.cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return true;
}

// The import and the freeing of the imported movie. Counters: the file's
// size, the peak of memory of the first pass over the file's size, and the
// milliseconds of each step of a pass: the read of the file, its conversion
// into the movie and the freeing of the movie with the description.
void BM_ImportSwf(benchmark::State& state)
{
    const std::string& path = ImportFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the write failed");
        return;
    }
    SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxButton(request.type); });
    // Memory freed before (the written movie, other benchmarks) goes back to
    // the system, so that the first pass shows the import's own peak.
    malloc_trim(0);
    const double before = StatusBytes("VmRSS");
    ResetPeakMemory();
    double peak = 0;
    ImportSteps steps;
    for (auto _ : state) {
        if (!ImportOnce(path, steps)) {
            state.SkipWithError("the read failed");
            return;
        }
        if (peak == 0)
            peak = StatusBytes("VmHWM") - before;
    }
    const double size = static_cast<double>(std::filesystem::file_size(path));
    state.counters["MB"] = size / 1e6;
    state.counters["peak/file"] = peak / size;
    state.counters["read ms"] = benchmark::Counter(steps.readMs, benchmark::Counter::kAvgIterations);
    state.counters["convert ms"] = benchmark::Counter(steps.convertMs, benchmark::Counter::kAvgIterations);
    state.counters["free ms"] = benchmark::Counter(steps.freeMs, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The import of a file of many styles (first argument), only fills or fills
// and lines (second argument, 1 for lines). Counters: the file's size, the
// milliseconds of the import's steps and, at the larger sizes, "ratio": the
// processor time of the import (in all threads, steadier than the wall time
// on a loaded machine) against that of the 10,000 styles of the same kind in
// this run, 8 at 80,000 when the time grows linearly.
void BM_ImportManyStyles(benchmark::State& state)
{
    const int styles = static_cast<int>(state.range(0));
    const bool lines = state.range(1) != 0;
    const std::string& path = WrittenFile("styles-" + std::to_string(styles) + (lines ? "-lines" : "") + ".swf",
                                          [&] { return MakeStyledMovie(styles, lines); });
    if (path.empty()) {
        state.SkipWithError("the write failed");
        return;
    }
    SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxButton(request.type); });
    // Each size starts from a trimmed heap, so that a small file does not
    // run in the memory a large one left, and with one import untimed, so
    // that the first does not carry the program's first import.
    malloc_trim(0);
    ImportSteps steps;
    if (!ImportOnce(path, steps)) {
        state.SkipWithError("the read failed");
        return;
    }
    steps = {};
    for (auto _ : state) {
        if (!ImportOnce(path, steps)) {
            state.SkipWithError("the read failed");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double ms = steps.cpuMs / n;
    // The imports of 10,000 styles of each kind so far: their count and
    // processor milliseconds.
    static std::map<bool, std::pair<int, double>> smallest;
    auto& [runs, sumMs] = smallest[lines];
    if (styles == 10000) {
        ++runs;
        sumMs += ms;
    } else if (runs > 0) {
        state.counters["ratio"] = ms / (sumMs / runs);
    }
    state.counters["KB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e3;
    state.counters["read ms"] = steps.readMs / n;
    state.counters["convert ms"] = steps.convertMs / n;
    state.counters["free ms"] = steps.freeMs / n;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * styles);
}

// The limit the import is measured against: the file's bytes read whole.
void BM_PlainReadOfImportFile(benchmark::State& state)
{
    const std::string& path = ImportFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

} // namespace

// Medians of several repetitions, since the machine may be loaded.
BENCHMARK(BM_ImportSwf)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ImportManyStyles)->ArgsProduct({{10000, 80000}, {0, 1}})->ArgNames({"styles", "lines"})
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PlainReadOfImportFile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime();

BENCHMARK_MAIN();
