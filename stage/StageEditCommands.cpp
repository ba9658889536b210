// The stage's Cut, Copy, Paste, Paste in Place, Delete and Deselect All, and
// the context menu that offers them with Select All.

#include "stage/DrawView.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "stage/StageStrings.h"
#include "veltharn/UndoCaptionIds.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

namespace {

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
        if (keyframe && (!withContent || !keyframe->IsEmpty()))
            return true;
    }
    return false;
}

} // namespace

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
        AfxMessageBox(IDS_LAYER_LOCKED, MB_ICONEXCLAMATION);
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

QMenu* CDrawView::CreateEditMenu()
{
    auto* menu = new QMenu(this);
    const bool selected = GetSelectionList() != nullptr;
    const bool clip = GetWorkspace().GetElementClip() != nullptr;
    auto add = [menu](const char* text, bool enabled, auto handler) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, handler);
    };
    add("Cu&t", selected, [this] { OnEditCut(); });
    add("&Copy", selected, [this] { OnEditCopy(); });
    add("&Paste", clip, [this] { OnEditPaste(); });
    add("Paste in P&lace", clip, [this] { OnEditPasteInPlace(); });
    add("&Delete", selected, [this] { OnEditDelete(); });
    menu->addSeparator();
    add("Select &All", HasKeyFrameAtPlayhead(true), [this] { OnEditSelectAll(); });
    add("D&eselect All", selected && HasKeyFrameAtPlayhead(false), [this] { OnEditDeselectAll(); });
    return menu;
}

void CDrawView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click that ends a drawing or lands in the text being edited
    // opens no menu.
    if (m_dragging || m_textEditor)
        return;
    std::unique_ptr<QMenu> menu(CreateEditMenu());
    menu->exec(event->globalPos());
}
