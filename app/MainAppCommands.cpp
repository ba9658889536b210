#include "app/MainApp.h"

#include "app/AboutDlg.h"

#include "app/MainFrame.h"
#include "editing/ToolCommands.h"
#include "platform/Document.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/RecentFileList.h"
#include "resources/AppCommands.h"
#include "swf/PluginChecks.h"

void CMainApp::AddCommandHandlers()
{
    OnCommand(ID_NEW_PROJECT, [this] { OnNewProject(); });
    OnCommand(ID_NEW_SCRIPT, [this] { OnNewScript(); });
    OnCommand(ID_FILE_NEW, [this] {
        if (m_lastNewKind == 1)
            OnNewProject();
        else
            OnNewScript();
    });
    OnCommand(ID_CLOSE_ALL, [this] { OnCloseAll(); });
    OnCommand(ID_SAVE_ALL, [this] { OnSaveAll(); });
    OnUpdateCommand(ID_SAVE_ALL, [this](CCmdUI& ui) { ui.Enable(GetOpenDocumentCount() > 0); });
    OnCommand(ID_OPEN_FILES, [this] { OnFileOpen(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, [this](UINT id) { OnOpenRecentFile(id); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, [this](CCmdUI& ui) {
        const int index = static_cast<int>(ui.m_nID - ID_FILE_MRU_FILE1);
        const CRecentFileList* list = GetRecentFileList();
        const bool present = list && index < list->GetCount();
        ui.Enable(present);
        if (present) {
            CString text;
            text.Format("&%d %s", index + 1, (*list)[index].GetString());
            ui.SetText(text);
        }
    });
    OnCommand(ID_NEW_FROM_TEMPLATE, [this] { OnNewFromTemplate(); });
    OnCommand(ID_APP_ABOUT, [this] {
        CAboutDlg about(m_mainFrame.get());
        about.exec();
    });
    OnCommand(ID_ABOUT_THIRD_PARTY, [this] {
        CThirdPartyInfDlg notice(m_mainFrame.get());
        notice.exec();
    });
}

void CMainApp::OnNewProject()
{
    m_lastNewKind = 1;
    m_movieTemplate->OpenDocumentFile(CString());
    // A new movie starts with the Transform tool.
    ResetToolsForNewMovie();
}

void CMainApp::OnNewScript()
{
    m_lastNewKind = 2;
    m_scriptTemplate->OpenDocumentFile(CString());
}

void CMainApp::OnFileOpen()
{
    std::vector<CString> paths;
    PromptOpenFiles(paths);
    OpenFiles(paths);
    EnablePanesForActiveFrame();
}

void CMainApp::OnOpenRecentFile(UINT id)
{
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    const CRecentFileList* list = GetRecentFileList();
    if (!list || index >= list->GetCount())
        return;
    const CString path = (*list)[index];
    if (!OpenDocumentFile(path) && (*list)[index] == path)
        RemoveFromRecentFileList(index);
    EnablePanesForActiveFrame();
}

void CMainApp::OnCloseAll()
{
    for (CMultiDocTemplate* docTemplate : TemplatesInOrder()) {
        // A copy: closing changes the template's list.
        const std::vector<CDocument*> documents = docTemplate->GetDocuments();
        for (CDocument* document : documents)
            if (!document->IsModified() || document->SaveModified())
                docTemplate->CloseDocument(document);
    }
    EnablePanesForActiveFrame();
}

void CMainApp::OnSaveAll()
{
    for (CMultiDocTemplate* docTemplate : TemplatesInOrder()) {
        const std::vector<CDocument*> documents = docTemplate->GetDocuments();
        for (CDocument* document : documents)
            document->DoFileSave();
    }
}

void CMainApp::OnNewFromTemplate()
{
    if (CheckTemplatesModule(true))
        RunTemplateWizard();
}
