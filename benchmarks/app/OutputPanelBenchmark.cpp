// Appending trace lines to the Output pane: a burst of 10,000 lines, as a
// movie that traces every frame sends them, until they are shown.

#include "app/OutputPanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void BM_Append10000Lines(benchmark::State& state)
{
    COutputPanel panel;
    panel.resize(600, 170);
    panel.show();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            panel.AppendText("trace line from the movie's frame script");
        panel.GetEdit()->FlushPending();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Append10000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
