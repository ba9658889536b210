/*
 * Maps a timeline's layers to numbered rows and keeps the row and frame selections. Rebuild makes
 * the rows in list order, so row n is m_rows[n - 1], and it has to run again after the layers
 * change before row numbers are looked up. The frame selection is a list of blocks that
 * AddFrameRange rewrites row by row: it takes a row's blocks out as ordered ranges, joins or
 * toggles them, and puts the result back at the front. The drag rectangles are stored beside the
 * blocks, so a method that moves one has to move the other.
 */
#include "model/movie/TimelineLayout.h"

#include "model/movie/TimelineModel.h"
#include "model/movie/TweenPairing.h"

#include <algorithm>

// m_timeline is not copied: the layout stays bound to its own timeline, or to none until Rebuild.
// The rows are cloned because each layout owns its own.
void CTimelineLayout::Copy(const CTimelineLayout& other)
{
    m_rows.clear();
    for (const auto& row : other.m_rows)
        m_rows.emplace_back(row->Clone());
    m_selectedRows = other.m_selectedRows;
    m_frameSelection = other.m_frameSelection;
    m_selectionRect = other.m_selectionRect;
    m_lastSelectionRect = other.m_lastSelectionRect;
    m_firstVisibleRow = other.m_firstVisibleRow;
    m_currentRow = other.m_currentRow;
    m_anchorRow = other.m_anchorRow;
    m_rowCount = other.m_rowCount;
    m_cellWidth = other.m_cellWidth;
    m_firstVisibleFrame = other.m_firstVisibleFrame;
    m_frameRange = other.m_frameRange;
    m_frameArea = other.m_frameArea;
    m_layerArea = other.m_layerArea;
    m_shownRows = other.m_shownRows;
    m_rowHeight = other.m_rowHeight;
    m_currentFrame = other.m_currentFrame;
    m_selectedFrame = other.m_selectedFrame;
}

void CTimelineLayout::Rebuild(CTimelineModel* timeline)
{
    if (!timeline)
        return;
    m_timeline = timeline;
    m_rows.clear();
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        auto row = std::make_unique<CTimelineRow>();
        row->layerId = layer->m_id;
        row->hidden = layer->m_hidden;
        row->folder = layer->IsFolder();
        m_rows.push_back(std::move(row));
    }
    m_currentFrame = timeline->GetCurrentFrame();
    m_selectedFrame = timeline->GetSelectedFrame();
    CLayerModel* current = timeline->GetCurrentLayer();
    m_currentRow = current ? current->m_row : 0;
    m_rowCount = static_cast<int>(m_rows.size());
    // Button states are wide cells; other timelines never keep them.
    if (timeline->m_kind == CTimelineModel::Button)
        m_cellWidth = ButtonCellWidth;
    else if (m_cellWidth == ButtonCellWidth)
        m_cellWidth = DefaultCellWidth;
    LayoutRows();
    MarkTweenSpans(current);
}

void CTimelineLayout::MarkTweenSpans(CLayerModel* layer)
{
    if (!layer)
        return;
    CFrameModel* keyframe = layer->GetFrames().GetHead();
    // Frames ahead of the first keyframe belong to no span and are skipped.
    while (keyframe && !keyframe->IsKeyFrame())
        keyframe = keyframe->GetNext();
    while (keyframe) {
        CFrameModel* next = keyframe->GetNextKeyFrame();
        if (keyframe->IsTweened()) {
            const uint8_t state = TweenSpanState(*keyframe, next);
            // Marks the keyframe and all frames up to the next one. After the last keyframe next
            // is null, so the span runs to the end of the layer.
            for (CFrameModel* f = keyframe; f != next; f = f->GetNext())
                f->m_tweenState = state;
        }
        keyframe = next;
    }
}

void CTimelineLayout::ClearRowSelection(bool resetAnchor)
{
    m_selectedRows.clear();
    if (resetAnchor)
        m_anchorRow = -1;
}

void CTimelineLayout::SelectRow(int row)
{
    m_selectedRows.assign(1, CSelectedRow{row, 1});
    m_anchorRow = row;
}

// No limits are applied, so the caller has to pick offsets that keep rows and frames in range.
void CTimelineLayout::OffsetFrameSelection(int rows, int frames)
{
    for (CFrameBlock& block : m_frameSelection)
        block = CFrameBlock{block.firstFrame + frames, block.lastFrame + frames, block.row + rows};
    for (CCellRect* r : {&m_selectionRect, &m_lastSelectionRect})
        *r = CCellRect{r->anchorFrame + frames, r->endFrame + frames, r->anchorRow + rows, r->endRow + rows};
}

void CTimelineLayout::SelectSingleRow(int row)
{
    ClearFrameSelection();
    ClearRowSelection(true);
    // Flag 0 selects the row without its frames, unlike SelectRow, which sets 1.
    m_selectedRows.insert(m_selectedRows.begin(), CSelectedRow{row, 0});
    m_currentRow = row;
    m_anchorRow = row;
}

int CTimelineLayout::GetRowLayerId(int row) const
{
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return -1;
    return m_rows[row - 1]->layerId;
}

void CTimelineLayout::SelectCell(int row, int frame)
{
    m_frameSelection.assign(1, CFrameBlock{frame, frame, row});
    m_selectionRect = m_lastSelectionRect = CCellRect{frame, frame, row, row};
}

