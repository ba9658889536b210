// Save and load of a large movie body: the path every undo step takes.

#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Times writing a generated movie to memory and reading it back, with no disk file involved. Both
// benchmarks build the movie before their timed loop and go through the same archive buffer size
// and data version. The load benchmark uses the save helper once, untimed, to get the bytes it
// then decodes.
constexpr int kFrames = 1000;
constexpr int kLayers = 10;

// One scene of 10 layers over 1,000 frames, one element on every frame
// (10,000 elements), each showing its own shape with its own fill style.
std::unique_ptr<CMovieModel> MakeLargeMovie()
{
    auto movie = std::make_unique<CMovieModel>();
    CTimelineModel* scene = movie->NewScene("");
    CLayerModel* layer = scene->GetLayers().GetHead();
    for (int l = 0; l < kLayers; ++l) {
        if (l > 0) {
            layer = scene->GetLayers().Append(new CLayerModel);
            layer->m_id = scene->m_nextLayerId++;
            layer->m_name.Format("Layer %d", layer->m_id);
            layer->AppendFrame(true);
        }
        // Starts at 1 because each layer already has its first frame, so 999 appends make 1,000.
        // The flag is true at f = 10, 20, up to 990.
        for (int f = 1; f < kFrames; ++f)
            layer->AppendFrame(f % 10 == 0);
        for (CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext()) {
            auto shape = std::make_unique<CShapeModel>();
            // Since l stays below 31, no two elements share a value: frame 2 on layer index 3
            // gives 65.
            shape->m_fillStyleId = movie->GetFillStyles().AddSolid(frame->m_number * 31 + l, 100);
            shape->m_lineStyleId = 1;
            const int shapeId = movie->AddShape(std::move(shape));
            auto* element = new CElementInst;
            element->m_elementId = static_cast<int>(++movie->m_lastElementId);
            element->m_layerId = layer->m_id;
            element->m_frameNumber = frame->m_number;
            element->m_instanceName.Format("item%d", element->m_elementId);
            element->m_translateX = frame->m_number * 1.5;
            element->m_translateY = l * 20.0;
            element->AddRef(CElementRef::Shape, shapeId);
            frame->GetElements().Append(element);
        }
    }
    return movie;
}

std::vector<uint8_t> Save(CMovieModel& movie)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);
    movie.Serialize(ar, 3);
    // Closing flushes what the archive still buffers; detaching earlier could lose the tail of the
    // body.
    ar.Close();
    return file.Detach();
}

void BM_SaveMovieBody(benchmark::State& state)
{
    std::unique_ptr<CMovieModel> movie = MakeLargeMovie();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> body = Save(*movie);
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["body_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_LoadMovieBody(benchmark::State& state)
{
    std::unique_ptr<CMovieModel> source = MakeLargeMovie();
    const std::vector<uint8_t> body = Save(*source);
    for (auto _ : state) {
        // Each pass hands the file its own copy, so body stays intact for the next one. That copy,
        // and destroying the loaded movie at the end of the pass, count in the measured time.
        CMemFile file{std::vector<uint8_t>(body)};
        CArchive ar(&file, CArchive::load, 4096);
        CMovieModel movie;
        movie.Serialize(ar, 3);
        benchmark::DoNotOptimize(&movie);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.counters["body_MB"] = static_cast<double>(body.size()) / 1e6;
}

BENCHMARK(BM_SaveMovieBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMovieBody)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
