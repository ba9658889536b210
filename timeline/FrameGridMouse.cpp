// The frame grid's mouse and keys: selecting cells by dragging a rectangle
// (Shift extends the last selection, Ctrl toggles cells in and out),
// dragging a selected rectangle of frames to another place, dragging the
// playhead along the ruler (the grid follows at the edges), the corner
// button's cell widths, the wheel, the arrow keys and Space, and the right
// click that opens the frame menu.

#include "timeline/TimeLineView.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/FrameClipboard.h"
#include "editing/PaneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

// Shown by OnLButtonUp when EndFrameDrag reports a place the frames cannot go.
constexpr char kDropRefused[] = "Operation Can't be Excuted!";


// Tells whether a cell lies in the rectangle, borders included. The corners may come in either
// order, since a drag to the left or upwards leaves the end before the anchor: frame 5 is inside
// anchor 7, end 4.
bool InRect(const CCellRect& r, int row, int frame)
{
    return std::min(r.anchorRow, r.endRow) <= row && row <= std::max(r.anchorRow, r.endRow) &&
           std::min(r.anchorFrame, r.endFrame) <= frame && frame <= std::max(r.anchorFrame, r.endFrame);
}

// Makes the anchor the top left corner and the end the bottom right one, so anchor 7, end 4
// becomes 4 and 7. The frame drag measures its offsets from the anchor and needs this order.
void Order(CCellRect& r)
{
    r = CCellRect{std::min(r.anchorFrame, r.endFrame), std::max(r.anchorFrame, r.endFrame),
                  std::min(r.anchorRow, r.endRow), std::max(r.anchorRow, r.endRow)};
}

} // namespace

void CTimeLineView::mousePressEvent(QMouseEvent* event)
{
    // A right press just stops playback; the selection change and the menu wait for
    // contextMenuEvent.
    if (event->button() == Qt::RightButton)
        StopStagePlayback();
    if (event->button() != Qt::LeftButton)
        return CView::mousePressEvent(event);
    // The label edit commits as the grid takes the focus back.
    setFocus(Qt::MouseFocusReason);
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Shift wins when both keys are held: 1 extends the last selection, 2 toggles cells, 0 starts
    // afresh.
    const int clickMode = keys & Qt::ShiftModifier ? 1 : keys & Qt::ControlModifier ? 2 : 0;
    OnLButtonDown(event->position().toPoint().x(), event->position().toPoint().y(), clickMode);
}

void CTimeLineView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // During a drag the cursor belongs to DragFrames, which shows with it whether a drop would
    // land.
    if (event->buttons() == Qt::NoButton && m_dragMode == 0)
        SetHoverCursor(point);
    OnMouseMove(point.x(), point.y());
}

void CTimeLineView::SetHoverCursor(QPoint point)
{
    setCursor(IsOnDraggableFrames(point.x(), point.y()) ? Qt::DragMoveCursor : Qt::ArrowCursor);
}

bool CTimeLineView::IsOnDraggableFrames(int x, int y) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    // The ruler is left out, as a press there moves the playhead and never drags frames.
    if (!layout || y < layout->GetFrameArea().top + RulerBand)
        return false;
    // A hover changes nothing: the hit test, which makes the cell selected,
    // runs on a copy.
    CTimelineLayout probe;
    probe.Copy(*layout);
    int row = 0, frame = 0;
    bool onRow = true;
    return probe.HitTestFrame(x, y, false, &row, &frame, &onRow) && DragsFrames(row, frame);
}

// Frames can be dragged when the cell lies in the last rectangle and the selection as a whole is
// rectangular. Ctrl can build a selection of several blocks, of which m_selectionRect describes
// just the latest, so such a selection cannot be moved as one.
bool CTimeLineView::DragsFrames(int row, int frame) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    return layout && !layout->GetFrameSelection().empty() && InRect(layout->m_selectionRect, row, frame) &&
           layout->IsSelectionRectangular();
}

void CTimeLineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CView::mouseReleaseEvent(event);
    const QPoint point = event->position().toPoint();
    OnLButtonUp(point.x(), point.y());
    // A frame drag showed on the cursor where the frames could land.
    SetHoverCursor(point);
}

void CTimeLineView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened in the middle of a drag could change the selection the drag is working on.
    if (m_dragMode != 0)
        return;
    // The clicked cell has to be selected before the menu is built, because the entries are
    // enabled by the selection.
    OnRButtonUp(event->pos().x(), event->pos().y());
    std::unique_ptr<QMenu> menu(CreateFrameMenu());
    menu->exec(event->globalPos());
}

