// The frame grid's mouse: selecting cells by dragging a rectangle (Shift
// extends the last selection, Ctrl toggles cells in and out), dragging a
// selected rectangle of frames to another place, and the right click that
// opens the frame menu.

#include "timeline/TimeLineView.h"

#include "editing/CommandLayer.h"
#include "editing/FrameClipboard.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "veltharn/UndoCaptionIds.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

constexpr char kDropRefused[] = "Operation Can't be Excuted!";


bool InRect(const CCellRect& r, int row, int frame)
{
    return std::min(r.anchorRow, r.endRow) <= row && row <= std::max(r.anchorRow, r.endRow) &&
           std::min(r.anchorFrame, r.endFrame) <= frame && frame <= std::max(r.anchorFrame, r.endFrame);
}

void Order(CCellRect& r)
{
    r = CCellRect{std::min(r.anchorFrame, r.endFrame), std::max(r.anchorFrame, r.endFrame),
                  std::min(r.anchorRow, r.endRow), std::max(r.anchorRow, r.endRow)};
}

void StopStagePlayback()
{
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->StopPlayback();
}

} // namespace

void CTimeLineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CView::mousePressEvent(event);
    const Qt::KeyboardModifiers keys = event->modifiers();
    const int clickMode = keys & Qt::ShiftModifier ? 1 : keys & Qt::ControlModifier ? 2 : 0;
    OnLButtonDown(event->position().toPoint().x(), event->position().toPoint().y(), clickMode);
}

void CTimeLineView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void CTimeLineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CView::mouseReleaseEvent(event);
    OnLButtonUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void CTimeLineView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_dragMode != 0)
        return;
    OnRButtonUp(event->pos().x(), event->pos().y());
    std::unique_ptr<QMenu> menu(CreateFrameMenu());
    menu->exec(event->globalPos());
}

void CTimeLineView::MakeCellCurrent(int row, int frame)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CTimelineLayout& layout = timeline->GetLayout();
    SetCurrentLayer(layout.GetRowLayerId(row));
    layout.m_currentRow = row;
    const int current = std::max(1, std::min(frame, timeline->GetFrameCount()));
    layout.m_currentFrame = current;
    layout.m_selectedFrame = frame;
    SetSelectedFrame(frame);
    if (timeline->GetCurrentFrame() != current) {
        SetCurrentFrame(current);
        RedrawStage(true);
    }
}

void CTimeLineView::OnLButtonDown(int x, int y, int clickMode)
{
    CTimelineLayout* layout = RebuildCurrentLayout();
    if (!layout)
        return;
    StopStagePlayback();
    m_dragMode = 0;
    m_selectionDragged = false;
    m_frameCountAtPress = GetFrameCount();
    int row = 0, frame = 0;
    if (!HitTestCell(x, y, &row, &frame)) {
        layout->m_selectionRect.anchorFrame = layout->m_selectionRect.endFrame = 0;
        layout->m_selectedFrame = -1;
        SetSelectedFrame(-1);
        layout->ClearFrameSelection();
        Refresh();
        return;
    }
    m_clickMode = clickMode;
    MakeCellCurrent(row, frame);
    layout->SelectRow(row);
    CCellRect& rect = layout->m_selectionRect;
    const bool inside = !layout->GetFrameSelection().empty() && InRect(rect, row, frame);
    if (inside && clickMode != 2 && layout->IsSelectionRectangular()) {
        // A press on the selected rectangle drags its frames.
        Order(rect);
        m_dragOriginFrame = m_dragTargetFrame = frame;
        m_dragOriginRow = row;
        m_dragTargetRow = rect.anchorRow;
        m_dragMode = 2;
    } else if (clickMode == 1 && layout->m_lastSelectionRect.anchorFrame != 0) {
        layout->ClearFrameSelection();
        layout->ExtendSelectionTo(row, frame);
        m_dragMode = 1;
    } else {
        if (clickMode == 0)
            layout->ClearFrameSelection();
        rect = CCellRect{frame, frame, row, row};
        m_dragMode = 1;
    }
    Refresh();
    RedrawLayers();
    SetActionContext(2);
}

