#pragma once

// The view state of a timeline's frame grid and layer list: the rows, the
// selected rows, the current and anchor rows, the frame caret and the width
// of a frame cell. The timeline views own its painting; the model keeps it
// with the timeline, copies it and resets its selection after layer edits.

#include "model/movie/TimelineRow.h"

#include <memory>
#include <vector>

class CTimelineModel;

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
    // Selected frame blocks belong to the timeline view; none are kept yet.
    void ClearFrameSelection() {}
    void ClearRowSelection(bool resetAnchor);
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

private:
    std::vector<std::unique_ptr<CTimelineRow>> m_rows;
    std::vector<CSelectedRow> m_selectedRows;
};
