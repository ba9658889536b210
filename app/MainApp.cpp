#include "app/MainApp.h"

#include "app/AppStrings.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "app/SplashScreen.h"
#include "app/MovieFrameShell.h"
#include "editing/CommandLayer.h"
#include "frame/UntitledFrame.h"
#include "script/ASView.h"
#include "script/ActionMenu.h"
#include "script/ScriptDoc.h"
#include "script/ScriptFrame.h"
#include "swf/ui/PreviewDlg.h"
#include "model/document/HistoryFile.h"
#include "model/document/OptionAccessors.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "platform/Paths.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/QtMessageBox.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/WindowHelpers.h"
#include "platform/ui/WorkScope.h"
#include "resources/AppCommands.h"
#include "swf/PluginChecks.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

CMainApp* g_mainApp = nullptr;

constexpr int kRecentFileCount = 4;

} // namespace

CMainApp* GetMainApp()
{
    return g_mainApp;
}

CMainApp::CMainApp()
{
    g_mainApp = this;
    AddCommandHandlers();
}

CMainApp::~CMainApp()
{
    CloseAllDocuments();
    m_pMainWnd = nullptr;
    m_mainFrame.reset();
    if (g_mainApp == this)
        g_mainApp = nullptr;
}

bool CMainApp::InitInstance(const std::vector<CString>& arguments, CSingleInstance* channel)
{
    m_splash = std::make_unique<CSplashScreen>();
    m_splash->SetImage(MakeSplashImage());
    m_splash->EnableProgressBar(false);
    m_splash->SetTextPosition(18, 327);
    m_splash->Start();
    m_splash->SetProgress(0, IDS_SPLASH_LOADING);
    m_splash->AnimateProgress(0, 50, 5);

    // Snapshots that killed sessions left behind would pile up for good.
    // Their removal waits on the disk, so it runs on a thread of its own;
    // the session locks keep it off the folder this session takes meanwhile.
    m_sessionCleanup = std::async(std::launch::async, &CHistoryFile::RemoveFoldersOfEndedSessions);
    LoadStdProfileSettings(kRecentFileCount);
    m_splash->SetProgress(55, IDS_SPLASH_SCRIPT_TEMPLATE);
    m_splash->SetProgress(60, IDS_SPLASH_MOVIE_TEMPLATE);
    CreateTemplates();
    m_splash->SetProgress(80, IDS_SPLASH_WORKSPACE);
    if (!CreateMainFrame() || !ProcessCommandLine(arguments)) {
        m_splash.reset();
        return false;
    }
    // The installed fonts are scanned on the first request for the list
    // (CSystemFontList::GetInstance), not here: most sessions open no font
    // list before the window is up.
    m_splash->SetProgress(90, IDS_SPLASH_FONTS);
    m_splash->SetProgress(100, IDS_SPLASH_SHOW);
    m_splash->Stop();

    m_mainFrame->showMaximized();
    ForceForegroundWindow(m_mainFrame.get());
    FinishStartup();
    // Paths handed over by later starts, including those that came while
    // this one was starting, open from here on.
    if (channel) {
        // A path that comes while a work uses the current movie opens once
        // the work has ended: opening it would make another movie current
        // under the work.
        channel->SetGate([] { return !IsWorkRunning(); });
        SetWorksEndedHandler([channel = QPointer<CSingleInstance>(channel)] {
            QTimer::singleShot(0, channel, [channel] {
                if (channel)
                    channel->DeliverPending();
            });
        });
        channel->SetReceiver([this](const CString& path) {
            m_mainFrame->BringToFront();
            if (path.IsEmpty())
                return true;
            const bool opened = OpenDocumentFile(path) != nullptr;
            EnablePanesForActiveFrame();
            return opened;
        });
    }
    m_splash.reset();
    return true;
}

int CMainApp::ExitInstance()
{
    SetWorksEndedHandler({});
    CloseAllDocuments();
    GetWorkspace().FreeAll();
    // The documents took their snapshots with them.
    CHistoryFile::RemoveSessionFolder();
    DestroyPreview();
    DestroyActionMenu();
    return 0;
}

