// What lies under the mouse for the selection tools, the tool's cursor, and
// Tab cycling through the items on the stage.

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

constexpr int PivotHandleReach = 5;
constexpr int PivotReach = 3;

bool NearPivot(const CDisplayItem& item, int x, int y, int reach)
{
    return x >= item.m_pivotX - reach && x <= item.m_pivotX + reach && y >= item.m_pivotY - reach &&
           y <= item.m_pivotY + reach;
}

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

CSelEntry* CDrawView::HitSelectionHandle(int x, int y, int* code)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    m_gesture.m_selection = timeline ? timeline->ResolveSelection().GetHead() : nullptr;
    CSelEntry* walked = nullptr;
    for (CSelEntry* entry = m_gesture.m_selection; entry && !walked; entry = entry->GetNext()) {
        const CDisplayItem* item = entry->m_displayItem;
        if (!item)
            continue;
        int part = 0, orientation = 0;
        if (m_gesture.m_toolType == ToolTransform && NearPivot(*item, x, y, PivotHandleReach)) {
            *code = 6;
            walked = entry;
        } else if (item->HitTest(x, y, &part, &orientation, true, true)) {
            *code = 1;
            walked = entry;
        }
    }
    if (m_gesture.m_toolType != 0 && m_gesture.m_toolType != ToolTransform) {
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

BOOL CDrawView::HitPivot(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CSelEntry* primary = nullptr;
    for (CSelEntry* e = timeline ? timeline->ResolveSelection().GetHead() : nullptr; e && !primary; e = e->GetNext())
        primary = e->m_primary ? e : nullptr;
    if (!primary || !primary->m_displayItem || !NearPivot(*primary->m_displayItem, x, y, PivotReach))
        return FALSE;
    m_primaryEntry = primary;
    return TRUE;
}

CSelEntry* CDrawView::HitSelectionBox(int x, int y, BOOL* inside)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    for (CSelEntry* e = timeline ? timeline->ResolveSelection().GetHead() : nullptr; e; e = e->GetNext()) {
        if (!e->m_displayItem)
            continue;
        const TransformHit hit = e->m_displayItem->PtInBounds(x, y);
        if (hit.handle == NoHandle)
            continue;
        *inside = hit.handle == InsideBox;
        m_hitIndex = hit.handle;
        if (!*inside) {
            m_handleType = hit.handle;
            m_gesture.m_cursorId = hit.cursor;
        }
        m_primaryEntry = e;
        return e;
    }
    m_hitIndex = -1;
    return nullptr;
}

CSelEntry* CDrawView::HitPathPoint(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    for (CSelEntry* e = timeline ? timeline->ResolveSelection().GetHead() : nullptr; e; e = e->GetNext()) {
        const CDisplayItem* item = e->m_displayItem;
        if (!item || item->m_kind != CElementRef::Shape)
            continue;
        CPathSegment* segment = nullptr;
        CPathSegment* next = nullptr;
        int part = 0, cursor = m_gesture.m_cursorId;
        CPathContour* contour = item->HitTestPathPoint(x, y, &segment, &next, &part, &cursor);
        if (!contour)
            continue;
        m_primaryEntry = e;
        m_hitContour = contour;
        m_hitPoint = segment;
        m_hitNextPoint = next;
        m_hitPointKind = part;
        m_gesture.m_cursorId = cursor;
        return e;
    }
    return nullptr;
}

CReshapeHit CDrawView::ReshapeHit() const
{
    CReshapeHit hit;
    hit.m_hitPoint = m_hitPoint;
    hit.m_hitNextPoint = m_hitNextPoint;
    hit.m_hitPointKind = m_hitPointKind;
    hit.m_hitContour = m_hitContour;
    hit.m_hitParam = m_hitParam;
    return hit;
}

void CDrawView::ComputeHitParam()
{
    m_hitParam = ::ComputeHitParam(ReshapeHit(), m_gesture.m_dragX, m_gesture.m_dragY);
}

