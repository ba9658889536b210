#include "editing/SelectionTargets.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

std::vector<CSelectionTarget> ResolveSelectionTargets(const CTimelineModel& timeline, const CSelEntry* head)
{
    std::vector<CSelectionTarget> targets;
    if (!head)
        return targets;
    using Ids = std::tuple<int, int, int>;
    std::map<Ids, CDisplayItem*> items;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        layer->ForEachDisplayItem([&items](CDisplayItem& item) {
            items.emplace(Ids{item.m_layerId, item.m_frame, item.m_elementId}, &item);
            return false;
        });
    std::map<const CFrameModel*, std::unordered_map<int, CElementInst*>> elements;
    auto findElement = [&elements](CFrameModel* record, int id) -> CElementInst* {
        auto [at, added] = elements.try_emplace(record);
        if (added)
            for (CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext())
                at->second.emplace(e->m_elementId, e);
        auto found = at->second.find(id);
        return found == at->second.end() ? nullptr : found->second;
    };
    for (const CSelEntry* entry = head; entry; entry = entry->GetNext()) {
        CSelectionTarget target;
        target.entry = entry;
        auto item = items.find(Ids{entry->m_layerId, entry->m_frame, entry->m_elementId});
        target.item = item == items.end() ? nullptr : item->second;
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
