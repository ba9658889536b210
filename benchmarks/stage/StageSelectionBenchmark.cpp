// Selecting and dragging many elements on the stage: a rubber band over
// 10,000 elements, and one mouse move of a drag of 1,000 selected elements
// (their outlines erased and drawn again in exclusive-or).

#include "benchmarks/support/CrowdedStage.h"
#include "stage/DrawView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RubberBandSelect(benchmark::State& state)
{
    CrowdedStage stage(int(state.range(0)));
    const int w = stage.view->width(), h = stage.view->height();
    for (auto _ : state) {
        // The band covers the left half of the view at full height, so elements to the right of it
        // test rejection.
        stage.view->SelectInRubberBand(0, 0, w / 2, h);
        benchmark::DoNotOptimize(stage.view->Gesture().m_selection);
    }
    // Counted after the timed loop by walking the list the last pass left, so the walk adds
    // nothing to the measured time.
    int selected = 0;
    for (const CSelEntry* e = stage.view->Gesture().m_selection; e; e = e->GetNext())
        ++selected;
    state.counters["selected"] = selected;
}
BENCHMARK(BM_RubberBandSelect)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MoveFeedbackStep(benchmark::State& state)
{
    CrowdedStage stage(int(state.range(0)));
    CDrawView& view = *stage.view;
    view.SelectInRubberBand(0, 0, view.width(), view.height());
    view.Gesture().m_dragStartX = view.Gesture().m_dragX = 600;
    view.Gesture().m_dragStartY = view.Gesture().m_dragY = 400;
    // Drawing in exclusive-or twice restores the pixels, so the outlines must be up before the
    // first tracked move erases them.
    view.DrawDragOutlines();
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The position differs from the last one at every step: step 49 gives (649, 419), step 50
        // gives (600, 420).
        view.TrackMoveDrag(600 + step % 50, 400 + step % 30);
    }
    view.DrawDragOutlines();
}
BENCHMARK(BM_MoveFeedbackStep)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; a non-empty
    // setting is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
