// The colour mixer: building its 87 hue pictures, and one mouse move of a
// drag in its colour square applied live to 1,000 selected shapes, the
// stage's repaint included.

#include "benchmarks/support/WidgetBenchmarks.h"
#include "benchmarks/support/CrowdedStage.h"
#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "panels/ColorMixer.h"
#include "panels/HuePictures.h"

#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildHuePictures(benchmark::State& state)
{
    for (auto _ : state) {
        // The object is made inside the loop, so that its construction and destruction are timed
        // together with the request for the last picture.
        CHuePictures pictures;
        benchmark::DoNotOptimize(pictures.GetPicture(kHueCount - 1));
    }
}
BENCHMARK(BM_BuildHuePictures)->Unit(benchmark::kMillisecond);

// Sends the move straight to the widget: sendEvent returns only after the handler has run, so the
// handler's work falls inside the timed step. A move has no button of its own, so the held ones go
// in buttons.
void MoveMouse(QWidget& widget, QPoint to, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, buttons, {});
    QApplication::sendEvent(&widget, &move);
}

void BM_SquareDragMove(benchmark::State& state)
{
    CrowdedStage stage(int(state.range(0)), true);
    stage.view->SelectInRubberBand(0, 0, stage.view->width(), stage.view->height());
    SetCurrentViews(stage.view.get(), nullptr, nullptr);
    CShape mixer;
    CEditingPanes panes;
    panes.colorMixer = &mixer;
    SetEditingPanes(panes);
    mixer.show();
    // The press is sent once, before the timing, so the loop measures moves alone.
    const QPoint start(20, 110);
    QMouseEvent press(QEvent::MouseButtonPress, start, mixer.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&mixer, &press);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Successive points differ, so no move repeats the one before: step 79 gives (89, 114),
        // step 80 gives (10, 115).
        MoveMouse(mixer, QPoint(10 + step % 80, 105 + step % 70), Qt::LeftButton);
    }
    state.counters["selected"] = GetWorkspace().HasSelection() ? int(state.range(0)) : 0;
    // The panes and views point at this function's locals, so both are cleared before those are
    // destroyed.
    SetEditingPanes({});
    SetCurrentViews(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_SquareDragMove)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
