// Frame edits on a long layer: every edit renumbers the layer and rebuilds
// the span it touched, so its cost must grow linearly with the layer.

#include "model/movie/MovieModel.h"
#include "model/document/Workspace.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kElementsPerKeyframe = 100;
constexpr int kSpan = 10;

// A movie whose scene has one layer of `frames` frames, a keyframe every
// ten frames, each keyframe holding 100 elements (the plain frames hold
// their copies). The movie is current: copies take ids from it.
struct LongLayer
{
    explicit LongLayer(int frames)
    {
        GetWorkspace().AddMovie(movie.get());
        layer = movie->NewScene("")->GetLayers().GetHead();
        layer->InsertFrame(frames);
        for (int n = 1 + kSpan; n <= frames; n += kSpan)
            layer->ConvertToBlankKeyFrame(n);
        for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
            if (!f->IsKeyFrame())
                continue;
            for (int i = 0; i < kElementsPerKeyframe; ++i)
                f->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::Shape, i + 1);
        }
        layer->UpdateTweens();
    }
    ~LongLayer() { GetWorkspace().RemoveMovie(movie.get()); }

    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();
    CLayerModel* layer = nullptr;
};

void BM_InsertAndRemoveFrame(benchmark::State& state)
{
    LongLayer fixture(static_cast<int>(state.range(0)));
    const int middle = static_cast<int>(state.range(0)) / 2 + 3;
    for (auto _ : state) {
        fixture.layer->InsertFrame(middle);
        fixture.layer->RemoveFrame(middle + 1);
    }
    state.SetComplexityN(state.range(0));
}

void BM_InsertAndClearKeyframe(benchmark::State& state)
{
    LongLayer fixture(static_cast<int>(state.range(0)));
    const int middle = static_cast<int>(state.range(0)) / 2 + 3;
    for (auto _ : state) {
        fixture.layer->InsertKeyFrame(middle, 0);
        fixture.layer->ClearKeyFrame(middle);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_InsertAndRemoveFrame)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertAndClearKeyframe)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
