// Test Movie of a small movie until the player has drawn the movie's first
// frame, beside its floor in the same run: a bare Qt web view that loads the
// same player page and hands it the same movie's bytes, timed to the same
// first-frame event of the page. The two run in turns, the order swapped
// every round.
//
// Cold: the first Test Movie of a fresh process (FirstTestMovie, which
// loads the web engine when the movie plays, as the program does) beside a
// bare web view in a fresh process (BareWebView, which links the engine),
// each with profile folders of its own, timed from the process's start until
// it reports the first frame: both start an application and the web engine.
// command_ms is the first Test Movie from the command on, the engine's
// loading and start included. Warm: in this process, the preview and the
// view of the first round play again; the web engine starts (and the
// player's module loads) before the first round.
//
// Runs on the display it is given (xvfb-run), else on the offscreen platform.

#include "benchmarks/app/BarePlayer.h"
#include "benchmarks/app/TestMovieRun.h"
#include "benchmarks/support/DisplayServer.h"
#include "tests/player/SwfTestMovie.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

QString HostPage()
{
    return CShockwaveflash::GetPlayerFolder().ToQString() + QStringLiteral("/player.html");
}

QByteArray SmallMovie()
{
    CSwfTestMovie movie(kTestMovieStage, 12);
    movie.SetBackgroundColor(kTestMovieBackground);
    movie.DefineRectangle(1, kTestMovieRectangle, kTestMovieRed);
    movie.PlaceObject(1, 1);
    movie.ShowFrame();
    return movie.Finish(7, true);
}

// Rounds of the measured step and its floor in turns, each giving seconds
// until the first frame (negative when it did not come); reports both means
// and their ratio (x_floor, goal 1.1 or less).
template <class M, class F>
void RunRounds(benchmark::State& state, M measuredStep, F floorStep)
{
    double measured = 0, floor = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        double program = -1, bare = -1;
        if (floorFirst)
            bare = floorStep();
        program = measuredStep();
        if (!floorFirst)
            bare = floorStep();
        floorFirst = !floorFirst;
        if (program < 0 || bare < 0) {
            state.SkipWithError("the first frame was not drawn within 20 s");
            break;
        }
        state.SetIterationTime(program);
        measured += program;
        floor += bare;
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["ms"] = measured / n * 1e3;
    state.counters["x_floor"] = floor > 0 ? measured / floor : 0;
}

// A fresh process until it prints its first-frame line: the seconds from
// its start (negative when no line came) and the milliseconds it printed.
struct FreshRun
{
    double seconds = -1;
    double printedMs = 0;
};

FreshRun RunFresh(const QString& program, const QStringList& arguments)
{
    // Profile folders of its own: the web engine's storage and caches, the
    // program's settings.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(name), home.filePath(QLatin1String(name)));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    WaitForQuietDisplayServer();
    FreshRun run;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    while (!process.canReadLine() && clock.elapsed() < kWaitMs
           && process.waitForReadyRead(int(std::max<qint64>(kWaitMs - clock.elapsed(), 1)))) {
    }
    if (process.canReadLine()) {
        run.seconds = clock.nsecsElapsed() / 1e9;
        run.printedMs = process.readLine().trimmed().toDouble();
    }
    if (!process.waitForFinished(kWaitMs))
        process.kill();
    return run;
}

void BM_TestMovieFirstFrameCold(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString moviePath = folder.filePath(QStringLiteral("small.swf"));
    QFile file(moviePath);
    const QByteArray movie = SmallMovie();
    if (!file.open(QIODevice::WriteOnly) || file.write(movie) != movie.size()) {
        state.SkipWithError("the movie could not be written");
        return;
    }
    file.close();
    double command = 0;
    RunRounds(
        state,
        [&] {
            const FreshRun run = RunFresh(QStringLiteral(FIRST_TEST_MOVIE_EXECUTABLE), {moviePath});
            command += run.printedMs;
            return run.seconds;
        },
        [&] { return RunFresh(QStringLiteral(BARE_WEB_VIEW_EXECUTABLE), {HostPage(), moviePath}).seconds; });
    state.counters["command_ms"] = command / double(state.iterations());
}
BENCHMARK(BM_TestMovieFirstFrameCold)->Iterations(13)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TestMovieFirstFrameWarm(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("~bench.swf"));
    const QByteArray movie = SmallMovie();
    std::unique_ptr<CBarePlayer> bare;
    // The web engine starts, the module loads, and both players are shown
    // once.
    if (TimeTestMovie(path, movie) < 0 || TimeFloor(bare, HostPage(), movie) < 0) {
        state.SkipWithError("the first frame was not drawn within 20 s");
        return;
    }
    RunRounds(state, [&] { return TimeTestMovie(path, movie); }, [&] { return TimeFloor(bare, HostPage(), movie); });
    bare.reset();
    DestroyPreview();
}
BENCHMARK(BM_TestMovieFirstFrameWarm)->Iterations(13)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseWebEnginePlatform();
    QApplication app(argc, argv);
    CShockwaveflash::SetPlayerFolder(KESTRAVA_PROGRAM_DIR "/Player");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    DestroyPreview();
    return 0;
}
