#pragma once

// The timeline and layer views of a movie frame. The frame grid selects
// frame cells with the mouse (drag, Shift+click, Ctrl+click), drags the
// selected frames to another place and runs the frame commands on the
// selection; the rest of the timeline (ruler, scroll bars, status band,
// label edit) is still to come, and the commands it does not carry out yet
// are only recorded for the tests.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/ui/Frames.h"

#include <vector>

class CTimelineLayout;
class QMenu;

// The current timeline's layout, its rows built from the timeline as it
// stands; null without a timeline.
CTimelineLayout* RebuildCurrentLayout();

class CTimeLineView : public CView, public CTimelineViewBase
{
public:
    // The band at the top that holds the frame numbers, and the height of a
    // layer row, in pixels.
    static constexpr int RulerBand = 23;
    static constexpr int RowHeight = 19;

    explicit CTimeLineView(QWidget* parent = nullptr);

    void Refresh() override;
    void UpdateScrollBars() override { ++m_scrollBarUpdates; }
    void ScrollToCurrentFrame() override { Refresh(); }
    void PaintCurrentCell() override { ++m_cellPaints; }

    // The cell under a client point: false above the rows (the ruler band),
    // left of the grid or below the last row.
    bool HitTestCell(int x, int y, int* row, int* frame) const;
    // The client rectangle of a cell.
    QRect CellRect(int row, int frame) const;

    // The frame commands; each records its undo step when it changed the
    // movie.
    void OnCutFrames();
    void OnCopyFrames();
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
    // The context menu (menu 265), each entry enabled by its update rule;
    // the caller owns the menu.
    QMenu* CreateFrameMenu();
    // A right click selects the cell unless it is already selected, so that
    // the menu acts on the whole selection.
    void OnRButtonUp(int x, int y);

    int m_refreshCount = 0;
    int m_scrollBarUpdates = 0;
    int m_cellPaints = 0;
    // 0 none, 1 a selection rectangle, 2 selected frames moved.
    int m_dragMode = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddFrameCommands();
    void OnLButtonDown(int x, int y, int clickMode);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    // The row's layer, the playhead (at most the timeline's frame count) and
    // the selected frame follow the cell.
    void MakeCellCurrent(int row, int frame);
    void EndSelectionDrag();
    // 1 the frames moved, 0 nothing to move, -1 the drop was refused.
    int EndFrameDrag(int x, int y);
    // After frames or keyframe content left: the shapes nothing shows are
    // freed, the views repainted and the step recorded.
    void FinishRemoval(int captionId);
    // Runs operation(layer, frame, mode) over the selected blocks: once with
    // mode 0 on a block of one frame, else on every frame with mode 1; the
    // playhead goes to the last frame processed. False when no block lay on
    // a layer.
    template <class Operation>
    bool RunOnSelectedFrames(Operation operation);
    // The stage, the frame panel and the grid follow a change of frames;
    // the step is recorded.
    void FinishFrameCommand(int captionId, bool rebuildExplorer);
    // Every dragged row lands on a row of its own kind (folder or not).
    bool CanDropRows(int targetRow) const;

    // 0 plain, 1 Shift, 2 Ctrl, at the last press.
    int m_clickMode = 0;
    bool m_selectionDragged = false;
    int m_frameCountAtPress = 0;
    int m_dragOriginFrame = 0, m_dragTargetFrame = 0;
    int m_dragOriginRow = 0;
    int m_dragTargetRow = 0;
};

class CLayerView : public CView, public CLayerViewBase
{
public:
    explicit CLayerView(QWidget* parent = nullptr);

    void Refresh() override;
    // Delete Layer: every selected row's layer; Cut Layer: the current
    // layer, through the layer clipboard. Both free the shapes no keyframe
    // shows any more and record their undo step.
    void OnDeleteLayer();
    void OnCutLayer();

    int m_refreshCount = 0;
    // Insert Layer (32782) and Insert Folder (33265) as they arrived.
    std::vector<UINT> m_receivedCommands;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // When the timeline holds fewer layers than before: the shapes nothing
    // shows are freed, the timeline view cleared, the views repainted and
    // the step recorded.
    void FinishLayerRemoval(int layersBefore);
};
