// The layer list's commands, its context menu (menu 264) and the rename of
// the current layer; the commands themselves run in the command layer.

#include "timeline/LayerView.h"

#include "editing/CommandLayer.h"
#include "editing/LayerCommands.h"
#include "library/RenameDlg.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/ui/CommandMenu.h"

#include <QMenu>

#include <iterator>

namespace {

using E = CCommandMenuEntry;

// This one table gives both the menu and the command handlers: AddLayerCommands registers every
// Item in it, so an entry added here gets its handler and its enabled state as well. The list's
// three buttons send commands from this table too and depend on them staying in it.
const CCommandMenuEntry kLayerMenu[] = {
    {E::Item, ID_MOVIE_INSERT_LAYER, "&Insert Layer"},
    {E::Item, ID_LAYER_DELETE, "&Delete Layer"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_LAYER_CUT, "Cu&t Layer"},
    {E::Item, ID_LAYER_COPY, "&Copy Layer"},
    {E::Item, ID_LAYER_PASTE, "&Paste Layer"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_LAYER_NOTE, "&Note Layer"},
    {E::Item, ID_LAYER_RENAME, "&Rename..."},
    {E::Separator, 0, nullptr},
    {E::Item, ID_LAYER_MASK, "&Mask"},
    {E::Item, ID_LAYER_MASKED, "M&asked"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_LAYER_GUIDE, "&Guide"},
    {E::Item, ID_LAYER_GUIDED, "G&uided"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_LAYER_INSERT_FOLDER, "Insert &Folder"},
    {E::Item, ID_LAYER_DELETE_FOLDER, "Delete Folde&r"},
    {E::Item, ID_LAYER_EXPAND_FOLDER, "&Expand Folder"},
    {E::Item, ID_LAYER_COLLAPSE_FOLDER, "C&ollapse Folder"},
    {E::Item, ID_LAYER_EXPAND_ALL, "E&xpand All Folders"},
    {E::Item, ID_LAYER_COLLAPSE_ALL, "Co&llapse All Folders"},
};

} // namespace

void CLayerView::AddLayerCommands()
{
    for (const CCommandMenuEntry& entry : kLayerMenu) {
        if (entry.kind != E::Item)
            continue;
        const UINT id = entry.id;
        // Rename needs a dialog over this view, so it is handled here; the other commands go
        // straight to RunLayerCommand.
        if (id == ID_LAYER_RENAME)
            OnCommand(id, [this] { OnRenameLayer(); });
        else
            OnCommand(id, [id] { RunLayerCommand(id); });
        // Asked anew at each query, so the menu entries and, through IsCommandEnabled, the buttons
        // follow the same state.
        OnUpdateCommand(id, [id](CCmdUI& ui) {
            const CLayerCommandState state = GetLayerCommandState(id);
            ui.Enable(state.enabled);
            ui.SetCheck(state.checked);
        });
    }
}

// The callback passes menu requests to OnCmdMsg. The caller owns the returned menu;
// contextMenuEvent deletes it after use.
QMenu* CLayerView::CreateLayerMenu()
{
    return CreateCommandMenu(this, kLayerMenu, std::size(kLayerMenu),
                             [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); });
}

void CLayerView::OnRenameLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    const CLayerModel* layer = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!layer)
        return;
    // The id is copied because the layer pointer may not outlive the dialog; the rename then goes
    // by id. Nothing is renamed unless RunChanged returns true.
    const int id = layer->m_id;
    CRenameDlg dialog(CNameKind::Layer, layer->m_name, 0, this);
    dialog.SetTimeline(timeline);
    if (dialog.RunChanged())
        RenameLayer(id, dialog.GetNewName());
}
