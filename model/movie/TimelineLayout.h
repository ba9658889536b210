#pragma once

// The view state of a timeline's frame grid and layer list: the rows, the
// selected rows, the current and anchor rows, the frame caret and the width
// of a frame cell. The timeline views own its painting; the model keeps it
// with the timeline, copies it and resets its selection after layer edits.

#include "model/movie/TimelineRow.h"

#include <memory>
#include <vector>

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

    CTimelineLayout() = default;
    virtual ~CTimelineLayout() = default;
    CTimelineLayout(const CTimelineLayout&) = delete;
    CTimelineLayout& operator=(const CTimelineLayout&) = delete;

    void Copy(const CTimelineLayout& other);
    // Makes one row per layer, takes the frame caret and the current row from
    // the timeline and marks the current layer's tween spans: a set tween
    // becomes 2 when the next keyframe holds a partner of one of the
    // keyframe's elements, else 1.
    void Rebuild(CTimelineModel* timeline);
    void ClearFrameSelection() { m_frameSelection.clear(); }
    // The selection becomes the one cell, and both rectangles that cell.
    void SelectCell(int row, int frame);
    // Merges (mode 0 plain, 1 Shift) or toggles (mode 2 Ctrl) the rectangle
    // of cells into the frame selection, row by row; only the first block
    // of a row takes part. Toggling away the whole selection leaves the
    // rectangle selected.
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
    int m_frameAreaWidth = 0;
    int m_rowHeight = 0;
    int m_currentFrame = 0;
    int m_selectedFrame = 0;
    // The rectangle being dragged, and the one of the last completed
    // selection, from whose anchor Shift+click extends.
    CCellRect m_selectionRect;
    CCellRect m_lastSelectionRect;

private:
    // Newest first.
    std::vector<CFrameBlock> m_frameSelection;
    std::vector<std::unique_ptr<CTimelineRow>> m_rows;
    std::vector<CSelectedRow> m_selectedRows;
};
