/*
 * Stores ids instead of pointers to parts of the movie and looks them up again at each call. The
 * getters form a chain, element through frame, layer and timeline, so a level that is unset or no
 * longer found makes it and those below it null. Only the movie is held by pointer, and it must
 * outlive its use here.
 */
#include "model/movie/ItemRef.h"

#include "model/movie/MovieModel.h"

CItemRef::CItemRef(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer,
                   const CFrameModel* frame, const CElementInst* element)
{
    m_movie = movie;
    if (timeline)
        SetTimeline(timeline);
    SetLayer(layer);
    SetFrame(frame);
    SetElement(element);
}

void CItemRef::Set(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer,
                   const CFrameModel* frame, const CElementInst* element)
{
    m_movie = movie;
    SetTimeline(timeline);
    SetLayer(layer);
    SetFrame(frame);
    SetElement(element);
}

void CItemRef::SetTimeline(const CTimelineModel* timeline)
{
    if (!timeline)
        return;
    m_timelineId = timeline->m_id;
    m_timelineKind = timeline->m_kind;
}

// Null stores 0, which GetLayer takes as unset; frames and elements work the same way.
void CItemRef::SetLayer(const CLayerModel* layer)
{
    m_layerId = layer ? layer->m_id : 0;
}

void CItemRef::SetFrame(const CFrameModel* frame)
{
    m_frameNumber = frame ? frame->m_number : 0;
}

void CItemRef::SetElement(const CElementInst* element)
{
    m_elementId = element ? element->m_elementId : 0;
}

// The kind goes with the id because the movie looks timelines up by both.
CTimelineModel* CItemRef::GetTimeline() const
{
    if (!m_movie || m_timelineId <= 0)
        return nullptr;
    return m_movie->FindTimeline(m_timelineKind, m_timelineId);
}

CLayerModel* CItemRef::GetLayer() const
{
    CTimelineModel* timeline = GetTimeline();
    return timeline && m_layerId > 0 ? timeline->FindLayer(m_layerId) : nullptr;
}

CFrameModel* CItemRef::GetFrame() const
{
    CLayerModel* layer = GetLayer();
    return layer && m_frameNumber > 0 ? layer->GetFrame(m_frameNumber) : nullptr;
}

CElementInst* CItemRef::GetElement() const
{
    CFrameModel* frame = GetFrame();
    return frame && m_elementId > 0 ? frame->FindElement(m_elementId) : nullptr;
}
