// The selection tool's press, moves and release, and the ends of its drags
// as the release and Escape reach them.

#include "stage/SelectionTool.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/FrameCommands.h"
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

// The only selected element when its layer is a guided layer.
CElementInst* SingleGuidedElement()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    const CSelEntry* head = timeline->GetSelection().GetHead();
    // Two or more selected entries count as none, since the guide snap and the element's guide
    // fields serve a single element.
    if (!head || head->GetNext())
        return nullptr;
    const CLayerModel* layer = timeline->FindLayer(head->m_layerId);
    return layer && layer->m_type == CLayerModel::Guided ? head->GetElement() : nullptr;
}

} // namespace

// Tries three things in order: a hit on the present selection, a new selection at the point, and
// last the rubber band. The first two leave an entry for Drag to work on; a shift press that
// deselects, or a Reshape press on a newly hit item of non-zero kind, begins no drag.
void CSelectionTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    // The marks are cleared up front and set again on one entry in either ending below, so a
    // selection that is not empty is left with one primary entry.
    for (CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
        e->m_primary = false;
    if (v.Gesture().m_toolType == ToolReshape)
        PruneSelection();
    int code = 0;
    CSelEntry* entry = HitSelectionHandle(x, y, &code);
    bool startsNothing = false;
    if (entry) {
        v.Gesture().m_pressed = CPressedElement::Of(entry->m_displayItem);
        // Handles, path points and the pivot keep their drag under Shift; a shift press elsewhere
        // on the entry takes it out of the selection.
        if (point.shift && code != HitHandle && code != HitPath && code != HitPivotPoint) {
            DeselectEntry(entry);
            entry = nullptr;
            startsNothing = true;
        } else {
            // The hit code is stored as the drag state itself, so the hit codes must keep the same
            // numbers as the grab states that Drag switches on. For Reshape a pivot hit counts as
            // a hit inside.
            v.Gesture().m_dragState = (v.Gesture().m_toolType == ToolReshape && code == HitPivotPoint) ? HitInside : code;
        }
    } else if (CSelEntry* hit = SelectAtPoint(x, y, nullptr, nullptr, point.shift, true, true, false)) {
        // The selection was made anew: the drag's outlines walk it from its
        // new head, not from an entry it deleted.
        v.Gesture().m_selection = timeline->GetSelection().GetHead();
        v.Gesture().m_pressed = CPressedElement::Of(hit->m_displayItem);
        if (v.Gesture().m_toolType == ToolReshape && hit->m_displayItem && hit->m_displayItem->m_kind != 0) {
            PruneSelection();
            startsNothing = true;
        } else {
            entry = hit;
            v.Gesture().m_dragState = DragGrab;
            if (v.Gesture().m_toolType == ToolTransform && HitPivot(x, y))
                v.Gesture().m_dragState = DragPivotGrab;
        }
    }
    if (entry) {
        for (CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
            e->m_primary = e == entry;
        m_primaryEntry = entry;
        // Handle and pivot drags measure from the press: a start left from
        // an earlier drag would throw them off the pointer.
        v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
        v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
        v.Redraw();
        v.Gesture().m_dragging = true;
        return;
    }
    m_primaryEntry = timeline->GetSelection().GetHead();
    if (m_primaryEntry)
        m_primaryEntry->m_primary = true;
    v.Redraw();
    if (startsNothing)
        return;
    if (v.Gesture().m_dragState == DragIdle)
        v.SetStageCursor(CursorArrow);
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
    BeginRubberBand(x, y);
    v.Gesture().m_dragging = true;
    v.Gesture().m_dragState = DragRubberBand;
}

// The first move turns a grab state into its moving state and draws the first feedback; later
// moves track it. Apart from the rubber band, a point is tracked only when it differs from the
// last one, so moves within one snap step do no work.
void CSelectionTool::Drag(const CToolPoint& point)
{
    CDrawView& v = m_view;
    TakeSelectionAnew();
    int x = point.x, y = point.y;
    switch (v.Gesture().m_dragState) {
    case DragRubberBand:
        v.SetStageCursor(CursorArrow);
        v.Gesture().m_dragX = x;
        v.Gesture().m_dragY = y;
        TrackRubberBand(x, y);
        return;
    case DragGrab:
        // The move counts from the press, which set the drag start: the way
        // the mouse went before its first move event is part of the move.
        if (CElementInst* guided = SingleGuidedElement(); guided && point.known) {
            // The grab point relative to the element, in stage units at any
            // zoom.
            m_grabOffsetX =
                point.viewport.ToUnitsX(v.Gesture().m_dragStartX) - guided->m_translateX - guided->m_transformPointX;
            // A press at 300 units on an element at 200 with its transform point at 60 leaves 40,
            // which SnapMoveToGuide takes off the pointer to find the pivot again.
            m_grabOffsetY =
                point.viewport.ToUnitsY(v.Gesture().m_dragStartY) - guided->m_translateY - guided->m_transformPointY;
        }
        v.Gesture().m_dragState = DragMoving;
        DrawDragOutlines();
        // The event that starts the move is tracked as well, so a drag made of a single event
        // still counts.
        [[fallthrough]];
    case DragMoving:
        if (SingleGuidedElement()) {
            v.SnapPoint(&x, &y);
            // When the snapped point equals the last one shown, the guide search is skipped and
            // its last result, kept in m_guideSnapped, stands.
            if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
                SnapMoveToGuide(&x, &y);
        }
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY) {
            v.Gesture().m_dragX = x;
            v.Gesture().m_dragY = y;
            TrackMoveDrag(x, y);
        }
        return;
    case DragHandleGrab:
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = DragTransforming;
        DrawTransformFeedback(true);
        return;
    case DragPathGrab:
        ComputeHitParam();
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = DragPathPointMoving;
        DrawPathPointFeedback();
        return;
    case DragPivotGrab:
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = DragPivot;
        DrawPivotFeedback();
        return;
    case DragTransforming:
        // Handle types 13 to 16 follow the raw pointer, the others the snapped point.
        if (m_handleType < 13 || m_handleType > 16)
            v.SnapPoint(&x, &y);
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
            TrackTransformFeedback(x, y);
        return;
    case DragPathPointMoving:
        v.SnapPoint(&x, &y);
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
            TrackPathPointDrag(x, y);
        return;
    case DragPivot:
        v.SnapPoint(&x, &y);
        if (x != v.Gesture().m_dragX || y != v.Gesture().m_dragY)
            TrackPivotFeedback(x, y);
        return;
    default:
        return;
    }
}