void CTimeLineView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // A purely sideways turn counts too; when both directions are present the vertical one
    // decides.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0)
        return;
    CTimelineLayout* layout = PrepareLayout();
    if (!layout)
        return;
    // One step a message: a line, or a page where the desktop scrolls a
    // page at a time.
    const bool page = QApplication::wheelScrollLines() <= 0 || QApplication::wheelScrollLines() >= 1000;
    // A positive angle is a turn away from the user and goes back to earlier frames or rows. The
    // size of the angle is ignored.
    const int direction = steps > 0 ? -1 : 1;
    // A page here is half of what is visible, so 60 visible cells move by 30 frames. The minimum
    // of one keeps a very small grid scrolling.
    if (event->modifiers() & Qt::ControlModifier)
        ScrollFrames(direction * (page ? std::max(1, layout->GetVisibleCells() / 2) : 1));
    else
        ScrollRowsBy(direction * (page ? std::max(1, (layout->GetFrameArea().height - RulerBand) / RowHeight / 2) : 1));
    event->accept();
}

void CTimeLineView::keyPressEvent(QKeyEvent* event)
{
    // Playback stops on any key that arrives here, including those handed on to the base class.
    StopStagePlayback();
    CTimelineLayout* layout = PrepareLayout();
    const int key = event->key();
    if (!layout || (key != Qt::Key_Space && key != Qt::Key_Left && key != Qt::Key_Right))
        return CView::keyPressEvent(event);
    using Key = CTimelineLayout::FrameKey;
    const bool scrolled = layout->OnFrameKey(key == Qt::Key_Space ? Key::Space : key == Qt::Key_Left ? Key::Left : Key::Right);
    // The arrows move the selected frame inside the layout, and the scene has to be told; Space
    // leaves the scene's frame as it is.
    if (key != Qt::Key_Space)
        SetSelectedFrame(layout->m_selectedFrame);
    if (scrolled)
        UpdateHScrollBar();
    RedrawLayers();
    Refresh();
}

// Makes the cell current in the layout and in the movie, which each keep their own copy. The
// selected frame may lie past the end of the timeline but the playhead may not: a press on frame
// 12 of 10 selects 12 and puts the playhead on 10. Needs a current timeline.
void CTimeLineView::MakeCellCurrent(int row, int frame)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CTimelineLayout& layout = timeline->GetLayout();
    SetCurrentLayer(layout.GetRowLayerId(row));
    layout.m_currentRow = row;
    layout.m_selectedFrame = frame;
    SetSelectedFrame(frame);
    MovePlayhead(std::max(1, std::min(frame, timeline->GetFrameCount())));
}

void CTimeLineView::MovePlayhead(int frame)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    // The layout's frame is set before the early return because the two can differ: a ruler hit
    // test has already moved the layout's playhead when this is called. For the same reason the
    // comparison is with the timeline, as the layout would hide the change and leave the stage
    // undrawn.
    timeline->GetLayout().m_currentFrame = frame;
    if (timeline->GetCurrentFrame() == frame)
        return;
    SetCurrentFrame(frame);
    RedrawStage(true);
}

// Starts one of the drags, or opens the corner menu, by where the press falls. The drag mode set
// here steers OnMouseMove until OnLButtonUp: 0 none, 1 selecting, 2 moving frames, 3 playhead.
void CTimeLineView::OnLButtonDown(int x, int y, int clickMode)
{
    CTimelineLayout* layout = PrepareLayout();
    if (!layout)
        return;
    StopStagePlayback();
    m_dragMode = 0;
    m_selectionDragged = false;
    m_framesMoved = false;
    // The playhead's limit for the whole drag is the frame count at the press.
    m_frameCountAtPress = GetFrameCount();
    const CAreaRect& a = layout->GetFrameArea();
    if (x >= width() - RightStrip && y < a.top + RulerBand) {
        std::unique_ptr<QMenu> menu(CreateCellWidthMenu());
        // Moving left by the menu's own width makes it open to the left of the mouse, away from
        // the window's right edge.
        menu->exec(mapToGlobal(QPoint(x - menu->sizeHint().width(), y)));
    } else if (x < a.left + a.width && y < a.top + RulerBand) {
        PressRuler(x, y);
    } else if (x < a.left + a.width && y < a.top + a.height) {
        PressRows(x, y, clickMode);
    }
    SetActionContext(ActionContextKind::FrameGrid);
}

