#pragma once

// A multi-document template: makes the documents of one kind, each with an
// MDI child frame and a view, keeps the open ones and closes them.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class CDocument;
class CMDIChildWnd;
class CView;

class KESTRAVA_EXPORT CMultiDocTemplate
{
public:
    // The fields of the template's document string, "\n"-separated.
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    // How well a path suits the template, weakest first.
    enum Confidence
    {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };

    CMultiDocTemplate(UINT resourceId, std::function<CDocument*()> makeDocument,
                      std::function<CMDIChildWnd*()> makeFrame, std::function<CView*()> makeView);
    ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    UINT GetResourceId() const { return m_resourceId; }
    bool GetDocString(CString& text, DocStringIndex index) const;
    // yesAlreadyOpen with the document when a document of the template has
    // this path; yesAttemptNative for the template's extension.
    Confidence MatchDocType(const CString& path, CDocument*& match) const;

    // A new document (empty path) or the file's; null when it fails. The
    // new frame is shown in the main frame when visible is set.
    CDocument* OpenDocumentFile(const CString& path, bool makeVisible = true);
    // The document's frames go, then the document.
    void CloseDocument(CDocument* document);
    // Closes every document without asking.
    void CloseAllDocuments();

    const std::vector<CDocument*>& GetDocuments() const { return m_documents; }
    CMDIChildWnd* FindFrame(const CDocument* document) const;

    // The framework's document commands: Save, Save As and Close.
    bool OnDocumentCommand(CDocument* document, UINT id, CCmdUI* ui);

private:
    CString m_docString;
    UINT m_resourceId;
    std::function<CDocument*()> m_makeDocument;
    std::function<CMDIChildWnd*()> m_makeFrame;
    std::function<CView*()> m_makeView;
    std::vector<CDocument*> m_documents;
    int m_untitledCount = 0;
};