int CSelectionTool::HoverCursor(const CToolPoint& point)
{
    const CDisplayItem* item = m_view.HitTestHover(point.x, point.y);
    return item && item->m_kind == 0 ? CursorMovable : CursorArrow;
}

// Ends the drag by its state, which is still set so that the finishers apply it. A grab released
// without a move falls to the default case and changes nothing, except a path grab, which tries to
// split the segment. Each edit opens its scope before the model is touched and hands it to
// KeepDragEdit when something changed.
bool CSelectionTool::Release(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (!v.Gesture().m_dragging)
        return true;
    TakeSelectionAnew();
    int x = point.x, y = point.y;
    switch (v.Gesture().m_dragState) {
    case DragRubberBand:
        EndRubberBand();
        v.Redraw();
        break;
    case DragPathGrab: {
        CEditScope scope(UNDO_CAPTION_ADD_ANCHOR_POINT);
        v.SnapPoint(&x, &y);
        // Start and current point both go to the snapped point before the split runs, so it sees
        // no travel between press and release.
        v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
        v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
        if (EndPathPointPress())
            v.KeepDragEdit(scope);
        else
            v.Redraw();
        break;
    }
    case DragMoving: {
        CEditScope scope(UNDO_CAPTION_MOVE);
        if (CElementInst* guided = SingleGuidedElement()) {
            const bool snapped = m_guideSnapped;
            // Without a snap the fields are written too, zeros for the flag and ids and -1 for the
            // point, which removes a link left by an earlier move.
            guided->m_guideAttached = snapped ? 1 : 0;
            guided->m_guideLayerId = snapped ? m_guideLayerId : 0;
            guided->m_guideFrame = snapped ? m_guideFrame : 0;
            guided->m_guideElementId = snapped ? m_guideRef : 0;
            guided->m_guidePointX = snapped ? m_guidePointX : -1.0;
            guided->m_guidePointY = snapped ? m_guidePointY : -1.0;
        }
        // EndMoveDrag returns nothing, so whether the pointer travelled is asked of the gesture
        // before the drag is ended.
        const bool moved = v.Gesture().Moved();
        EndMoveDrag();
        if (moved)
            v.KeepDragEdit(scope);
        else
            v.Redraw();
        break;
    }
    case DragTransforming: {
        CEditScope scope(UNDO_CAPTION_TRANSFORM);
        if (EndTransformDrag())
            v.KeepDragEdit(scope);
        else
            v.Redraw();
        break;
    }
    case DragPathPointMoving: {
        CEditScope scope(UNDO_CAPTION_RESHAPE);
        if (EndPathPointDrag())
            v.KeepDragEdit(scope);
        else
            v.Redraw();
        break;
    }
    case DragPivot: {
        CEditScope scope(UNDO_CAPTION_MOVE_PIVOT);
        if (EndPivotDrag())
            v.KeepDragEdit(scope);
        else
            v.Redraw();
        break;
    }
    default:
        break;
    }
    v.Gesture().m_dragging = false;
    return true;
}

