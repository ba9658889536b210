// What lies under the mouse for the selection tools, the tool's cursor, and
// Tab cycling through the items on the stage.

#include "stage/SelectionTool.h"

#include "stage/DrawView.h"

#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "stage/StageCursors.h"
#include "stage/tools/ReshapeGeometry.h"

#include <QGuiApplication>

#include <cmath>
#include <vector>

namespace {

// Both reaches count to each side, bounds included, so 5 makes a square of 11 pixels and 3 one of
// 7.
constexpr int PivotHandleReach = 5;
constexpr int PivotReach = 3;

// Tests a square around the pivot, not a circle: with the pivot at (100,100) and a reach of 5, the
// corner (105,95) still hits.
bool NearPivot(const CDisplayItem& item, int x, int y, int reach)
{
    return x >= item.m_pivotX - reach && x <= item.m_pivotX + reach && y >= item.m_pivotY - reach &&
           y <= item.m_pivotY + reach;
}

// Replaces the selection by one entry for the item. Its kind bits are looked up through layer and
// frame, and are 0 if either can't be found. The entry is handed over to the timeline.
void SelectOnly(CTimelineModel& timeline, const CDisplayItem& item)
{
    timeline.ClearSelection();
    auto entry = std::make_unique<CSelEntry>(item.m_layerId, item.m_frame, item.m_elementId, true);
    const CLayerModel* layer = timeline.FindLayer(item.m_layerId);
    const CFrameModel* record = layer ? layer->FindFrameByNumber(item.m_frame) : nullptr;
    entry->m_kindBit = static_cast<uint8_t>(record ? record->GetElementKindMask(item.m_elementId) : 0);
    timeline.AddSelection(std::move(entry));
}

} // namespace

// Finds the selected entry under the mouse and what was hit: 6 for the pivot, 1 for the item or
// the inside of its box, 2 for a handle, 4 for a path point. On a miss it returns null and leaves
// code as it was, so the caller must set it beforehand.
CSelEntry* CSelectionTool::HitSelectionHandle(int x, int y, int* code)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    m_view.Gesture().m_selection = timeline ? timeline->ResolveSelection().GetHead() : nullptr;
    const int toolType = m_view.Gesture().m_toolType;
    // This first walk is only the fallback. A path point or box found below wins over it, and both
    // of those tests also set the primary entry, which the walk doesn't.
    CSelEntry* walked = nullptr;
    for (CSelEntry* entry = m_view.Gesture().m_selection; entry && !walked; entry = entry->GetNext()) {
        const CDisplayItem* item = entry->m_displayItem;
        if (!item)
            continue;
        int part = 0, orientation = 0;
        // With the Transform tool the pivot is tested before the item's body, as it usually lies
        // on it and could not be grabbed otherwise.
        if (toolType == ToolTransform && NearPivot(*item, x, y, PivotHandleReach)) {
            *code = 6;
            walked = entry;
        } else if (item->HitTest(x, y, &part, &orientation, true, true)) {
            *code = 1;
            walked = entry;
        }
    }
    if (toolType != 0 && toolType != ToolTransform) {
        if (CSelEntry* entry = HitPathPoint(x, y)) {
            *code = 4;
            return entry;
        }
        return walked;
    }
    BOOL inside = FALSE;
    CSelEntry* boxed = HitSelectionBox(x, y, &inside);
    if (!boxed)
        return walked;
    if (!boxed->m_displayItem)
        *code = 0;
    else if (NearPivot(*boxed->m_displayItem, x, y, PivotHandleReach))
        *code = 6;
    else
        *code = inside ? 1 : 2;
    return boxed;
}

// Only the primary entry's pivot can be grabbed, and with a smaller reach than in
// HitSelectionHandle. The tool's primary entry is set on a hit and stays as it was on a miss.
bool CSelectionTool::HitPivot(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CSelEntry* primary = nullptr;
    for (CSelEntry* e = timeline ? timeline->ResolveSelection().GetHead() : nullptr; e && !primary; e = e->GetNext())
        primary = e->m_primary ? e : nullptr;
    if (!primary || !primary->m_displayItem || !NearPivot(*primary->m_displayItem, x, y, PivotReach))
        return false;
    m_primaryEntry = primary;
    return true;
}

// Takes the first entry whose box or handle lies under the mouse and makes it the tool's primary
// entry. The inside flag is written only on a hit, so after a null result it means nothing.
CSelEntry* CSelectionTool::HitSelectionBox(int x, int y, int* inside)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    for (CSelEntry* e = timeline ? timeline->ResolveSelection().GetHead() : nullptr; e; e = e->GetNext()) {
        if (!e->m_displayItem)
            continue;
        const TransformHit hit = e->m_displayItem->PtInBounds(x, y);
        if (hit.handle == NoHandle)
            continue;
        *inside = hit.handle == InsideBox;
        // Handle and cursor change only for a real handle; inside the box the earlier ones stay.
        // The handle kept here decides how ComputeDraggedBoxes treats the drag.
        if (!*inside) {
            m_handleType = hit.handle;
            m_view.Gesture().m_cursorId = hit.cursor;
        }
        m_primaryEntry = e;
        return e;
    }
    return nullptr;
}

