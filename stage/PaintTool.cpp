// The paint tools on the stage: Ink Bottle, Paint Bucket and its gradient
// drag, Fill Transform and the Eyedropper.

#include "stage/StageTools.h"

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

struct PaintFamily;
using CPaintTool = CFamilyTool<PaintFamily>;

// A bitmap fill moves by its centre; its other handles are its box's.
bool IsDraggableHandle(int handle, const CFillHandles& handles)
{
    return handle == 0 || (handle > 0 && !handles.IsBitmap());
}

} // namespace

template <>
void CPaintTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    switch (v.Gesture().m_toolType) {
    case ToolInkBottle:
        ClearSelection();
        v.ApplyInkBottle(x, y);
        return;
    case ToolPaintBucket:
        ClearSelection();
        if (v.ApplyPaintBucket(x, y)) {
            v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
            v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
            v.Gesture().m_dragging = true;
            v.Gesture().m_dragState = DragFillPress;
        }
        return;
    case ToolFillTransform:
        if (!v.m_fillTarget) {
            ClearSelection();
            v.PickFillForTransform(x, y);
            v.Redraw();
            if (!v.m_fillTarget)
                return;
        }
        if (IsDraggableHandle(v.HitFillHandle(x, y), v.m_fillHandles)) {
            v.Gesture().m_dragState = DragFillHandleGrab;
        } else if (v.HitBitmapFillBox(x, y)) {
            v.Gesture().m_dragState = DragBitmapBoxGrab;
        } else {
            // Away from the handles: the fill under the point, or none.
            v.PickFillForTransform(x, y);
            if (IsDraggableHandle(v.HitFillHandle(x, y), v.m_fillHandles))
                v.Gesture().m_dragState = DragFillHandleGrab;
            v.Redraw();
        }
        v.Gesture().m_dragging = v.Gesture().m_dragState != DragIdle;
        return;
    default:
        return;
    }
}

template <>
void CPaintTool::Drag(const CToolPoint& point)
{
    CDrawView& v = m_view;
    const int x = point.x, y = point.y;
    if (v.Gesture().m_toolType == ToolPaintBucket) {
        if (v.Gesture().m_dragState == DragFillPress) {
            v.Gesture().m_dragState = DragGradient;
            v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
            v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
            if (v.isVisible())
                v.grabMouse();
            v.DrawGradientLineFeedback();
        } else if (v.Gesture().m_dragState == DragGradient) {
            v.TrackGradientLine(x, y);
        }
    } else if (v.Gesture().m_toolType == ToolFillTransform) {
        if (v.Gesture().m_dragState == DragFillHandleGrab || v.Gesture().m_dragState == DragBitmapBoxGrab) {
            v.Gesture().m_dragState = v.Gesture().m_dragState == DragFillHandleGrab ? DragFillHandleMoving : DragBitmapBox;
            v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
            v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
            if (v.isVisible())
                v.grabMouse();
            v.DrawFillEditFeedback();
        } else if (v.Gesture().m_dragState == DragFillHandleMoving || v.Gesture().m_dragState == DragBitmapBox) {
            v.TrackFillEditDrag(x, y);
        }
    }
}

template <>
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
        if (const int handleCursor = v.FillHandleCursor(x, y))
            return handleCursor;
        if (const CDisplayItem* item = v.HitTestHover(x, y)) {
            // Over an open outline the cursor stays as it was.
            const CPathContour* contour = item->GetFirstContour();
            if (!contour || !contour->IsFilled())
                return v.Gesture().m_cursorId;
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

template <>
bool CPaintTool::Release(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging) {
        const int state = v.Gesture().m_dragState;
        if (v.Gesture().m_toolType == ToolPaintBucket && (state == DragGradient || state == DragFillPress)) {
            CEditScope scope(UNDO_CAPTION_FILL);
            v.EndGradientDrag();
            v.KeepDragEdit(scope);
        } else if (v.Gesture().m_toolType == ToolFillTransform
                   && (state == DragFillHandleGrab || state == DragFillHandleMoving || state == DragBitmapBoxGrab
                       || state == DragBitmapBox)) {
            CEditScope scope(UNDO_CAPTION_FILL);
            v.EndFillTransformDrag();
            v.KeepDragEdit(scope);
        }
        v.Gesture().m_dragging = false;
    }
    if (v.Gesture().m_toolType == ToolEyedropper) {
        v.Gesture().m_dragX = point.x;
        v.Gesture().m_dragY = point.y;
        v.PickColorUnderCursor(point.x, point.y);
        v.PressToolButton(PaintBucketToolButton);
    }
    return true;
}

template <>
void CPaintTool::Cancel()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType == ToolPaintBucket) {
        // A press that has not moved still fills, with its undo step.
        const bool fills = v.Gesture().m_dragState == DragFillPress;
        if (!fills)
            v.Gesture().m_dragState = DragGradientCancelled;
        CEditScope scope(UNDO_CAPTION_FILL);
        v.EndGradientDrag();
        if (fills)
            v.KeepDragEdit(scope);
    } else if (v.Gesture().m_toolType == ToolFillTransform) {
        v.Gesture().m_dragState = DragFillCancelled;
        v.EndFillTransformDrag();
    } else {
        v.Gesture().m_dragging = false;
    }
}

template <>
void CPaintTool::Shift(bool)
{
}

std::unique_ptr<CStageTool> MakePaintTool(CDrawView& view)
{
    return std::make_unique<CPaintTool>(view);
}
