/*
 * Keeps selected elements aside and brings them back later. Saving copies each selected entry
 * together with the identity of its timeline; restoring adds back the entries that can be selected
 * again and drops them from the list.
 */
#include "editing/LayerSavedSelection.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"

#include <algorithm>

void CLayerSavedSelection::Save()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const CTimelineIdentity identity = CTimelineIdentity::Of(GetCurrentMovie(), timeline);
    // Adds to what earlier saves left, so the list can hold entries of several timelines; the
    // selection itself is not cleared here.
    for (const CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
        m_entries.push_back(Entry{identity, e->m_layerId, e->m_frame, e->m_elementId, e->m_primary});
}

bool CLayerSavedSelection::Restore()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const CTimelineIdentity identity = CTimelineIdentity::Of(GetCurrentMovie(), timeline);
    const auto restorable = [&](const Entry& e) {
        if (e.timeline != identity)
            return false;
        const CLayerModel* layer = timeline->FindLayer(e.layerId);
        return layer && layer->IsVisible() && layer->IsEditable()
               && FindElementOnFrame(e.layerId, e.frame, e.elementId) != nullptr;
    };
    bool restored = false;
    for (const Entry& e : m_entries)
        if (restorable(e)) {
            timeline->AddSelection(std::make_unique<CSelEntry>(e.layerId, e.frame, e.elementId, e.primary));
            restored = true;
        }
    // The test does not look at the selection, so it picks the entries just added, and a second
    // restore cannot add them twice.
    std::erase_if(m_entries, restorable);
    return restored;
}
