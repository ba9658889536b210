#pragma once

// The view of an ActionScript document: the ActionScript editor with the
// document's commands (check syntax, auto format, comments, case, folding,
// hidden characters, line numbers, help, the word list).

#include "platform/String.h"
#include "platform/ui/Frames.h"

class CASEdit;
class CScriptDoc;

class CASView : public CView
{
public:
    // The Tools, View and Edit commands the view adds to the editor's own.
    enum Command : UINT
    {
        HiddenCharacters = 33059,
        LineNumbers = 33060,
        AutoFormatCommand = 33128,
        CheckSyntaxCommand = 33129,
    };

    CASView();
    ~CASView() override;

    CASEdit* GetEditor() const { return m_editor; }
    CScriptDoc* GetScriptDoc() const;
    CString GetText() const;

    // A script document is checked as a class file.
    bool CheckSyntax(const CString& text, int swfVersion, int actionScriptVersion);
    bool OnCheckSyntax();
    bool OnAutoFormat();
    bool AutoFormat(const CString& text);
    void GoToLine(int line, bool select);
    void InsertAtCaret(const CString& text);
    void ShowWordList();
    void EnableAutoComplete(bool on);

    // The document was written: its text counts as unmodified now.
    void OnDocumentSaved();

    // Takes the document's text once the view belongs to it: the text of
    // the document's first view when it has one, else the document's.
    void Bind();
    // The document is being deleted: the view no longer reaches it.
    void ForgetDocument();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CASEdit* m_editor;
    bool m_bound = false;
    // Set when the document went before the view (it closes first and the
    // frame with its views goes later).
    bool m_documentGone = false;
};
