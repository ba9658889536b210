#pragma once

// Transform (and no tool) and Reshape on the stage: a press selects or
// grabs (a handle, a path point, the pivot), a drag moves, transforms or
// reshapes what it grabbed or draws the rubber band, and the release keeps
// the change as one undo step. The tool holds what the press grabbed; the
// drag's points and state are the view's gesture (CStageGesture).

#include "stage/StageTool.h"
#include "stage/tools/ReshapeGeometry.h"

class CSelEntry;

class CSelectionTool final : public CStageTool
{
public:
    using CStageTool::CStageTool;

    void Press(const CToolPoint& point) override;
    void Drag(const CToolPoint& point) override;
    int HoverCursor(const CToolPoint& point) override;
    bool Release(const CToolPoint& point) override;
    void Cancel() override;
    void Shift(bool held) override;

    // ---- Hit tests (client pixels) ----
    // What lies under the point: the entry hit and its code (1 inside, 2 a
    // handle, 4 a path point, 6 the pivot, 0 an entry without item); the
    // code stays as given when nothing is hit.
    CSelEntry* HitSelectionHandle(int x, int y, int* code);
    // The primary entry's pivot under the point.
    bool HitPivot(int x, int y);
    // A selection box or one of its handles under the point.
    CSelEntry* HitSelectionBox(int x, int y, int* inside);
    // A path point or segment of a selected shape under the point.
    CSelEntry* HitPathPoint(int x, int y);

    // ---- Selection ----
    // Tab (Shift+Tab backwards): the primary mark or the selected item
    // moves on.
    void CycleSelection(bool backwards);
    void DeselectEntry(CSelEntry* entry);
    // A right press before the context menu: the element hit becomes the
    // only one selected; a miss, or a press on a selection's handle, keeps
    // the selection.
    void SelectForMenu(int x, int y);
    // A change resolved the selection, which may drop entries: the view's
    // head and the primary entry are taken anew.
    void KeepSelectionPointers();

    // The frames of the selected items, after each repaint: boxes with
    // handles for Transform, path points for Reshape; highlighted while the
    // stage holds the focus.
    void DrawSelectionFrames(bool active);

    // ---- Rubber band ----
    void BeginRubberBand(int x, int y);
    // The band once: drawing it again erases it.
    void DrawRubberBand();
    void TrackRubberBand(int x, int y);
    void EndRubberBand();
    void SelectByRubberBand();
    void SelectInRubberBand(int x0, int y0, int x1, int y1);

    // ---- Moving ----
    void DrawDragOutlines();
    void TrackMoveDrag(int x, int y);
    void EndMoveDrag();
    void MoveSelectionByDrag();
    // Moves the selection by (dx, dy) units whatever the zoom.
    void NudgeSelection(int dx, int dy);
    // Moves the guided element's feedback point onto its motion guide when
    // one comes in reach; records the guide point.
    void SnapMoveToGuide(int* x, int* y);

    // ---- Handles and the pivot ----
    void DrawTransformFeedback(bool draw);
    void TrackTransformFeedback(int x, int y);
    // The ends of the drags; whether they changed the selection's elements
    // or shapes.
    bool EndTransformDrag();
    void DrawPivotFeedback();
    void TrackPivotFeedback(int x, int y);
    bool EndPivotDrag();
    void MovePivotByDrag();

    // ---- Path points (Reshape) ----
    void DrawPathPointFeedback();
    void TrackPathPointDrag(int x, int y);
    bool EndPathPointPress();
    bool EndPathPointDrag();
    bool SplitPathSegment();
    bool DragPathPoint();
    void ComputeHitParam();

    // What the last press grabbed: the primary entry, the handle, the path
    // point, and a guided move's grab offset (stage units) and guide snap.
    // The setters start a drag from a known grab.
    CSelEntry* GetPrimaryEntry() const { return m_primaryEntry; }
    void SetPrimaryEntry(CSelEntry* entry) { m_primaryEntry = entry; }
    int GetHandleType() const { return m_handleType; }
    void SetHandleType(int handleType) { m_handleType = handleType; }
    const CReshapeHit& GetReshapeHit() const { return m_hit; }
    void SetReshapeHit(const CReshapeHit& hit) { m_hit = hit; }
    double GetGrabOffsetX() const { return m_grabOffsetX; }
    double GetGrabOffsetY() const { return m_grabOffsetY; }
    bool IsGuideSnapped() const { return m_guideSnapped; }

private:
    // Every event of a drag starts here: a key, a command, a pane or an undo
    // between two events may have freed the entries and display items the
    // drag read. The selection is looked up again in the display, the
    // pointers into it are taken anew, and the Reshape grab goes with the
    // item it was found on.
    void TakeSelectionAnew();
    // The dragged boxes of a handle drag, stored in the entries.
    void ComputeDraggedBoxes(bool proportional);
    // Shift turns a corner handle's drag proportional and back.
    bool ShiftChangesDrag() const;
    // The common end of a drag: its feedback erased, the mouse released.
    // False when no drag was on. The caller applies the drag and clears the
    // state.
    template <class Erase>
    bool StopDrag(Erase erase);

    CSelEntry* m_primaryEntry = nullptr;
    int m_handleType = 0;
    // What the Reshape tool grabbed (display segments of m_primaryEntry's
    // item) and the curve parameter of the press on it.
    CReshapeHit m_hit;
    // A guided element's grab point relative to its position, in stage
    // units, and the guide element and point (stage units) it snapped to.
    double m_grabOffsetX = 0, m_grabOffsetY = 0;
    bool m_guideSnapped = false;
    int m_guideLayerId = 0, m_guideFrame = 0, m_guideRef = 0;
    double m_guidePointX = 0, m_guidePointY = 0;
};
