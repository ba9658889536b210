// Importing a large SWF file: rings (a curved outline with a hole, filled
// and stroked) placed over many frames, read and converted into a movie.
// The file of scale 1 is about 10 MB; scale 2 doubles every count, to show
// whether the time grows linearly. No texts, so no font outlines are loaded.
// The import is timed with the freeing of the imported movie, beside a
// plain read of the same file.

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

// The file of the scale, written once into the run's folder.
const std::string& ImportFile(int scale)
{
    static std::map<int, std::string> files;
    auto& path = files[scale];
    if (path.empty()) {
        path = BenchmarkPath("import-" + std::to_string(scale) + ".swf");
        const auto movie = MakeMovie(scale);
        if (WriteMovieFile(movie.get(), path.c_str(), nullptr) != 1)
            path.clear();
    }
    return path;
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
    double readMs = 0, convertMs = 0, freeMs = 0;
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        auto movie = std::make_unique<CMovieModel>();
        GetWorkspace().AddMovieWithScene(movie.get());
        auto start = Clock::now();
        {
            CSwfImporter importer(movie.get(), CString(path), nullptr);
            if (!importer.ReadSwf()) {
                state.SkipWithError("the read failed");
                return;
            }
            readMs += since(start);
            start = Clock::now();
            importer.ConvertToMovie();
            convertMs += since(start);
            start = Clock::now();
            GetWorkspace().RemoveMovie(movie.get());
            movie.reset();
        }
        freeMs += since(start);
        if (peak == 0)
            peak = StatusBytes("VmHWM") - before;
    }
    const double size = static_cast<double>(std::filesystem::file_size(path));
    state.counters["MB"] = size / 1e6;
    state.counters["peak/file"] = peak / size;
    state.counters["read ms"] = benchmark::Counter(readMs, benchmark::Counter::kAvgIterations);
    state.counters["convert ms"] = benchmark::Counter(convertMs, benchmark::Counter::kAvgIterations);
    state.counters["free ms"] = benchmark::Counter(freeMs, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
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
BENCHMARK(BM_PlainReadOfImportFile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime();

BENCHMARK_MAIN();
