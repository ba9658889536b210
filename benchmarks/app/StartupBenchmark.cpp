// Start-up of the real program, from the process start to an idle main
// window: each run starts kestrava with a fresh profile and hands it a small
// project the way a second start would; the program takes hand-overs once
// its window is up and idle, so the hand-over's answer ends the run.
//
// Runs on the display it is given (xvfb-run, or QT_QPA_PLATFORM=offscreen
// for the started program).

#include "app/SingleInstance.h"
#include "model/document/UntitledDoc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void BM_StartToIdleMainWindow(benchmark::State& state)
{
    QTemporaryDir folder;
    const CString project = CString::FromQString(folder.filePath("start.kvp"));
    {
        CUntitledDoc document;
        document.OnNewDocument();
        document.OnSaveDocument(project);
    }
    qputenv("TMPDIR", folder.path().toUtf8());
    int run = 0;
    for (auto _ : state) {
        const QString config = folder.filePath(QStringLiteral("config%1").arg(run++));
        QDir().mkpath(config);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", folder.path());
        environment.insert("XDG_CONFIG_HOME", config);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(KESTRAVA_EXECUTABLE, {});
        if (!program.waitForStarted(10000) ||
            !CSingleInstance::HandOver(CSingleInstance::DefaultName(), {project}, 60000)) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.PauseTiming();
        program.kill();
        program.waitForFinished(5000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToIdleMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
