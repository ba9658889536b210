// libFuzzer target: a project file read as File > Open reads it, exported by
// the export's own work, and the written file read back. Every input must end
// without a crash, a hang or a sanitizer report, whatever numbers the file
// holds.

#include "fuzz/model/ProjectBytes.h"
#include "mordalen/Mordalen.h"
#include "platform/Event.h"
#include "platform/MessageBox.h"
#include "swf/export/ExportMovieWork.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// The folder that the exports are written to, for the process's life.
std::string& OutputPath()
{
    static QTemporaryDir folder(QDir::tempPath() + "/kestrava-project-export-XXXXXX");
    static std::string path = folder.filePath("export.swf").toStdString();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    // The version and compiler messages are answered at once.
    SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxButton(request.type); });
    OutputPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUntitledDoc document;
    if (!ReadProjectBytes(document, data, size))
        return 0;
    const std::string& path = OutputPath();
    CEvent start(true);
    CExportMovieWork work(&start, document.GetMovie(), path.c_str(), 0, 0, nullptr);
    ExportMovieThreadProc(work);
    if (!work.m_writeError.IsEmpty())
        return 0;
    CMovieDesc* read = nullptr;
    if (ReadMovieFile(&read, path.c_str(), nullptr) == 1)
        delete read;
    return 0;
}
