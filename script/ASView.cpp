/*
 * Shows a script document in an editor and carries edits, commands and checks between the two. The
 * constructor only builds the editor and its connections; Bind later joins the view to its
 * document, on the first showing or the first call that needs the text. From then on the editor's
 * signals pass text and modified state to the document. Formatting runs only after a syntax check
 * has passed.
 */
#include "script/ASView.h"

#include "platform/Messages.h"
#include "script/ASEdit.h"
#include "script/ScriptDoc.h"
#include "script/ScriptOptions.h"
#include "script/ScriptStrings.h"
#include "script/SyntaxCheck.h"
#include "swf/export/ASSourceLocation.h"

#include <QVBoxLayout>

CASView::CASView() : m_editor(new CASEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    // A script document starts with automatic indentation and no selection
    // margin; the options page changes them later.
    m_editor->SetAutoIndent(true);
    m_editor->SetShowSelectionMargin(false);
    EnableAutoComplete(GetAutoListMembers());
    connect(m_editor, &CASEdit::textEdited, this, [this] {
        if (CScriptDoc* document = GetScriptDoc())
            document->SetText(m_editor->GetText());
    });
    connect(m_editor, &CASEdit::modificationChanged, this, [this](bool modified) {
        if (CScriptDoc* document = GetScriptDoc())
            document->SetModifiedFlag(modified);
    });

    // The loop's id is captured by value, because the handlers run long after the loop has ended.
    for (UINT id : {CASEdit::SelectAll, CASEdit::Find, CASEdit::Replace, CASEdit::GoTo, CASEdit::Uppercase,
                    CASEdit::Lowercase, CASEdit::CollapseAll, CASEdit::ExpandAll, CASEdit::BlockComment,
                    CASEdit::LineComment, CASEdit::RemoveComment, CASEdit::ViewHelp, CASEdit::Undo, CASEdit::Redo,
                    CASEdit::Cut, CASEdit::Copy, CASEdit::Paste, CASEdit::Delete})
        OnCommand(id, [this, id] { m_editor->ExecuteCommand(id); });
    // The state is read back from the editor instead of being kept here, so the menu's check mark
    // follows it.
    OnCommand(HiddenCharacters, [this] {
        m_editor->SetShowWhitespace(!m_editor->IsWhitespaceShown());
    });
    OnUpdateCommand(HiddenCharacters, [this](CCmdUI& ui) { ui.SetCheck(m_editor->IsWhitespaceShown()); });
    OnCommand(LineNumbers, [this] { m_editor->SetShowLineNumbers(!m_editor->AreLineNumbersShown()); });
    OnUpdateCommand(LineNumbers, [this](CCmdUI& ui) { ui.SetCheck(m_editor->AreLineNumbersShown()); });
    OnCommand(AutoFormatCommand, [this] { OnAutoFormat(); });
    OnCommand(CheckSyntaxCommand, [this] { OnCheckSyntax(); });
}

CScriptDoc* CASView::GetScriptDoc() const
{
    // Once ForgetDocument was called the stored document is no longer touched. The cast also gives
    // null for a document of another type, so callers must test the result.
    return m_documentGone ? nullptr : dynamic_cast<CScriptDoc*>(GetDocument());
}

CASView::~CASView()
{
    // Only a view that Bind has added takes itself off the document's list.
    if (CScriptDoc* document = m_bound ? GetScriptDoc() : nullptr)
        document->RemoveView(this);
}

void CASView::ForgetDocument()
{
    m_documentGone = true;
}

void CASView::Bind()
{
    CScriptDoc* document = GetScriptDoc();
    // Without a document nothing is marked, so a later call tries again; once bound, further calls
    // do nothing.
    if (m_bound || !document)
        return;
    m_bound = true;
    // The first view loads the document's text; a later one shares the text of a view already
    // there, so both edit the same script.
    if (CASView* first = document->GetView())
        m_editor->ShareTextOf(*first->GetEditor());
    else
        m_editor->LoadText(document->GetText());
    // Comes after GetView above, which could otherwise hand this view back as the one to share
    // with.
    document->AddView(this);
}

void CASView::showEvent(QShowEvent* event)
{
    Bind();
    CView::showEvent(event);
}

CString CASView::GetText() const
{
    // A view not yet shown has not loaded its text, so reading it has to bind first, even from a
    // const method.
    const_cast<CASView*>(this)->Bind();
    return m_editor->GetText();
}

bool CASView::CheckSyntax(const CString& text, int swfVersion, int actionScriptVersion)
{
    if (text.IsEmpty())
        return true;
    // A view without a document can still be checked, with an empty title and path.
    const CScriptDoc* document = GetScriptDoc();
    auto location = std::make_unique<CASSourceLocation>();
    location->InitExternal(document ? document->GetTitle() : CString(), text);
    CSyntaxCheckRequest request;
    request.swfVersion = swfVersion;
    request.actionScriptVersion = actionScriptVersion;
    request.documentPath = document ? document->GetPathName() : CString();
    return CheckAndReport(request, std::move(location));
}

bool CASView::OnCheckSyntax()
{
    const CString text = GetText();
    // An empty script counts as passed here, whereas OnAutoFormat returns false for it.
    if (text.IsEmpty()) {
        ShowStringMessage(MB_OK, IDS_NOTHING_TO_DO);
        return true;
    }
    const bool clean = CheckSyntax(text, 7, 2);
    ShowStringMessage(MB_OK, clean ? IDS_SCRIPT_NO_ERRORS : IDS_SCRIPT_HAS_ERRORS);
    return clean;
}

bool CASView::OnAutoFormat()
{
    const CString text = GetText();
    if (text.IsEmpty()) {
        ShowStringMessage(MB_OK, IDS_NOTHING_TO_DO);
        return false;
    }
    // A script with errors is left as it stands, and the user is told why.
    if (!CheckSyntax(text, 7, 2)) {
        ShowStringMessage(MB_OK, IDS_CANNOT_AUTO_FORMAT);
        return false;
    }
    return AutoFormat(text);
}

bool CASView::AutoFormat(const CString& text)
{
    // On failure the document keeps its text and its modified flag.
    if (!m_editor->AutoFormat(text))
        return false;
    if (CScriptDoc* document = GetScriptDoc()) {
        document->SetText(m_editor->GetText());
        document->SetModifiedFlag(true);
    }
    return true;
}

void CASView::GoToLine(int line, bool select)
{
    // The line can only be found once the text is loaded.
    Bind();
    m_editor->GoToLine(line, select);
}

void CASView::InsertAtCaret(const CString& text)
{
    // Removing the selection first makes the insertion replace it.
    if (m_editor->HasSelectedText())
        m_editor->RemoveSelectedText();
    m_editor->InsertAtCaret(text);
    if (CScriptDoc* document = GetScriptDoc())
        document->SetModifiedFlag(true);
}

void CASView::ShowWordList()
{
    m_editor->ShowWordList();
}

void CASView::EnableAutoComplete(bool on)
{
    m_editor->EnableAutoComplete(on);
}

void CASView::OnDocumentSaved()
{
    // When this changes the editor's state, the modificationChanged handler set in the constructor
    // passes the cleared flag to the document.
    m_editor->SetModified(false);
}
