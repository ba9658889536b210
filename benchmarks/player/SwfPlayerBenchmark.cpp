#include "support/SwfPlayer.h"
#include "tests/player/SwfTestMovie.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The time one test spends on one movie, once the player is running: load,
// play one frame, collect the trace lines and, with argument 1, take the
// screenshot.
static void BM_PlaySwf(benchmark::State& state)
{
    const QString unavailable = SwfPlayerUnavailableReason();
    if (!unavailable.isEmpty()) {
        state.SkipWithError(unavailable.toStdString().c_str());
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("movie.swf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(MakeTestMovie(7, true)) < 0) {
        state.SkipWithError("cannot write the movie");
        return;
    }
    file.close();
    SwfPlayOptions options;
    options.screenshot = state.range(0) != 0;
    // The first call starts the browser; that is paid once per test program.
    const SwfPlayResult first = PlaySwf(path, options);
    if (!first.error.isEmpty()) {
        state.SkipWithError(first.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const SwfPlayResult result = PlaySwf(path, options);
        if (!result.error.isEmpty()) {
            state.SkipWithError(result.error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.traces.size());
    }
}
BENCHMARK(BM_PlaySwf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The player's child process needs an application object for its event
// handling, and ends with it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
