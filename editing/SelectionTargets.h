#pragma once

// The selected elements of a timeline, resolved from the entries' ids.

#include <vector>

class CDisplayItem;
class CElementInst;
class CFrameModel;
class CLayerModel;
class CSelEntry;
class CTimelineModel;

struct CSelectionTarget
{
    const CSelEntry* entry = nullptr;
    CLayerModel* layer = nullptr;
    CFrameModel* record = nullptr;
    CElementInst* element = nullptr;
    // The item that shows the element at the frame built last.
    CDisplayItem* item = nullptr;

    bool IsResolved() const { return element && item; }
};

// One target per entry from head, in list order; an entry whose layer,
// record, element or item is missing gives a target that is not resolved.
// Items and elements are looked up by id (an entry's own item pointer is
// stale once its element was redrawn): a few entries by searches that stop
// at their match, more through indexes built once, so that a large
// selection costs linear time.
std::vector<CSelectionTarget> ResolveSelectionTargets(const CTimelineModel& timeline, const CSelEntry* head);
// The same, empty when any entry does not resolve: for commands that change
// all the selected elements or none.
std::vector<CSelectionTarget> ResolveAllSelectionTargets(const CTimelineModel& timeline, const CSelEntry* head);
