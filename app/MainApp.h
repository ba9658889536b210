#pragma once

// The application object: the document templates, start-up (single
// instance, splash, main frame, command line, the template wizard or a
// blank movie), opening files by extension, the application's commands and
// shut-down.

#include "platform/String.h"
#include "platform/ui/WinApp.h"

#include <future>
#include <memory>
#include <vector>

class CDocument;
class CMainFrame;
class CMultiDocTemplate;
class CSingleInstance;
class CSplashScreen;

// What the command line leads to when start-up processes it.
enum class StartupAction
{
    OpenFile,         // the file named on the command line
    OpenLastDocument, // the first recent file
    RunWizardLater,   // nothing now; the wizard runs once the window shows
    NewDocument,      // File > New
};

struct StartupFacts
{
    bool fileNamed = false;
    bool reloadLastDocument = false;
    bool lastDocumentExists = false;
    bool templatesModulePresent = false;
    bool wizardAutoShow = false;
};

StartupAction DecideStartupAction(const StartupFacts& facts);

// "Auto Show Wizard At Startup" of section "Wizard" in the given file, read
// as a number; 1 when the file or the key is missing.
int ReadWizardAutoShow(const CString& iniPath);

class CMainApp : public CWinApp
{
public:
    CMainApp();
    ~CMainApp() override;

    // The whole start-up; false ends the process. The channel is this
    // instance's listening end of the single-instance hand-over.
    bool InitInstance(const std::vector<CString>& arguments, CSingleInstance* channel);
    int ExitInstance();

    // The movie and script document templates.
    void CreateTemplates();
    // The main frame, made the main window and the message-box owner.
    bool CreateMainFrame();
    bool ProcessCommandLine(const std::vector<CString>& arguments);
    // Runs the wizard, or opens a blank movie, when start-up left no
    // document open.
    void FinishStartup();

    int GetWizardAutoShow() const;
    CMultiDocTemplate* GetMovieTemplate() const { return m_movieTemplate; }
    CMultiDocTemplate* GetScriptTemplate() const { return m_scriptTemplate; }
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    int GetLastNewKind() const { return m_lastNewKind; }

    CDocument* OpenDocumentFile(const CString& path) override;
    CDocument* OpenByExtension(const CString& path);
    CDocument* ImportSwfAsNewMovie(const CString& path);
    void PromptOpenFiles(std::vector<CString>& paths);
    void OpenFiles(const std::vector<CString>& paths);
    bool RunTemplateWizard();
    // The wizard road with the plug-in at that path.
    bool RunWizardModule(const CString& modulePath);

    // Enables the panes when a movie frame is the active child.
    void EnablePanesForActiveFrame();

    void OnNewProject();
    void OnNewScript();
    void OnFileOpen();
    void OnOpenRecentFile(UINT id);
    void OnCloseAll();
    void OnSaveAll();
    void OnNewFromTemplate();

private:
    void AddCommandHandlers();
    std::vector<CMultiDocTemplate*> TemplatesInOrder() const;

    CMultiDocTemplate* m_movieTemplate = nullptr;
    CMultiDocTemplate* m_scriptTemplate = nullptr;
    // 1 movie, 2 script: what File > New makes.
    int m_lastNewKind = 1;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CSplashScreen> m_splash;
    // Removing the snapshot folders of ended sessions, beside start-up;
    // the application's end waits for it.
    std::future<void> m_sessionCleanup;
};

CMainApp* GetMainApp();

// The path without the double quotes around it; a quote inside a name
// stays, and the path is never shortened.
CString UnquotedPath(const CString& path);

// Start-up's number conversions stay locale-free: the user's locale for
// everything else, "C" for numbers.
void InitLocale();
