// The stage's Cut, Copy, Paste, Paste in Place, Delete, Select All and
// Deselect All (the command layer's), the update rules of the stage's edit
// commands, and its context menu.

#include "stage/DrawView.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/ElementEditCommands.h"
#include "editing/ModifyCommands.h"
#include "editing/SymbolCommands.h"
#include "platform/Messages.h"
#include "platform/ui/CommandMenu.h"
#include "stage/StageStrings.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <iterator>
#include <memory>

namespace {

using E = CCommandMenuEntry;

// Menu 309. Config Effect... is never offered here.
const CCommandMenuEntry kStageMenu[] = {
    {E::Item, ID_STAGE_CUT, "Cu&t"},
    {E::Item, ID_STAGE_COPY, "&Copy"},
    {E::Item, ID_STAGE_PASTE, "&Paste"},
    {E::Item, ID_STAGE_PASTE_IN_PLACE, "Paste in P&lace"},
    {E::Item, ID_STAGE_DELETE, "&Delete"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_STAGE_SELECT_ALL, "Select &All"},
    {E::Item, ID_STAGE_DESELECT_ALL, "D&eselect All"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_GROUP, "&Group"},
    {E::Item, ID_STAGE_UNGROUP, "&UnGroup"},
    {E::Item, ID_STAGE_BREAK_APART, "&Break Apart"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_CONVERT_TO_SYMBOL, "Co&nvert to Symbol..."},
    {E::Item, ID_STAGE_REPLACE_SYMBOL, "&Replace Symbol..."},
    {E::Item, ID_STAGE_LOCATE_IN_LIBRARY, "Locate in &Library"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_RULERS, "R&ulers"},
    {E::Popup, 0, "G&rid"},
    {E::Item, ID_MOVIE_SHOW_GRID, "Show Gri&d"},
    {E::Item, ID_MOVIE_SNAP_TO_GRID, "&Snap to Grid"},
    {E::Item, ID_MOVIE_EDIT_GRID_SETTINGS, "&Edit Grid Settings"},
    {E::End, 0, nullptr},
    {E::Popup, 0, "E&ffects"},
    {E::Item, ID_STAGE_CREATE_EFFECT, "&Create Effect..."},
    {E::Item, ID_STAGE_REMOVE_EFFECT, "&Remove Effect"},
    {E::End, 0, nullptr},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_EDIT_SYMBOL, "Ed&it..."},
};

} // namespace

void CDrawView::OnEditCut()
{
    EditCut();
}

void CDrawView::OnEditCopy()
{
    CopySelection();
}

void CDrawView::PasteInto(bool inPlace)
{
    if (!EditPaste(inPlace))
        AfxMessageBox(IDS_LAYER_LOCKED, MB_ICONEXCLAMATION);
}

void CDrawView::OnEditDelete()
{
    EditDelete();
}

void CDrawView::OnEditSelectAll()
{
    EndTextEditing();
    if (CSelEntry* primary = nullptr; EditSelectAll(&primary))
        m_selectionTool->SetPrimaryEntry(primary);
}

void CDrawView::OnEditDeselectAll()
{
    EditDeselectAll();
}

void CDrawView::AddEditCommands()
{
    OnCommand(ID_STAGE_CUT, [this] { OnEditCut(); });
    OnCommand(ID_STAGE_COPY, [this] { OnEditCopy(); });
    OnCommand(ID_STAGE_PASTE, [this] { OnEditPaste(); });
    OnCommand(ID_STAGE_PASTE_IN_PLACE, [this] { OnEditPasteInPlace(); });
    OnCommand(ID_STAGE_DELETE, [this] { OnEditDelete(); });
    OnCommand(ID_STAGE_SELECT_ALL, [this] { OnEditSelectAll(); });
    OnCommand(ID_STAGE_DESELECT_ALL, [this] { OnEditDeselectAll(); });
    auto selected = [](CCmdUI& ui) { ui.Enable(GetSelectionList() != nullptr); };
    for (UINT id : {ID_STAGE_CUT, ID_STAGE_COPY, ID_STAGE_DELETE, ID_MOVIE_CONVERT_TO_SYMBOL})
        OnUpdateCommand(id, selected);
    for (UINT id : {ID_STAGE_PASTE, ID_STAGE_PASTE_IN_PLACE})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(CanPasteElements()); });
    OnUpdateCommand(ID_STAGE_SELECT_ALL, [](CCmdUI& ui) { ui.Enable(CanSelectAllElements()); });
    OnUpdateCommand(ID_STAGE_DESELECT_ALL, [](CCmdUI& ui) { ui.Enable(CanDeselectAll()); });
    OnUpdateCommand(ID_MOVIE_GROUP, [](CCmdUI& ui) { ui.Enable(CanGroup()); });
    OnUpdateCommand(ID_MOVIE_EDIT_SYMBOL, [](CCmdUI& ui) { ui.Enable(CanEditSymbol()); });
}

QMenu* CDrawView::CreateEditMenu()
{
    // The view first, then the movie frame (rulers and grid).
    return CreateCommandMenu(this, kStageMenu, std::size(kStageMenu), [this](UINT id, CCmdUI* ui) {
        if (OnCmdMsg(id, ui))
            return true;
        auto* frame = dynamic_cast<CCmdTarget*>(m_ownerFrame);
        return frame && frame->OnCmdMsg(id, ui);
    });
}

void CDrawView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click that ends a drawing or lands in the text being edited
    // opens no menu.
    if (m_gesture.m_dragging || m_textEditor)
        return;
    std::unique_ptr<QMenu> menu(CreateEditMenu());
    menu->exec(event->globalPos());
}
