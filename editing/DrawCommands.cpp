#include "editing/DrawCommands.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

void FinishDrawing(CElementInst* element)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (element && timeline) {
        timeline->ClearSelection();
        timeline->AddSelection(new CSelEntry(element->m_layerId, element->m_frameNumber, element->m_elementId, true));
        InvalidateCurrentTimeline();
        RedrawStage(true);
        RedrawTimeline();
    }
    RebuildMovieExplorer();
    AddHistory(UNDO_CAPTION_DRAW);
}
