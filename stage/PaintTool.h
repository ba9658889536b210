#pragma once

// The paint tools on the stage: the Ink Bottle, the Paint Bucket with its
// gradient drag, the Fill Transform tool with its target's handles, and the
// Eyedropper. The tool owns the Fill Transform target and the tool the
// Eyedropper returns to.

#include "editing/FillHandles.h"
#include "editing/ToolCommands.h"
#include "stage/StageTool.h"

class CDisplayItem;

class CPaintTool final : public CStageTool
{
public:
    using CStageTool::CStageTool;

    void Press(const CToolPoint& point) override;
    void Drag(const CToolPoint& point) override;
    int HoverCursor(const CToolPoint& point) override;
    bool Release(const CToolPoint& point) override;
    void Cancel() override;
    void Shift(bool held) override;

    void ApplyInkBottle(int x, int y);
    bool ApplyPaintBucket(int x, int y);
    void PickFillForTransform(int x, int y);
    int HitFillHandle(int x, int y);
    bool HitBitmapFillBox(int x, int y);
    // Whether the shape changed.
    bool ApplyGradientDrag();
    void DrawFillEditFeedback();
    // The Paint Bucket's gradient drag: the line, a dot at its start and a
    // square at the pointer.
    void DrawGradientLineFeedback();
    void TrackGradientLine(int x, int y);
    void TrackFillEditDrag(int x, int y);
    bool DragFillHandle();
    // The ends of the fill drags; whether they changed the shape.
    bool EndGradientDrag();
    bool EndFillTransformDrag();
    // The Eyedropper: the colour under the point becomes the current fill,
    // then the tool it was chosen from comes back.
    void BeginColorPick(int returnToolType, int returnToolSubKind);
    void PickColorUnderCursor(int x, int y);
    void ReturnToPreviousTool();
    // The fill target found again by its ids after a display build, with
    // its handles; drawn over the scene while the tool edits it.
    void BuildFillHandles();
    void DrawFillHandles();
    void ClearFillTarget()
    {
        m_fillTarget = nullptr;
        m_fillHandles.Clear();
    }
    // The Fill Transform tool's target: its item as the last display build
    // made it (null without a target) and its handles.
    CDisplayItem* GetFillTarget() const { return m_fillTarget; }
    const CFillHandles& GetFillHandles() const { return m_fillHandles; }

private:
    // The target's item in the current display, looked up by its ids.
    CDisplayItem* FillTargetItem() const;
    // The cursor over a handle of the fill target; 0 off its handles.
    int FillHandleCursor(int x, int y) const;

    CDisplayItem* m_fillTarget = nullptr;
    CFillHandles m_fillHandles;
    // The tool the Eyedropper returns to.
    int m_returnToolType = ToolTransform, m_returnToolSubKind = 0;
    // The last box or fill handle hit (-1 for none), and the box's handle.
    int m_hitIndex = -1;
    int m_handleType = 0;
};