// Looks for an anchor, control point or segment under the mouse, in selected shapes only, and
// records it for the drag, the split and the feedback. The parameter along the segment isn't set
// here but by ComputeHitParam. On a miss the previous hit stays.
CSelEntry* CSelectionTool::HitPathPoint(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    for (CSelEntry* e = timeline ? timeline->ResolveSelection().GetHead() : nullptr; e; e = e->GetNext()) {
        const CDisplayItem* item = e->m_displayItem;
        if (!item || item->m_kind != CElementRef::Shape)
            continue;
        CPathSegment* segment = nullptr;
        CPathSegment* next = nullptr;
        // Starts from the present cursor, so it stays if the test doesn't choose another.
        int part = 0, cursor = m_view.Gesture().m_cursorId;
        CPathContour* contour = item->HitTestPathPoint(x, y, &segment, &next, &part, &cursor);
        if (!contour)
            continue;
        m_primaryEntry = e;
        m_hit.m_hitContour = contour;
        m_hit.m_hitPoint = segment;
        m_hit.m_hitNextPoint = next;
        m_hit.m_hitPointKind = part;
        // TakeSelectionAnew compares this with the item's serial later, to tell whether the
        // pointers above still belong to it.
        m_hit.m_itemSerial = item->m_serial;
        m_view.Gesture().m_cursorId = cursor;
        return e;
    }
    return nullptr;
}

// The leading colons call the free function of the same name; without them the member would hide
// it.
void CSelectionTool::ComputeHitParam()
{
    m_hit.m_hitParam = ::ComputeHitParam(m_hit, m_view.Gesture().m_dragX, m_view.Gesture().m_dragY);
}

// Hands the recorded hit and both ends of the drag to the free function. It returns false without
// touching anything when the primary entry or its item is missing.
bool CSelectionTool::DragPathPoint()
{
    const CDrawView& v = m_view;
    return m_primaryEntry && m_primaryEntry->m_displayItem
        && ::DragPathPoint(m_hit, *m_primaryEntry->m_displayItem, v.Gesture().m_dragStartX, v.Gesture().m_dragStartY, v.Gesture().m_dragX, v.Gesture().m_dragY);
}

// A menu opened on something already selected keeps the whole selection; only elsewhere is the
// item under the mouse selected. The primary entry is left alone if nothing lies there.
void CSelectionTool::SelectForMenu(int x, int y)
{
    int code = 0;
    if (!GetCurrentTimeline() || HitSelectionHandle(x, y, &code))
        return;
    if (CSelEntry* hit = SelectAtPoint(x, y, nullptr, nullptr, true, true, true, true))
        m_primaryEntry = hit;
}

void CDrawView::CycleSelection()
{
    m_selectionTool->CycleSelection(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

void CSelectionTool::CycleSelection(bool backwards)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const int itemCount = CountDisplayItems();
    std::vector<CSelEntry*> entries;
    for (CSelEntry* e = timeline->ResolveSelection().GetHead(); e; e = e->GetNext())
        entries.push_back(e);
    // With no items, or a single one that is already selected, there is nowhere to go.
    if (itemCount == 0 || (itemCount == 1 && !entries.empty()))
        return;
    if (entries.size() >= 2) {
        // The primary mark moves one entry on, wrapping at the ends.
        size_t primary = 0;
        while (primary < entries.size() && !entries[primary]->m_primary)
            ++primary;
        // If no entry is marked the first counts as primary, so a step forward marks the second.
        if (primary == entries.size())
            primary = 0;
        const size_t n = entries.size();
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: of three
        // entries, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
        const size_t target = backwards ? (primary + n - 1) % n : (primary + 1) % n;
        for (CSelEntry* e : entries)
            e->m_primary = e == entries[target];
    } else {
        // With one entry or none the selection itself moves: from nothing to the first or last
        // item on the stage, otherwise to the neighbor of the selected one. If no item is found
        // the selection stays.
        int layerId = 0, frame = 0, elementId = 0;
        bool found;
        if (entries.empty())
            found = backwards ? GetLastDisplayItem(&layerId, &frame, &elementId)
                              : GetFirstDisplayItem(&layerId, &frame, &elementId);
        else {
            elementId = entries.front()->m_elementId;
            found = backwards ? GetPrevDisplayItem(&layerId, &frame, &elementId)
                              : GetNextDisplayItem(&layerId, &frame, &elementId);
        }
        if (found)
            if (const CDisplayItem* item = FindDisplayItemById(layerId, frame, elementId))
                SelectOnly(*timeline, *item);
    }
    // The list is resolved again because SelectOnly may have replaced its entries; the pointers
    // collected above must not be used after that.
    m_view.Gesture().m_selection = timeline->ResolveSelection().GetHead();
    m_view.Redraw();
}

// Forgets the entry as primary before it is removed, so the tool keeps no pointer to it, and takes
// the selection pointer that the removal returns.
void CSelectionTool::DeselectEntry(CSelEntry* entry)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !entry)
        return;
    if (m_primaryEntry == entry)
        m_primaryEntry = nullptr;
    m_view.Gesture().m_selection = timeline->RemoveSelectionEntry(entry);
}

// Without a timeline the tool is checked against a null layer.
BOOL CDrawView::CanUseToolOnLayer(int toolType)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    return ToolWorksOnLayer(toolType, timeline ? timeline->GetCurrentLayer() : nullptr);
}

// The tool is read into the gesture first, because the layer check and the choice of cursor both
// depend on it. The other three settings have no bearing on the cursor and are dropped.
void CDrawView::UpdateToolCursor()
{
    int param1 = 0, param2 = 0, param3 = 0;
    GetToolSettings(&m_gesture.m_toolType, &m_gesture.m_toolSubKind, &param1, &param2, &param3);
    SetStageCursor(ToolCursorId(m_gesture.m_toolType, m_gesture.m_toolSubKind,
                                !CanUseToolOnLayer(m_gesture.m_toolType), m_gesture.m_cursorId));
}
