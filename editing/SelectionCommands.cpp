/*
 * Fills, trims and queries the current timeline's selection list, and looks up display items by id
 * or by point. The commands fetch the current timeline on each call and keep no state of their
 * own, so the selection lives wholly in the timeline model. Trimming goes through one removal loop
 * that takes a predicate. Cycling and counting share one walk over the selectable layers, with the
 * cycling queries supplying only the id comparison.
 */
#include "editing/SelectionCommands.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

#include <cstdint>

namespace {

// Removes the entries the predicate names; the head of what is left.
template <class Drop>
CSelEntry* RemoveEntriesWhere(Drop drop)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    // Entries that still have no display item after this call are not passed to drop and stay in
    // the list.
    const CModelList<CSelEntry>& entries = timeline->ResolveSelection();
    for (CSelEntry* entry = entries.GetHead(); entry;) {
        // The successor is read first, because removing the entry takes it out of the list being
        // walked.
        CSelEntry* next = entry->GetNext();
        if (entry->m_displayItem && drop(*entry->m_displayItem))
            timeline->RemoveSelectionEntry(entry);
        entry = next;
    }
    return timeline->GetSelection().GetHead();
}

// Cycling, counting and SelectDisplayItem share this test, so a change here shifts all of them
// together.
bool IsSelectable(const CLayerModel& layer)
{
    return layer.IsVisible() && layer.IsEditable();
}

// Calls visit(item) for each item of the selectable layers, top layer first,
// each layer's list in order.
template <class Visit>
void ForEachSelectableItem(const CTimelineModel& timeline, Visit visit)
{
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (IsSelectable(*layer))
            layer->ForEachDisplayItem([&](CDisplayItem& item) {
                visit(item);
                // The callback gives false whatever visit does, so a visitor cannot end the walk
                // early; finding the best item and counting both need the full walk.
                return false;
            });
}

// Ids compare as unsigned 32-bit values.
uint32_t Unsigned(int id)
{
    // A negative id therefore sorts after the non-negative ones: -1 becomes 4294967295, the
    // highest value.
    return static_cast<uint32_t>(id);
}

// The first item (in walk order) whose element id is the best by the
// comparison: better(candidate, best).
template <class Better>
const CDisplayItem* BestItem(Better better)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    // Stays null until a candidate is accepted, so a comparison must check best before reading its
    // id. The comparisons below are strict, so on equal ids the item met first is kept.
    const CDisplayItem* best = nullptr;
    ForEachSelectableItem(*timeline, [&](const CDisplayItem& item) {
        if (better(item, best))
            best = &item;
    });
    return best;
}

// With a null item the three outputs keep their old values, so a failed query leaves the caller's
// position intact. Otherwise all three pointers must be valid.
bool WriteIds(const CDisplayItem* item, int* layerId, int* frame, int* elementId)
{
    if (!item)
        return false;
    *layerId = item->m_layerId;
    *frame = item->m_frame;
    *elementId = item->m_elementId;
    return true;
}

} // namespace

CSelEntry* SelectAllOnStage()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->SelectAllInFrame() : nullptr;
}

CSelEntry* SelectAtPoint(double x, double y, int* part, int* subPart, bool add, bool testFill, bool testOutline,
                         bool replace)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    if (!add)
        timeline->ClearSelection();
    CSelEntry* head = timeline->SelectAtPoint(x, y, replace);
    // Without a head that has a display item, part and subPart are not written, so the caller
    // should set them beforehand.
    if (head && head->m_displayItem) {
        int hitPart = 0, hitSubPart = 0;
        // The casts drop the fraction toward zero, so 10.9 is tested as 10, while the selection
        // above used the full coordinates.
        head->m_displayItem->HitTest(static_cast<int>(x), static_cast<int>(y), &hitPart, &hitSubPart, testFill,
                                     testOutline);
        if (part)
            *part = hitPart;
        if (subPart)
            *subPart = hitSubPart;
    }
    return head;
}

CSelEntry* SelectInRectangle(const CPointD& corner1, const CPointD& corner2, bool add)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    if (!add)
        timeline->ClearSelection();
    return timeline->SelectInRect(corner1, corner2);
}

CSelEntry* SelectElements(int layerId, int frame, const int* elementIds, int count)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    // Tested before the clear, so a rejected call does not disturb the selection.
    if (!timeline || count < 1 || !elementIds)
        return nullptr;
    timeline->ClearSelection();
    for (int i = 0; i < count; ++i)
        timeline->AddSelection(std::make_unique<CSelEntry>(layerId, frame, elementIds[i], true));
    return timeline->GetSelection().GetHead();
}

