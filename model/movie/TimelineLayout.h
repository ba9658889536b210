#pragma once

// The view state of a timeline's frame grid and layer list: the rows and
// where they lie on screen, the scroll position, the selected rows and
// frame blocks, the current and anchor rows, the frame caret and the width
// of a frame cell. It hit-tests and answers the grid's keys without a
// window, so both timeline views and the tests share one set of rules; the
// views own its painting. The model keeps it with the timeline, copies it
// and resets its selection after layer edits.

#include "model/movie/TimelineRow.h"

#include <memory>
#include <vector>

class CLayerModel;
class CTimelineModel;

// A selected block of frame cells: its two frame numbers, in either order,
// on a 1-based layout row. A row may carry several blocks.
struct CFrameBlock
{
    int firstFrame = 0;
    int lastFrame = 0;
    int row = 0;
};

// The rectangle of cells a selection drag spans: the anchor is where the
// drag began.
struct CCellRect
{
    int anchorFrame = 0;
    int endFrame = 0;
    int anchorRow = 0;
    int endRow = 0;
};

// A client-pixel area of a view: left, top, width, height.
struct CAreaRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One selected row of a layout.
struct CSelectedRow
{
    int row = -1;
    unsigned char flag = 1;
};

class CTimelineLayout
{
public:
    static constexpr int DefaultCellWidth = 8;
    static constexpr int ButtonCellWidth = 48;
    // The band at the top of both views that holds the frame numbers, and
    // the height of a layer row, in pixels.
    static constexpr int RulerBand = 23;
    static constexpr int RowHeight = 19;
    // The frames the horizontal scroll bar spans at first, and its growth.
    static constexpr int FrameRangeStep = 600;

    enum class FrameKey { Space, Left, Right };

    CTimelineLayout() = default;
    virtual ~CTimelineLayout() = default;
    CTimelineLayout(const CTimelineLayout&) = delete;
    CTimelineLayout& operator=(const CTimelineLayout&) = delete;

    void Copy(const CTimelineLayout& other);
    // Makes one row per layer, takes the frame caret and the current row from
    // the timeline, lays the rows out, sets the cell width of a button
    // timeline (and restores it after one) and marks the current layer's
    // tween spans.
    void Rebuild(CTimelineModel* timeline);
    // A set tween becomes 2 when the next keyframe holds a partner of one of
    // the keyframe's elements, else 1.
    static void MarkTweenSpans(CLayerModel* layer);

    // Whether the area changed.
    bool SetFrameArea(int left, int top, int width, int height);
    const CAreaRect& GetFrameArea() const { return m_frameArea; }
    void SetLayerArea(int left, int top, int width, int height) { m_layerArea = CAreaRect{left, top, width, height}; }
    const CAreaRect& GetLayerArea() const { return m_layerArea; }
    // The frame cells that fit the frame area, the last one maybe in part.
    int GetVisibleCells() const;
    // The row lines that fit below the ruler band.
    int GetVisibleRowLines() const;
    // The x of a frame's cell.
    int FrameX(int frame) const { return m_frameArea.left + m_cellWidth * (frame - m_firstVisibleFrame); }

    // Rows: a row's inclusive pixel span, true for an existing row (a row
    // past the last gets the span it would have); the row under y (0 above
    // the first row, the row count + 1 below the last; rows inside a
    // collapsed folder take no line and are never hit); the bottom of the
    // last line.
    bool GetRowSpan(int row, int* top, int* bottom) const;
    int RowFromY(int y) const;
    int GetRowsBottom() const;
    // Places the rows after a scroll or a change of the areas.
    void LayoutRows();
    // The rows not hidden by a collapsed folder, top first.
    const std::vector<int>& GetShownRows() const { return m_shownRows; }
    bool IsRowShown(int row) const;
    // Moves the first visible row by shown rows (negative: up).
    void ScrollRows(int delta);

    // The cell under a client point of the frame grid. In the rows part the
    // row under y (below the last row, the last row unless onRow asks for a
    // row); in the ruler band the first visible row, unless onRow asks for a
    // row. onRow tells whether a row was under y. With makeCurrent the row
    // becomes current and the playhead the frame, at most the frame count.
    // The frame becomes the selected frame.
    bool HitTestFrame(int x, int y, bool makeCurrent, int* row, int* frame, bool* onRow);
    // The pixel rectangle of the selection rectangle.
    void GetSelectionRect(int* left, int* right, int* top, int* bottom) const;

