#include "model/movie/TimelineLayout.h"

#include "model/movie/TimelineModel.h"
#include "model/movie/TweenPairing.h"

void CTimelineLayout::Copy(const CTimelineLayout& other)
{
    m_rows.clear();
    for (const auto& row : other.m_rows)
        m_rows.emplace_back(row->Clone());
    m_selectedRows = other.m_selectedRows;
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