void CTimeLineView::OnMouseMove(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (m_dragMode == 0 || !timeline)
        return;
    CTimelineLayout& layout = timeline->GetLayout();
    // Outside the grid the cell at its nearest edge counts.
    const int frame = std::max(layout.m_firstVisibleFrame,
                               std::max(0, x) / std::max(1, layout.m_cellWidth) + layout.m_firstVisibleFrame);
    const int row = std::clamp((y - RulerBand) / RowHeight + layout.m_firstVisibleRow, 1, std::max(1, layout.m_rowCount));
    CCellRect& rect = layout.m_selectionRect;
    if (m_dragMode == 1) {
        m_selectionDragged = true;
        if (rect.endFrame == frame && rect.endRow == row)
            return;
        rect.endFrame = frame;
        rect.endRow = row;
        const int current = std::min(frame, std::max(1, m_frameCountAtPress));
        if (current != timeline->GetCurrentFrame()) {
            layout.m_currentFrame = current;
            SetCurrentFrame(current);
            RedrawStage(true);
        }
        Refresh();
        return;
    }
    // The dragged frames may not start before frame 1.
    const int targetFrame = std::max(frame, m_dragOriginFrame + 1 - rect.anchorFrame);
    const int targetRow = std::clamp(rect.anchorRow + row - m_dragOriginRow, 1, std::max(1, layout.m_rowCount));
    if (targetFrame == m_dragTargetFrame && targetRow == m_dragTargetRow)
        return;
    m_dragTargetFrame = targetFrame;
    m_dragTargetRow = targetRow;
    Refresh();
}

void CTimeLineView::OnLButtonUp(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline) {
        m_dragMode = 0;
        return;
    }
    CTimelineLayout& layout = timeline->GetLayout();
    const int drop = m_dragMode == 2 ? EndFrameDrag(x, y) : 0;
    if (m_dragMode == 1)
        EndSelectionDrag();
    layout.SelectRow(layout.m_currentRow);
    m_dragMode = 0;
    RedrawLayers();
    Refresh();
    InvalidateCurrentTimeline();
    RedrawStage(true);
    SetActionContext(2);
    if (drop > 0)
        AddHistory(UNDO_CAPTION_MOVE_FRAMES);
    else if (drop < 0)
        AfxMessageBox(kDropRefused, MB_ICONERROR);
}

void CTimeLineView::EndSelectionDrag()
{
    CTimelineLayout& layout = GetCurrentTimeline()->GetLayout();
    CCellRect& rect = layout.m_selectionRect;
    const int selected = rect.endFrame;
    if (m_selectionDragged)
        Order(rect);
    layout.m_lastSelectionRect = rect;
    MakeCellCurrent(layout.m_currentRow, selected);
    layout.AddFrameRange(m_clickMode, rect.anchorRow, rect.endRow, rect.anchorFrame, rect.endFrame);
}

bool CTimeLineView::CanDropRows(int targetRow) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CCellRect& rect = layout->m_selectionRect;
    for (int row = rect.anchorRow; row <= rect.endRow; ++row) {
        const CLayerModel* dragged = FindLayer(layout->GetRowLayerId(row));
        if (!dragged)
            return false;
        const CLayerModel* target = FindLayer(layout->GetRowLayerId(targetRow + row - rect.anchorRow));
        if (target && target->IsFolder() != dragged->IsFolder())
            return false;
    }
    return true;
}

int CTimeLineView::EndFrameDrag(int x, int y)
{
    CTimelineLayout& layout = GetCurrentTimeline()->GetLayout();
    CCellRect& rect = layout.m_selectionRect;
    const int frameOffset = m_dragTargetFrame - m_dragOriginFrame;
    const int rowOffset = m_dragTargetRow - rect.anchorRow;
    if (frameOffset == 0 && rowOffset == 0) {
        rect.anchorFrame = rect.endFrame = layout.m_selectedFrame;
        return 0;
    }
    if (rowOffset != 0 && !CanDropRows(m_dragTargetRow))
        return -1;
    if (!MoveFrames(layout, layout.GetFrameSelection(), rowOffset, frameOffset))
        return 0;
    // The selection follows the frames it moved.
    layout.OffsetFrameSelection(rowOffset, frameOffset);
    int row = 0, frame = 0;
    if (HitTestCell(x, y, &row, &frame))
        MakeCellCurrent(layout.m_currentRow, std::max(1, frame));
    return 1;
}

void CTimeLineView::OnRButtonUp(int x, int y)
{
    CTimelineLayout* layout = RebuildCurrentLayout();
    int row = 0, frame = 0;
    if (!layout || !HitTestCell(x, y, &row, &frame))
        return;
    ClearSelection();
    if (layout->IsFrameSelected(row, frame))
        return;
    layout->SelectCell(row, frame);
    layout->SelectRow(row);
    MakeCellCurrent(row, frame);
    RedrawStage(true);
    Refresh();
    RedrawLayers();
    SetActionContext(2);
}
