/*
 * Turns the id-based entries of a selection list into pointers to their layer, record, element and
 * item. ResolveSelectionTargets walks the list once and keeps every entry, resolved or not;
 * ResolveAllSelectionTargets runs it and then drops the whole result if one entry failed. The
 * targets hold plain pointers, so they are good only until the timeline's elements or items next
 * change.
 */
#include "editing/SelectionTargets.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <map>
#include <unordered_map>

std::vector<CSelectionTarget> ResolveSelectionTargets(const CTimelineModel& timeline, const CSelEntry* head)
{
    std::vector<CSelectionTarget> targets;
    if (!head)
        return targets;
    const std::vector<CDisplayItem*> items = timeline.FindEntryItems(head);
    const bool few = items.size() <= CTimelineModel::FewEntries;
    std::map<const CFrameModel*, std::unordered_map<int, CElementInst*>> elements;
    auto findElement = [&elements, few](CFrameModel* record, int id) -> CElementInst* {
        if (few)
            return record->FindElement(id);
        // The first lookup in a record indexes all its elements, later ones reuse that index. Of
        // two elements with one id, emplace keeps the first listed.
        auto [at, added] = elements.try_emplace(record);
        if (added)
            for (CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext())
                at->second.emplace(e->m_elementId, e);
        auto found = at->second.find(id);
        return found == at->second.end() ? nullptr : found->second;
    };
    size_t i = 0;
    for (const CSelEntry* entry = head; entry; entry = entry->GetNext(), ++i) {
        CSelectionTarget target;
        target.entry = entry;
        // items runs parallel to the list, one slot for each entry from head, so i has to advance
        // with entry.
        target.item = items[i];
        target.layer = timeline.FindLayer(entry->m_layerId);
        target.record = target.layer ? target.layer->GetFrame(entry->m_frame) : nullptr;
        target.element = target.record ? findElement(target.record, entry->m_elementId) : nullptr;
        targets.push_back(target);
    }
    return targets;
}

std::vector<CSelectionTarget> ResolveAllSelectionTargets(const CTimelineModel& timeline, const CSelEntry* head)
{
    std::vector<CSelectionTarget> targets = ResolveSelectionTargets(timeline, head);
    if (!std::all_of(targets.begin(), targets.end(), [](const CSelectionTarget& t) { return t.IsResolved(); }))
        targets.clear();
    return targets;
}
