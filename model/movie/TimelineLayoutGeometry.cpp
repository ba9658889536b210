// Where a layout's rows and cells lie on screen, what a point hits, how the
// rows and frames scroll, and the frame grid's keys.

#include "model/movie/TimelineLayout.h"

#include "model/movie/TimelineModel.h"

#include <algorithm>

namespace {

// Rounds towards minus infinity, for points above the first row.
int FloorDiv(int a, int b)
{
    // C++ division truncates towards zero, so one is taken off when the signs differ and something
    // remains: -5 / 20 gives -1, not 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

bool CTimelineLayout::SetFrameArea(int left, int top, int width, int height)
{
    const CAreaRect area{left, top, width, height};
    const bool changed = area.left != m_frameArea.left || area.top != m_frameArea.top ||
                         area.width != m_frameArea.width || area.height != m_frameArea.height;
    m_frameArea = area;
    return changed;
}

// Counts a partly shown cell too, by rounding up: 100 pixels of 8-pixel cells give (100 + 7) / 8 =
// 13.
int CTimelineLayout::GetVisibleCells() const
{
    const int cellWidth = std::max(1, m_cellWidth);
    return std::max(0, (m_frameArea.width + cellWidth - 1) / cellWidth);
}

int CTimelineLayout::GetVisibleRowLines() const
{
    return std::max(0, (m_frameArea.height + m_rowHeight - RulerBand - 1) / m_rowHeight);
}

// Places the rows from their hidden flags and m_firstVisibleRow, so it must run after either
// changes and before RowFromY or GetRowSpan is relied on. Rows scrolled off get tops above the
// area: with 20-pixel rows, none hidden and row 3 first, row 1 starts 40 pixels above row 3.
void CTimelineLayout::LayoutRows()
{
    m_shownRows.clear();
    int above = 0;
    for (int row = 1; row <= static_cast<int>(m_rows.size()); ++row)
        if (!m_rows[row - 1]->hidden) {
            m_shownRows.push_back(row);
            if (row < m_firstVisibleRow)
                above += m_rowHeight;
        }
    int top = m_layerArea.top - above + RulerBand;
    const int right = m_layerArea.left + m_layerArea.width - 1;
    for (const auto& row : m_rows) {
        row->right = right;
        if (row->hidden) {
            // No line: a one-pixel span where the next shown row begins.
            row->left = m_layerArea.left - 1;
            row->top = row->bottom = top;
            continue;
        }
        row->left = m_layerArea.left;
        row->top = top;
        row->bottom = top + m_rowHeight - 1;
        top += m_rowHeight;
    }
}

// The span is filled in even when the result is false: a row past the end gets a place below the
// last one. With 20-pixel rows ending at 119, the second row past the end spans 139 to 159.
bool CTimelineLayout::GetRowSpan(int row, int* top, int* bottom) const
{
    const int count = static_cast<int>(m_rows.size());
    if (row < 1) {
        *top = *bottom = 0;
        return false;
    }
    if (row > count) {
        *top = GetRowsBottom() + m_rowHeight * (row - count - 1);
        *bottom = *top + m_rowHeight;
        return false;
    }
    *top = m_rows[row - 1]->top;
    *bottom = m_rows[row - 1]->bottom;
    return true;
}

int CTimelineLayout::GetRowsBottom() const
{
    return m_rows.empty() ? 0 : m_rows.back()->bottom;
}

int CTimelineLayout::RowFromY(int y) const
{
    // Shown rows lie line after line, so the line under y names the row
    // without a walk over the rows.
    if (m_shownRows.empty())
        return 0;
    const int firstTop = m_rows[m_shownRows.front() - 1]->top;
    const int line = FloorDiv(y - firstTop, m_rowHeight);
    if (line < 0)
        return 0;
    if (line >= static_cast<int>(m_shownRows.size()))
        return static_cast<int>(m_rows.size()) + 1;
    return m_shownRows[static_cast<size_t>(line)];
}

bool CTimelineLayout::IsRowShown(int row) const
{
    return row >= 1 && row <= static_cast<int>(m_rows.size()) && !m_rows[row - 1]->hidden;
}

// The delta counts shown rows, not row numbers: with rows 1, 2, 5 and 6 shown and 3 first visible,
// the search lands on 5 and a delta of 1 moves to 6. The rows' tops follow only when LayoutRows
// runs.
void CTimelineLayout::ScrollRows(int delta)
{
    if (delta == 0)
        return;
    if (m_shownRows.empty()) {
        m_firstVisibleRow = 1;
        return;
    }
    if (m_firstVisibleRow > static_cast<int>(m_rows.size())) {
        m_firstVisibleRow = 1;
        if (delta > 0)
            return;
    }
    // The shown row at or after the first visible row.
    const auto at = std::lower_bound(m_shownRows.begin(), m_shownRows.end(), m_firstVisibleRow);
    const int index = static_cast<int>(at - m_shownRows.begin());
    const int last = static_cast<int>(m_shownRows.size()) - 1;
    const int target = std::clamp(index + delta, 0, last);
    m_firstVisibleRow = m_shownRows[static_cast<size_t>(target)];
}

// onRow goes both ways: true on entry demands a real row, so the ruler band and the space below
// the rows then miss; on a hit it tells whether y lay on a row. A miss leaves row, frame and the
// layout's state alone, but may have cleared onRow.
bool CTimelineLayout::HitTestFrame(int x, int y, bool makeCurrent, int* row, int* frame, bool* onRow)
{
    const CAreaRect& a = m_frameArea;
    if (x < a.left || x > a.left + a.width - 1 || y < a.top || y > a.top + a.height - 1)
        return false;
    const int hitFrame = (x - a.left) / std::max(1, m_cellWidth) + m_firstVisibleFrame;
    const bool rowRequired = *onRow;
    int hitRow = 0;
    if (y >= a.top + RulerBand) {
        hitRow = RowFromY(y);
        *onRow = hitRow >= 1 && hitRow <= static_cast<int>(m_rows.size());
        if (!*onRow) {
            if (rowRequired || m_shownRows.empty() || hitRow == 0)
                return false;
            // Below the last row falls on the last row.
            hitRow = m_shownRows.back();
        }
    } else {
        if (rowRequired)
            return false;
        hitRow = m_shownRows.empty() ? 0 : m_firstVisibleRow;
        *onRow = false;
    }
    *row = hitRow;
    *frame = hitFrame;
    m_selectedFrame = hitFrame;
    if (makeCurrent) {
        m_currentRow = hitRow;
        const int count = m_timeline ? m_timeline->GetFrameCount() : hitFrame;
        // The lower bound is applied last, so a timeline without frames still gives frame 1.
        // m_selectedFrame keeps the unclamped hit.
        m_currentFrame = std::max(1, std::min(hitFrame, count));
    }
    return true;
}

void CTimelineLayout::GetSelectionRect(int* left, int* right, int* top, int* bottom) const
{
    const CCellRect& r = m_selectionRect;
    *left = FrameX(std::min(r.anchorFrame, r.endFrame));
    *right = FrameX(std::max(r.anchorFrame, r.endFrame) + 1) - 1;
    int top1 = 0, bottom1 = 0, top2 = 0, bottom2 = 0;
    GetRowSpan(r.anchorRow, &top1, &bottom1);
    GetRowSpan(r.endRow, &top2, &bottom2);
    *top = std::min(top1, top2);
    *bottom = std::max(bottom1, bottom2);
}

bool CTimelineLayout::ScrollFrameIntoView(int frame)
{
    const int visible = GetVisibleCells();
    // A frame area not laid out yet shows no cells to keep the frame in.
    if (visible < 1)
        return false;
    // The last visible cell may be cut off, so the frame is kept one cell before it: with 10 cells
    // from frame 1, frame 10 makes frame 2 the first.
    const int before = m_firstVisibleFrame;
    if (frame < m_firstVisibleFrame)
        m_firstVisibleFrame = std::max(1, frame);
    else if (frame >= m_firstVisibleFrame + visible - 1)
        m_firstVisibleFrame = std::max(1, frame - visible + 2);
    return m_firstVisibleFrame != before;
}

// Left is refused as a whole when a block touches frame 1, so the blocks keep their distances. The
// result tells only whether the view scrolled: a refused key and a move within view both give
// false.
bool CTimelineLayout::OnFrameKey(FrameKey key)
{
    if (key == FrameKey::Space)
        return ScrollFrameIntoView(m_currentFrame);
    const int step = key == FrameKey::Left ? -1 : 1;
    if (step < 0 && std::any_of(m_frameSelection.begin(), m_frameSelection.end(), [](const CFrameBlock& b) {
            return std::min(b.firstFrame, b.lastFrame) <= 1;
        }))
        return false;
    bool scrolled = false;
    for (CFrameBlock& block : m_frameSelection) {
        block.firstFrame += step;
        block.lastFrame += step;
        // The edge leading the move is kept in view; a block's two frames may stand in either
        // order.
        scrolled |= ScrollFrameIntoView(step < 0 ? std::min(block.firstFrame, block.lastFrame)
                                                 : std::max(block.firstFrame, block.lastFrame));
    }
    m_selectedFrame = std::max(1, m_selectedFrame + step);
    for (CCellRect* r : {&m_selectionRect, &m_lastSelectionRect}) {
        r->anchorFrame += step;
        r->endFrame += step;
    }
    return scrolled;
}

int CTimelineLayout::HorizontalThumb(int min, int max) const
{
    // While every frame of the range fits there is nothing to scroll.
    const int span = m_frameRange - GetVisibleCells();
    if (span <= 0)
        return min;
    // With a range of 110 frames, 10 visible and a track from 0 to 200, first frame 51 gives 200 *
    // 50 / 100 = 100. The products are taken in 64 bits because they can exceed an int.
    const long long thumb = (static_cast<long long>(max - min) * (m_firstVisibleFrame - 1) +
                             static_cast<long long>(span) * min) / span;
    return static_cast<int>(std::clamp<long long>(thumb, min, max));
}

int CTimelineLayout::FrameFromThumb(int pos, int min, int max) const
{
    const int span = m_frameRange - GetVisibleCells();
    if (span <= 0 || max <= min)
        return 1;
    // Turns HorizontalThumb around: in the same example position 100 gives frame 51, and position
    // 200 works out at 101 and is clamped to 100.
    const long long frame = static_cast<long long>(pos - min) * span / (max - min) + 1;
    return static_cast<int>(std::clamp<long long>(frame, 1, span));
}
