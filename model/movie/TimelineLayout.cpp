#include "model/movie/TimelineLayout.h"

#include "model/movie/TimelineModel.h"
#include "model/movie/TweenPairing.h"

#include <algorithm>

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
    m_frameAreaWidth = other.m_frameAreaWidth;
    m_rowHeight = other.m_rowHeight;
    m_currentFrame = other.m_currentFrame;
    m_selectedFrame = other.m_selectedFrame;
}

void CTimelineLayout::Rebuild(CTimelineModel* timeline)
{
    if (!timeline)
        return;
    m_rows.clear();
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        auto row = std::make_unique<CTimelineRow>();
        row->layerId = layer->m_id;
        m_rows.push_back(std::move(row));
    }
    m_currentFrame = timeline->GetCurrentFrame();
    m_selectedFrame = timeline->GetSelectedFrame();
    const CLayerModel* current = timeline->GetCurrentLayer();
    m_currentRow = current ? current->m_row : 0;
    m_rowCount = static_cast<int>(m_rows.size());
    if (!current)
        return;
    CFrameModel* keyframe = current->GetFrames().GetHead();
    while (keyframe && !keyframe->IsKeyFrame())
        keyframe = keyframe->GetNext();
    while (keyframe) {
        CFrameModel* next = keyframe->GetNextKeyFrame();
        if (keyframe->IsTweened()) {
            const uint8_t state = next && HasTweenPartner(keyframe->GetElements(), next->GetElements()) ? 2 : 1;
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

// The first block of the row, its frames put in order; null without one.
CFrameBlock* FirstBlockOfRow(std::vector<CFrameBlock>& blocks, int row)
{
    for (CFrameBlock& block : blocks)
        if (block.row == row) {
            if (block.firstFrame > block.lastFrame)
                std::swap(block.firstFrame, block.lastFrame);
            return &block;
        }
    return nullptr;
}

} // namespace

void CTimelineLayout::AddFrameRange(int mode, int rowA, int rowB, int frameA, int frameB)
{
    const int r1 = std::min(rowA, rowB), r2 = std::max(rowA, rowB);
    const int f1 = std::min(frameA, frameB), f2 = std::max(frameA, frameB);
    std::vector<CFrameBlock>& blocks = m_frameSelection;
    for (int row = r1; row <= r2; ++row) {
        // Blocks added for this row wait until its own block was changed:
        // adding first could move the block in memory.
        std::vector<CFrameBlock> added;
        auto add = [&added, row](int first, int last) { added.push_back(CFrameBlock{first, last, row}); };
        CFrameBlock* block = FirstBlockOfRow(blocks, row);
        if (!block) {
            add(f1, f2);
        } else if (mode != 2) {
            const int b1 = block->firstFrame, b2 = block->lastFrame;
            if (b1 == f1 && b2 == f2)
                continue;
            if (b2 + 1 < f1 || f2 + 1 < b1)
                add(f1, f2);
            else
                *block = CFrameBlock{std::min(b1, f1), std::max(b2, f2), row};
        } else {
            const int b1 = block->firstFrame, b2 = block->lastFrame;
            auto set = [block, row](int first, int last) { *block = CFrameBlock{first, last, row}; };
            bool removed = false;
            if (f1 < b1) {
                if (f2 + 1 < b1) {
                    add(f1, f2);
                } else if (f2 + 1 == b1) {
                    set(f1, b2);
                } else if (f2 < b2) {
                    add(f1, b1 - 1);
                    set(f2 + 1, b2);
                } else if (f2 == b2) {
                    set(f1, b1 - 1);
                } else {
                    add(f1, b1 - 1);
                    set(b2 + 1, f2);
                }
            } else if (f1 == b1) {
                if (f2 < b2)
                    set(f2 + 1, b2);
                else if (f2 == b2)
                    removed = true;
                else
                    set(b2 + 1, f2);
            } else if (f1 <= b2) {
                if (f2 < b2) {
                    add(b1, f1 - 1);
                    set(f2 + 1, b2);
                } else if (f2 == b2) {
                    set(b1, f1 - 1);
                } else {
                    add(b1, f1 - 1);
                    set(b2 + 1, f2);
                }
            } else if (f1 == b2 + 1) {
                set(b1, f2);
            } else {
                add(f1, f2);
            }
            if (removed) {
                blocks.erase(blocks.begin() + (block - blocks.data()));
                // Toggling away the only selected range leaves it selected.
                if (blocks.empty())
                    add(f1, f2);
            }
        }
        blocks.insert(blocks.begin(), added.rbegin(), added.rend());
    }
}

void CTimelineLayout::ExtendSelectionTo(int row, int frame)
{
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
    return int(m_frameSelection.size()) == highRow - lowRow + 1;
}
