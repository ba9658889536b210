#pragma once

// An ActionScript document: the text of an ".as" or ".txt" file, edited in
// its view. The file's bytes are its text (UTF-8); a file that began with
// the byte-order mark is written back with it, also through Save As.

#include "platform/Document.h"

class CASView;

class CScriptDoc : public CDocument
{
public:
    CScriptDoc() = default;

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

    void SetView(CASView* view) { m_view = view; }
    CASView* GetView() const { return m_view; }

private:
    CString m_text;
    bool m_bUtf8Bom = false;
    CASView* m_view = nullptr;
};
