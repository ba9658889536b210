// The layer list's rules: what a click hits, the selected rows, and the
// keys that move them.

#include "model/movie/TimelineLayout.h"

#include "model/movie/TimelineModel.h"

#include <algorithm>

namespace {

// The folder triangle's width, right of the folder's indentation.
constexpr int kTriangleWidth = 13;

} // namespace

int CTimelineLayout::HitTestLayerRow(int x, int y, bool* onFolderToggle)
{
    if (onFolderToggle)
        *onFolderToggle = false;
    // The ruler band and the space below the last line give -1 and also drop the selected frame.
    // The returns of 0 further down leave it as it was.
    if (y < m_layerArea.top + RulerBand || y > GetRowsBottom()) {
        m_selectedFrame = -1;
        return -1;
    }
    // RowFromY can give 0 or the row count + 1, so the test of the row has to come before m_rows
    // is indexed with it.
    const int row = RowFromY(y);
    if (!IsRowShown(row) || !m_timeline)
        return 0;
    const CTimelineRow& entry = *m_rows[row - 1];
    const CLayerModel* layer = m_timeline->FindLayer(entry.layerId);
    if (!layer)
        return 0;
    if (onFolderToggle && layer->IsFolder()) {
        // Each level of depth indents by one row height. At depth 2 with rows 19 high and
        // entry.left 0, the triangle takes x from 39 to 52, both ends included.
        const int left = layer->m_depth * m_rowHeight + entry.left + 1;
        *onFolderToggle = x >= left && x <= left + kTriangleWidth;
    }
    m_currentRow = row;
    return row;
}

bool CTimelineLayout::IsRowSelected(int row) const
{
    return std::any_of(m_selectedRows.begin(), m_selectedRows.end(),
                       [row](const CSelectedRow& r) { return r.row == row; });
}

bool CTimelineLayout::ClickRow(int mode, int row)
{
    if (mode == 0) {
        ClearRowSelection(true);
        m_selectedRows.insert(m_selectedRows.begin(), CSelectedRow{row, 1});
        return false;
    }
    if (mode == 2) {
        const auto at = std::find_if(m_selectedRows.begin(), m_selectedRows.end(),
                                     [row](const CSelectedRow& r) { return r.row == row; });
        // Ctrl on the only selected row flips its flag instead of removing it, so the selection
        // never becomes empty this way. With flag 0 the row stays selected, but SelectFramesOfRows
        // gives it no frames.
        if (at != m_selectedRows.end() && m_selectedRows.size() == 1) {
            at->flag = at->flag ? 0 : 1;
            return false;
        }
        for (CSelectedRow& r : m_selectedRows)
            r.flag = 1;
        if (at != m_selectedRows.end()) {
            m_selectedRows.erase(at);
            return true;
        }
        m_selectedRows.insert(m_selectedRows.begin(), CSelectedRow{row, 1});
        return false;
    }
    // The anchor is kept, so repeated Shift clicks pivot on the same row. With anchor 5 a click on
    // 3 selects 3, 4 and 5, stored as 5, 4, 3 because each goes in at the front. Hidden rows in
    // between are taken too.
    ClearRowSelection(false);
    if (m_anchorRow < 1)
        m_anchorRow = row;
    for (int r = std::min(m_anchorRow, row); r <= std::max(m_anchorRow, row); ++r)
        m_selectedRows.insert(m_selectedRows.begin(), CSelectedRow{r, 1});
    return false;
}

void CTimelineLayout::SelectFramesOfRows()
{
    ClearFrameSelection();
    if (m_selectedRows.empty() || !m_timeline)
        return;
    const CSelectedRow& first = m_selectedRows.front();
    const CLayerModel* firstLayer = m_timeline->FindLayer(GetRowLayerId(first.row));
    const int firstCount = firstLayer ? firstLayer->GetFrameCount() : 0;
    // The rectangle covers the newest selected row alone, while the blocks built below describe
    // the others as well.
    m_selectionRect = CCellRect{1, firstCount, first.row, first.row};
    for (const CSelectedRow& r : m_selectedRows) {
        const CLayerModel* layer = m_timeline->FindLayer(GetRowLayerId(r.row));
        if (!layer)
            break;
        // Frames count from 1, so the block 0..0 of a folder or an unflagged row holds no frame
        // yet still stands for its row.
        const bool frames = r.flag && !layer->IsFolder();
        m_frameSelection.push_back(CFrameBlock{frames ? 1 : 0, frames ? layer->GetFrameCount() : 0, r.row});
    }
}

std::vector<int> CTimelineLayout::GetSelectedLayerIds() const
{
    std::vector<int> ids;
    for (const CSelectedRow& r : m_selectedRows)
        ids.push_back(GetRowLayerId(r.row));
    return ids;
}

bool CTimelineLayout::OnLayerKey(bool up)
{
    if (m_selectedRows.empty() || m_shownRows.empty())
        return false;
    const int step = up ? -1 : 1;
    // The next shown row in the direction, or 0 past the end.
    const auto nextShown = [this, step](int row) {
        for (int r = row + step; r >= 1 && r <= static_cast<int>(m_rows.size()); r += step)
            if (!m_rows[r - 1]->hidden)
                return r;
        return 0;
    };
    // Tested for all rows before one moves: with rows 1 and 3 selected, Up finds nothing above row
    // 1 and leaves both in place.
    for (const CSelectedRow& r : m_selectedRows)
        if (!nextShown(r.row))
            return false;
    for (CSelectedRow& r : m_selectedRows)
        r.row = nextShown(r.row);
    for (int* row : {&m_currentRow, &m_anchorRow})
        if (int moved = *row >= 1 ? nextShown(*row) : 0)
            *row = moved;
    // Keep the current row in view.
    const auto shownIndex = [this](int row) {
        // The binary search needs m_shownRows in ascending order. It turns a row number into a
        // line index, so hidden rows do not count as lines.
        return static_cast<int>(std::lower_bound(m_shownRows.begin(), m_shownRows.end(), row) - m_shownRows.begin());
    };
    const int lines = std::max(1, (m_frameArea.height - RulerBand) / m_rowHeight);
    const int first = shownIndex(m_firstVisibleRow);
    // With 5 lines, first at index 0 and current at index 5, the list scrolls to index 1, which
    // puts the current row on the last line.
    const int current = shownIndex(m_currentRow);
    if (current < first)
        m_firstVisibleRow = m_currentRow;
    else if (current >= first + lines)
        m_firstVisibleRow = m_shownRows[static_cast<size_t>(current - lines + 1)];
    // Runs after the rows have moved, because the blocks are built from the new row numbers.
    SelectFramesOfRows();
    if (m_timeline)
        m_timeline->SetCurrentLayer(GetRowLayerId(m_currentRow));
    LayoutRows();
    return true;
}
