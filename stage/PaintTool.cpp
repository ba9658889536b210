// The paint tools on the stage: Ink Bottle, Paint Bucket and its gradient
// drag, Fill Transform and the Eyedropper.

#include "stage/PaintTool.h"

#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// A bitmap fill moves by its centre; its other handles are its box's.
bool IsDraggableHandle(int handle, const CFillHandles& handles)
{
    // A negative index, meaning no handle, fails both tests. Handle 3 of a bitmap is refused as
    // well, which lets Press go on to try the bitmap's box.
    return handle == 0 || (handle > 0 && !handles.IsBitmap());
}

} // namespace

// A press only selects the target and notes in m_dragState what was grabbed. The edit itself waits
// for Release or Cancel, and the first Drag turns the grabbed state into a moving one.
void CPaintTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    switch (v.Gesture().m_toolType) {
    case ToolInkBottle:
        ClearSelection();
        ApplyInkBottle(x, y);
        return;
    case ToolPaintBucket:
        ClearSelection();
        // True means there is something to fill. The fill is applied by ApplyGradientDrag when the
        // drag ends, so that a click and a drag share one path and one undo step.
        if (ApplyPaintBucket(x, y)) {
            v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
            v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
            v.Gesture().m_dragging = true;
            v.Gesture().m_dragState = DragFillPress;
        }
        return;
    case ToolFillTransform:
        // With no fill picked yet, the press picks one and then carries on, so the same press can
        // already grab a handle of it.
        if (!m_fillTarget) {
            ClearSelection();
            PickFillForTransform(x, y);
            v.Redraw();
            if (!m_fillTarget)
                return;
        }
        // Handles are tried before the box, so a handle lying inside the bitmap's box can still be
        // grabbed.
        if (IsDraggableHandle(HitFillHandle(x, y), m_fillHandles)) {
            v.Gesture().m_dragState = DragFillHandleGrab;
        } else if (HitBitmapFillBox(x, y)) {
            v.Gesture().m_dragState = DragBitmapBoxGrab;
        } else {
            // Away from the handles: the fill under the point, or none.
            PickFillForTransform(x, y);
            if (IsDraggableHandle(HitFillHandle(x, y), m_fillHandles))
                v.Gesture().m_dragState = DragFillHandleGrab;
            v.Redraw();
        }
        // Counts on m_dragState being DragIdle when nothing was grabbed; EndFillTransformDrag
        // leaves it that way.
        v.Gesture().m_dragging = v.Gesture().m_dragState != DragIdle;
        return;
    default:
        return;
    }
}

// Acts in two stages. The first move after a press switches to the moving state and draws the
// feedback once, with nothing to erase yet; later moves go through the tracking methods, which
// replace what is shown.
void CPaintTool::Drag(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    if (v.Gesture().m_toolType == ToolPaintBucket) {
        if (v.Gesture().m_dragState == DragFillPress) {
            v.Gesture().m_dragState = DragGradient;
            // The gradient starts at the first move, not at the press: pressed at (10, 10) and
            // first moved to (14, 12), it starts at (14, 12).
            v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
            v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
            // Qt lets only a visible widget grab the mouse.
            if (v.isVisible())
                v.grabMouse();
            DrawGradientLineFeedback();
        } else if (v.Gesture().m_dragState == DragGradient) {
            TrackGradientLine(x, y);
        }
    } else if (v.Gesture().m_toolType == ToolFillTransform) {
        if (v.Gesture().m_dragState == DragFillHandleGrab || v.Gesture().m_dragState == DragBitmapBoxGrab) {
            v.Gesture().m_dragState = v.Gesture().m_dragState == DragFillHandleGrab ? DragFillHandleMoving : DragBitmapBox;
            v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
            v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
            if (v.isVisible())
                v.grabMouse();
            DrawFillEditFeedback();
        } else if (v.Gesture().m_dragState == DragFillHandleMoving || v.Gesture().m_dragState == DragBitmapBox) {
            TrackFillEditDrag(x, y);
        }
    }
}

int CPaintTool::HoverCursor(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    switch (v.Gesture().m_toolType) {
    case ToolInkBottle:
        return v.HitTestHover(x, y) ? CursorInkOver : CursorInk;
    case ToolPaintBucket:
        return v.HitTestHover(x, y) ? CursorBucketOver : CursorBucket;
    case ToolFillTransform:
        // Zero means no handle is under the point; any other value is the cursor to show and wins
        // over the fill beneath.
        if (const int handleCursor = FillHandleCursor(x, y))
            return handleCursor;
        if (const CDisplayItem* item = v.HitTestHover(x, y)) {
            // Over an open outline the cursor stays as it was.
            const CPathContour* contour = item->GetFirstContour();
            if (!contour || !contour->IsFilled())
                return v.Gesture().m_cursorId;
            // Gradients and bitmaps are the fills with handles to drag. The test relies on
            // CFillStyle numbering them in one run from LinearGradient to Bitmap.
            return contour->m_fill.m_type >= CFillStyle::LinearGradient && contour->m_fill.m_type <= CFillStyle::Bitmap
                       ? CursorFillOver
                       : CursorFill;
        }
        return CursorFill;
    default:
        // The Eyedropper keeps the cursor its tool sets.
        v.UpdateToolCursor();
        return 0;
    }
}

