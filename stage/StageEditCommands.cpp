// The stage's Cut, Copy, Paste, Paste in Place, Delete and Deselect All.

#include "stage/DrawView.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "stage/StageStrings.h"
#include "veltharn/UndoCaptionIds.h"

void CDrawView::OnEditCut()
{
    if (!CutSelection())
        return;
    RedrawTimeline();
    RebuildMovieExplorer();
    UpdatePanesForSelection(GetSelectionList(), 3);
    AddHistory(UNDO_CAPTION_CUT_OR_DELETE);
}

void CDrawView::OnEditCopy()
{
    CopySelection();
}

void CDrawView::PasteInto(bool inPlace)
{
    CLayerModel* layer = GetCurrentLayer();
    if (!layer)
        return;
    if (!layer->IsEditable()) {
        MessageBoxRequest box;
        box.text = LoadResString(IDS_LAYER_LOCKED);
        box.caption = GetMessageBoxTitle();
        box.type = MB_OK | MB_ICONEXCLAMATION;
        box.hasOwner = true;
        ShowMessageBox(box);
        return;
    }
    if (PasteClipboard(inPlace) == 0)
        return;
    RedrawTimeline();
    RefreshLibraryPane();
    RebuildMovieExplorer();
    UpdatePanesForSelection(GetSelectionList(), 3);
    AddHistory(UNDO_CAPTION_PASTE);
}

void CDrawView::OnEditDelete()
{
    if (DeleteSelectedElements() == 0)
        return;
    RedrawTimeline();
    UpdatePanesForSelection(GetSelectionList(), 3);
    RebuildMovieExplorer();
    AddHistory(UNDO_CAPTION_CUT_OR_DELETE);
}

void CDrawView::OnEditDeselectAll()
{
    ClearSelection();
    SetSelectedFrame(-1);
    SelectCurrentLayerRow();
    RedrawLayers();
    RedrawTimeline();
    InvalidateCurrentTimeline();
    RedrawStage(true);
    UpdatePanesForSelection(GetSelectionList(), 3);
}
