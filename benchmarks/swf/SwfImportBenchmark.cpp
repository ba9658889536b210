// Importing a large SWF file: rings (a curved outline with a hole, filled
// and stroked) placed over many frames, read and converted into a movie.
// The file of scale 1 is about 10 MB; scale 2 doubles every count, to show
// that the time grows linearly. No texts, so no font outlines are loaded.

#include "benchmarks/support/ShapeGrid.h"
#include "model/movie/MovieModel.h"
#include "model/document/Workspace.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "swf/import/SwfImporter.h"

#include "benchmarks/support/PrivateFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kShapesPerScale = 12000;
constexpr int kLayers = 20;
constexpr int kOutline = 114;  // curves of the outer outline

void AddPoint(CShapeDesc& shape, double x, double y, uint8_t kind, uint16_t change = 0)
{
    CPathPointDesc point;
    point.m_x = static_cast<int32_t>(x);
    point.m_y = static_cast<int32_t>(y);
    point.m_kind = kind;
    point.m_styleChange = change;
    shape.m_points.push_back(point);
}

// A closed curved outline of n arcs around the origin.
void AddOutline(CShapeDesc& shape, int n, double radius, uint16_t change)
{
    for (int i = 0; i <= n; ++i) {
        const double angle = 2 * M_PI * i / n;
        const double r = radius * (i % 2 ? 0.9 : 1.0);
        if (i > 0) {
            const double middle = angle - M_PI / n;
            AddPoint(shape, r * 1.1 * std::cos(middle), r * 1.1 * std::sin(middle), kPointControl);
        }
        AddPoint(shape, r * std::cos(angle), r * std::sin(angle), i == 0 ? kPointMoveTo : kPointLineTo,
                 i == 0 ? change : 0);
    }
}

std::unique_ptr<CShapeDesc> MakeRing(int index)
{
    auto shape = std::make_unique<CShapeDesc>();
    CFillStyleDesc fill;
    fill.m_red = static_cast<uint8_t>(index % 7 * 30);
    shape->m_fillStyles.push_back(fill);
    shape->m_lineStyles.push_back({20, 0, 0, 0, 255});
    shape->m_styleChanges.push_back({1, 1, 0});
    const double radius = 600 + index % 500;
    AddOutline(*shape, kOutline, radius, 1);
    AddOutline(*shape, kOutline / 2, radius / 3, 0);   // a bare move-to: the hole
    return shape;
}

std::unique_ptr<CMovieDesc> MakeMovie(int scale)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_header->m_compress = 0;
    const int shapes = kShapesPerScale * scale;
    for (int i = 0; i < shapes; ++i)
        movie->m_header->m_dictionary.push_back(MakeRing(i));
    movie->m_scenes.push_back(MakeShapeGrid(kLayers, shapes / kLayers, 300));
    return movie;
}

void BM_ImportSwf(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const std::string path = BenchmarkPath("import-" + std::to_string(scale) + ".swf");
    {
        const auto movie = MakeMovie(scale);
        if (WriteMovieFile(movie.get(), path.c_str(), nullptr) != 1) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxButton(request.type); });
    for (auto _ : state) {
        auto movie = std::make_unique<CMovieModel>();
        GetWorkspace().AddMovieWithScene(movie.get());
        {
            CSwfImporter importer(movie.get(), CString(path), nullptr);
            if (!importer.ReadSwf()) {
                state.SkipWithError("the read failed");
                return;
            }
            importer.ConvertToMovie();
            state.PauseTiming();
        }
        GetWorkspace().RemoveMovie(movie.get());
        movie.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_ImportSwf)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
