// The commands of the in-place text edit: the text pop-up menu with its
// update rules, and the rich-edit control's commands.

#include "stage/DrawView.h"

#include "platform/ui/CommandMenu.h"
#include "stage/StageTextEdit.h"
#include "stage/TextCommandIds.h"

#include <QMenu>

#include <iterator>

namespace {

using Entry = CCommandMenuEntry;

// Menu 332.
const Entry kTextMenu[] = {
    {Entry::Item, ID_TEXT_UNDO, "Undo"},   {Entry::Item, ID_TEXT_REDO, "Redo"},
    {Entry::Separator, 0, nullptr},        {Entry::Item, ID_TEXT_CUT, "Cut"},
    {Entry::Item, ID_TEXT_COPY, "Copy"},   {Entry::Item, ID_TEXT_PASTE, "Paste"},
    {Entry::Item, ID_TEXT_DELETE, "Delete"},
};

} // namespace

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

QMenu* CDrawView::CreateTextMenu()
{
    return CreateCommandMenu(this, kTextMenu, std::size(kTextMenu),
                             [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); });
}

void CDrawView::PopupTextMenu(int x, int y)
{
    // Shown without waiting: the menu deletes itself when it closes.
    QMenu* menu = CreateTextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(x, y)));
}

CStageTextEdit* CDrawView::GetRichEdit()
{
    if (!m_richEdit)
        m_richEdit = new CStageTextEdit(this);
    return m_richEdit;
}

void CDrawView::OnRichEditUndo()
{
    GetRichEdit()->undo();
}

void CDrawView::OnRichEditCut()
{
    GetRichEdit()->cut();
}

void CDrawView::OnRichEditCopy()
{
    GetRichEdit()->copy();
}

void CDrawView::OnRichEditPaste()
{
    GetRichEdit()->paste();
}

void CDrawView::OnRichEditClear()
{
    GetRichEdit()->textCursor().removeSelectedText();
}

void CDrawView::OnRichEditSelectAll()
{
    GetRichEdit()->selectAll();
}