void CTimeLineView::PressRuler(int x, int y)
{
    CTimelineLayout* layout = GetTimelineLayout();
    layout->SelectRow(layout->m_currentRow);
    layout->ClearFrameSelection();
    // Frames count from 1, so 0 marks a rectangle that covers nothing.
    layout->m_selectionRect.anchorFrame = layout->m_selectionRect.endFrame = 0;
    int row = 0, frame = 0;
    bool onRow = false;
    // With the ruler flag set, the hit test puts the frame into the layout's m_currentFrame, from
    // where MovePlayhead takes it below.
    if (!layout->HitTestFrame(x, y, true, &row, &frame, &onRow))
        return;
    layout->m_selectedFrame = -1;
    SetCurrentLayer(layout->GetRowLayerId(layout->GetShownRows().empty() ? 0 : layout->GetShownRows().front()));
    SetSelectedFrame(-1);
    MovePlayhead(layout->m_currentFrame);
    m_dragMode = 3;
    Refresh();
}

// Decides between moving the selected frames, extending the last selection and starting a new
// rectangle. A new rectangle stays mere feedback until EndSelectionDrag adds it to the frame
// selection.
void CTimeLineView::PressRows(int x, int y, int clickMode)
{
    CTimelineLayout* layout = GetTimelineLayout();
    // Kept for the release, where AddFrameRange needs to know how the range joins the selection.
    m_clickMode = clickMode;
    layout->SelectRow(layout->m_currentRow);
    int row = 0, frame = 0;
    bool onRow = true;
    if (!layout->HitTestFrame(x, y, false, &row, &frame, &onRow)) {
        layout->m_selectionRect.anchorFrame = layout->m_selectionRect.endFrame = 0;
        layout->m_selectedFrame = -1;
        SetSelectedFrame(-1);
        layout->ClearFrameSelection();
        Refresh();
        return;
    }
    MakeCellCurrent(row, frame);
    layout->SelectRow(row);
    CCellRect& rect = layout->m_selectionRect;
    // Ctrl is excluded so that a Ctrl press inside the selection toggles cells instead of dragging
    // them.
    if (clickMode != 2 && DragsFrames(row, frame)) {
        // A press on the selected rectangle drags its frames.
        Order(rect);
        m_dragOriginFrame = m_dragTargetFrame = frame;
        // The row under the mouse and the block's top row are stored apart, because the block may
        // be gripped at any of its rows.
        m_dragOriginRow = row;
        m_dragTargetRow = rect.anchorRow;
        m_dragMode = 2;
    } else if (clickMode == 1 && layout->m_lastSelectionRect.anchorFrame != 0) {
        layout->ClearFrameSelection();
        layout->ExtendSelectionTo(row, frame);
        m_dragMode = 1;
    } else {
        // Ctrl keeps the cells selected so far, since its rectangle is combined with them on
        // release.
        if (clickMode == 0)
            layout->ClearFrameSelection();
        rect = CCellRect{frame, frame, row, row};
        m_dragMode = 1;
    }
    Refresh();
    RedrawLayers();
}

void CTimeLineView::OnMouseMove(int x, int y)
{
    CTimelineLayout* layout = GetTimelineLayout();
    // The drag methods below use the layout without a test of their own and rely on this one.
    if (m_dragMode == 0 || !layout)
        return;
    if (m_dragMode == 1)
        DragSelection(x, y);
    else if (m_dragMode == 2)
        DragFrames(x, y);
    else
        DragPlayhead(x);
}

// Gives the frame under the mouse, scrolling when it is outside the area. With the area at x 0,
// cells 8 wide and frame 1 first, x 51 gives 51 / 8 + 1 = 7. The result may lie past the last
// frame, so callers limit it where that matters.
int CTimeLineView::DraggedFrameAt(int x)
{
    CTimelineLayout& layout = *GetTimelineLayout();
    const CAreaRect& a = layout.GetFrameArea();
    // Outside the area the grid scrolls a frame towards the mouse.
    if (x < a.left) {
        if (layout.m_firstVisibleFrame > 1)
            ScrollFrames(-1);
        // Read after the scroll, so the frame just uncovered at the edge is the one returned.
        return layout.m_firstVisibleFrame;
    }
    if (x >= a.left + a.width) {
        ScrollFrames(1);
        return layout.m_firstVisibleFrame + layout.GetVisibleCells() - 1;
    }
    return (x - a.left) / std::max(1, layout.m_cellWidth) + layout.m_firstVisibleFrame;
}