namespace {

// The row's ranges, ordered by first frame, taken out of the blocks.
std::vector<std::pair<int, int>> TakeRowRanges(std::vector<CFrameBlock>& blocks, int row)
{
    std::vector<std::pair<int, int>> ranges;
    std::erase_if(blocks, [&ranges, row](const CFrameBlock& b) {
        if (b.row != row)
            return false;
        // A block may hold its two frames in either order, so they are put in order before the
        // ranges are sorted and joined.
        ranges.emplace_back(std::min(b.firstFrame, b.lastFrame), std::max(b.firstFrame, b.lastFrame));
        return true;
    });
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

// Ordered ranges joined where they overlap or touch.
std::vector<std::pair<int, int>> JoinRanges(const std::vector<std::pair<int, int>>& ranges)
{
    // Needs its input sorted by first frame, as it compares only with the last joined range. 1-3
    // and 4-6 become 1-6, while 1-3 and 5-6 stay apart. The larger end is kept in case a range
    // lies inside the one before.
    std::vector<std::pair<int, int>> joined;
    for (const auto& range : ranges)
        if (!joined.empty() && range.first <= joined.back().second + 1)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    return joined;
}

// The frames of the ranges that lie in exactly one of the ranges and the
// toggled range f1..f2, as ordered ranges.
std::vector<std::pair<int, int>> ToggleRanges(const std::vector<std::pair<int, int>>& ranges, int f1, int f2)
{
    // Boundaries where membership flips; overlapping blocks count once.
    std::vector<std::pair<int, int>> edges;
    for (const auto& range : JoinRanges(ranges)) {
        edges.emplace_back(range.first, 1);
        edges.emplace_back(range.second + 1, -1);
    }
    edges.emplace_back(f1, 1);
    edges.emplace_back(f2 + 1, -1);
    // At equal frames the -1 edge sorts before the +1 edge, so a range that ends where the next
    // begins closes first and depth does not reach 2.
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<int, int>> result;
    int depth = 0;
    // Depth 1 means inside exactly one of the two sides. Toggling 5-6 in 3-8 gives edges at 3, 5,
    // 7 and 9 with depths 1, 2, 1, 0, so 3-4 and 7-8 remain. Edges at the same frame give no
    // range, as next is not greater.
    for (size_t i = 0; i < edges.size(); ++i) {
        depth += edges[i].second;
        const int next = i + 1 < edges.size() ? edges[i + 1].first : edges[i].first;
        if (depth == 1 && next > edges[i].first)
            result.emplace_back(edges[i].first, next - 1);
    }
    // Ranges that meet at a flip are still one run of selected frames.
    return JoinRanges(result);
}

} // namespace

void CTimelineLayout::AddFrameRange(int mode, int rowA, int rowB, int frameA, int frameB)
{
    const int r1 = std::min(rowA, rowB);
    int r2 = std::max(rowA, rowB);
    const int f1 = std::min(frameA, frameB), f2 = std::max(frameA, frameB);
    // A collapsed folder's frames stand for the rows it hides.
    if (r1 == r2 && r1 >= 1 && r1 <= static_cast<int>(m_rows.size()) && m_rows[r1 - 1]->folder)
        while (r2 < static_cast<int>(m_rows.size()) && m_rows[r2]->hidden)
            ++r2;
    std::vector<CFrameBlock>& blocks = m_frameSelection;
    for (int row = r1; row <= r2; ++row) {
        std::vector<std::pair<int, int>> ranges = TakeRowRanges(blocks, row);
        if (mode == 2) {
            // This row's blocks were already taken out, so an empty list here means that no other
            // row has a selection either.
            ranges = ToggleRanges(ranges, f1, f2);
            // Toggling away the only selected range leaves it selected.
            if (ranges.empty() && blocks.empty())
                ranges.emplace_back(f1, f2);
        } else {
            ranges.emplace_back(f1, f2);
            std::sort(ranges.begin(), ranges.end());
            ranges = JoinRanges(ranges);
        }
        std::vector<CFrameBlock> rowBlocks;
        for (const auto& [first, last] : ranges)
            rowBlocks.push_back(CFrameBlock{first, last, row});
        // The row's blocks stay in ascending order among themselves, but later rows land ahead of
        // earlier ones: rows 2 to 4 end up as 4, 3, 2.
        blocks.insert(blocks.begin(), rowBlocks.begin(), rowBlocks.end());
    }
}

void CTimelineLayout::ExtendSelectionTo(int row, int frame)
{
    // Only the rectangle changes. The anchor comes from the last completed selection, so further
    // Shift clicks start from the same cell.
    m_selectionRect = CCellRect{m_lastSelectionRect.anchorFrame, frame, m_lastSelectionRect.anchorRow, row};
}

bool CTimelineLayout::IsFrameSelected(int row, int frame) const
{
    return std::any_of(m_frameSelection.begin(), m_frameSelection.end(), [row, frame](const CFrameBlock& b) {
        return b.row == row && std::min(b.firstFrame, b.lastFrame) <= frame &&
               frame <= std::max(b.firstFrame, b.lastFrame);
    });
}

bool CTimelineLayout::IsSelectionRectangular() const
{
    if (m_frameSelection.empty())
        return false;
    const CFrameBlock& head = m_frameSelection.front();
    int lowRow = head.row, highRow = head.row;
    for (const CFrameBlock& block : m_frameSelection) {
        if (block.firstFrame != head.firstFrame || block.lastFrame != head.lastFrame)
            return false;
        lowRow = std::min(lowRow, block.row);
        highRow = std::max(highRow, block.row);
    }
    // With equal frame ranges, the rows are consecutive when there are as many blocks as rows
    // spanned: rows 2, 3 and 5 give 3 blocks against a span of 4 and fail. This relies on no row
    // carrying the same block twice.
    return int(m_frameSelection.size()) == highRow - lowRow + 1;
}