    // Scrolls the frame area so that the frame shows, as the playhead is
    // kept in view; whether the first visible frame changed.
    bool ScrollFrameIntoView(int frame);
    // Space brings the playhead into view; Left and Right move every block
    // and both rectangles by a frame (Left not past frame 1). Whether the
    // first visible frame changed.
    bool OnFrameKey(FrameKey key);
    // The horizontal scroll bar's thumb for the first visible frame, over
    // min..max; min while every frame of the range fits.
    int HorizontalThumb(int min, int max) const;
    // The first visible frame a thumb position stands for.
    int FrameFromThumb(int pos, int min, int max) const;
    void ClearFrameSelection() { m_frameSelection.clear(); }
    // The selection becomes the one cell, and both rectangles that cell.
    void SelectCell(int row, int frame);
    // Merges (mode 0 plain, 1 Shift) or toggles (mode 2 Ctrl) the rectangle
    // of cells into the frame selection, row by row, against every block of
    // the row; a row's blocks come out ordered, apart and not adjacent
    // (merging) or apart (toggling). A single folder row takes the rows
    // under it. Toggling away the whole selection leaves the rectangle
    // selected.
    void AddFrameRange(int mode, int rowA, int rowB, int frameA, int frameB);
    // Shift+click: the selection rectangle runs from the last selection's
    // anchor to the cell.
    void ExtendSelectionTo(int row, int frame);
    bool IsFrameSelected(int row, int frame) const;
    // The blocks all lie in one rectangle of consecutive rows with equal
    // frame ranges.
    bool IsSelectionRectangular() const;
    const std::vector<CFrameBlock>& GetFrameSelection() const { return m_frameSelection; }
    void ClearRowSelection(bool resetAnchor);
    // The row alone is selected, with its frames, and becomes the anchor.
    void SelectRow(int row);
    // Moves the frame selection and both rectangles by whole rows and frames.
    void OffsetFrameSelection(int rows, int frames);
    // Clears the row and frame selections and selects the one row.
    void SelectSingleRow(int row);
    // The layer id of a 1-based row, or -1.
    int GetRowLayerId(int row) const;

    // The layer list. The row under a client point: -1 above the rows or
    // below the last line, 0 when y falls on no row (then nothing else
    // changes); a hit row becomes the current row, and onFolderToggle tells
    // whether x lies on a folder's open-and-close triangle.
    int HitTestLayerRow(int x, int y, bool* onFolderToggle);
    bool IsRowSelected(int row) const;
    // A click on a row: 0 selects it alone, 1 (Shift) selects the rows from
    // the anchor to it, 2 (Ctrl) adds it or takes it away. True when Ctrl
    // took it away from several selected rows.
    bool ClickRow(int mode, int row);
    // The frame selection becomes the frames of the selected rows (a row
    // whose frames are not selected gets an empty block).
    void SelectFramesOfRows();
    // The selected rows' layer ids, newest first (-1 for a row gone).
    std::vector<int> GetSelectedLayerIds() const;
    // Up and Down move every selected row, the current row and the anchor
    // to the next shown row, the list scrolling to keep them in view; the
    // current row's layer becomes current. Whether the rows moved.
    bool OnLayerKey(bool up);

    const std::vector<std::unique_ptr<CTimelineRow>>& GetRows() const { return m_rows; }
    // Newest first.
    const std::vector<CSelectedRow>& GetSelectedRows() const { return m_selectedRows; }

    int m_firstVisibleRow = 1;
    int m_currentRow = 0;
    int m_anchorRow = -1;
    int m_rowCount = 0;
    int m_cellWidth = DefaultCellWidth;
    // The frame shown in the first column and the width in pixels of the
    // frame area, which the timeline view keeps up to date; the height of
    // a layer row.
    int m_firstVisibleFrame = 1;
    int m_frameRange = FrameRangeStep;
    int m_rowHeight = RowHeight;
    int m_currentFrame = 0;
    int m_selectedFrame = 0;
    // The rectangle being dragged, and the one of the last completed
    // selection, from whose anchor Shift+click extends.
    CCellRect m_selectionRect;
    CCellRect m_lastSelectionRect;

private:
    CTimelineModel* m_timeline = nullptr;
    CAreaRect m_frameArea;
    CAreaRect m_layerArea;
    std::vector<int> m_shownRows;
    // Newest first.
    std::vector<CFrameBlock> m_frameSelection;
    std::vector<std::unique_ptr<CTimelineRow>> m_rows;
    std::vector<CSelectedRow> m_selectedRows;
};