void CSelectionTool::Cancel()
{
    // Moved drags end through their finisher with nothing applied; a press
    // or a band not moved yet just ends.
    CDrawView& v = m_view;
    TakeSelectionAnew();
    const int state = v.Gesture().m_dragState;
    // The state goes to idle before the finisher is called: EndRubberBand and EndPathPointDrag
    // test it and apply nothing unless it still names their drag. The copy picks the finisher.
    v.Gesture().m_dragState = DragIdle;
    if (state == DragMoving)
        EndMoveDrag();
    else if (state == DragTransforming)
        EndTransformDrag();
    else if (state == DragPathPointMoving)
        EndPathPointDrag();
    else if (state == DragPivot)
        EndPivotDrag();
    else if (state == DragRubberBand)
        EndRubberBand();
    v.Gesture().m_dragging = false;
    v.Redraw();
}

bool CSelectionTool::ShiftChangesDrag() const
{
    // A handle pressed but not yet moved is still in DragHandleGrab and does not count.
    return m_view.Gesture().m_toolType == ToolTransform && m_view.Gesture().m_dragState == DragTransforming && m_handleType >= 1
           && m_handleType <= 4;
}

// The held flag is not read here; the feedback is called with false and then with true, so the old
// frame goes before the new one is drawn.
void CSelectionTool::Shift(bool)
{
    if (!ShiftChangesDrag())
        return;
    TakeSelectionAnew();
    DrawTransformFeedback(false);
    DrawTransformFeedback(true);
}

void CSelectionTool::SnapMoveToGuide(int* x, int* y)
{
    // Cleared before the search, so each early return leaves the move unsnapped.
    m_guideSnapped = false;
    CStageViewport viewport;
    if (!m_view.GetViewport(&viewport))
        return;
    // The guide is searched for the element's pivot, in view pixels; the
    // grab offset is kept in stage units.
    const double offsetX = m_grabOffsetX * viewport.zoom, offsetY = m_grabOffsetY * viewport.zoom;
    // With the pointer at 250, a grab offset of 40 units and zoom 2, the search is for 250 - 80 =
    // 170; a foot at 172.3 brings the pointer to 172.3 + 80 + 0.5, cut to 252.
    double footX = 0, footY = 0;
    if (!SnapToMotionGuide(*x - offsetX, *y - offsetY, &footX, &footY, &m_guideLayerId, &m_guideFrame, &m_guideRef))
        return;
    *x = static_cast<int>(footX + offsetX + 0.5);
    *y = static_cast<int>(footY + offsetY + 0.5);
    // The element stores the point on the guide path in stage units.
    m_guidePointX = (footX - m_view.GetRulerWidth()) / viewport.zoom + viewport.originX;
    // Taken from the unrounded foot: at 216, with a ruler of 16, zoom 2 and origin 100, it is (216
    // - 16) / 2 + 100 = 200.
    m_guidePointY = (footY - m_view.GetRulerWidth()) / viewport.zoom + viewport.originY;
    // Set last, once the ids and the point are filled, because Release copies them to the element
    // on this flag alone.
    m_guideSnapped = true;
}

void CSelectionTool::EndRubberBand()
{
    CDrawView& v = m_view;
    const bool apply = v.Gesture().m_dragState == DragRubberBand;
    v.Gesture().m_dragging = false;
    v.ReleaseMouseGrab();
    if (apply)
        SelectByRubberBand();
    RefreshColorMixerFromSelection();
}

bool CSelectionTool::EndPathPointPress()
{
    CDrawView& v = m_view;
    v.Gesture().m_dragging = false;
    if (v.Gesture().m_dragState != DragPathGrab || !SplitPathSegment())
        return false;
    v.PaintState().m_rebuildDisplay = true;
    return true;
}

bool CSelectionTool::EndPathPointDrag()
{
    CDrawView& v = m_view;
    v.Gesture().m_dragging = false;
    // DragPathPoint makes the edit and therefore stands last: a cancelled drag, or one that has
    // not moved, does not reach it.
    if (v.Gesture().m_dragState != DragPathPointMoving || !v.Gesture().Moved() || !DragPathPoint())
        return false;
    v.PaintState().m_rebuildDisplay = true;
    return true;
}
