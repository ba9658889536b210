// Transform and Reshape on the stage: a press selects or grabs (a handle,
// a path point, the pivot), a drag moves, transforms or reshapes what it
// grabbed or draws the rubber band, and the release keeps the change as
// one undo step.

#include "stage/StageTools.h"

#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

struct SelectionFamily;
using CSelectionTool = CFamilyTool<SelectionFamily>;

// The only selected element when its layer is a guided layer.
CElementInst* SingleGuidedElement()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    const CSelEntry* head = timeline->GetSelection().GetHead();
    if (!head || head->GetNext())
        return nullptr;
    const CLayerModel* layer = timeline->FindLayer(head->m_layerId);
    return layer && layer->m_type == CLayerModel::Guided ? head->GetElement() : nullptr;
}

// Shift turns a corner handle's drag proportional and back.
bool ShiftChangesDrag(const CDrawView& view)
{
    return view.Gesture().m_toolType == ToolTransform && view.Gesture().m_dragState == DragTransforming && view.m_handleType >= 1
           && view.m_handleType <= 4;
}

} // namespace

template <>
void CSelectionTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    for (CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
        e->m_primary = false;
    if (v.Gesture().m_toolType == ToolReshape)
        PruneSelection();
    int code = 0;
    CSelEntry* entry = v.HitSelectionHandle(x, y, &code);
    bool startsNothing = false;
    if (entry) {
        v.Gesture().m_pressedItem = entry->m_displayItem;
        if (point.shift && code != HitHandle && code != HitPath && code != HitPivotPoint) {
            v.DeselectEntry(entry);
            entry = nullptr;
            startsNothing = true;
        } else {
            v.Gesture().m_dragState = (v.Gesture().m_toolType == ToolReshape && code == HitPivotPoint) ? HitInside : code;
        }
    } else if (CSelEntry* hit = SelectAtPoint(x, y, nullptr, nullptr, point.shift, true, true, false)) {
        // The selection was made anew: the drag's outlines walk it from its
        // new head, not from an entry it deleted.
        v.Gesture().m_selection = timeline->GetSelection().GetHead();
        v.Gesture().m_pressedItem = hit->m_displayItem;
        if (v.Gesture().m_toolType == ToolReshape && v.Gesture().m_pressedItem && v.Gesture().m_pressedItem->m_kind != 0) {
            PruneSelection();
            startsNothing = true;
        } else {
            entry = hit;
            v.Gesture().m_dragState = DragGrab;
            if (v.Gesture().m_toolType == ToolTransform && v.HitPivot(x, y))
                v.Gesture().m_dragState = DragPivotGrab;
        }
    }
    if (entry) {
        for (CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
            e->m_primary = e == entry;
        v.m_primaryEntry = entry;
        // Handle and pivot drags measure from the press: a start left from
        // an earlier drag would throw them off the pointer.
        v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
        v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
        v.Redraw();
        v.Gesture().m_dragging = true;
        return;
    }
    v.m_primaryEntry = timeline->GetSelection().GetHead();
    if (v.m_primaryEntry)
        v.m_primaryEntry->m_primary = true;
    v.Redraw();
    if (startsNothing)
        return;
    if (v.Gesture().m_dragState == DragIdle)
        v.SetStageCursor(CursorArrow);
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
    v.BeginRubberBand(x, y);
    v.Gesture().m_dragging = true;
    v.Gesture().m_dragState = DragRubberBand;
}

template <>
void CSelectionTool::Drag(const CToolPoint& point)
{
    CDrawView& v = m_view;
    int x = point.x, y = point.y;
    switch (v.Gesture().m_dragState) {
    case DragRubberBand:
        v.SetStageCursor(CursorArrow);
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        v.TrackRubberBand(x, y);
        return;
    case DragGrab:
        // The move counts from the press, which set the drag start: the way
        // the mouse went before its first move event is part of the move.
        if (CElementInst* guided = SingleGuidedElement(); guided && point.known) {
            // The grab point relative to the element, in stage units at any
            // zoom.
            v.m_grabOffsetX =
                point.viewport.ToUnitsX(v.Gesture().m_dragStartX) - guided->m_translateX - guided->m_transformPointX;
            v.m_grabOffsetY =
                point.viewport.ToUnitsY(v.Gesture().m_dragStartY) - guided->m_translateY - guided->m_transformPointY;
        }
        v.Gesture().m_dragState = DragMoving;
        v.DrawDragOutlines();
        [[fallthrough]];
    case DragMoving:
        if (SingleGuidedElement()) {
            v.SnapPoint(&x, &y);
            if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
                v.SnapMoveToGuide(&x, &y);
        }
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY) {
            v.Gesture().m_dragX = x;
            v.Gesture().m_dragY = y;
            v.TrackMoveDrag(x, y);
        }
        return;
    case DragHandleGrab:
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = DragTransforming;
        v.DrawTransformFeedback(true);
        return;
    case DragPathGrab:
        v.ComputeHitParam();
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = DragPathPointMoving;
        v.DrawPathPointFeedback();
        return;
    case DragPivotGrab:
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = DragPivot;
        v.DrawPivotFeedback();
        return;
    case DragTransforming:
        if (v.m_handleType < 13 || v.m_handleType > 16)
            v.SnapPoint(&x, &y);
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
            v.TrackTransformFeedback(x, y);
        return;
    case DragPathPointMoving:
        v.SnapPoint(&x, &y);
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
            v.TrackPathPointDrag(x, y);
        return;
    case DragPivot:
        v.SnapPoint(&x, &y);
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
            v.TrackPivotFeedback(x, y);
        return;
    default:
        return;
    }
}

