// The drawing tools on the stage: a press starts the shape (or places the
// pen's next point, or the star's second radius), a drag shows it and the
// release commits it as one undo step; the text box opens an editor.

#include "stage/StageTools.h"

#include "editing/CommandLayer.h"
#include "editing/DrawCommands.h"
#include "editing/EditingStrings.h"
#include "editing/EditScope.h"
#include "editing/ToolCommands.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "stage/StageStrings.h"
#include "stage/tools/DrawingCommit.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

struct DrawingFamily;
using CDrawingTool = CFamilyTool<DrawingFamily>;

} // namespace

template <>
void CDrawingTool::Press(const CToolPoint& point)
{
    CDrawView& v = m_view;
    int x = point.x, y = point.y;
    if (!v.Gesture().m_dragging) {
        if (!HasFrameAtPlayhead()) {
            MessageBoxRequest box;
            box.text = LoadResString(IDS_NO_CURRENT_FRAME);
            box.caption = GetMessageBoxTitle();
            box.type = MB_OK | MB_ICONSTOP;
            box.hasOwner = true;
            ShowMessageBox(box);
            return;
        }
        v.SnapPoint(&x, &y);
        if (v.Gesture().m_toolSubKind == DrawTextBox)
            v.BeginTextBoxDrag(x, y);
        else
            v.BeginDrawingDrag(x, y);
    } else if (v.Gesture().m_toolSubKind == DrawPen) {
        // A full buffer ignores the press.
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = point.pressState;
        if (v.m_penPath.Press(x, y)) {
            v.Gesture().m_dragStartX = x;
            v.Gesture().m_dragStartY = y;
        }
        v.Gesture().m_dragState = v.m_penPath.GetDragState();
    } else if (v.Gesture().m_toolSubKind == DrawStar && v.m_penPoints.GetCount() > 2) {
        v.SnapPoint(&x, &y);
        v.FinishDrag(x, y);
    }
}

template <>
void CDrawingTool::Drag(const CToolPoint& point)
{
    int x = point.x, y = point.y;
    m_view.ApplyShift(point.shift);
    m_view.SnapPoint(&x, &y);
    m_view.TrackShapeDrag(x, y);
}

template <>
int CDrawingTool::HoverCursor(const CToolPoint&)
{
    m_view.UpdateToolCursor();
    return m_view.Gesture().m_cursorId;
}

template <>
bool CDrawingTool::Release(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (!v.Gesture().m_dragging)
        return true;
    int x = point.x, y = point.y;
    if (v.Gesture().m_toolSubKind == DrawStar) {
        const long long dx = v.Gesture().m_dragX - v.Gesture().m_dragStartX, dy = v.Gesture().m_dragY - v.Gesture().m_dragStartY;
        const long long sx = v.m_starPointX - v.Gesture().m_dragStartX, sy = v.m_starPointY - v.Gesture().m_dragStartY;
        if (v.m_penPoints.GetCount() > 2) {
            if (dx * dx + dy * dy != sx * sx + sy * sy)
                v.EndDrawing(false);
        } else if (dx != 0 || dy != 0) {
            // The first release fixes one radius; the drag goes on.
            v.m_starPointX = v.Gesture().m_dragX;
            v.m_starPointY = v.Gesture().m_dragY;
            v.m_penPoints.SetCount(3);
        }
    } else if (v.Gesture().m_toolSubKind == DrawTextBox) {
        // The box is erased as it was drawn before the release point,
        // snapped, spans it in whichever direction it was dragged, each side
        // raised to the smallest box's. A click, rather than a drag, places
        // a text that grows as it is typed.
        v.EndTextBoxDrag();
        const bool click = (QPoint(x, y) - QPoint(v.Gesture().m_dragStartX, v.Gesture().m_dragStartY)).manhattanLength()
            < QApplication::startDragDistance();
        v.SnapPoint(&x, &y);
        const int left = std::min(v.Gesture().m_dragStartX, x), top = std::min(v.Gesture().m_dragStartY, y);
        v.Gesture().m_dragX = left + std::max(std::abs(x - v.Gesture().m_dragStartX), MinTextBoxSize);
        v.Gesture().m_dragY = top + std::max(std::abs(y - v.Gesture().m_dragStartY), MinTextBoxSize);
        v.OpenTextEditor(left, top, v.Gesture().m_dragX, v.Gesture().m_dragY, click);
        RebuildMovieExplorer();
    } else if (v.Gesture().m_toolSubKind == DrawPen) {
        v.SnapPoint(&x, &y);
        v.ReleasePenSegment(x, y);
        return false;
    } else {
        v.EndDrawing(false);
    }
    return true;
}

template <>
void CDrawingTool::Cancel()
{
    CDrawView& v = m_view;
    const bool pen = v.Gesture().m_toolSubKind == DrawPen;
    if (!pen)
        v.Gesture().m_commitOnEnd = false;
    // The pen's path so far is kept: it gets its undo step like any other
    // finished path.
    CEditScope scope(UNDO_CAPTION_DRAW);
    v.EndDrawingDrag();
    if (pen)
        FinishDrawing(v.m_drawnElement);
}

template <>
void CDrawingTool::Shift(bool held)
{
    if (m_view.Gesture().m_dragging)
        m_view.ApplyShift(held);
}

std::unique_ptr<CStageTool> MakeDrawingTool(CDrawView& view)
{
    return std::make_unique<CDrawingTool>(view);
}