CSelEntry* SelectElementRefs(int layerId, int frame, const std::vector<int>& elementIds)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    // Runs for an empty vector too, so here, unlike in SelectElements, an empty list empties the
    // selection.
    timeline->ClearSelection();
    bool primary = true;
    for (int id : elementIds) {
        timeline->AddSelection(std::make_unique<CSelEntry>(layerId, frame, id, primary));
        primary = false;
    }
    return timeline->GetSelection().GetHead();
}

CSelEntry* SelectDisplayItem(int layerId, int frame, int elementId)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    timeline->ClearSelection();
    const CLayerModel* layer = timeline->FindLayer(layerId);
    // The layer test comes before the lookup; FindDisplayItemById does the same lookup without it.
    CDisplayItem* item = layer && IsSelectable(*layer) ? timeline->FindDisplayItem(layerId, frame, elementId) : nullptr;
    if (!item)
        return nullptr;
    // Ownership of the new entry moves into the call, so the returned pointer is the way to reach
    // it afterwards.
    CSelEntry* entry = timeline->AddSelection(std::make_unique<CSelEntry>(layerId, frame, elementId, true));
    entry->m_displayItem = item;
    return entry;
}

bool GetFirstDisplayItem(int* layerId, int* frame, int* elementId)
{
    return WriteIds(BestItem([](const CDisplayItem& item, const CDisplayItem* best) {
                        return !best || Unsigned(item.m_elementId) < Unsigned(best->m_elementId);
                    }),
                    layerId, frame, elementId);
}

bool GetLastDisplayItem(int* layerId, int* frame, int* elementId)
{
    return WriteIds(BestItem([](const CDisplayItem& item, const CDisplayItem* best) {
                        return !best || Unsigned(item.m_elementId) > Unsigned(best->m_elementId);
                    }),
                    layerId, frame, elementId);
}

bool GetNextDisplayItem(int* layerId, int* frame, int* elementId)
{
    // Only the element id sets the starting point; the incoming layer and frame are not read. The
    // id need not exist: with items 2, 5 and 9, starting from 6 gives 9.
    const uint32_t from = Unsigned(*elementId);
    const CDisplayItem* next = BestItem([from](const CDisplayItem& item, const CDisplayItem* best) {
        const uint32_t id = Unsigned(item.m_elementId);
        return id > from && (!best || id < Unsigned(best->m_elementId));
    });
    // With items 2, 5 and 9, starting from 9 finds nothing greater and wraps to 2. A lone item
    // leads back to itself, and with no items the result is false.
    return next ? WriteIds(next, layerId, frame, elementId) : GetFirstDisplayItem(layerId, frame, elementId);
}

bool GetPrevDisplayItem(int* layerId, int* frame, int* elementId)
{
    const uint32_t from = Unsigned(*elementId);
    const CDisplayItem* prev = BestItem([from](const CDisplayItem& item, const CDisplayItem* best) {
        const uint32_t id = Unsigned(item.m_elementId);
        return id < from && (!best || id > Unsigned(best->m_elementId));
    });
    // Mirrors the forward case: with items 2, 5 and 9, starting from 2 wraps to 9.
    return prev ? WriteIds(prev, layerId, frame, elementId) : GetLastDisplayItem(layerId, frame, elementId);
}

// Counts items, not distinct ids, so two items with the same element id count as two.
int CountDisplayItems()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    int count = 0;
    if (timeline)
        ForEachSelectableItem(*timeline, [&count](const CDisplayItem&) { ++count; });
    return count;
}

CDisplayItem* HitTestDisplayItem(double x, double y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->HitTestVisibleLayers(x, y) : nullptr;
}

CDisplayItem* FindDisplayItemById(int layerId, int frame, int elementId)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->FindDisplayItem(layerId, frame, elementId) : nullptr;
}

CSelEntry* PruneSelection()
{
    return RemoveEntriesWhere([](const CDisplayItem& item) { return item.m_mixed != 0; });
}

CSelEntry* RemoveTextsFromSelection()
{
    // A tool is being chosen: the edit's end leaves it to that tool.
    if (CStageViewBase* stage = GetCurrentStageView(); stage && stage->GetTextEditor())
        stage->EndTextEditingForTool();
    // Must follow the end of the text edit, so that the selection is resolved against what the
    // edit left behind.
    return RemoveEntriesWhere([](const CDisplayItem& item) {
        // The first contour alone decides; an item without contours is kept.
        const CPathContour* contour = item.GetFirstContour();
        return contour && contour->IsText();
    });
}