template <>
int CSelectionTool::HoverCursor(const CToolPoint& point)
{
    const CDisplayItem* item = m_view.HitTestHover(point.x, point.y);
    return item && item->m_kind == 0 ? CursorMovable : CursorArrow;
}

template <>
bool CSelectionTool::Release(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (!v.Gesture().m_dragging)
        return true;
    int x = point.x, y = point.y;
    switch (v.Gesture().m_dragState) {
    case DragRubberBand:
        v.EndRubberBand();
        v.Redraw();
        break;
    case DragPathGrab: {
        CEditScope scope(UNDO_CAPTION_ADD_ANCHOR_POINT);
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
        v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
        v.EndPathPointPress();
        v.KeepDragEdit(scope);
        break;
    }
    case DragMoving: {
        CEditScope scope(UNDO_CAPTION_MOVE);
        if (CElementInst* guided = SingleGuidedElement()) {
            const bool snapped = v.m_guideSnapped;
            guided->m_guideAttached = snapped ? 1 : 0;
            guided->m_guideLayerId = snapped ? v.m_guideLayerId : 0;
            guided->m_guideFrame = snapped ? v.m_guideFrame : 0;
            guided->m_guideElementId = snapped ? v.m_guideRef : 0;
            guided->m_guidePointX = snapped ? v.m_guidePointX : -1.0;
            guided->m_guidePointY = snapped ? v.m_guidePointY : -1.0;
        }
        const bool moved = v.Gesture().m_dragX != v.Gesture().m_dragStartX || v.Gesture().m_dragY != v.Gesture().m_dragStartY;
        v.EndMoveDrag();
        if (moved)
            v.KeepDragEdit(scope);
        else
            v.Redraw();
        break;
    }
    case DragTransforming: {
        CEditScope scope(UNDO_CAPTION_TRANSFORM);
        v.EndTransformDrag();
        v.KeepDragEdit(scope);
        break;
    }
    case DragPathPointMoving: {
        CEditScope scope(UNDO_CAPTION_RESHAPE);
        v.EndPathPointDrag();
        v.KeepDragEdit(scope);
        break;
    }
    case DragPivot: {
        CEditScope scope(UNDO_CAPTION_MOVE_PIVOT);
        v.EndPivotDrag();
        v.KeepDragEdit(scope);
        break;
    }
    default:
        break;
    }
    v.Gesture().m_dragging = false;
    return true;
}

template <>
void CSelectionTool::Cancel()
{
    // Moved drags end through their finisher with nothing applied; a press
    // or a band not moved yet just ends.
    CDrawView& v = m_view;
    const int state = v.Gesture().m_dragState;
    v.Gesture().m_dragState = DragIdle;
    if (state == DragMoving)
        v.EndMoveDrag();
    else if (state == DragTransforming)
        v.EndTransformDrag();
    else if (state == DragPathPointMoving)
        v.EndPathPointDrag();
    else if (state == DragPivot)
        v.EndPivotDrag();
    else if (state == DragRubberBand)
        v.EndRubberBand();
    v.Gesture().m_dragging = false;
    v.Redraw();
}

template <>
void CSelectionTool::Shift(bool)
{
    if (!ShiftChangesDrag(m_view))
        return;
    m_view.DrawTransformFeedback(false);
    m_view.DrawTransformFeedback(true);
}

std::unique_ptr<CStageTool> MakeSelectionTool(CDrawView& view)
{
    return std::make_unique<CSelectionTool>(view);
}
