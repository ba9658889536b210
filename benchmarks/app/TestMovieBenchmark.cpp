// Test Movie of a small movie: from the command (stop the preview, empty the
// Output pane, write the test file, show it) until the player has drawn the
// movie's first frame. The first run includes the web engine's start; later
// runs reuse the preview's player.
//
// Runs on the display it is given (xvfb-run), else on the offscreen platform.

#include "tests/player/SwfTestMovie.h"
#include "swf/ui/PreviewDlg.h"
#include "swf/ui/ShockwaveFlash.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// One Test Movie until the first frame; seconds, or a negative value when
// the frame did not come within 20 s.
double TimeTestMovie(const QString& path, const QByteArray& movie)
{
    QElapsedTimer clock;
    clock.start();
    bool drawn = false;
    RunTestMovie(CString::FromQString(path), [&](const CString& target) {
        QFile file(target.ToQString());
        return file.open(QIODevice::WriteOnly) && file.write(movie) == movie.size();
    });
    FindPreviewDlg()->GetPlayer()->SetFirstFrameHandler([&drawn] { drawn = true; });
    while (!drawn && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return drawn ? clock.nsecsElapsed() / 1e9 : -1;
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

void RunTimed(benchmark::State& state)
{
    QTemporaryDir folder;
    const QByteArray movie = SmallMovie();
    for (auto _ : state) {
        const double seconds = TimeTestMovie(folder.filePath(QStringLiteral("~bench.swf")), movie);
        if (seconds < 0) {
            state.SkipWithError("the first frame was not drawn within 20 s");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_TestMovieFirstFrameCold(benchmark::State& state)
{
    RunTimed(state);
}
// Registered first: the only run that starts the web engine.
BENCHMARK(BM_TestMovieFirstFrameCold)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TestMovieFirstFrameWarm(benchmark::State& state)
{
    RunTimed(state);
}
BENCHMARK(BM_TestMovieFirstFrameWarm)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine's sandbox cannot run as root.
    if (getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    CShockwaveflash::SetPlayerFolder(KESTRAVA_PROGRAM_DIR "/Player");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    DestroyPreview();
    return 0;
}
