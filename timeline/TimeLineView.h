#pragma once

// The timeline and layer views of a movie frame. The frame grid paints the
// current timeline from a cached picture (grid, ruler and numbers), with
// the selection, the playhead and the drag feedback drawn over a copy at
// each paint; it selects frames and moves the playhead with the mouse and
// keys, drags selected frames, scrolls (bars and wheel, the frame range
// growing as it goes right), edits the label of the keyframe at the
// playhead, sets the cell width from its corner button, and runs the frame
// commands on the selection. Its rules live in the timeline's
// CTimelineLayout, which the layer list shares.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/ui/Frames.h"
#include "timeline/LayerView.h"

#include <QImage>
#include <QRegion>

#include <vector>

class CFrameLabelEdit;
class CTimelineLayout;
class QMenu;
class QScrollBar;

// The cell widths of the corner menu.
constexpr UINT ID_TIMELINE_NARROW = 32948;
constexpr UINT ID_TIMELINE_WIDE = 32950;
constexpr UINT ID_TIMELINE_NORMAL = 32952;

class CTimeLineView : public CView, public CTimelineViewBase
{
public:
    static constexpr int RulerBand = 23;
    static constexpr int RowHeight = 19;
    // The strips the scroll bars take at the right and the bottom.
    static constexpr int RightStrip = 17;
    static constexpr int BottomStrip = 16;
    static constexpr int NarrowCells = 6;
    static constexpr int WideCells = 18;

    explicit CTimeLineView(QWidget* parent = nullptr);
    ~CTimeLineView() override;

    // Rebuilds the picture and repaints at once.
    void Refresh() override;
    void UpdateScrollBars() override;
    // Playback calls it after each step: scrolls the playhead into view when
    // it left the frame area on the right or on the left (a loop back to the
    // start; a full refresh), else repaints only the play line's old and new
    // strips and the status band.
    void ScrollToCurrentFrame() override;
    // Repaints the current layer's keyframe at the playhead (its last one
    // past its end) into the cached picture, and only that cell on screen.
    void PaintCurrentCell() override;
    // The cached grid, ruler and numbers.
    const QImage& GetPicture() const { return m_picture; }

    // The client rectangle of a cell.
    QRect CellRect(int row, int frame) const;

    CFrameLabelEdit* GetLabelEdit() const { return m_labelEdit; }
    QScrollBar* GetHorizontalBar() const { return m_hBar; }
    QScrollBar* GetVerticalBar() const { return m_vBar; }

    // The frame commands of editing/FrameCommands.h on the layout as the
    // grid shows it.
    void OnCutFrames();
    void OnPasteFrames();
    void OnRemoveFrames();
    void OnClearKeyframe();
    void OnConvertToBlankKeyframe();
    void OnInsertFrame();
    void OnInsertKeyframe();
    void OnInsertBlankKeyframe();
    void OnConvertToKeyframe();
    void OnCreateMotionTween();
    void OnRemoveMotionTween();
    void SetCellWidth(int width);
    // The context menu (menu 265) and the corner menu (275), each entry
    // enabled by its update rule; the caller owns the menu.
    QMenu* CreateFrameMenu();
    QMenu* CreateCellWidthMenu();
    // A right click selects the cell unless it is already selected, so that
    // the menu acts on the whole selection.
    void OnRButtonUp(int x, int y);

    // 0 none, 1 a selection rectangle, 2 selected frames moved, 3 the
    // playhead.
    int GetDragMode() const { return m_dragMode; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The current timeline's layout rebuilt, its frame area this view's
    // client; null without a timeline.
    CTimelineLayout* PrepareLayout();
    // The same without the rebuild, for scrolling, whose paint rebuilds.
    CTimelineLayout* LayoutWithArea();
    void AddFrameCommands();
    void OnLButtonDown(int x, int y, int clickMode);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void PressRuler(int x, int y);
    void PressRows(int x, int y, int clickMode);
    // The frame under x during a drag, scrolling a frame towards a mouse
    // outside the grid.
    int DraggedFrameAt(int x);
    // The row under y while frames are dragged, scrolling a row towards a
    // mouse above or below the rows.
    int DraggedRowAt(int y);
    // A press on the cell drags the selected frames: it lies in the
    // selection, which is one rectangle.
    bool DragsFrames(int row, int frame) const;
    bool IsOnDraggableFrames(int x, int y) const;
    // The drag cursor over the selected frames, the arrow elsewhere.
    void SetHoverCursor(QPoint point);
    void DragSelection(int x, int y);
    void DragFrames(int x, int y);
    void DragPlayhead(int x);
    // The row's layer, the playhead (at most the timeline's frame count) and
    // the selected frame follow the cell.
    void MakeCellCurrent(int row, int frame);
    // The playhead to the frame (in the layout and the timeline); the stage
    // follows.
    void MovePlayhead(int frame);
    void EndSelectionDrag();
    // 1 the frames moved, 0 nothing to move, -1 the drop was refused.
    int EndFrameDrag(int x, int y);

    // Scrolling: by lines (cells or rows) and pages, the frame range
    // growing by a step when the grid goes past its end.
    void ScrollFrames(int delta);
    void ScrollRowsBy(int delta);
    void OnHorizontalBar(int value);
    void OnVerticalBar(int value);
    void UpdateHScrollBar();
    void UpdateVScrollBar();

    // Painting. The picture is painted whole, or in part with exactly what
    // a whole paint puts there.
    void RebuildPicture();
    void PaintPicture(const QRegion& area);
    // After a scroll by whole frames: the picture moves and only what the
    // move cannot keep is painted again. False when a full paint is due.
    bool ScrollPicture(const CTimelineLayout& layout, int firstFrameBefore);
    // How far right of the left edge the frames first..last, which crossed
    // it, change the picture on the shown rows: their keyframes' labels,
    // and the tween spans the old and the new edge cut (their lines start
    // at the edge). 0 when nothing does.
    int EdgeReach(const CTimelineLayout& layout, int firstFrame, int lastFrame) const;
    // The stage is playing: the grid shows the thin play line alone.
    bool IsPlaying() const;
    QRect PlayLineStrip(int frame) const;
    void DrawOverlays(QPainter& painter) const;
    void DrawSelectionBlocks(QPainter& painter) const;
    void DrawBlockHighlight(QPainter& painter, int row, int first, int last) const;
    void DrawSelectedCell(QPainter& painter) const;
    void DrawPlayLine(QPainter& painter) const;
    void DrawDragFeedback(QPainter& painter) const;
    void DrawFrameDragOutline(QPainter& painter) const;
    void DrawCorner(QPainter& painter) const;
    // The rectangle clipped to the rows part of the frame area.
    QRect ClipToRows(const QRect& rect) const;
    void UpdateLabelEdit();

    CFrameLabelEdit* m_labelEdit;
    QScrollBar* m_hBar;
    QScrollBar* m_vBar;
    // The grid, ruler and numbers at device pixels; rebuilt when dirty.
    QImage m_picture;
    bool m_pictureDirty = true;
    // The frame whose play line is on screen; 0 when none is.
    int m_playLineFrame = 0;
    // A scroll bar set from the layout, not by the user.
    bool m_settingBars = false;

    int m_dragMode = 0;
    // 0 plain, 1 Shift, 2 Ctrl, at the last press.
    int m_clickMode = 0;
    bool m_selectionDragged = false;
    bool m_framesMoved = false;
    int m_frameCountAtPress = 0;
    int m_dragOriginFrame = 0, m_dragTargetFrame = 0;
    int m_dragOriginRow = 0;
    int m_dragTargetRow = 0;
};
