// Start-up of the real program, from the process start to an idle main
// window, beside a bare Qt main window and a furnished one (splash, menus,
// toolbar, status bar, docks) started and timed the same way: each
// run starts the program with a fresh profile and hands it a small project
// the way a second start would; the program takes hand-overs once its window
// is up and idle, so the hand-over's answer ends the run.
//
// Beside the wall time, each run reports the started process's own CPU time
// (user and system), from wait4 once it has been killed, and its peak
// resident memory, read before (wait4's figure would include this process's
// own memory, which the started one shares until its exec); at the end the program prints the ratios of the real program to
// the bare window. Processes the started program starts itself are not
// counted.
//
// Runs on the display it is given (xvfb-run, or QT_QPA_PLATFORM=offscreen
// for the started program).
//
// Each start waits until the display server has gone quiet: killing the
// last run's program leaves the server tearing down its windows, pictures
// and shared memory for tens of milliseconds, and a start that overlapped
// that teardown waited on the server for it, which added about the same
// time to every run and so brought the ratios nearer 1.
//
// For a before/after in one run, KESTRAVA_STARTUP_BUILDS names other builds'
// program folders, separated by ':', each holding a kestrava and its lib/;
// each is started with its own lib/ first in the library path, beside the
// others (--benchmark_enable_random_interleaving alternates them).

#include "app/SingleInstance.h"
#include "benchmarks/support/DisplayServer.h"
#include "benchmarks/support/PeakMemory.h"
#include "model/document/UntitledDoc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>

extern char** environ;

namespace {

struct Usage
{
    double cpuSeconds = 0;
    double peakBytes = 0;
    double wallSeconds = 0;
    int runs = 0;
};

std::map<std::string, Usage>& Totals()
{
    static std::map<std::string, Usage> totals;
    return totals;
}

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// True once the started process listens on the socket; false when it ended first.
bool WaitUntilListening(pid_t child, const QString& socketPath)
{
    for (;;) {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(1000))
            return true;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            return false;
        QThread::usleep(500);
    }
}

