// The movie frame's commands that write the movie out of the editor: Export
// Movie and Projector, Fast Export, Test Movie and Test Scene, the two
// previews, Publish and Create Projector.

#include "frame/UntitledFrame.h"

#include "editing/EditingStrings.h"
#include "editing/MovieCommandIds.h"
#include "frame/HtmlPage.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/MovieModel.h"
#include "mordalen/Mordalen.h"
#include "mordalen/projector/ProjectorFile.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/TemporaryFiles.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ShellOpen.h"
#include "resources/AppCommands.h"
#include "script/CompilerInfPanel.h"
#include "swf/CompilerSetup.h"
#include "swf/SwfStrings.h"
#include "swf/ui/ExportMovie.h"
#include "swf/ui/PreviewDlg.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Every SWF the frame writes goes through here: the compiler pane shows
// this build's messages and leads back through the active frame.
bool ExportSwf(CMovieModel* movie, const CString& path, CTimelineModel* scene, int testFlag, int omitTrace)
{
    if (!movie)
        return false;
    if (CCompilerInfPanel* pane = GetCompilerInfPanel()) {
        pane->BindActiveFrame();
        pane->ClearMessages();
    }
    return ExportMovie(movie, path.GetString(), scene, testFlag, omitTrace) != FALSE;
}

// Packs the SWF into a projector; tells the user why when it cannot.
int MakeProjector(const CString& swfPath, const CString& exePath)
{
    const int result = MakeProjectorFile(swfPath.GetString(), exePath.GetString());
    if (!result)
        ShowStringMessage(MB_ICONEXCLAMATION | MB_OK, IDS_PROJECTOR_FAILED, exePath.GetString(),
                          GetLastProjectorError());
    return result;
}

CFileDialogRequest SaveDialog(QWidget* parent, UINT titleId, UINT filterId, const char* extension,
                              const CString& defaultName)
{
    CFileDialogRequest request;
    request.save = true;
    request.parent = parent;
    request.title = LoadResString(titleId);
    request.filter = LoadResString(filterId);
    request.defaultExtension = extension;
    request.defaultName = defaultName;
    return request;
}

// Starts the player on the file; tells the user when it cannot be started.
bool StartPlayer(const CString& program, const CString& path)
{
    if (OpenFileWithProgram(program, path))
        return true;
    ShowStringMessage(MB_ICONEXCLAMATION | MB_OK, IDS_PROGRAM_NOT_STARTED, program.GetString(), path.GetString());
    return false;
}

// The user picks a program for a file that no program is associated with.
void OpenWithChosenProgram(QWidget* parent, const CString& path)
{
    CFileDialogRequest request;
    request.parent = parent;
    request.title = LoadResString(IDS_OPEN_WITH);
    const CString program = ShowFileDialog(request);
    if (!program.IsEmpty())
        StartPlayer(program, path);
}

} // namespace

void CUntitledFrame::AddExportCommandHandlers()
{
    for (UINT id : {ID_EXPORT_MOVIE, ID_EXPORT})
        OnCommand(id, [this] {
            ClearSelection();
            PrepareToWrite();
            ExportMovieAs();
        });
    OnCommand(ID_EXPORT_PROJECTOR, [this] {
        ClearSelection();
        PrepareToWrite();
        ExportProjectorAs();
    });
    OnCommand(ID_FAST_EXPORT, [this] {
        PrepareToWrite();
        FastExport();
    });
    OnUpdateCommand(ID_FAST_EXPORT, [this](CCmdUI& ui) { ui.Enable(m_lastExportKind != NoExport); });
    for (UINT id : {ID_TEST_MOVIE, ID_TEST_MOVIE_SECOND})
        OnCommand(id, [this] {
            PrepareToWrite();
            TestMovie();
        });
    OnCommand(ID_TEST_SCENE, [this] {
        PrepareToWrite();
        TestScene();
    });
    for (UINT id : {ID_PREVIEW_DEFAULT_PLAYER, ID_PREVIEW})
        OnCommand(id, [this] {
            PrepareToWrite();
            PreviewInDefaultPlayer();
        });
    OnCommand(ID_PREVIEW_IN_BROWSER, [this] { OnPreviewInBrowser(); });
    OnCommand(ID_PUBLISH, [this] { OnPublish(); });
    OnCommand(ID_CREATE_PROJECTOR, [this] { OnCreateProjector(); });
    auto hasMovie = [this](CCmdUI& ui) { ui.Enable(GetMovie() != nullptr); };
    for (UINT id : {ID_EXPORT_MOVIE, ID_EXPORT, ID_PUBLISH, ID_TEST_MOVIE, ID_TEST_MOVIE_SECOND, ID_TEST_SCENE,
                    ID_PREVIEW})
        OnUpdateCommand(id, hasMovie);
}

void CUntitledFrame::PrepareToWrite()
{
    EndStageEdit();
    RedrawStage(true);
}

bool CUntitledFrame::WriteMovieSwf(CMovieModel* movie, const CString& path, int testFlag)
{
    return ExportSwf(movie, path, nullptr, testFlag, GetOmitTraceWhileRelease());
}

