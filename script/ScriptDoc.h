#pragma once

// An ActionScript document: the text of an ".as" or ".txt" file, edited in
// its view. The file's bytes are its text (UTF-8); a file that began with
// the byte-order mark is written back with it, also through Save As.

#include "platform/Document.h"

#include <vector>

class CASView;

class CScriptDoc : public CDocument
{
public:
    CScriptDoc() = default;
    ~CScriptDoc() override;

    bool OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    bool OnSaveDocument(const CString& path) override;
    void DeleteContents() override;

    const CString& GetText() const { return m_text; }
    // The view's edits reach the document here.
    void SetText(const CString& text) { m_text = text; }
    bool HasUtf8Bom() const { return m_bUtf8Bom; }

    // Brings the document's frame to the front with the caret at the start
    // of the line.
    void GoToLine(int line, bool select);

    // The views that show the text, the first one first.
    void AddView(CASView* view) { m_views.push_back(view); }
    void RemoveView(CASView* view) { std::erase(m_views, view); }
    CASView* GetView() const { return m_views.empty() ? nullptr : m_views.front(); }
    const std::vector<CASView*>& GetViews() const { return m_views; }

private:
    CString m_text;
    bool m_bUtf8Bom = false;
    std::vector<CASView*> m_views;
};
