/*
 * Resolves a group element to its timeline and copies the elements of that timeline's first frame
 * on its first layer into another frame. PlaceGroupContent can follow the head pointers without
 * testing them because FindGroupTimeline returns null unless both that layer and that frame exist.
 */
#include "editing/BreakApartCommands.h"

#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"

const CTimelineModel* FindGroupTimeline(const CElementInst& group)
{
    const CMovieModel* movie = GetCurrentMovie();
    const CElementRef* ref = group.GetFirstRef();
    if (!movie || !ref || ref->m_kind != CElementRef::Group)
        return nullptr;
    const CTimelineModel* timeline = movie->FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id);
    const CLayerModel* layer = timeline ? timeline->GetLayers().GetHead() : nullptr;
    return layer && layer->GetFrames().GetHead() ? timeline : nullptr;
}

bool PlaceGroupContent(const CElementInst& group, CFrameModel& frame, std::vector<int>* ids)
{
    const CTimelineModel* timeline = FindGroupTimeline(group);
    if (!timeline)
        return false;
    std::vector<const CElementInst*> elements;
    for (const CElementInst* e = timeline->GetLayers().GetHead()->GetFrames().GetHead()->GetElements().GetHead(); e;
         e = e->GetNext())
        elements.push_back(e);
    // Each new element enters at the head: adding from the back keeps the
    // group's stacking order.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        CElementInst* copy = AddElementCopy(frame, **it);
        copy->TakeOuterPlacement(group, timeline->m_registrationX, timeline->m_registrationY);
        // The ids arrive in adding order, from the back of the list. A group holding A, B, C from
        // the head appends the ids of the copies of C, B and A.
        ids->push_back(copy->m_elementId);
    }
    return true;
}
