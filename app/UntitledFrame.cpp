#include "app/UntitledFrame.h"

#include "app/MainFrame.h"
#include "app/MissingFonts.h"
#include "app/ProjectOptionSheet.h"
#include "app/UndoControls.h"
#include "model/document/OptionAccessors.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"
#include "script/ActionContext.h"
#include "script/CompilerInfPanel.h"
#include "swf/CompilerSetup.h"
#include "swf/ui/ExportMovie.h"
#include "swf/ui/PreviewDlg.h"
#include "swf/ui/PublishSettingsPane.h"

#include <QPalette>

CUntitledFrame::CUntitledFrame()
{
    OnCommand(ID_OPTIONS, [this] { OnOptions(); });
    OnCommand(ID_PUBLISH_SETTINGS, [this] {
        CUntitledDoc* document = GetMovieDocument();
        CPublishSettingsPane pane(this, document ? document->GetMovie() : nullptr);
        // The settings are the movie's own: a changed movie is saved.
        if (pane.exec() == QDialog::Accepted && document)
            document->SetModifiedFlag();
    });
    OnCommand(ID_TEST_MOVIE, [this] { TestMovie(); });
    OnUpdateCommand(ID_TEST_MOVIE, [this](CCmdUI& ui) { ui.Enable(GetMovieDocument() != nullptr); });
    OnCommand(ID_SUBSTITUTE_MISSING_FONTS, [this] {
        if (CUntitledDoc* document = GetMovieDocument()) {
            SubstituteMissingFonts(*document, true);
            if (GetActiveView())
                GetActiveView()->update();
        }
    });
    OnCommand(ID_TOOLBAR_UNDO, [this] { OnUndoSteps(1); });
    OnCommand(ID_TOOLBAR_REDO, [this] { OnRedoSteps(1); });
    auto canUndo = [this](CCmdUI& ui) { ui.Enable(GetMovieDocument() && GetMovieDocument()->CanUndo()); };
    auto canRedo = [this](CCmdUI& ui) { ui.Enable(GetMovieDocument() && GetMovieDocument()->CanRedo()); };
    OnUpdateCommand(ID_TOOLBAR_UNDO, canUndo);
    OnUpdateCommand(ID_TOOLBAR_REDO, canRedo);
    OnCommandRange(ID_UNDO_LIST_FIRST, ID_UNDO_LIST_LAST, [this](UINT id) { OnUndoSteps(id - ID_UNDO_LIST_FIRST + 1); });
    OnCommandRange(ID_REDO_LIST_FIRST, ID_REDO_LIST_LAST, [this](UINT id) { OnRedoSteps(id - ID_REDO_LIST_FIRST + 1); });
}

bool CUntitledFrame::TestMovie()
{
    CUntitledDoc* document = GetMovieDocument();
    if (!document)
        return false;
    CMovieModel* movie = document->GetMovie();
    // The compiler pane shows this build's messages and leads back through
    // this frame.
    if (CCompilerInfPanel* pane = GetCompilerInfPanel()) {
        pane->BindActiveFrame();
        pane->ClearMessages();
    }
    // A test build: the compiler sends trace output to the player's host,
    // which shows it in the Output pane.
    return RunTestMovie(MakeTestMoviePath(document->GetPathName()), [movie](const CString& path) {
        return ExportMovie(movie, path.GetString(), nullptr, 1, GetOmitTraceWhileRelease()) != FALSE;
    });
}

CMovieModel* CUntitledFrame::GetMovie() const
{
    CUntitledDoc* document = GetMovieDocument();
    return document ? document->GetMovie() : nullptr;
}

CUntitledDoc* CUntitledFrame::GetMovieDocument() const
{
    return dynamic_cast<CUntitledDoc*>(GetActiveDocument());
}

void CUntitledFrame::OnChildActivate()
{
    if (CMovieModel* movie = GetMovie())
        GetWorkspace().SetCurrentMovie(movie);
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->EnablePanes(true);
    // The Actions pane shows the script of this movie's selection.
    NotifyActionContextChanged();
    ShowDesignTips(GetOptionShowDesignWindowTips());
    SetTipsAtTopOfMouse(GetOptionTipsAtTopOfMouse());
}

void CUntitledFrame::OnOptions()
{
    CProjectOptionSheet sheet(LoadResString(IDS_OPTIONS), this, 0);
    sheet.exec();
}

void CUntitledFrame::OnUndoSteps(unsigned steps)
{
    CUntitledDoc* document = GetMovieDocument();
    if (document && document->Undo(steps) && GetActiveView())
        GetActiveView()->update();
}

void CUntitledFrame::OnRedoSteps(unsigned steps)
{
    CUntitledDoc* document = GetMovieDocument();
    if (document && document->Redo(steps) && GetActiveView())
        GetActiveView()->update();
}

CUntitledFrame* GetActiveMovieFrame()
{
    CMainFrame* mainFrame = GetMainFrame();
    return mainFrame ? dynamic_cast<CUntitledFrame*>(mainFrame->MDIGetActive()) : nullptr;
}

CUntitledView::CUntitledView()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}
