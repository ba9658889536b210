// Rebuilding the tween spans of a long layer: every plain frame takes fresh
// copies of its keyframe's elements and moves them to their in-between
// state.

#include "model/movie/MovieModel.h"
#include "model/document/Workspace.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTweenFrames = 2000;
constexpr int kTweenKeyframes = 100;
constexpr int kTweenElements = 100;

// A layer of 2,000 frames with a motion-tweened keyframe every 20 frames,
// each holding 100 elements that move, turn and fade towards their copies
// on the next keyframe.
struct TweenedLayer
{
    TweenedLayer()
    {
        GetWorkspace().AddMovie(movie.get());
        layer = movie->NewScene("")->GetLayers().GetHead();
        for (int i = 0; i < kTweenElements; ++i) {
            CElementInst* e = layer->GetFrame(1)->AddElement(std::make_unique<CElementInst>());
            e->AddRef(CElementRef::Shape, i + 1);
            e->m_transformPointX = 5;
        }
        layer->InsertFrame(kTweenFrames);
        const int span = kTweenFrames / kTweenKeyframes;
        for (int n = 1 + span; n <= kTweenFrames; n += span)
            layer->ConvertToKeyFrame(n);
        int k = 0;
        for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
            if (!f->IsKeyFrame())
                continue;
            f->m_tweenState = 2;
            f->m_rotateMode = 2;
            f->m_rotations = 1;
            for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext()) {
                e->m_translateX = 10.0 * k;
                e->m_scaleX = 1 + 0.1 * (k % 3);
                e->m_colorEffectOn = 1;
                e->m_color.alphaMultiplier = k % 2 ? 0 : 100;
            }
            ++k;
        }
    }
    ~TweenedLayer() { GetWorkspace().RemoveMovie(movie.get()); }

    void RebuildSpans()
    {
        for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
            if (f->IsKeyFrame())
                f->m_dirty = true;
        layer->UpdateTweens();
    }

    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();
    CLayerModel* layer = nullptr;
};

void BM_RebuildTweenSpans(benchmark::State& state)
{
    TweenedLayer fixture;
    fixture.RebuildSpans();
    for (auto _ : state)
        fixture.RebuildSpans();
    state.SetItemsProcessed(state.iterations() * (kTweenFrames - kTweenKeyframes) * kTweenElements);
}

} // namespace

BENCHMARK(BM_RebuildTweenSpans)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