// Gives the row under the mouse, scrolling by one when it is above or below the whole rows. With
// rows from y 23, 19 high, and 50 pixels for them, two fit and fullBottom is 23 + 38 - 1 = 60; a
// partly shown third row already counts as below.
int CTimeLineView::DraggedRowAt(int y)
{
    CTimelineLayout& layout = *GetTimelineLayout();
    const CAreaRect& a = layout.GetFrameArea();
    const std::vector<int>& shown = layout.GetShownRows();
    const int rowsTop = a.top + RulerBand;
    // The bottom of the last row line the frame area shows whole.
    const int fullBottom = rowsTop + std::max(1, (a.height - RulerBand) / layout.m_rowHeight) * layout.m_rowHeight - 1;
    // Past the top or the bottom the rows scroll one towards the mouse,
    // and the edge row is the one under it.
    if (y < rowsTop) {
        if (!shown.empty() && layout.m_firstVisibleRow > shown.front())
            ScrollRowsBy(-1);
        return layout.RowFromY(rowsTop);
    }
    if (y > fullBottom) {
        // Scrolls while rows remain below the area; at the end the edge row is returned without
        // scrolling.
        if (layout.GetRowsBottom() > a.top + a.height - 1)
            ScrollRowsBy(1);
        return layout.RowFromY(fullBottom);
    }
    return layout.RowFromY(y);
}

void CTimeLineView::DragSelection(int x, int y)
{
    CTimelineLayout& layout = *GetTimelineLayout();
    CCellRect& rect = layout.m_selectionRect;
    m_selectionDragged = true;
    const int frame = DraggedFrameAt(x);
    const int row = std::clamp(layout.RowFromY(y), 1, std::max(1, layout.m_rowCount));
    // The rectangle may run past the last frame, while the playhead stops there.
    MovePlayhead(std::clamp(frame, 1, std::max(1, m_frameCountAtPress)));
    if (rect.endFrame == frame && rect.endRow == row)
        return;
    rect.endFrame = frame;
    rect.endRow = row;
    // A repaint is enough: the feedback is drawn over the cached picture, which Refresh would
    // rebuild.
    update();
}

void CTimeLineView::DragFrames(int x, int y)
{
    CTimelineLayout& layout = *GetTimelineLayout();
    const CCellRect& rect = layout.m_selectionRect;
    m_framesMoved = true;
    // The limit on the target comes from where the block was gripped: a block starting at frame 4
    // and held at frame 6 gets no target below 6 + 1 - 4 = 3, an offset of -3 that puts its start
    // on frame 1.
    const int frame = DraggedFrameAt(x);
    // The dragged frames may not start before frame 1.
    const int targetFrame = std::max(frame, m_dragOriginFrame + 1 - rect.anchorFrame);
    // Below the last row there is no row to land on: the drop is refused
    // there, not moved up to the last row.
    const int row = std::max(DraggedRowAt(y), 1);
    // The block's top row moves by as many rows as the mouse: rows 2 to 3 gripped at row 3 and
    // held over row 5 give 2 + 5 - 3 = 4.
    const int targetRow = std::max(rect.anchorRow + row - m_dragOriginRow, 1);
    if (targetFrame == m_dragTargetFrame && targetRow == m_dragTargetRow)
        return;
    m_dragTargetFrame = targetFrame;
    m_dragTargetRow = targetRow;
    // A drop that would be refused shows as refused while it is dragged.
    const bool lands = CanMoveFramesTo(layout, layout.GetFrameSelection(), targetRow - rect.anchorRow,
                                       targetFrame - m_dragOriginFrame);
    setCursor(lands ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    update();
}

// Moves the playhead with the mouse within the frames counted at the press: with ten frames, a
// mouse over cell 40 leaves it on 10. Beyond the left edge or near the right one it goes a frame
// at a time, on each mouse move.
void CTimeLineView::DragPlayhead(int x)
{
    CTimelineLayout& layout = *GetTimelineLayout();
    const CAreaRect& a = layout.GetFrameArea();
    const int limit = std::max(1, m_frameCountAtPress);
    int current = layout.m_currentFrame;
    if (x < a.left) {
        if (layout.m_firstVisibleFrame > 1)
            ScrollFrames(-1);
        current = std::max(1, current - 1);
    } else if (x < a.left + a.width - 8) {
        const int frame = (x - a.left) / std::max(1, layout.m_cellWidth) + layout.m_firstVisibleFrame;
        current = std::clamp(frame, layout.m_firstVisibleFrame, limit);
    } else if (current < limit) {
        // Near the right edge the grid follows the playhead.
        ScrollFrames(1);
        current = std::min(limit, current + 1);
    }
    current = std::min(current, limit);
    if (current == GetCurrentTimeline()->GetCurrentFrame())
        return;
    MovePlayhead(current);
    update();
}

// Ends whichever drag is running. The drop result is 1 for moved frames, 0 for nothing to record
// and -1 for a refused place; just the first marks the edit scope as changed.
void CTimeLineView::OnLButtonUp(int x, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline) {
        m_dragMode = 0;
        return;
    }
    CTimelineLayout& layout = timeline->GetLayout();
    int drop = 0;
    {
        // The drop is the step; the rows, the grid and the stage follow the
        // new selection in any case.
        CEditScope scope(UNDO_CAPTION_MOVE_FRAMES);
        if (m_dragMode == 2)
            drop = EndFrameDrag(x, y);
        else if (m_dragMode == 1)
            EndSelectionDrag();
        layout.SelectRow(layout.m_currentRow);
        m_dragMode = 0;
        m_framesMoved = false;
        SetActionContext(ActionContextKind::FrameGrid);
        scope.Refresh(EditRefresh::Frames);
        if (drop > 0)
            scope.Changed();
    }
    // The message waits until the edit scope has closed, so the box does not hold up the end of
    // the edit.
    if (drop < 0)
        AfxMessageBox(kDropRefused, MB_ICONERROR);
}

