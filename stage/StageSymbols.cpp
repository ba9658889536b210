// The stage's symbol commands: Edit..., Convert to Symbol and Replace
// Symbol (their dialogs), Locate in Library, and the timeline a symbol
// opened for editing shown.

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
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
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

// Works for a selection of exactly one element: a symbol is opened in place, a text goes into text
// editing, and another kind only sets the action context.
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
    SetActionContext(ActionContextKind::Stage);
}

// Finds the element again through its layer id, frame and element id, because a pointer kept from
// the press may be stale by now.
void CDrawView::EditSymbolOfElement(const CPressedElement& pressed)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = CurrentTimeline();
    if (!movie || !timeline)
        return;
    CLayerModel* layer = timeline->FindLayer(pressed.layerId);
    CFrameModel* frame = layer ? layer->GetFrame(pressed.frame) : nullptr;
    const CItemRef ref(movie, timeline, layer, frame, FindElementOnFrame(pressed.layerId, pressed.frame, pressed.elementId));
    // Cleared only after ref is built: pressed may refer to m_gesture.m_pressed itself, and
    // clearing first would wipe the ids used for the lookup.
    m_gesture.m_pressed = {};
    ShowTimeline(EditItemRefSymbol(&ref));
}

// The selection's pointers are taken anew only when ShowEditedTimeline returns true.
void CDrawView::ShowTimeline(CTimelineModel* timeline)
{
    if (ShowEditedTimeline(timeline))
        m_selectionTool->KeepSelectionPointers();
}

void CDrawView::OnConvertToSymbol()
{
    // Modal without a parent; the dialog records its own step.
    CConvertToSymbolPane pane(nullptr);
    pane.RunModal();
    // Done whatever the dialog returned, as its result is not looked at here.
    m_selectionTool->KeepSelectionPointers();
    SetActionContext(ActionContextKind::Stage);
}

bool CDrawView::OnUpdateReplaceSymbol() const
{
    return CanReplaceSymbol();
}

bool CDrawView::OnUpdateLocateInLibrary() const
{
    return IsOneSymbolSelected();
}

void CDrawView::OnLocateInLibrary()
{
    LocateSelectionInLibrary();
}

void CDrawView::OnReplaceSymbol()
{
    CItemRefList instances;
    if (!AddPrimarySelectedInstance(&instances))
        return;
    // The pane is given the address of instances, so the list is declared first and outlives it.
    // When RunModal returns false, no action context is set here.
    CReplaceSymbolPane pane(GetCurrentMovie(), &instances, this);
    if (pane.RunModal())
        SetActionContext(ActionContextKind::Stage);
}
