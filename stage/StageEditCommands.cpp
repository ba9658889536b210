// The stage's Cut, Copy, Paste, Paste in Place, Delete and Deselect All, the
// update rules of the stage's edit commands, and its context menu.

#include "stage/DrawView.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/ui/CommandMenu.h"
#include "stage/StageStrings.h"
#include "veltharn/UndoCaptionIds.h"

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

// Counts by walking the linked list, so an empty selection gives 0. The Group rule in
// AddEditCommands needs at least 2.
int SelectionCount()
{
    int count = 0;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        ++count;
    return count;
}

// The reference kind of the one selected element; 0 unless exactly one
// entry resolves.
int SingleSelectedKind()
{
    const CSelEntry* entry = GetSelectionList();
    // A second entry is enough to give up, so the list is never walked further, however long the
    // selection is.
    if (!entry || entry->GetNext())
        return 0;
    const CElementInst* element = GetSelectionEntryElement(entry);
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    // An entry whose element is not found, or whose element has no reference, gives 0 just like an
    // empty or multiple selection. Callers must therefore read 0 as "no single element" and not as
    // a kind.
    return ref ? ref->m_kind : 0;
}

// Some layer shows a keyframe at the playhead; with content, one that holds
// an element.
bool HasKeyFrameAtPlayhead(bool withContent)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const int frame = GetCurrentFrame();
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        const CFrameModel* keyframe = FindLayerKeyFrame(layer, layer->GetFrame(frame));
        // Without content asked for, an empty keyframe on one layer is enough. Select All asks for
        // content and so stays disabled where every layer's keyframe is empty, while Deselect All
        // accepts the empty one.
        if (keyframe && (!withContent || !keyframe->IsEmpty()))
            return true;
    }
    return false;
}

} // namespace

void CDrawView::OnEditCut()
{
    // The scope is opened before the selection is touched and hears of a change only when
    // CutSelection reports one. Cut shares its undo caption with Delete.
    CEditScope scope(UNDO_CAPTION_CUT_OR_DELETE);
    if (CutSelection())
        scope.Changed(EditRefresh::Timeline | EditRefresh::Explorer | EditRefresh::SelectionPanes);
}

void CDrawView::OnEditCopy()
{
    // Copying leaves the movie as it is, so no edit scope is opened here and no pane is asked to
    // refresh.
    CopySelection();
}

void CDrawView::PasteInto(bool inPlace)
{
    CLayerModel* layer = GetCurrentLayer();
    // Without a current layer the paste ends silently; only a locked layer gets a message. Both
    // tests come before the scope is opened, so a refused paste never starts an edit.
    if (!layer)
        return;
    if (!layer->IsEditable()) {
        AfxMessageBox(IDS_LAYER_LOCKED, MB_ICONEXCLAMATION);
        return;
    }
    CEditScope scope(UNDO_CAPTION_PASTE);
    // A result of 0 means nothing was pasted and leaves the scope unchanged. Unlike Cut and
    // Delete, a paste refreshes the Library as well.
    if (PasteClipboard(inPlace) != 0)
        scope.Changed(EditRefresh::Timeline | EditRefresh::Library | EditRefresh::Explorer
                      | EditRefresh::SelectionPanes);
}

void CDrawView::OnEditDelete()
{
    CEditScope scope(UNDO_CAPTION_CUT_OR_DELETE);
    if (DeleteSelectedElements() != 0)
        scope.Changed(EditRefresh::Timeline | EditRefresh::SelectionPanes | EditRefresh::Explorer);
}

// Opens no edit scope, because only the selection changes and not the movie. The panes are
// therefore redrawn by hand here instead of through refresh flags, and the redraws come after the
// selection, the selected frame and the layer row have been set, so that they show the new state.
void CDrawView::OnEditDeselectAll()
{
    ClearSelection();
    SetSelectedFrame(-1);
    SelectCurrentLayerRow();
    RedrawLayers();
    RedrawTimeline();
    InvalidateCurrentTimeline();
    RedrawStage(true);
    SetActionContext(3);
}

// Binds the handlers first, then the rules that enable or disable the menu items. The handlers
// capture the view; the rules capture nothing and read the current selection, clipboard and
// timeline each time they are asked. Group, Convert to Symbol and Edit get only a rule in this
// method, not a handler.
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
    // The rule looks only at the clipboard and not at the layer, so Paste stays enabled over a
    // locked layer and PasteInto answers with its message.
    for (UINT id : {ID_STAGE_PASTE, ID_STAGE_PASTE_IN_PLACE})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(GetWorkspace().GetElementClip() != nullptr); });
    OnUpdateCommand(ID_STAGE_SELECT_ALL, [](CCmdUI& ui) { ui.Enable(HasKeyFrameAtPlayhead(true)); });
    // Both conditions must hold: something is selected and some layer has a keyframe at the
    // playhead, though that keyframe may be empty.
    OnUpdateCommand(ID_STAGE_DESELECT_ALL, [](CCmdUI& ui) {
        ui.Enable(GetSelectionList() != nullptr && HasKeyFrameAtPlayhead(false));
    });
    OnUpdateCommand(ID_MOVIE_GROUP, [](CCmdUI& ui) { ui.Enable(SelectionCount() >= 2); });
    OnUpdateCommand(ID_MOVIE_EDIT_SYMBOL, [](CCmdUI& ui) {
        const int kind = SingleSelectedKind();
        // Kind 0 covers no selection, several elements and an unresolved one. Shapes, sounds and
        // bitmaps are refused by name, so a new reference kind would be allowed here unless it is
        // added to the list.
        ui.Enable(kind != 0 && kind != CElementRef::Shape && kind != CElementRef::Sound &&
                  kind != CElementRef::Bitmap);
    });
}

QMenu* CDrawView::CreateEditMenu()
{
    // The view first, then the movie frame (rulers and grid).
    return CreateCommandMenu(this, kStageMenu, std::size(kStageMenu), [this](UINT id, CCmdUI* ui) {
        // A true result ends the search, so the frame is asked only about commands the view does
        // not take itself.
        if (OnCmdMsg(id, ui))
            return true;
        // The cast gives null when there is no owner frame or it takes no commands; the command
        // then counts as unhandled.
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
    // CreateEditMenu hands over the menu and this pointer deletes it. As exec returns only once
    // the menu has closed, the menu lives until then.
    std::unique_ptr<QMenu> menu(CreateEditMenu());
    menu->exec(event->globalPos());
}
