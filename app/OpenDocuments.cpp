#include "app/MainApp.h"

#include "app/AppStrings.h"
#include "app/ImportSwf.h"
#include "app/MissingFonts.h"
#include "app/MainFrame.h"
#include "editing/CommandLayer.h"
#include "frame/UntitledFrame.h"
#include "library/LibraryStrings.h"
#include "model/movie/MovieModel.h"
#include "model/document/ThreadMovie.h"
#include "model/document/Workspace.h"
#include "model/document/UntitledDoc.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ShellLink.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/WorkScope.h"
#include "resources/AppCommands.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

CString UnquotedPath(const CString& path)
{
    if (path.GetLength() < 1 || path[0] != '"')
        return path;
    CString unquoted = path.Mid(1);
    if (!unquoted.IsEmpty() && unquoted[unquoted.GetLength() - 1] == '"')
        unquoted = unquoted.Left(unquoted.GetLength() - 1);
    return unquoted;
}

CDocument* CMainApp::OpenDocumentFile(const CString& path)
{
    CString name = UnquotedPath(path);
    if (GetPathExtension(name).CompareNoCase("lnk") == 0) {
        CString target;
        if (SUCCEEDED(ResolveShellLink(name, target)))
            name = target;
    }
    // Documents know their files by full path.
    if (!name.IsEmpty())
        name = CString::FromQString(QFileInfo(name.ToQString()).absoluteFilePath());
    if (CDocument* open = FindOpenDocument(name)) {
        ActivateDocument(open);
        return open;
    }
    if (!name.IsEmpty() && !QFileInfo::exists(name.ToQString())) {
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_FILE_NOT_FOUND, name.GetString());
        return nullptr;
    }
    return OpenByExtension(name);
}

CDocument* CMainApp::OpenByExtension(const CString& path)
{
    const CString extension = GetPathExtension(path);
    if (extension.CompareNoCase("as") == 0 || extension.CompareNoCase("txt") == 0)
        return m_scriptTemplate->OpenDocumentFile(path);
    if (extension.CompareNoCase("kvp") == 0 || extension.CompareNoCase("zqp") == 0) {
        auto* document = static_cast<CUntitledDoc*>(m_movieTemplate->OpenDocumentFile(path));
        if (document) {
            document->ResetHistory();
            SubstituteMissingFonts(*document, false);
        }
        return document;
    }
    if (extension.CompareNoCase("swf") == 0) {
        auto* document = static_cast<CUntitledDoc*>(ImportSwfAsNewMovie(path));
        if (document)
            document->ResetHistory();
        return document;
    }
    ShowStringMessage(MB_OK, IDS_UNKNOWN_EXTENSION);
    return nullptr;
}

CDocument* CMainApp::ImportSwfAsNewMovie(const CString& path)
{
    // The movie is filled on the work's thread, where it alone is current: it
    // is in no list and no view shows it, so nothing on this thread (the idle
    // refresh, a hand-over running in the progress dialog's loop) can reach
    // it. It becomes a document and the current movie here, once the work
    // has ended; a hand-over waits until then.
    const CWorkScope scope;
    auto movie = std::make_unique<CMovieModel>();
    {
        const CThreadMovieScope own(movie.get());
        movie->NewScene(CString());
    }
    if (!ImportSwf(movie.get(), path))
        return nullptr;
    auto* document = static_cast<CUntitledDoc*>(m_movieTemplate->OpenDocumentFile(CString()));
    if (!document)
        return nullptr;
    CWorkspace& workspace = GetWorkspace();
    CMovieModel* blank = document->GetMovie();
    CMovieModel* filled = movie.release();
    const CString title = "~" + CString::FromQString(QFileInfo(path.ToQString()).completeBaseName());
    filled->m_name = title;
    filled->m_showFrameLabels = blank->m_showFrameLabels;
    document->SetTitle(title);
    document->SetMovie(filled);
    if (!workspace.ReplaceMovie(blank, filled, true)) {
        workspace.AddMovie(filled);
        delete blank;
    }
    workspace.SetCurrentMovie(filled);
    // The window was activated on the blank movie: its views and the panes
    // show the filled one.
    if (GetActiveMovieFrame() && GetActiveMovieFrame()->GetMovieDocument() == document) {
        RefreshAllViews();
        SetActionContext(ActionContextKind::Unset);
    }
    // Nothing of it is saved yet.
    document->SetModifiedFlag();
    return document;
}

void CMainApp::PromptOpenFiles(std::vector<CString>& paths)
{
    CFileDialogRequest request;
    request.parent = m_mainFrame.get();
    request.filter = LoadResString(IDS_OPEN_FILTER);
    request.multiSelect = true;
    for (const CString& path : ShowFileDialogs(request))
        paths.push_back(path);
}

void CMainApp::OpenFiles(const std::vector<CString>& paths)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const CString& path : paths)
        OpenDocumentFile(path);
    QApplication::restoreOverrideCursor();
}
