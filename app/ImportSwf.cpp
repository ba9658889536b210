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

namespace {

SelectFolderAnswer& FolderAnswer()
{
    static SelectFolderAnswer answer;
    return answer;
}

// Asks for the folder and writes the class files there.
BOOL SaveClassScripts(CSwfImporter& importer, const CString& path)
{
    CSelectFolderDialog dialog(QFileInfo(path.ToQString()).absolutePath(), QApplication::activeWindow());
    const int answer = FolderAnswer() ? FolderAnswer()(dialog) : dialog.DoModal();
    if (answer != IDOK)
        return FALSE;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    importer.SetClassFolder(CString::FromQString(dialog.GetFolder()));
    const BOOL written = importer.WriteClassScripts();
    QApplication::restoreOverrideCursor();
    if (written)
        return TRUE;
    CString reasons;
    for (const CString& reason : importer.GetClassFileErrors())
        reasons += reason + "\n";
    ShowStringMessage(MB_OK | MB_ICONSTOP, IDS_CLASS_FILES_NOT_WRITTEN, reasons.GetString());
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
    // A style table that filled up is told once, here on the user's thread.
    if (const UINT message = importer->GetStyleTableMessage())
        AfxMessageBox(message, MB_OK);
    if (importer->HasClassScripts())
        return SaveClassScripts(*importer, path);
    return TRUE;
}