bool CUntitledFrame::WriteSceneSwf(CMovieModel* movie, CTimelineModel* scene, const CString& path)
{
    return ExportSwf(movie, path, scene, 0, 0);
}

CString CUntitledFrame::MakePreviewSwf() const
{
    const CUntitledDoc* document = GetMovieDocument();
    return MakeTestMoviePath(document ? document->GetPathName() : CString(), "swf");
}

CString CUntitledFrame::MakePreviewHtml() const
{
    const CUntitledDoc* document = GetMovieDocument();
    return MakeTestMoviePath(document ? document->GetPathName() : CString(), "html");
}

CString CUntitledFrame::DefaultExportName() const
{
    const CUntitledDoc* document = GetMovieDocument();
    if (!document)
        return CString();
    CString name = document->GetTitle();
    if (!document->GetPathName().IsEmpty() && name.GetLength() >= 5 && name.Right(3) == "kvp")
        name = name.Left(name.GetLength() - 4);
    return name;
}

bool CUntitledFrame::GetPublishPaths(CString& swfPath, CString& pagePath)
{
    const CUntitledDoc* document = GetMovieDocument();
    const CString project = document ? document->GetPathName() : CString();
    if (!project.IsEmpty()) {
        const CString base = GetPathFolder(project.GetString()) + "/" +
                             GetPathTitleOrName(GetPathFileName(project.GetString()).GetString());
        swfPath = base + ".swf";
        pagePath = base + ".html";
        return true;
    }
    const CString page = ShowFileDialog(SaveDialog(this, IDS_PUBLISH, IDS_PUBLISH_FILTER, "html", CString()));
    if (page.IsEmpty())
        return false;
    const CString swf = ReplacePathExtension(page.GetString(), "swf");
    // The dialog asked about the page only; the SWF beside it is the user's
    // file until they say otherwise.
    if (QFile::exists(swf.ToQString()) &&
        AfxMessageBox(FormatResString(IDS_REPLACE_PUBLISHED_MOVIE, swf.GetString()).GetString(),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    swfPath = swf;
    pagePath = page;
    return true;
}

CString CUntitledFrame::BuildHtmlPage(const CString& swfPath) const
{
    const CMovieModel* movie = GetMovie();
    return movie ? BuildHtmlPageText(swfPath, movie->m_stageWidth, movie->m_stageHeight, movie->m_backgroundColor)
                 : CString();
}

bool CUntitledFrame::WriteHtmlFile(const CString& swfPath, const CString& pagePath) const
{
    const CString page = BuildHtmlPage(swfPath);
    try {
        WriteFileReplacing(pagePath, [&page](CFile& file) {
            file.Write(page.GetString(), static_cast<unsigned>(page.GetLength()));
        });
    } catch (const CFileException& error) {
        ShowStringMessage(MB_ICONEXCLAMATION | MB_OK, IDS_PAGE_WRITE_FAILED, pagePath.GetString(), error.what());
        return false;
    }
    return true;
}

bool CUntitledFrame::WriteMovieAndPage(const CString& swfPath, const CString& pagePath)
{
    return WriteMovieSwf(GetMovie(), swfPath, 0) && WriteHtmlFile(swfPath, pagePath);
}

bool CUntitledFrame::PublishAndOpen(const CString& swfPath, const CString& pagePath)
{
    if (!WriteMovieAndPage(swfPath, pagePath))
        return false;
    // The files are written whatever the browser does.
    ShellOpenFile(pagePath);
    return true;
}

bool CUntitledFrame::RunTest(const std::function<bool(CMovieModel*, const CString&)>& write)
{
    CMovieModel* movie = GetMovie();
    if (!movie)
        return false;
    const CString path = MakePreviewSwf();
    // The preview deletes its file when it closes; this frame does when the
    // movie closes first, also after a failed write.
    AddTemporaryFile(path);
    return RunTestMovie(path, [&](const CString& target) { return write(movie, target); });
}

bool CUntitledFrame::TestMovie()
{
    // A test build: the compiler sends trace output to the player's host,
    // which shows it in the Output pane.
    return RunTest([this](CMovieModel* movie, const CString& path) { return WriteMovieSwf(movie, path, 1); });
}

bool CUntitledFrame::TestScene()
{
    return RunTest([this](CMovieModel* movie, const CString& path) {
        // The scene is the edit path's root, also while a symbol in it is
        // being edited.
        CTimelineModel* scene = movie->GetEditPathHead();
        return scene && WriteSceneSwf(movie, scene, path);
    });
}

int CUntitledFrame::WriteProjector(const CString& exePath)
{
    const CString intermediate = MakeTempFileName("~movie");
    if (intermediate.IsEmpty()) {
        const CString reason = FormatResString(IDS_NO_TEMPORARY_FILE, GetTempDir().GetString());
        ShowStringMessage(MB_ICONEXCLAMATION | MB_OK, IDS_PROJECTOR_FAILED, exePath.GetString(), reason.GetString());
        return 0;
    }
    const int result = WriteMovieSwf(GetMovie(), intermediate, 0) ? MakeProjector(intermediate, exePath) : 0;
    QFile::remove(intermediate.ToQString());
    return result;
}

int CUntitledFrame::FastExport()
{
    switch (m_lastExportKind) {
    case SwfExport: return WriteMovieSwf(GetMovie(), m_lastExportPath, 0) ? 1 : 0;
    case ProjectorExport: return WriteProjector(m_lastExportPath);
    case NoExport: break;
    }
    return 0;
}

bool CUntitledFrame::ChooseExport(ExportKind kind)
{
    const bool movie = kind == SwfExport;
    const CString path = ShowFileDialog(SaveDialog(this, movie ? IDS_EXPORT_MOVIE : IDS_EXPORT_PROJECTOR,
                                                   movie ? IDS_MOVIE_FILTER : IDS_PROJECTOR_FILTER,
                                                   movie ? "swf" : "exe", DefaultExportName()));
    if (path.IsEmpty())
        return false;
    // Fast Export repeats the choice, also after a failed export.
    m_lastExportKind = kind;
    m_lastExportPath = path;
    return true;
}

int CUntitledFrame::ExportMovieAs()
{
    return ChooseExport(SwfExport) ? FastExport() : 0;
}

int CUntitledFrame::ExportProjectorAs()
{
    return ChooseExport(ProjectorExport) ? FastExport() : 0;
}

bool CUntitledFrame::PreviewInDefaultPlayer()
{
    const CString path = MakePreviewSwf();
    AddTemporaryFile(path);
    if (!WriteMovieSwf(GetMovie(), path, 0))
        return false;
    const int result = ShellOpenFile(path);
    if (result > 32)
        return true;
    if (result == SE_ERR_NOASSOC) {
        // Where the desktop names no player, the program's own plays it.
        const CString ownPlayer = MakeAppPath(PLAYER_PROGRAM_NAME);
        if (QFileInfo(ownPlayer.ToQString()).isExecutable() && StartPlayer(ownPlayer, path))
            return true;
        if (AfxMessageBox(IDS_NO_DEFAULT_PLAYER, MB_YESNO | MB_ICONQUESTION) == IDYES)
            OpenWithChosenProgram(this, path);
    } else {
        ShowStringMessage(MB_OK, IDS_SHELL_OPEN_FAILED, result);
    }
    return false;
}

void CUntitledFrame::OnPreviewInBrowser()
{
    const CString swfPath = MakePreviewSwf();
    const CString pagePath = MakePreviewHtml();
    AddTemporaryFile(swfPath);
    AddTemporaryFile(pagePath);
    PrepareToWrite();
    if (!WriteMovieAndPage(swfPath, pagePath))
        return;
    // The preview is there only to be seen: where no browser shows it, the
    // user learns where the page is and may choose a program for it.
    if (ShellOpenFile(pagePath) <= 32 &&
        ShowStringMessage(MB_YESNO | MB_ICONQUESTION, IDS_NO_BROWSER, pagePath.GetString()) == IDYES)
        OpenWithChosenProgram(this, pagePath);
}

void CUntitledFrame::OnPublish()
{
    CString swfPath;
    CString pagePath;
    if (!GetPublishPaths(swfPath, pagePath))
        return;
    PrepareToWrite();
    PublishAndOpen(swfPath, pagePath);
}

void CUntitledFrame::OnCreateProjector()
{
    CFileDialogRequest open;
    open.parent = this;
    open.title = LoadResString(IDS_OPEN_FLASH_MOVIE);
    open.filter = LoadResString(IDS_MOVIE_FILTER);
    open.defaultExtension = "swf";
    const CString swfPath = ShowFileDialog(open);
    if (swfPath.IsEmpty())
        return;
    const CString exeName = GetPathFileName(ReplacePathExtension(swfPath.GetString(), "exe").GetString());
    const CString exePath =
        ShowFileDialog(SaveDialog(this, IDS_EXPORT_PROJECTOR, IDS_PROJECTOR_FILTER, "exe", exeName));
    if (!exePath.IsEmpty())
        MakeProjector(swfPath, exePath);
}

void CUntitledFrame::AddTemporaryFile(const CString& path)
{
    // Owned again at each run: a closed preview gave it up with its file.
    OwnTemporaryFile(path);
    // A saved project's test and preview files keep their names from run to
    // run; one entry each is enough.
    if (std::find(m_temporaryFiles.begin(), m_temporaryFiles.end(), path) == m_temporaryFiles.end())
        m_temporaryFiles.push_back(path);
}

void CUntitledFrame::DeleteTemporaryFiles()
{
    // A preview still showing one of them closes with the movie.
    if (const CPreviewDlg* preview = FindPreviewDlg();
        preview && std::find(m_temporaryFiles.begin(), m_temporaryFiles.end(), preview->GetPath()) !=
                       m_temporaryFiles.end())
        StopPreview();
    // Those a preview removed already may have gone to another program.
    for (const CString& path : m_temporaryFiles)
        RemoveOwnedTemporaryFile(path);
    m_temporaryFiles.clear();
}
