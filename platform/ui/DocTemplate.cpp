#include "platform/ui/DocTemplate.h"

#include "platform/Document.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"

#include <algorithm>

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, std::function<CDocument*()> makeDocument,
                                     std::function<CMDIChildWnd*()> makeFrame, std::function<CView*()> makeView)
    : m_docString(LoadResString(resourceId)), m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_makeView(std::move(makeView))
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    CloseAllDocuments();
}

bool CMultiDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    int start = 0;
    for (int field = 0; field < index; ++field) {
        const int next = m_docString.Find('\n', start);
        if (next < 0)
            return false;
        start = next + 1;
    }
    const int end = m_docString.Find('\n', start);
    text = end < 0 ? m_docString.Mid(start) : m_docString.Mid(start, end - start);
    return !text.IsEmpty();
}

CMultiDocTemplate::Confidence CMultiDocTemplate::MatchDocType(const CString& path, CDocument*& match) const
{
    match = nullptr;
    for (CDocument* document : m_documents) {
        if (!document->GetPathName().IsEmpty() && document->GetPathName() == path) {
            match = document;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    if (GetDocString(extension, filterExt) && !extension.IsEmpty()) {
        const CString pathExtension = "." + GetPathExtension(path);
        if (pathExtension.CompareNoCase(extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const CString& path, bool makeVisible)
{
    std::unique_ptr<CDocument> document(m_makeDocument());
    if (path.IsEmpty()) {
        // The document name keeps its trailing space: "Movie 1".
        CString name;
        GetDocString(name, docName);
        if (CString(name).Trim().IsEmpty())
            name = LoadResString(IDS_DOC_UNTITLED) + " ";
        CString title;
        title.Format("%s%d", name.GetString(), ++m_untitledCount);
        document->SetTitle(title);
        if (!document->OnNewDocument())
            return nullptr;
    } else {
        if (!document->OnOpenDocument(path))
            return nullptr;
        document->SetPathName(path);
    }
    CDocument* opened = document.release();
    m_documents.push_back(opened);
    CMDIChildWnd* frame = m_makeFrame();
    frame->Attach(opened, m_makeView(), this);
    CMDIFrameWnd* mainFrame = AfxGetMainWnd();
    if (makeVisible && mainFrame)
        mainFrame->AddChild(frame);
    else if (makeVisible)
        frame->show();
    if (!path.IsEmpty())
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(path);
    return opened;
}

void CMultiDocTemplate::CloseDocument(CDocument* document)
{
    auto found = std::find(m_documents.begin(), m_documents.end(), document);
    if (found == m_documents.end())
        return;
    m_documents.erase(found);
    if (GetActiveDocument() == document)
        SetActiveDocument(nullptr);
    document->OnCloseDocument();
    if (CMDIFrameWnd* mainFrame = AfxGetMainWnd()) {
        for (CMDIChildWnd* frame : mainFrame->GetChildren()) {
            if (frame->m_document != document)
                continue;
            frame->m_document = nullptr;
            if (frame->m_view)
                frame->m_view->m_document = nullptr;
            if (!frame->m_closingWithDocument) {
                frame->m_closingWithDocument = true;
                frame->close();
            }
        }
    }
    delete document;
}

void CMultiDocTemplate::CloseAllDocuments()
{
    while (!m_documents.empty())
        CloseDocument(m_documents.back());
}

CMDIChildWnd* CMultiDocTemplate::FindFrame(const CDocument* document) const
{
    if (CMDIFrameWnd* mainFrame = AfxGetMainWnd())
        for (CMDIChildWnd* frame : mainFrame->GetChildren())
            if (frame->GetActiveDocument() == document)
                return frame;
    return nullptr;
}

bool CMultiDocTemplate::OnDocumentCommand(CDocument* document, UINT id, CCmdUI* ui)
{
    if (id != ID_FILE_SAVE && id != ID_FILE_SAVE_AS && id != ID_FILE_CLOSE)
        return false;
    if (ui) {
        ui->Enable(true);
        return true;
    }
    if (id == ID_FILE_CLOSE) {
        if (document->SaveModified())
            CloseDocument(document);
        return true;
    }
    const bool saved = id == ID_FILE_SAVE ? document->DoFileSave() : document->DoSave(CString());
    // A file saved under a new name is as recent as one opened.
    if (saved)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(document->GetPathName());
    return true;
}
