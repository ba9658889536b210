#pragma once

// The application of the document/view framework: its document templates,
// its recent-file list, its main frame, its own commands and the standard
// command line.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/ui/CmdTarget.h"

#include <memory>
#include <vector>

class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CRecentFileList;

// What the command line asks for.
struct CCommandLineInfo
{
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FileNothing,
    };
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
};

class KESTRAVA_EXPORT CWinApp : public CCmdTarget
{
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    CMultiDocTemplate* AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate);
    std::vector<CMultiDocTemplate*> GetDocTemplates() const;

    // The file's document: an open one is brought to the front, otherwise
    // the best-suited template opens it.
    virtual CDocument* OpenDocumentFile(const CString& path);
    // The open document of the file, of any template; null when none is.
    CDocument* FindOpenDocument(const CString& path) const;

    // The recent-file list of the given size, read from the profile.
    void LoadStdProfileSettings(int recentCount);
    CRecentFileList* GetRecentFileList() const { return m_recentFileList.get(); }
    // The list is written back at once, so that a crash loses nothing.
    void AddToRecentFileList(const CString& path);
    void RemoveFromRecentFileList(int index);

    // Asks every modified document; false when the user cancelled.
    bool SaveAllModified();
    void CloseAllDocuments();
    int GetOpenDocumentCount() const;

    // The first argument that is not an option names the file to open.
    static void ParseCommandLine(const std::vector<CString>& arguments, CCommandLineInfo& info);
    // FileNew routes ID_FILE_NEW; FileOpen opens the file (false when that
    // fails).
    bool ProcessShellCommand(const CCommandLineInfo& info);

    CMDIFrameWnd* m_pMainWnd = nullptr;

protected:
    // Brings the document's frame to the front.
    void ActivateDocument(CDocument* document);

private:
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_recentFileList;
};

// The one application object; null before it is made.
KESTRAVA_EXPORT CWinApp* AfxGetApp();
KESTRAVA_EXPORT CMDIFrameWnd* AfxGetMainWnd();
