// The view's entry points of the in-place text edit: each hands its work to
// the text session, and the text pop-up menu's and the rich-edit control's
// commands are registered here.

#include "stage/DrawView.h"

#include "platform/MessageBox.h"
#include "stage/StageInput.h"
#include "stage/StageTextEdit.h"
#include "stage/TextCommandIds.h"

#include <QInputMethodEvent>

// Binds two sets of commands: the ID_TEXT ones run through the text session, the ID_RICHEDIT ones
// call the session's rich-edit control directly. The handlers capture the view, so they must not
// be called after it is gone.
void CDrawView::RegisterTextCommands()
{
    OnCommand(ID_TEXT_CUT, [this] { OnTextCut(); });
    OnCommand(ID_TEXT_COPY, [this] { OnTextCopy(); });
    OnCommand(ID_TEXT_PASTE, [this] { OnTextPaste(); });
    OnCommand(ID_TEXT_DELETE, [this] { OnTextDelete(); });
    OnCommand(ID_TEXT_UNDO, [this] { OnTextUndo(); });
    OnCommand(ID_TEXT_REDO, [this] { OnTextRedo(); });
    // Cut and Copy need selected characters; Paste and Delete always work.
    const auto selection = [this](CCmdUI& ui) { ui.Enable(m_textEditor && m_textEditor->HasSelection()); };
    OnUpdateCommand(ID_TEXT_CUT, selection);
    OnUpdateCommand(ID_TEXT_COPY, selection);
    OnUpdateCommand(ID_TEXT_UNDO, [this](CCmdUI& ui) { ui.Enable(OnUpdateTextUndo()); });
    OnUpdateCommand(ID_TEXT_REDO, [this](CCmdUI& ui) { ui.Enable(OnUpdateTextRedo()); });

    OnCommand(ID_RICHEDIT_UNDO, [this] { OnRichEditUndo(); });
    OnCommand(ID_RICHEDIT_CUT, [this] { OnRichEditCut(); });
    OnCommand(ID_RICHEDIT_COPY, [this] { OnRichEditCopy(); });
    OnCommand(ID_RICHEDIT_PASTE, [this] { OnRichEditPaste(); });
    OnCommand(ID_RICHEDIT_CLEAR, [this] { OnRichEditClear(); });
    OnCommand(ID_RICHEDIT_SELECT_ALL, [this] { OnRichEditSelectAll(); });
}

bool CDrawView::OpenTextEditor(CElementInst* element, int left, int top, int right, int bottom, bool autoWidth)
{
    return m_textSession.Open(element, left, top, right, bottom, autoWidth);
}

void CDrawView::EditTextAt(int x, int y)
{
    m_textSession.EditAt(x, y);
}

bool CDrawView::EndTextEditing()
{
    return m_textSession.Finish(true);
}

bool CDrawView::EndTextEditingForTool()
{
    return m_textSession.Finish(false);
}

bool CDrawView::CommitTextEditor()
{
    return m_textSession.Commit();
}

// Commits while the drag state is still the old one, then goes idle whatever the commit returned,
// so that a drag such as DragTextSelection does not go on after it.
bool CDrawView::CommitTextEditorAndIdle()
{
    const bool changed = CommitTextEditor();
    m_gesture.m_dragState = DragIdle;
    return changed;
}

bool CDrawView::StoreEditedText()
{
    return m_textSession.StoreEditedText();
}

void CDrawView::PushTextState()
{
    m_textSession.PushState();
}

void CDrawView::OnChar(char32_t character)
{
    m_textSession.OnChar(character);
}

// Goes the way of a typed character, as a carriage return and not a line feed.
void CDrawView::InsertLineBreak()
{
    OnChar(U'\r');
}

// Takes just the finished text of an input method, which may be several characters at once; text
// still being composed is not used here. The event is accepted even without an open editor, and
// its text is then dropped.
void CDrawView::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_textEditor && !event->commitString().isEmpty())
        m_textSession.InsertTypedText(event->commitString());
    event->accept();
}

void CDrawView::OnTextCut()
{
    m_textSession.Cut();
}

void CDrawView::OnTextCopy()
{
    m_textSession.Copy();
}

void CDrawView::OnTextPaste()
{
    m_textSession.Paste();
}

void CDrawView::OnTextDelete()
{
    m_textSession.Delete();
}

void CDrawView::OnTextUndo()
{
    m_textSession.Undo();
}

void CDrawView::OnTextRedo()
{
    m_textSession.Redo();
}

// Uses the control's own undo stack, not the session's Undo as OnTextUndo does. The control has to
// exist, as for the five handlers below.
void CDrawView::OnRichEditUndo()
{
    m_textSession.GetRichEdit()->undo();
}

void CDrawView::OnRichEditCut()
{
    m_textSession.GetRichEdit()->cut();
}

void CDrawView::OnRichEditCopy()
{
    m_textSession.GetRichEdit()->copy();
}

void CDrawView::OnRichEditPaste()
{
    m_textSession.GetRichEdit()->paste();
}

void CDrawView::OnRichEditClear()
{
    // textCursor gives a copy of the cursor, but removing through it changes the document itself.
    // The clipboard stays as it is, and with nothing selected nothing happens.
    m_textSession.GetRichEdit()->textCursor().removeSelectedText();
}

void CDrawView::OnRichEditSelectAll()
{
    m_textSession.GetRichEdit()->selectAll();
}

// Shows a warning with just an OK button; the caller supplies the whole text.
void CDrawView::ReportRefusedCharacters(const CString& message)
{
    MessageBoxRequest box;
    box.text = message;
    box.caption = GetMessageBoxTitle();
    box.type = MB_OK | MB_ICONWARNING;
    box.hasOwner = true;
    ShowMessageBox(box);
}
