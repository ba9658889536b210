#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/EditScope.h"
#include "editing/SymbolCommands.h"
#include "library/ConvertToSymbolPane.h"
#include "library/ReplaceSymbolPane.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemRef.h"
#include "model/movie/ItemRefList.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"


void CDrawView::OnModifyGroup()
{
    CEditScope scope(UNDO_CAPTION_GROUP);
    if (WrapSelectionInSymbol(CElementRef::Group, CString()) < 0)
        return;
    scope.Changed(EditRefresh::Timeline | EditRefresh::Explorer | EditRefresh::SelectionPanes);
    KeepSelectionPointers();
    InvalidateCurrentTimeline();
    m_paintState.m_rebuildDisplay = true;
    Redraw();
}

void CDrawView::OnEditSymbol()
{
    const CSelEntry* head = GetSelectionList();
    if (!head || head->GetNext())
        return;
    const CElementInst* element = GetSelectionEntryElement(head);
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    if (!ref)
        return;
    if (CElementRef::IsSymbolKind(ref->m_kind)) {
        if (CTimelineModel* symbol = EditSymbolInPlace())
            ShowTimeline(symbol);
    } else if (ref->m_kind == CElementRef::Text && GetSelectedText()) {
        EditTextAt(1000, 1000);
    }
    SetActionContext(3);
}

void CDrawView::EditSymbolOfItem(CDisplayItem* item)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = CurrentTimeline();
    if (!item || !movie || !timeline)
        return;
    CLayerModel* layer = timeline->FindLayer(item->m_layerId);
    CFrameModel* frame = layer ? layer->GetFrame(item->m_frame) : nullptr;
    const CItemRef ref(movie, timeline, layer, frame, FindElementOnFrame(item->m_layerId, item->m_frame, item->m_elementId));
    m_gesture.m_pressedItem = nullptr;
    ShowTimeline(EditItemRefSymbol(&ref));
}

void CDrawView::ShowTimeline(CTimelineModel* timeline)
{
    if (!timeline)
        return;
    // Going into a symbol is a step of its own: undo comes back out.
    CEditScope scope(UNDO_CAPTION_SHOW_TIMELINE);
    scope.Changed(EditRefresh::Scenes | EditRefresh::Layers | EditRefresh::Timeline);
    m_paintState.m_fitted = false;
    m_paintState.m_rebuildDisplay = true;
    m_paintState.m_backgroundMode = 3;
    KeepSelectionPointers();
    if (CMoviesBarBase* bar = GetActiveMoviesBar()) {
        CString zoom;
        zoom.Format("%d%%", static_cast<int>(timeline->m_zoom * 100));
        bar->SetZoomText(zoom.GetString());
    }
    InvalidateCurrentTimeline();
    Redraw();
}

void CDrawView::OnConvertToSymbol()
{
    // Modal without a parent; the dialog records its own step.
    CConvertToSymbolPane pane(nullptr);
    pane.RunModal();
    KeepSelectionPointers();
    SetActionContext(3);
}

namespace {

// Exactly one element is selected and it is not a plain shape.
bool OneSymbolSelected()
{
    const CSelEntry* head = GetSelectionList();
    if (!head || head->GetNext())
        return false;
    const CElementInst* element = GetSelectionEntryElement(head);
    return element && !element->IsShape();
}

} // namespace

bool CDrawView::OnUpdateReplaceSymbol() const
{
    const CMovieModel* movie = GetCurrentMovie();
    return movie && movie->GetLibrarySymbols().GetCount() >= 2 && OneSymbolSelected();
}

bool CDrawView::OnUpdateLocateInLibrary() const
{
    return OneSymbolSelected();
}

void CDrawView::OnLocateInLibrary()
{
    const CElementInst* element = GetPrimarySelectedElement();
    const CElementInst* symbol = element ? FindLibrarySymbolFor(*element) : nullptr;
    CLibraryPaneBase* library = GetEditingPanes().library;
    if (symbol && symbol->GetFirstRef() && library)
        library->SelectItem(symbol->GetFirstRef()->m_kind, symbol->m_elementId);
}

void CDrawView::OnReplaceSymbol()
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = CurrentTimeline();
    const CSelEntry* primary = GetSelectionList();
    while (primary && !primary->m_primary)
        primary = primary->GetNext();
    CElementInst* element = primary ? GetSelectionEntryElement(primary) : nullptr;
    if (!movie || !timeline || !element)
        return;
    // The instance is addressed where it was selected: the current layer's
    // playhead unless the selection lies elsewhere.
    const CLayerModel* layer = timeline->FindLayer(primary->m_layerId);
    CItemRefList instances;
    instances.AddTail(CItemRef(movie, timeline, layer, layer ? layer->GetFrame(primary->m_frame) : nullptr, element));
    CReplaceSymbolPane pane(movie, &instances, this);
    if (pane.RunModal())
        SetActionContext(3);
}
