// The layer that holds the selection, and showing the selection's layer
// and frame in the timeline.

#include "editing/SelectionCommands.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"

namespace {

// The 1-based row of the layer in the layout; 0 when it has none.
int RowOfLayer(const CTimelineLayout& layout, int layerId)
{
    for (int row = 1; row <= static_cast<int>(layout.GetRows().size()); ++row)
        if (layout.GetRowLayerId(row) == layerId)
            return row;
    return 0;
}

// The layout's selection becomes the cell of the layer's row at the frame.
void SelectCell(CTimelineModel& timeline, int layerId, int frame)
{
    CTimelineLayout& layout = timeline.GetLayout();
    const int row = RowOfLayer(layout, layerId);
    if (row > 0) {
        layout.SelectSingleRow(row);
        layout.SelectCell(row, frame);
        layout.m_anchorRow = row;
        layout.m_currentRow = row;
    }
    layout.m_selectedFrame = frame;
}

// Some entry of the selection names an element of the layer.
bool HoldsSelection(const CLayerModel& layer)
{
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (entry->m_layerId == layer.m_id && GetSelectionEntryElement(entry))
            return true;
    return false;
}

} // namespace

CLayerModel* FindSelectionLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    if (CLayerModel* current = timeline->GetCurrentLayer(); current && HoldsSelection(*current))
        return current;
    // The layer list runs from the top layer down.
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (HoldsSelection(*layer))
            return layer;
    return nullptr;
}

void GoToSelection(const CSelEntry* head)
{
    const CSelEntry* primary = head;
    while (primary && !primary->m_primary)
        primary = primary->GetNext();
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!primary || !timeline || !timeline->FindLayer(primary->m_layerId))
        return;
    timeline->SetCurrentLayer(primary->m_layerId);
    timeline->SetSelectedFrame(primary->m_frame);
    timeline->SetCurrentFrame(primary->m_frame);
    SelectCell(*timeline, primary->m_layerId, primary->m_frame);
}

void SelectCurrentFrameCell()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->GetCurrentLayer() : nullptr;
    const CFrameModel* record = layer ? layer->GetFrame(timeline->GetCurrentFrame()) : nullptr;
    if (record)
        SelectCell(*timeline, layer->m_id, record->m_number);
}

void SelectCurrentLayerRow()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!layer)
        return;
    CTimelineLayout& layout = timeline->GetLayout();
    layout.ClearFrameSelection();
    const int row = RowOfLayer(layout, layer->m_id);
    if (row > 0)
        layout.SelectSingleRow(row);
    layout.m_anchorRow = -1;
}
