/*
 * Preserves what a plain frame shows across an edit of earlier frames. The constructor clones the
 * elements and tween state before the edit; Keep compares them afterwards and, if they differ,
 * turns the record into a keyframe that takes over the clones. The record is held by plain
 * pointer, so it must outlive the edit.
 */
#include "model/movie/ShownFrame.h"

#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"

namespace {

bool ShowTheSame(const CModelList<CElementInst>& a, const CModelList<CElementInst>& b, const CMovieModel& movie)
{
    if (a.GetCount() != b.GetCount())
        return false;
    // Elements are compared pairwise in list order, so the same elements stacked differently count
    // as a change.
    for (const CElementInst *x = a.GetHead(), *y = b.GetHead(); x && y; x = x->GetNext(), y = y->GetNext())
        if (!x->ShowsTheSameAs(*y, movie))
            return false;
    return true;
}

} // namespace

CShownFrame::CShownFrame(const CLayerModel& layer, int n)
{
    CFrameModel* record = layer.GetFrame(n);
    if (!record || record->IsKeyFrame())
        return;
    m_record = record;
    m_tweenState = record->m_tweenState;
    for (const CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext())
        m_shown.Append(e->Clone());
}

bool CShownFrame::Keep(CLayerModel& layer, const CMovieModel& movie)
{
    // The edit may itself have made the record a keyframe, whose own content must not be replaced.
    if (!m_record || m_record->IsKeyFrame() || ShowTheSame(m_record->GetElements(), m_shown, movie))
        return false;
    m_record->MakeKeyFrame();
    m_record->m_tweenState = m_tweenState;
    m_record->DeleteElements();
    // The copies it showed become the keyframe's own elements; their ids
    // left the layer with the copies the rebuild replaced.
    for (CElementInst* e = m_shown.GetHead(); e; e = e->GetNext()) {
        e->m_frameNumber = m_record->m_number;
        e->m_layerId = layer.m_id;
    }
    m_record->GetElements().AppendList(m_shown);
    m_record->m_dirty = true;
    // Runs last, so that the spans are built from the new keyframe with its elements already in
    // place.
    layer.UpdateTweens();
    return true;
}
