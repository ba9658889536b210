#include "editing/SelectionCommands.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

namespace {

// Removes the entries the predicate names; the head of what is left.
template <class Drop>
CSelEntry* RemoveEntriesWhere(Drop drop)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    const CModelList<CSelEntry>& entries = timeline->ResolveSelection();
    for (CSelEntry* entry = entries.GetHead(); entry;) {
        CSelEntry* next = entry->GetNext();
        if (entry->m_displayItem && drop(*entry->m_displayItem))
            timeline->RemoveSelectionEntry(entry);
        entry = next;
    }
    return timeline->GetSelection().GetHead();
}

} // namespace

CSelEntry* PruneSelection()
{
    return RemoveEntriesWhere([](const CDisplayItem& item) { return item.m_mixed != 0; });
}

CSelEntry* RemoveTextsFromSelection()
{
    if (CStageViewBase* stage = GetCurrentStageView(); stage && stage->m_textEditor)
        stage->EndTextEditing();
    return RemoveEntriesWhere([](const CDisplayItem& item) {
        const CPathContour* contour = item.GetFirstContour();
        return contour && contour->IsText();
    });
}