// The yardsticks are given the name to listen on and, for the furnished
// window, the word that furnishes it; the program takes neither.
void StartToIdle(benchmark::State& state, const std::string& key, const char* executable, bool yardstick,
                 const char* furnish = nullptr, const std::string& libraryPath = {})
{
    // The started program's temporary folder is the run's own, so that its
    // lock and socket meet no other instance; the next benchmark starts from
    // the folder this one was given.
    const QByteArray givenTemporary = qgetenv("TMPDIR");
    const QByteArray givenLibraryPath = qgetenv("LD_LIBRARY_PATH");
    const auto restore = qScopeGuard([&givenTemporary, &givenLibraryPath] {
        for (const auto& [name, given] : {std::pair{"TMPDIR", givenTemporary}, {"LD_LIBRARY_PATH", givenLibraryPath}}) {
            if (given.isNull())
                qunsetenv(name);
            else
                qputenv(name, given);
        }
    });
    if (!libraryPath.empty())
        qputenv("LD_LIBRARY_PATH", QByteArray::fromStdString(libraryPath));
    QTemporaryDir folder;
    const CString project = CString::FromQString(folder.filePath("start.kvp"));
    {
        CUntitledDoc document;
        document.OnNewDocument();
        document.OnSaveDocument(project);
    }
    qputenv("TMPDIR", folder.path().toUtf8());
    const QString name = CSingleInstance::DefaultName();
    const std::string nameArgument = CSingleInstance::SocketPath(name).toStdString();
    Usage& total = Totals()[key];
    total = {};
    Usage usage;
    int run = 0;
    WaitForQuietDisplayServer();
    for (auto _ : state) {
        const QString config = folder.filePath(QStringLiteral("config%1").arg(run++));
        QDir().mkpath(config);
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        char* arguments[] = {const_cast<char*>(executable), yardstick ? const_cast<char*>(nameArgument.c_str()) : nullptr,
                             const_cast<char*>(furnish), nullptr};
        QElapsedTimer wall;
        wall.start();
        pid_t child = 0;
        if (::posix_spawn(&child, executable, nullptr, nullptr, arguments, environ) != 0 ||
            !WaitUntilListening(child, CSingleInstance::SocketPath(name)) || !CSingleInstance::HandOver(name, {project}, 60000)) {
            state.SkipWithError("the program did not start");
            if (child > 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
            break;
        }
        state.PauseTiming();
        usage.wallSeconds += static_cast<double>(wall.nsecsElapsed()) / 1e9;
        usage.peakBytes = std::max(usage.peakBytes, StatusBytes("VmHWM", "/proc/" + std::to_string(child) + "/status"));
        ::kill(child, SIGKILL);
        rusage resources{};
        ::wait4(child, nullptr, 0, &resources);
        usage.cpuSeconds += Seconds(resources.ru_utime) + Seconds(resources.ru_stime);
        ++usage.runs;
        WaitForQuietDisplayServer();
        state.ResumeTiming();
    }
    // What the killed processes leave in the user's meeting folder.
    QFile::remove(CSingleInstance::SocketPath(name));
    QFile::remove(CSingleInstance::LockFilePath(name));
    if (usage.runs == 0)
        return;
    state.counters["cpu_ms"] = usage.cpuSeconds * 1000 / usage.runs;
    state.counters["peak_MB"] = usage.peakBytes / (1024 * 1024);
    total = usage;
}

void BM_StartToIdleMainWindow(benchmark::State& state)
{
    StartToIdle(state, "program", KESTRAVA_EXECUTABLE, false);
}
BENCHMARK(BM_StartToIdleMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BareQtMainWindow(benchmark::State& state)
{
    StartToIdle(state, "bare", BARE_MAIN_WINDOW_EXECUTABLE, true);
}
BENCHMARK(BM_BareQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FurnishedQtMainWindow(benchmark::State& state)
{
    StartToIdle(state, "furnished", BARE_MAIN_WINDOW_EXECUTABLE, true, "furnished");
}
BENCHMARK(BM_FurnishedQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The real program against each yardstick, from the same run.
void PrintRatios()
{
    const auto program = Totals().find("program");
    if (program == Totals().end() || program->second.runs == 0)
        return;
    const Usage& p = program->second;
    std::printf("program: wall %.1f ms, cpu %.1f ms, peak memory %.1f MB\n", p.wallSeconds * 1000 / p.runs,
                p.cpuSeconds * 1000 / p.runs, p.peakBytes / (1024 * 1024));
    for (const char* yardstick : {"bare", "furnished"}) {
        const auto found = Totals().find(yardstick);
        if (found == Totals().end() || found->second.runs == 0)
            continue;
        const Usage& y = found->second;
        std::printf("%s main window: wall %.1f ms, cpu %.1f ms, peak memory %.1f MB; program / %s: wall %.2f, cpu %.2f, "
                    "peak memory %.2f\n",
                    yardstick, y.wallSeconds * 1000 / y.runs, y.cpuSeconds * 1000 / y.runs, y.peakBytes / (1024 * 1024),
                    yardstick, (p.wallSeconds / p.runs) / (y.wallSeconds / y.runs),
                    (p.cpuSeconds / p.runs) / (y.cpuSeconds / y.runs), p.peakBytes / y.peakBytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString builds = qEnvironmentVariable("KESTRAVA_STARTUP_BUILDS");
    for (const QString& folder : builds.split(':', Qt::SkipEmptyParts)) {
        const std::string key = folder.toStdString();
        benchmark::RegisterBenchmark(("BM_StartToIdleBuild/" + key).c_str(), [key](benchmark::State& state) {
            StartToIdle(state, key, (key + "/kestrava").c_str(), false, nullptr, key + "/lib");
        })->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
