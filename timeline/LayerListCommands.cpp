// The layer list's Delete Layer and Cut Layer.

#include "timeline/TimeLineView.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <vector>

void CLayerView::OnDeleteLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CTimelineLayout* layout = RebuildCurrentLayout();
    if (!layout)
        return;
    // The ids first: each deletion renumbers the rows.
    std::vector<int> ids;
    for (const CSelectedRow& row : layout->GetSelectedRows())
        ids.push_back(layout->GetRowLayerId(row.row));
    const int before = timeline->GetLayers().GetCount();
    for (int id : ids)
        timeline->DeleteLayer(id);
    FinishLayerRemoval(before);
}

void CLayerView::OnCutLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const int before = timeline->GetLayers().GetCount();
    timeline->CutCurrentLayer();
    FinishLayerRemoval(before);
}

void CLayerView::FinishLayerRemoval(int layersBefore)
{
    if (GetCurrentTimeline()->GetLayers().GetCount() == layersBefore)
        return;
    DeleteUnusedShapes();
    if (CTimelineLayout* layout = RebuildCurrentLayout())
        layout->m_selectionRect.anchorFrame = layout->m_selectionRect.endFrame = 0;
    if (CTimelineViewBase* view = GetCurrentTimelineView())
        view->UpdateScrollBars();
    Refresh();
    RedrawTimeline();
    RedrawStage(true);
    RebuildMovieExplorer();
    AddHistory(UNDO_CAPTION_DELETE_LAYER);
}
