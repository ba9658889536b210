// libFuzzer target: a sequence of the command table's commands, Undo, Redo,
// playhead and layer changes, clicks and groups opened and left, read from
// the input, over the command bench's movie on a real stage. Every step
// keeps the tweens as a fresh rebuild makes them and its undo and redo give
// back the exports before and after it; Undo all the way gives back the
// movie as built and Redo all the way the sequence's end. A failure aborts
// with its steps.

#include "CommandTable.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// Made once for the process's life, and never destroyed: the fuzzer ends
// the process, and the stage must not outlive the application.
CommandBench* g_bench = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Quiet);
    new QApplication(*argc, *argv);
    // Messages a command shows (a locked layer, a refused symbol) are
    // answered at once.
    SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxButton(request.type); });
    // Its exports, projects and the effect wizard's program folder go to a
    // folder removed when the process ends.
    static QTemporaryDir folder(QDir::tempPath() + "/kestrava-command-sequence-XXXXXX");
    std::string error;
    const std::string program = MakeEffectsProgramFolder(folder.path().toStdString(), &error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    g_bench = new CommandBench(folder.path().toStdString(), program);
    if (!g_bench->BuildError().empty()) {
        std::fprintf(stderr, "the movie was not built: %s\n", g_bench->BuildError().c_str());
        std::abort();
    }
    return 0;
}

// The replay driver's random inputs: only steps that a sequence runs, so
// that random runs give Undo, Redo, the playhead, layers, clicks and groups
// as often as commands.
extern "C" size_t KestravaFuzzerRandomInput(uint8_t* data, size_t maxSize, unsigned int seed)
{
    const std::vector<uint8_t> bytes = RandomSequence(seed, maxSize);
    std::copy(bytes.begin(), bytes.end(), data);
    return bytes.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const std::string failure = RunSequence(*g_bench, data, size); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