void CDrawView::DragPathPoint()
{
    if (m_primaryEntry && m_primaryEntry->m_displayItem)
        ::DragPathPoint(ReshapeHit(), *m_primaryEntry->m_displayItem, m_gesture.m_dragStartX, m_gesture.m_dragStartY, m_gesture.m_dragX, m_gesture.m_dragY);
}

void CDrawView::CycleSelection()
{
    CycleSelectionBy(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

void CDrawView::CycleSelectionBy(bool backwards)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const int itemCount = CountDisplayItems();
    std::vector<CSelEntry*> entries;
    for (CSelEntry* e = timeline->ResolveSelection().GetHead(); e; e = e->GetNext())
        entries.push_back(e);
    if (itemCount == 0 || (itemCount == 1 && !entries.empty()))
        return;
    if (entries.size() >= 2) {
        // The primary mark moves one entry on, wrapping at the ends.
        size_t primary = 0;
        while (primary < entries.size() && !entries[primary]->m_primary)
            ++primary;
        if (primary == entries.size())
            primary = 0;
        const size_t n = entries.size();
        const size_t target = backwards ? (primary + n - 1) % n : (primary + 1) % n;
        for (CSelEntry* e : entries)
            e->m_primary = e == entries[target];
    } else {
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
    m_gesture.m_selection = timeline->ResolveSelection().GetHead();
    Redraw();
}

void CDrawView::DeselectEntry(CSelEntry* entry)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !entry)
        return;
    if (m_primaryEntry == entry)
        m_primaryEntry = nullptr;
    m_gesture.m_selection = timeline->RemoveSelectionEntry(entry);
}

BOOL CDrawView::CanUseToolOnLayer(int toolType)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    const CLayerModel* layer = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!layer || (layer->IsVisible() && layer->IsEditable()))
        return TRUE;
    switch (toolType) {
    case ToolTransform:
    case ToolReshape:
    case ToolZoomOut:
    case ToolZoomIn:
    case ToolHand:
    case 176:
    case ToolEyedropper:
        return TRUE;
    default:
        return FALSE;
    }
}

void CDrawView::UpdateToolCursor()
{
    int param1 = 0, param2 = 0, param3 = 0;
    GetToolSettings(&m_gesture.m_toolType, &m_gesture.m_toolSubKind, &param1, &param2, &param3);
    const bool blocked = !CanUseToolOnLayer(m_gesture.m_toolType);
    auto pick = [blocked](int open, int closed) { return blocked ? closed : open; };
    switch (m_gesture.m_toolType) {
    case 0:
    case ToolTransform:
    case 176:
        m_gesture.m_cursorId = 292;
        break;
    case ToolReshape:
        m_gesture.m_cursorId = 311;
        break;
    case ToolDrawing:
        if (m_gesture.m_toolSubKind == 6)
            m_gesture.m_cursorId = pick(357, 380);
        else if (m_gesture.m_toolSubKind == 7)
            m_gesture.m_cursorId = pick(366, 379);
        else if (m_gesture.m_toolSubKind == TextToolSubKind)
            m_gesture.m_cursorId = pick(358, 381);
        else if (m_gesture.m_toolSubKind < TextToolSubKind)
            m_gesture.m_cursorId = pick(356, 378);
        break;
    case ToolInkBottle:
        m_gesture.m_cursorId = pick(363, 369);
        break;
    case ToolPaintBucket:
        m_gesture.m_cursorId = pick(364, 370);
        break;
    case ToolFillTransform:
        m_gesture.m_cursorId = 372;
        break;
    case ToolZoomOut:
        m_gesture.m_cursorId = 368;
        break;
    case ToolZoomIn:
        m_gesture.m_cursorId = 367;
        break;
    case ToolHand:
        m_gesture.m_cursorId = 361;
        break;
    case ToolEyedropper:
        m_gesture.m_cursorId = 392;
        break;
    default:
        break;
    }
    if (m_gesture.m_cursorId == m_shownCursorId)
        return;
    m_cursor = CursorForId(m_gesture.m_cursorId);
    m_shownCursorId = m_gesture.m_cursorId;
    setCursor(m_cursor);
}
