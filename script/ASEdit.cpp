#include "script/ASEdit.h"

#include "platform/Messages.h"
#include "platform/Modules.h"
#include "script/ASFormatter.h"
#include "script/ScriptEditorControl.h"
#include "script/ScriptOptions.h"
#include "script/ScriptStrings.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

CreateScriptEditorFunction LoadEditorModule(QString* error)
{
    static CreateScriptEditorFunction create = nullptr;
    if (!create)
        create = reinterpret_cast<CreateScriptEditorFunction>(
            LoadModuleEntry(GetModulePath(kScriptEditorModule), kScriptEditorEntry, error));
    return create;
}

} // namespace

CASEdit::CASEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const CreateScriptEditorFunction create = LoadEditorModule(&m_loadError);
    if (!create) {
        auto* message = new QLabel(m_loadError, this);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        layout->addWidget(message);
        return;
    }
    ScriptEditorHooks hooks;
    hooks.textEdited = [this] { emit textEdited(); };
    hooks.modificationChanged = [this](bool modified) { emit modificationChanged(modified); };
    m_control.reset(create(this, &hooks));
    layout->addWidget(m_control->Widget());
    setFocusProxy(m_control->Widget());
    m_control->SetAutoIndent(GetAutoIndentAction());
    m_control->SetShowLineNumbers(GetShowLineNumber());
    m_control->SetShowSelectionMargin(GetShowSelectionMargin());
    m_control->EnableAutoComplete(GetAutoListMembers());
}

// The control goes first: it reports to this editor while it is destroyed.
CASEdit::~CASEdit()
{
    m_control.reset();
}

QWidget* CASEdit::GetControlWidget() const
{
    return m_control ? m_control->Widget() : nullptr;
}

CString CASEdit::GetText() const
{
    return m_control ? m_control->GetText() : CString();
}

void CASEdit::LoadText(const CString& text)
{
    if (m_control)
        m_control->LoadText(text);
}

void CASEdit::ShareTextOf(CASEdit& other)
{
    if (m_control && other.m_control)
        m_control->ShareTextOf(*other.m_control);
}

void CASEdit::ReplaceText(const CString& text, bool report)
{
    if (m_control)
        m_control->ReplaceText(text, report);
}

bool CASEdit::EnableAutoComplete(bool on)
{
    if (m_control)
        m_control->EnableAutoComplete(on);
    return true;
}

void CASEdit::SetAutoIndent(bool on)
{
    if (m_control)
        m_control->SetAutoIndent(on);
}

void CASEdit::SetShowLineNumbers(bool show)
{
    if (m_control)
        m_control->SetShowLineNumbers(show);
}

bool CASEdit::AreLineNumbersShown() const
{
    return m_control && m_control->AreLineNumbersShown();
}

void CASEdit::SetShowSelectionMargin(bool show)
{
    if (m_control)
        m_control->SetShowSelectionMargin(show);
}

void CASEdit::SetShowWhitespace(bool show)
{
    if (m_control)
        m_control->SetShowWhitespace(show);
}

bool CASEdit::IsWhitespaceShown() const
{
    return m_control && m_control->IsWhitespaceShown();
}

void CASEdit::SetReadOnly(bool readOnly)
{
    if (m_control)
        m_control->SetReadOnly(readOnly);
}

void CASEdit::SetModified(bool modified)
{
    if (m_control)
        m_control->SetModified(modified);
}

void CASEdit::ShowWordList()
{
    if (m_control)
        m_control->ShowWordList();
}

bool CASEdit::AutoFormat(const CString& script)
{
    if (script.IsEmpty()) {
        ShowStringMessage(MB_OK, IDS_NOTHING_TO_DO);
        return false;
    }
    const CString formatted = FormatActionScript(script);
    // An already formatted text is replaced too, but nothing changed.
    ReplaceText(formatted, formatted != script);
    return true;
}

void CASEdit::InsertAtCaret(const CString& text)
{
    if (m_control)
        m_control->InsertAtCaret(text);
}

void CASEdit::AppendLine(const CString& text)
{
    if (m_control)
        m_control->AppendLine(text);
}

void CASEdit::ApplyBlockComment()
{
    if (m_control)
        m_control->ApplyBlockComment();
}

void CASEdit::ApplyLineComment()
{
    if (m_control)
        m_control->ApplyLineComment();
}

bool CASEdit::RemoveComments()
{
    return m_control && m_control->RemoveComments();
}

void CASEdit::ShowFindReplace(bool replace)
{
    if (m_control)
        m_control->ShowFindReplace(replace);
}

void CASEdit::OnGoTo()
{
    if (m_control)
        m_control->OnGoTo();
}

void CASEdit::OnViewHelp()
{
    if (m_control)
        m_control->OnViewHelp();
}

void CASEdit::CollapseAllBlocks()
{
    if (m_control)
        m_control->CollapseAllBlocks();
}

void CASEdit::ExpandAllBlocks()
{
    if (m_control)
        m_control->ExpandAllBlocks();
}

void CASEdit::GoToLine(int line, bool select)
{
    if (m_control)
        m_control->GoToLine(line, select);
}

QAction* CASEdit::GetCommand(unsigned id) const
{
    return m_control ? m_control->GetCommand(id) : nullptr;
}

void CASEdit::ExecuteCommand(unsigned id)
{
    if (m_control)
        m_control->ExecuteCommand(id);
}

int CASEdit::Lines() const
{
    return m_control ? m_control->Lines() : 0;
}

QString CASEdit::LineText(int line) const
{
    return m_control ? m_control->LineText(line) : QString();
}

QString CASEdit::SelectedText() const
{
    return m_control ? m_control->SelectedText() : QString();
}

bool CASEdit::HasSelectedText() const
{
    return m_control && m_control->HasSelectedText();
}

void CASEdit::RemoveSelectedText()
{
    if (m_control)
        m_control->RemoveSelectedText();
}

void CASEdit::GetCursorPosition(int* line, int* index) const
{
    *line = 0;
    *index = 0;
    if (m_control)
        m_control->GetCursorPosition(line, index);
}

void CASEdit::SetCursorPosition(int line, int index)
{
    if (m_control)
        m_control->SetCursorPosition(line, index);
}

void CASEdit::SetSelection(int lineFrom, int indexFrom, int lineTo, int indexTo)
{
    if (m_control)
        m_control->SetSelection(lineFrom, indexFrom, lineTo, indexTo);
}

void CASEdit::UndoEdit()
{
    if (m_control)
        m_control->Undo();
}

void CASEdit::RedoEdit()
{
    if (m_control)
        m_control->Redo();
}

bool CASEdit::IsUndoAvailable() const
{
    return m_control && m_control->IsUndoAvailable();
}

bool CASEdit::IsRedoAvailable() const
{
    return m_control && m_control->IsRedoAvailable();
}
