// The drawing tools on the stage: a press starts the shape (or places the
// pen's next point, or the star's second radius), a drag shows it and the
// release commits it as one undo step; the text box opens an editor.

#include "stage/DrawingTool.h"

#include "editing/CommandLayer.h"
#include "editing/DrawCommands.h"
#include "editing/EditingStrings.h"
#include "editing/EditScope.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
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
            BeginTextBoxDrag(x, y);
        else
            BeginDrawingDrag(x, y);
    } else if (v.Gesture().m_toolSubKind == DrawPen) {
        // A full buffer ignores the press.
        v.SnapPoint(&x, &y);
        v.Gesture().m_dragState = point.pressState;
        if (m_penPath.Press(x, y)) {
            v.Gesture().m_dragStartX = x;
            v.Gesture().m_dragStartY = y;
        }
        v.Gesture().m_dragState = m_penPath.GetDragState();
    } else if (v.Gesture().m_toolSubKind == DrawStar && m_penPoints.GetCount() > 2) {
        v.SnapPoint(&x, &y);
        v.FinishDrag(x, y);
    }
}

void CDrawingTool::Drag(const CToolPoint& point)
{
    int x = point.x, y = point.y;
    ApplyShift(point.shift);
    m_view.SnapPoint(&x, &y);
    TrackShapeDrag(x, y);
}

int CDrawingTool::HoverCursor(const CToolPoint&)
{
    m_view.UpdateToolCursor();
    return m_view.Gesture().m_cursorId;
}

bool CDrawingTool::Release(const CToolPoint& point)
{
    CDrawView& v = m_view;
    if (!v.Gesture().m_dragging)
        return true;
    int x = point.x, y = point.y;
    if (v.Gesture().m_toolSubKind == DrawStar) {
        const long long dx = v.Gesture().m_dragX - v.Gesture().m_dragStartX, dy = v.Gesture().m_dragY - v.Gesture().m_dragStartY;
        const long long sx = m_starPointX - v.Gesture().m_dragStartX, sy = m_starPointY - v.Gesture().m_dragStartY;
        if (m_penPoints.GetCount() > 2) {
            if (dx * dx + dy * dy != sx * sx + sy * sy)
                EndDrawing();
        } else if (dx != 0 || dy != 0) {
            // The first release fixes one radius; the drag goes on.
            m_starPointX = v.Gesture().m_dragX;
            m_starPointY = v.Gesture().m_dragY;
            m_penPoints.SetCount(3);
        }
    } else if (v.Gesture().m_toolSubKind == DrawTextBox) {
        // The box is erased as it was drawn before the release point,
        // snapped, spans it in whichever direction it was dragged, each side
        // raised to the smallest box's. A click, rather than a drag, places
        // a text that grows as it is typed.
        EndTextBoxDrag();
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
        ReleasePenSegment(x, y);
        return false;
    } else {
        EndDrawing();
    }
    return true;
}

void CDrawingTool::Cancel()
{
    CDrawView& v = m_view;
    const bool pen = v.Gesture().m_toolSubKind == DrawPen;
    if (!pen)
        v.Gesture().m_commitOnEnd = false;
    // The pen's path so far is kept: it gets its undo step like any other
    // finished path.
    CEditScope scope(UNDO_CAPTION_DRAW);
    EndDrawingDrag();
    if (pen)
        FinishDrawing(m_drawnElement);
}

void CDrawingTool::Shift(bool held)
{
    if (m_view.Gesture().m_dragging)
        ApplyShift(held);
}

void CDrawingTool::SetShapeSettings(int cornerRadius, int polygonSides, int starPoints)
{
    m_cornerRadius = cornerRadius;
    m_polygonSides = polygonSides;
    m_starPoints = starPoints;
}

void CDrawingTool::BeginDrawingDrag(int x, int y)
{
    CDrawView& v = m_view;
    v.SnapPoint(&x, &y);
    m_penPoints.SetCount(0);
    if (v.Gesture().m_toolSubKind == DrawPen) {
        m_penPath.Begin(x, y);
        v.Gesture().m_dragState = m_penPath.GetDragState();
    } else if (v.Gesture().m_toolSubKind == DrawPencil) {
        m_penPoints.SetPoint(0, x, y);
        m_penPoints.SetCount(1);
    } else {
        m_penPoints.SetPoint(0, x, y);
        m_penPoints.SetPoint(1, x, y);
        m_penPoints.SetCount(2);
    }
    v.SetPreviewPen(RGB(255, 0, 255), Qt::SolidLine);
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
    v.Gesture().m_dragging = true;
    v.Gesture().m_commitOnEnd = true;
    m_drawnElement = nullptr;
    ClearSelection();
    DrawShapeFeedback();
    v.ShowFeedback();
}

void CDrawingTool::CompleteDrawing()
{
    FinishDrawing(m_drawnElement);
    m_drawnElement = nullptr;
    m_view.BackToTransformTool();
}

void CDrawingTool::EndDrawing()
{
    // The commit and its selection are one step.
    CEditScope scope(UNDO_CAPTION_DRAW);
    EndDrawingDrag();
    CompleteDrawing();
}

void CDrawingTool::EraseDragFeedback()
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging) {
        DrawShapeFeedback();
        v.ShowFeedback();
        v.Gesture().m_dragging = false;
    }
}

void CDrawingTool::EndDrawingDrag()
{
    CDrawView& v = m_view;
    EraseDragFeedback();
    if (v.Gesture().m_commitOnEnd)
        CommitShapeDrag();
    // The pen's placed segments stay on the surface until the stage is
    // painted again; a path that drew nothing clears them now.
    if (v.Gesture().m_toolSubKind == DrawPen && !m_drawnElement)
        v.Redraw();
    v.Gesture().m_commitOnEnd = false;
    m_penPath.End();
    v.Gesture().m_dragState = DragIdle;
}

void CDrawingTool::FinishPenPath()
{
    // The feedback goes before the unfinished curve is dropped, so that it
    // is erased as it was drawn.
    EraseDragFeedback();
    m_penPath.FinishPenPath();
    EndDrawing();
}
