#include "platform/ui/FileDialogs.h"

#include "platform/Document.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

FileDialogHandler& DialogHandler()
{
    static FileDialogHandler handler;
    return handler;
}

// The folder of the last file chosen in any of the dialogs, where the next
// one starts (a full default name aside); the home folder before the first.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString QtFileFilter(const CString& filter)
{
    const QStringList fields = filter.ToQString().split('|');
    QStringList filters;
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].isEmpty())
            break;
        QString name = fields[i];
        // Qt reads the patterns from the last parentheses of the name.
        const int open = name.lastIndexOf('(');
        if (open >= 0)
            name = name.left(open);
        QString patterns = fields[i + 1];
        patterns.replace(';', ' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << name.trimmed() + QStringLiteral(" (") + patterns + ')';
    }
    return filters.join(QStringLiteral(";;"));
}

void InstallSaveAsDialog()
{
    SetSaveAsChooser([](CDocument& document) {
        CString name;
        CString extension;
        CWinApp* app = AfxGetApp();
        if (app) {
            for (CMultiDocTemplate* docTemplate : app->GetDocTemplates()) {
                const auto& documents = docTemplate->GetDocuments();
                if (std::find(documents.begin(), documents.end(), &document) == documents.end())
                    continue;
                docTemplate->GetDocString(name, CMultiDocTemplate::filterName);
                docTemplate->GetDocString(extension, CMultiDocTemplate::filterExt);
            }
        }
        CFileDialogRequest request;
        request.save = true;
        request.parent = AfxGetMainWnd();
        if (!extension.IsEmpty()) {
            request.filter = name + "|*" + extension + "||";
            request.defaultExtension = extension.Mid(1);
        }
        request.defaultName = document.GetTitle() + extension;
        const CString path = ShowFileDialog(request);
        // Two documents on one file would overwrite each other's saves, and
        // opening the file would find only one of them.
        const CDocument* holder = path.IsEmpty() || !app ? nullptr : app->FindOpenDocument(path);
        if (holder && holder != &document) {
            AfxMessageBox(FormatResString(IDS_DOC_OPEN_IN_ANOTHER_WINDOW, path.GetString(), holder->GetTitle().GetString())
                              .GetString(),
                          MB_ICONEXCLAMATION);
            return CString();
        }
        return path;
    });
}

std::vector<CString> ShowFileDialogs(const CFileDialogRequest& request)
{
    if (DialogHandler())
        return DialogHandler()(request);
    const QString start = LastFolder().isEmpty() ? QDir::homePath() : LastFolder();
    QFileDialog dialog(request.parent, request.title.ToQString(), start, QtFileFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save           ? QFileDialog::AnyFile
                       : request.multiSelect ? QFileDialog::ExistingFiles
                                             : QFileDialog::ExistingFile);
    // Added before the dialog asks about replacing, so that the question
    // names the file that is written.
    dialog.setDefaultSuffix(request.defaultExtension.ToQString());
    if (!request.defaultName.IsEmpty())
        dialog.selectFile(request.defaultName.ToQString());
    std::vector<CString> paths;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& path : dialog.selectedFiles())
            paths.push_back(CString::FromQString(path));
    if (!paths.empty())
        LastFolder() = QFileInfo(paths.front().ToQString()).absolutePath();
    return paths;
}

CString ShowFileDialog(const CFileDialogRequest& request)
{
    const std::vector<CString> paths = ShowFileDialogs(request);
    return paths.empty() ? CString() : paths.front();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(DialogHandler(), std::move(handler));
}

void ForgetFileDialogFolderForTesting()
{
    LastFolder().clear();
}
