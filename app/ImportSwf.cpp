#include "app/ImportSwf.h"

#include "app/SelectFolderDialog.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/ui/WorkStarter.h"
#include "swf/import/ImportSwfWork.h"
#include "swf/import/SwfImportFormats.h"
#include "swf/import/SwfImporter.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

SelectFolderAnswer& FolderAnswer()
{
    static SelectFolderAnswer answer;
    return answer;
}

// One line per entry.
CString Lines(const std::vector<CString>& lines)
{
    CString text;
    for (const CString& line : lines)
        text += line + "\n";
    return text;
}

// How class files already in the chosen folder are treated: the user's
// answer, or nothing when another folder is to be chosen.
std::optional<CSwfImporter::ExistingClassFile> AskAboutExistingClassFiles(const CSwfImporter& importer,
                                                                          const QString& folder)
{
    const std::vector<CString> existing = importer.FindExistingClassFiles();
    if (existing.empty())
        return CSwfImporter::ExistingClassFile::Keep;
    switch (ShowStringMessage(MB_YESNOCANCEL | MB_ICONQUESTION, IDS_CLASS_FILES_EXIST,
                              CString::FromQString(folder).GetString(), Lines(existing).GetString())) {
    case IDYES: return CSwfImporter::ExistingClassFile::Replace;
    case IDNO: return CSwfImporter::ExistingClassFile::Keep;
    default: return std::nullopt;
    }
}

// Asks for the folder and writes the class files there; a file already in
// the folder is replaced only when the user says so.
BOOL SaveClassScripts(CSwfImporter& importer, const CString& path)
{
    CSelectFolderDialog dialog(QFileInfo(path.ToQString()).absolutePath(), QApplication::activeWindow());
    std::optional<CSwfImporter::ExistingClassFile> existing;
    while (!existing) {
        const int answer = FolderAnswer() ? FolderAnswer()(dialog) : dialog.DoModal();
        if (answer != IDOK)
            return FALSE;
        importer.SetClassFolder(CString::FromQString(dialog.GetFolder()));
        existing = AskAboutExistingClassFiles(importer, dialog.GetFolder());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BOOL written = importer.WriteClassScripts(*existing);
    QApplication::restoreOverrideCursor();
    if (!importer.GetKeptClassFiles().empty())
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_CLASS_FILES_KEPT, Lines(importer.GetKeptClassFiles()).GetString());
    if (written)
        return TRUE;
    ShowStringMessage(MB_OK | MB_ICONSTOP, IDS_CLASS_FILES_NOT_WRITTEN, Lines(importer.GetClassFileErrors()).GetString());
    return FALSE;
}

} // namespace

SelectFolderAnswer SetSelectFolderAnswer(SelectFolderAnswer answer)
{
    return std::exchange(FolderAnswer(), std::move(answer));
}

BOOL ImportSwf(CMovieModel* movie, const CString& path)
{
    CWorkStarter starter;
    CImportSwfWork work(nullptr, starter.GetStartEvent(), 0, CImportSwfWork::RangeEnd, TRUE, movie, path);
    const bool imported = starter.Run(IDS_IMPORT_SWF, work, ImportSwfThreadProc);
    CSwfImporter* importer = work.GetImporter();
    if (!imported || !importer)
        return FALSE;
    // What the reader had to leave out reaches the user, who would otherwise
    // take a damaged file for a small movie.
    if (!importer->GetReadWarnings().IsEmpty())
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_SWF_PARTS_LEFT_OUT, path.GetString(),
                          importer->GetReadWarnings().GetString());
    // So are the scripts whose own actions the movie keeps.
    if (!importer->GetScriptWarnings().IsEmpty())
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_SCRIPTS_LEFT_OUT, path.GetString(),
                          importer->GetScriptWarnings().GetString());
    // A style table that filled up is told once, here on the user's thread.
    if (const UINT message = importer->GetStyleTableMessage())
        AfxMessageBox(message, MB_OK);
    if (importer->HasClassScripts())
        return SaveClassScripts(*importer, path);
    return TRUE;
}