void CMainApp::CreateTemplates()
{
    m_movieTemplate = AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDS_MOVIE_DOC, [] { return new CUntitledDoc; }, [] { return new CUntitledFrame; },
        [] { return new CUntitledView; }));
    m_scriptTemplate = AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDS_SCRIPT_DOC, [] { return new CScriptDoc; }, [] { return new CScriptFrame; },
        [] { return new CASView; }));
}

bool CMainApp::CreateMainFrame()
{
    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->Create())
        return false;
    m_pMainWnd = m_mainFrame.get();
    SetMessageBoxOwner(m_mainFrame.get());
    InstallSaveAsDialog();
    CUntitledDoc::ShellHooks hooks;
    hooks.documentClosing = [](CUntitledDoc& document) {
        if (CMainFrame* mainFrame = ::GetMainFrame())
            mainFrame->EnablePanes(false);
        if (CLibraryPaneBase* library = GetEditingPanes().library)
            library->OnDocumentClosed(document.GetMovie());
    };
    CUntitledDoc::SetShellHooks(std::move(hooks));
    InstallMovieFrameShell(*m_mainFrame);
    return true;
}

bool CMainApp::ProcessCommandLine(const std::vector<CString>& arguments)
{
    CCommandLineInfo info;
    ParseCommandLine(arguments, info);
    const CRecentFileList* recent = GetRecentFileList();
    const CString last = recent && recent->GetSize() > 0 ? (*recent)[0] : CString();

    StartupFacts facts;
    facts.fileNamed = info.m_nShellCommand == CCommandLineInfo::FileOpen;
    facts.reloadLastDocument = GetOptionReloadLastDocument();
    facts.lastDocumentExists = !last.IsEmpty() && QFileInfo(last.ToQString()).isFile();
    facts.templatesModulePresent = CheckTemplatesModule(false);
    facts.wizardAutoShow = GetWizardAutoShow() != 0;

    StartupAction action = DecideStartupAction(facts);
    if (action == StartupAction::OpenFile) {
        if (ProcessShellCommand(info))
            return true;
        // The file's failure was reported; the start goes on as a start
        // without a file would, rather than ending the program.
        facts.fileNamed = false;
        info.m_nShellCommand = CCommandLineInfo::FileNew;
        action = DecideStartupAction(facts);
    }
    switch (action) {
    case StartupAction::OpenFile: return ProcessShellCommand(info);
    case StartupAction::OpenLastDocument:
        if (OpenDocumentFile(last))
            return true;
        // A last document that cannot be read must not stop every start:
        // its failure was reported, it leaves the list and a blank movie
        // opens instead.
        if (GetRecentFileList() && (*GetRecentFileList())[0] == last)
            RemoveFromRecentFileList(0);
        info.m_nShellCommand = CCommandLineInfo::FileNew;
        return ProcessShellCommand(info);
    case StartupAction::RunWizardLater: return true;
    case StartupAction::NewDocument: return ProcessShellCommand(info);
    }
    return true;
}

void CMainApp::FinishStartup()
{
    if (GetOpenDocumentCount() == 0 && GetWizardAutoShow() != 0 && !RunTemplateWizard())
        m_movieTemplate->OpenDocumentFile(CString());
}

int CMainApp::GetWizardAutoShow() const
{
    return ReadWizardAutoShow(MakeAppPath("Templates/Wizard.ini"));
}

std::vector<CMultiDocTemplate*> CMainApp::TemplatesInOrder() const
{
    std::vector<CMultiDocTemplate*> templates{m_movieTemplate};
    if (m_scriptTemplate)
        templates.push_back(m_scriptTemplate);
    return templates;
}

void CMainApp::EnablePanesForActiveFrame()
{
    if (m_mainFrame && dynamic_cast<CUntitledFrame*>(m_mainFrame->MDIGetActive()))
        m_mainFrame->EnablePanes(true);
}
