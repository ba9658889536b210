// Export of a movie of many shapes: the movie builder and the SWF writer
// together, in bytes of SWF written per second, for movies of growing size,
// with the allocator set up as the program sets it up.

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MemoryReuse.h"
#include "platform/Paths.h"
#include "swf/export/ExportMovieWork.h"
#include "swf/export/MovieBuilder.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLayers = 10;

// A closed octagon with a fill and a line, a little different each time.
int AddOctagon(CMovieModel& movie, int n, int fillId, int lineId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    auto part = std::make_unique<CShapePart>();
    part->m_filled = 1;
    const double cx = 20 + n % 360;
    const double cy = 20 + (n / 360) % 260;
    const double r = 5 + n % 11;
    double x0 = cx + r;
    double y0 = cy;
    part->m_start = CPointD(x0, y0);
    for (int i = 1; i <= 8; ++i) {
        const double a = i * M_PI / 4;
        const double x1 = cx + r * std::cos(a);
        const double y1 = cy + r * std::sin(a);
        part->AddEdge(i % 2 ? CShapeEdge::NewLine(x0, y0, x1, y1) : CShapeEdge::NewCurve(x0, y1, x1, y1));
        x0 = x1;
        y0 = y1;
    }
    shape->AddPart(std::move(part));
    return movie.AddShape(std::move(shape));
}

// kLayers layers of `frames` keyframes, each keyframe placing a shape of
// its own: kLayers × frames shapes and placements.
std::unique_ptr<CMovieModel> MakeMovie(int frames)
{
    auto movie = std::make_unique<CMovieModel>();
    CTimelineModel* scene = movie->NewScene("Scene 1");
    const int fill = movie->GetFillStyles().AddSolid(0x336699, 100);
    const int line = movie->GetLineStyles().Add(1.0f, 0x000000, 100);
    scene->GetLayers().DeleteAll();
    int n = 0;
    for (int l = 0; l < kLayers; ++l) {
        auto* layer = new CLayerModel;
        layer->m_id = l + 1;
        layer->SetTimeline(scene);
        for (int f = 0; f < frames; ++f) {
            auto element = std::make_unique<CElementInst>();
            element->AddRef(CElementRef::Shape, AddOctagon(*movie, n++, fill, line));
            element->m_translateX = f % 40;
            layer->AppendFrame(true)->AddElement(std::move(element));
        }
        scene->GetLayers().Append(layer);
    }
    return movie;
}

// The builder alone, or the whole export job with its progress and status
// texts (no dialog receives them).
void RunExport(benchmark::State& state, bool job)
{
    const auto movie = MakeMovie(int(state.range(0)));
    const CString path = MakeUniqueTempPath(nullptr, "export", "swf");
    int64_t bytes = 0;
    for (auto _ : state) {
        bool written;
        if (job) {
            CEvent start(true);
            CExportMovieWork work(&start, movie.get(), path, 0, 0, nullptr);
            ExportMovieThreadProc(work);
            written = work.m_writeError.IsEmpty();
        } else {
            CMovieBuilder builder(movie.get(), nullptr);
            builder.BuildMovie();
            written = builder.WriteSwf(path.GetString()) == 1;
        }
        if (!written) {
            state.SkipWithError("the movie could not be written");
            break;
        }
        bytes += QFileInfo(path.GetString()).size();
    }
    std::remove(path.GetString());
    state.SetBytesProcessed(bytes);
    state.SetComplexityN(state.range(0) * kLayers);
    state.counters["shapes"] = double(state.range(0) * kLayers);
}

void BM_ExportMovie(benchmark::State& state)
{
    RunExport(state, false);
}

void BM_ExportMovieJob(benchmark::State& state)
{
    RunExport(state, true);
}

} // namespace

// Up to 6,000 frames of 10 layers: 60,000 shapes placed over 6,000 frames.
void MovieSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int frames : {100, 250, 500, 1000, 6000})
        benchmark->Arg(frames);
    benchmark->ArgName("frames")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_ExportMovie)->Apply(MovieSizes);
BENCHMARK(BM_ExportMovieJob)->Apply(MovieSizes);

// The allocator as the program sets it up.
int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