void CTimeLineView::EndSelectionDrag()
{
    CTimelineLayout& layout = GetCurrentTimeline()->GetLayout();
    CCellRect& rect = layout.m_selectionRect;
    // Taken before the corners are ordered: after a drag from 7 to 4 the current cell should be 4,
    // where the mouse ended, but the ordered rectangle ends at 7.
    const int selected = rect.endFrame;
    if (m_selectionDragged)
        Order(rect);
    // A later Shift press extends from this rectangle.
    layout.m_lastSelectionRect = rect;
    MakeCellCurrent(layout.m_currentRow, selected);
    layout.AddFrameRange(m_clickMode, rect.anchorRow, rect.endRow, rect.anchorFrame, rect.endFrame);
}

int CTimeLineView::EndFrameDrag(int x, int y)
{
    CTimelineLayout& layout = GetCurrentTimeline()->GetLayout();
    CCellRect& rect = layout.m_selectionRect;
    const int frameOffset = m_dragTargetFrame - m_dragOriginFrame;
    const int rowOffset = m_dragTargetRow - rect.anchorRow;
    // A press and release in place moves nothing: the rectangle's frames shrink to the pressed one
    // and no undo step is made.
    if (!m_framesMoved || (frameOffset == 0 && rowOffset == 0)) {
        rect.anchorFrame = rect.endFrame = layout.m_selectedFrame;
        return 0;
    }
    // The same test chose the cursor in DragFrames, so the answer agrees with what was shown
    // during the drag.
    if (!CanMoveFramesTo(layout, layout.GetFrameSelection(), rowOffset, frameOffset))
        return -1;
    if (!MoveFrames(layout, layout.GetFrameSelection(), rowOffset, frameOffset))
        return 0;
    // The selection follows the frames it moved.
    layout.OffsetFrameSelection(rowOffset, frameOffset);
    int row = 0, frame = 0;
    bool onRow = false;
    if (layout.HitTestFrame(x, y, false, &row, &frame, &onRow))
        MakeCellCurrent(layout.m_currentRow, std::max(1, frame));
    return 1;
}

void CTimeLineView::OnRButtonUp(int x, int y)
{
    CTimelineLayout* layout = PrepareLayout();
    int row = 0, frame = 0;
    bool onRow = true;
    if (!layout || !layout->HitTestFrame(x, y, false, &row, &frame, &onRow))
        return;
    ClearSelection();
    // A right click inside the selection keeps it, so the menu acts on all the selected frames.
    // Elsewhere the clicked cell becomes the selection.
    if (layout->IsFrameSelected(row, frame))
        return;
    layout->SelectCell(row, frame);
    layout->SelectRow(row);
    MakeCellCurrent(row, frame);
    Refresh();
    RedrawLayers();
    SetActionContext(ActionContextKind::FrameGrid);
}
