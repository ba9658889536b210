// Zoom In, Zoom Out and the Hand on the stage.

#include "stage/StageTools.h"

#include "editing/ToolCommands.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"

namespace {

// Declared but not defined: it only serves as the template argument that gives this family its own
// class, whose members are specialised below.
struct ZoomHandFamily;
using CZoomHandTool = CFamilyTool<ZoomHandFamily>;

} // namespace

// The Hand only notes the press here; its pan starts at the first move. A zoom click keeps its
// point and does its work at the release.
template <>
void CZoomHandTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType == ToolHand) {
        if (!v.Gesture().m_dragging) {
            v.Gesture().m_dragging = true;
            v.Gesture().m_dragState = DragHandPress;
            v.SetStageCursor(CursorHand);
        }
        return;
    }
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = point.x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = point.y;
    v.Gesture().m_dragging = true;
    v.Gesture().m_dragState = DragZoomClick;
}

template <>
void CZoomHandTool::Drag(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_toolType != ToolHand)
        return;
    // The first move only sets the pan's starting point and changes the state; TrackHandDrag runs
    // from the second move on.
    if (v.Gesture().m_dragState == DragHandPress) {
        v.StartHandDrag(point.x, point.y);
        v.Gesture().m_dragState = DragPanning;
        v.SetStageCursor(CursorHand);
    } else if (v.Gesture().m_dragState == DragPanning) {
        v.SetStageCursor(CursorHand);
        v.TrackHandDrag(point.x, point.y);
    }
}

template <>
int CZoomHandTool::HoverCursor(const CToolPoint&)
{
    // Called before the id is read, so that TrackHover gets the id as this call leaves it.
    m_view.UpdateToolCursor();
    return m_view.Gesture().m_cursorId;
}

template <>
bool CZoomHandTool::Release(const CToolPoint&)
{
    CDrawView& v = m_view;
    // A release can arrive with no drag running, for instance after Escape ended the Hand's;
    // nothing is left to do then.
    if (!v.Gesture().m_dragging)
        return true;
    if (v.Gesture().m_toolType == ToolHand) {
        // The drag state is left as it is; FinishDrag sets it to idle once this returns true.
        v.Gesture().m_dragging = false;
        v.SetStageCursor(CursorHand);
        return true;
    }
    if (v.Gesture().m_toolType == ToolZoomOut)
        v.EndZoomOutClick();
    else
        v.EndZoomInClick();
    v.Redraw();
    return true;
}

template <>
void CZoomHandTool::Cancel()
{
    CDrawView& v = m_view;
    // Escape ends the pan where it stands; the view is not moved back here.
    if (v.Gesture().m_toolType == ToolHand) {
        v.Gesture().m_dragging = false;
        v.Gesture().m_dragState = DragIdle;
        return;
    }
    if (v.Gesture().m_dragState != DragZoomClick)
        v.Gesture().m_dragState = DragZoomCancelled;
    if (v.Gesture().m_toolType == ToolZoomIn)
        v.EndZoomInClick();
    else
        v.EndZoomOutClick();
}

template <>
void CZoomHandTool::Shift(bool)
{
}

// Has to follow the specialisations above, since creating the object uses the class's virtual
// members.
std::unique_ptr<CStageTool> MakeZoomHandTool(CDrawView& view)
{
    return std::make_unique<CZoomHandTool>(view);
}
