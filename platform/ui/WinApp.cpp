#include "platform/ui/WinApp.h"

#include "platform/Document.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frames.h"
#include "platform/ui/RecentFileList.h"

#include <QWidget>

namespace {

CWinApp* g_app = nullptr;

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CMDIFrameWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
}

CMultiDocTemplate* CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

std::vector<CMultiDocTemplate*> CWinApp::GetDocTemplates() const
{
    std::vector<CMultiDocTemplate*> templates;
    for (const auto& docTemplate : m_templates)
        templates.push_back(docTemplate.get());
    return templates;
}

CDocument* CWinApp::OpenDocumentFile(const CString& path)
{
    if (CDocument* open = FindOpenDocument(path)) {
        ActivateDocument(open);
        return open;
    }
    CMultiDocTemplate* best = nullptr;
    auto bestMatch = CMultiDocTemplate::noAttempt;
    for (const auto& docTemplate : m_templates) {
        CDocument* open = nullptr;
        const auto match = docTemplate->MatchDocType(path, open);
        if (match > bestMatch) {
            bestMatch = match;
            best = docTemplate.get();
        }
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

CDocument* CWinApp::FindOpenDocument(const CString& path) const
{
    for (const auto& docTemplate : m_templates) {
        CDocument* open = nullptr;
        if (docTemplate->MatchDocType(path, open) == CMultiDocTemplate::yesAlreadyOpen)
            return open;
    }
    return nullptr;
}

void CWinApp::ActivateDocument(CDocument* document)
{
    for (const auto& docTemplate : m_templates) {
        if (CMDIChildWnd* frame = docTemplate->FindFrame(document)) {
            frame->ActivateFrame();
            if (m_pMainWnd && static_cast<QWidget*>(m_pMainWnd) != frame->window())
                m_pMainWnd->activateWindow();
            return;
        }
    }
}

void CWinApp::LoadStdProfileSettings(int recentCount)
{
    m_recentFileList = std::make_unique<CRecentFileList>("Recent File List", recentCount);
    m_recentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(const CString& path)
{
    if (!m_recentFileList)
        return;
    m_recentFileList->Add(path);
    m_recentFileList->WriteList();
}

void CWinApp::RemoveFromRecentFileList(int index)
{
    if (!m_recentFileList)
        return;
    m_recentFileList->Remove(index);
    m_recentFileList->WriteList();
}

bool CWinApp::SaveAllModified()
{
    for (const auto& docTemplate : m_templates) {
        // A copy: a save may not close, but a prompt's answer may.
        const std::vector<CDocument*> documents = docTemplate->GetDocuments();
        for (CDocument* document : documents)
            if (!document->SaveModified())
                return false;
    }
    return true;
}

void CWinApp::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

int CWinApp::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& docTemplate : m_templates)
        count += static_cast<int>(docTemplate->GetDocuments().size());
    return count;
}

void CWinApp::ParseCommandLine(const std::vector<CString>& arguments, CCommandLineInfo& info)
{
    for (const CString& argument : arguments) {
        if (argument.IsEmpty() || argument[0] == '-')
            continue;
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = argument;
        return;
    }
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (m_pMainWnd)
            m_pMainWnd->ExecuteCommand(ID_FILE_NEW);
        else
            OnCmdMsg(ID_FILE_NEW, nullptr);
        return true;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing: return true;
    }
    return true;
}
