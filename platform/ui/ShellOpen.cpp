#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#include <utility>

namespace {

ShellOpenHandler& OpenHandler()
{
    static ShellOpenHandler handler;
    return handler;
}

// Whether the desktop names a program for the type. When it cannot be asked
// (no xdg-mime), the opener is left to try.
bool HasDefaultApplication(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForStarted(5000))
        return true;
    if (!query.waitForFinished(10000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

int ShellOpenFile(const CString& path)
{
    if (OpenHandler())
        return OpenHandler()(CString(), path);
    const QFileInfo file(path.ToQString());
    if (!file.exists())
        return SE_ERR_FNF;
    if (!HasDefaultApplication(QMimeDatabase().mimeTypeForFile(file).name()))
        return SE_ERR_NOASSOC;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())) ? SHELL_OPEN_OK
                                                                                     : SE_ERR_NO_OPENER;
}

bool OpenFileWithProgram(const CString& program, const CString& path)
{
    if (OpenHandler())
        return OpenHandler()(program, path) > 32;
    return QProcess::startDetached(program.ToQString(), {path.ToQString()});
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    return std::exchange(OpenHandler(), std::move(handler));
}
