#include "editing/DrawCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

void FinishDrawing(CElementInst* element)
{
    // Inside the drawing's scope this adds to its step; alone, the new
    // element is the step.
    CEditScope scope(UNDO_CAPTION_DRAW);
    CTimelineModel* timeline = GetCurrentTimeline();
    if (element && timeline) {
        timeline->ClearSelection();
        timeline->AddSelection(std::make_unique<CSelEntry>(element->m_layerId, element->m_frameNumber, element->m_elementId, true));
        scope.Changed(EditRefresh::Display | EditRefresh::Stage | EditRefresh::Timeline);
    }
    scope.Refresh(EditRefresh::Explorer);
}