// Ends the drag inside an undo scope and hands that scope to KeepDragEdit only when something
// changed; otherwise the stage is just redrawn.
bool CPaintTool::Release(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging) {
        // Copied here because the End methods set m_dragState back to DragIdle.
        const int state = v.Gesture().m_dragState;
        if (v.Gesture().m_toolType == ToolPaintBucket && (state == DragGradient || state == DragFillPress)) {
            CEditScope scope(UNDO_CAPTION_FILL);
            if (EndGradientDrag())
                v.KeepDragEdit(scope);
            else
                v.Redraw();
        } else if (v.Gesture().m_toolType == ToolFillTransform
                   && (state == DragFillHandleGrab || state == DragFillHandleMoving || state == DragBitmapBoxGrab
                       || state == DragBitmapBox)) {
            CEditScope scope(UNDO_CAPTION_FILL);
            if (EndFillTransformDrag())
                v.KeepDragEdit(scope);
            else
                v.Redraw();
        }
        v.Gesture().m_dragging = false;
    }
    // Outside the dragging test, since Press starts no drag for the Eyedropper: the colour is
    // picked on release, and then the Paint Bucket's button is pressed.
    if (v.Gesture().m_toolType == ToolEyedropper) {
        v.Gesture().m_dragX = point.x;
        v.Gesture().m_dragY = point.y;
        PickColorUnderCursor(point.x, point.y);
        v.PressToolButton(PaintBucketToolButton);
    }
    return true;
}

void CPaintTool::Cancel()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType == ToolPaintBucket) {
        // A press that has not moved still fills, with its undo step.
        const bool fills = v.Gesture().m_dragState == DragFillPress;
        // This state makes EndGradientDrag erase the line but skip ApplyGradientDrag, so the
        // dragged gradient is dropped.
        if (!fills)
            v.Gesture().m_dragState = DragGradientCancelled;
        CEditScope scope(UNDO_CAPTION_FILL);
        if (EndGradientDrag() && fills)
            v.KeepDragEdit(scope);
    } else if (v.Gesture().m_toolType == ToolFillTransform) {
        v.Gesture().m_dragState = DragFillCancelled;
        EndFillTransformDrag();
    } else {
        v.Gesture().m_dragging = false;
    }
}

void CPaintTool::Shift(bool)
{
}

// Returns whether the fill changed and leaves the drag idle. Only the two live states apply the
// fill; a cancelled one just cleans up.
bool CPaintTool::EndGradientDrag()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging) {
        // The line is on the surface only in these two states, and drawing it again removes it.
        // After a press without a move there is none, so drawing would leave one behind.
        if (v.Gesture().m_dragState == DragGradient || v.Gesture().m_dragState == DragGradientCancelled)
            DrawGradientLineFeedback();
        v.ReleaseMouseGrab();
        v.Gesture().m_dragging = false;
    }
    bool changed = false;
    if (v.Gesture().m_dragState == DragFillPress || v.Gesture().m_dragState == DragGradient) {
        changed = ApplyGradientDrag();
        // Without this flag PaintStage could take its short path and show the cached picture with
        // the old fill.
        v.PaintState().m_rebuildDisplay = true;
    }
    v.Gesture().m_dragState = DragIdle;
    return changed;
}

bool CPaintTool::EndFillTransformDrag()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging) {
        // In the two grab states nothing has moved and no drag feedback has been drawn, so there
        // is nothing to erase.
        if (v.Gesture().m_dragState != DragFillHandleGrab && v.Gesture().m_dragState != DragBitmapBoxGrab)
            DrawFillEditFeedback();
        v.ReleaseMouseGrab();
        v.Gesture().m_dragging = false;
    }
    // A handle pressed and let go where it was changes nothing.
    bool changed = false;
    if ((v.Gesture().m_dragState == DragFillHandleMoving || v.Gesture().m_dragState == DragBitmapBox)
        && v.Gesture().Moved()) {
        changed = DragFillHandle();
        v.PaintState().m_rebuildDisplay = true;
    }
    // Reset last, because the tests above and DragFillHandle still read the state.
    v.Gesture().m_dragState = DragIdle;
    return changed;
}

// Remembers the tool to return to and marks the pick in m_dragState alone. m_dragging is not set,
// so this by itself does not make Release treat the pick as a drag.
void CPaintTool::BeginColorPick(int returnToolType, int returnToolSubKind)
{
    m_returnToolType = returnToolType;
    m_returnToolSubKind = returnToolSubKind;
    m_view.Gesture().m_dragState = DragColorPick;
}
