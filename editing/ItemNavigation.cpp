#include "editing/ItemNavigation.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

int GoToItemRef(int timelineKind, int timelineId, int layerId, int frameNumber, int elementId)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = movie ? movie->FindTimeline(timelineKind, timelineId) : nullptr;
    if (!timeline)
        return 0;
    movie->SetCurrentTimeline(timeline);
    // An unknown layer leaves the timeline's first layer current.
    timeline->SetCurrentLayer(layerId);
    CLayerModel* layer = timeline->GetCurrentLayer();
    if (!layer)
        return 1;
    CFrameModel* frame = layer->FindFrameByNumber(frameNumber);
    if (!frame)
        frame = layer->GetFrame(1);
    if (!frame)
        return 1;
    timeline->SetCurrentFrame(frame->m_number);
    if (elementId && frame->FindElement(elementId)) {
        timeline->ClearSelection();
        timeline->AddSelection(new CSelEntry(layer->m_id, frame->m_number, elementId, true));
    }
    return 1;
}
