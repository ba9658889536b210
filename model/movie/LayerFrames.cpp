// The frame editing of a layer and its tween spans.

#include "model/movie/LayerModel.h"

#include "model/movie/TimelineModel.h"
#include "model/movie/TweenPairing.h"

#include <algorithm>
#include <map>

namespace {

void MarkDirty(CFrameModel* keyframe)
{
    if (keyframe)
        keyframe->m_dirty = true;
}

// Marks the keyframe dirty and turns a set tween into a broken one: the span
// it tweened towards has changed.
void MarkDirtyBreakingTween(CFrameModel* keyframe)
{
    if (!keyframe)
        return;
    keyframe->m_dirty = true;
    if (keyframe->m_tweenState != 0)
        keyframe->m_tweenState = 1;
}

// The record becomes an empty keyframe whose span must be rebuilt.
void MakeBlank(CFrameModel* record, int mode)
{
    record->MakeKeyFrame();
    record->DeleteElements();
    if (record->m_tweenState != 0)
        record->m_tweenState = mode == 1 ? 2 : 1;
    record->m_dirty = true;
}

} // namespace

std::unique_ptr<CFrameModel> CLayerModel::NewRecord(bool keyframe)
{
    auto record = std::make_unique<CFrameModel>();
    record->m_keyframe = keyframe ? 1 : 0;
    // Numbered 0 until RenumberFrames numbers it: a new record is taken for
    // no frame that moved, whose guide attachments would follow it.
    ++m_frameSerial;
    record->m_layerId = m_id;
    return record;
}

CFrameModel* CLayerModel::AppendFrame(bool keyframe)
{
    auto frame = std::make_unique<CFrameModel>();
    frame->m_number = m_frames.GetCount() + 1;
    frame->m_keyframe = keyframe ? 1 : 0;
    frame->m_layerId = m_id;
    return m_frames.Append(std::move(frame));
}

void CLayerModel::ClearTimelineSelection()
{
    if (m_timeline)
        m_timeline->ClearSelection();
}

void CLayerModel::FinishEdit()
{
    RenumberFrames();
    UpdateTweens();
    m_displayList.clear();
}

CFrameModel* CLayerModel::InsertFrameAt(int n)
{
    CFrameModel* result;
    if (n == 1 || n <= m_frames.GetCount()) {
        if (m_frames.IsEmpty()) {
            result = m_frames.Append(NewRecord(true));
        } else {
            CFrameModel* after = GetFrame(std::max(n, 1));
            result = m_frames.InsertAfter(after, NewRecord(false));
            result->m_tweenState = after->m_tweenState;
        }
    } else {
        do
            result = m_frames.Append(NewRecord(m_frames.IsEmpty()));
        while (m_frames.GetCount() < n);
    }
    CFrameModel* owner = GetPrevKeyFrame(result);
    MarkDirty(owner ? owner : m_frames.GetHead());
    return result;
}

CFrameModel* CLayerModel::InsertFrameRecords(int n, int count, bool plain)
{
    if (count <= 0)
        return nullptr;
    CFrameModel* after = GetFrame(n - 1);
    CFrameModel* first = nullptr;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CFrameModel>();
        record->m_keyframe = plain ? 0 : 1;
        after = InsertRecord(after, std::move(record));
        if (!first)
            first = after;
    }
    return first;
}

CFrameModel* CLayerModel::InsertRecord(CFrameModel* after, std::unique_ptr<CFrameModel> record)
{
    record->m_layerId = m_id;
    record->m_number = 0;
    return m_frames.InsertAfter(after, std::move(record));
}

CFrameModel* CLayerModel::InsertFrame(int n)
{
    CFrameModel* record = InsertFrameAt(n);
    FinishEdit();
    return record;
}

void CLayerModel::InsertFrames(int n, int count)
{
    // The first record stays the layer's first keyframe; a position past the
    // end appends.
    if (m_frames.IsEmpty() || count <= 0)
        return;
    n = std::clamp(n, 2, m_frames.GetCount() + 1);
    CFrameModel* first = InsertFrameRecords(n, count, true);
    MarkDirty(GetPrevKeyFrame(first));
    FinishEdit();
}

void CLayerModel::InsertFrameAtCurrent(bool firstFrameOnly)
{
    int n = m_timeline ? m_timeline->GetFrameCount() : GetFrameCount();
    if (n < 1 || firstFrameOnly)
        n = 1;
    InsertFrameAt(n);
    FinishEdit();
}

void CLayerModel::RemoveFrame(int n)
{
    CFrameModel* record = GetFrame(n);
    if (!record)
        return;
    ClearTimelineSelection();
    CFrameModel* next = record->GetNext();
    if (n == 1) {
        if (next && !next->IsKeyFrame()) {
            // A frame of the span was removed, not the keyframe: its label,
            // script, tween settings and sound stay with the frames it showed.
            next->MakeKeyFrame();
            record->CopyKeyFrameSettingsTo(*next);
            next->m_sound = record->m_sound;
            next->m_dirty = true;
        } else if (next) {
            // The frames after it moved up a number: flagged, the rebuild
            // takes the layers a guide guides to them too.
            next->m_dirty = true;
        }
        m_frames.Detach(record);
    } else if (record->IsKeyFrame() && next && !next->IsKeyFrame()) {
        m_frames.Detach(next);
        record->m_dirty = true;
    } else {
        CFrameModel* owner = GetPrevKeyFrame(record);
        m_frames.Detach(record);
        MarkDirty(owner);
    }
    FinishEdit();
}

void CLayerModel::InsertKeyFrame(int n, int mode)
{
    if (n < 1)
        return;
    ClearTimelineSelection();
    CFrameModel* record = GetFrame(n);
    CFrameModel* affected;
    if (!record) {
        affected = InsertFrameAt(n);
    } else if (mode == 1 || !record->IsKeyFrame()) {
        affected = record;
        affected->MakeKeyFrame();
        affected->m_dirty = true;
    } else if (CFrameModel* next = record->GetNext(); next && !next->IsKeyFrame()) {
        affected = next;
        affected->MakeKeyFrame();
        affected->m_dirty = true;
    } else {
        affected = InsertFrameAt(next ? n : n + 1);
    }
    FinishEdit();
    // The update filled an inserted record with its owner's elements as they
    // stand at that frame; the new keyframe keeps them, and the tween before
    // it now ends on it.
    if (!affected->IsKeyFrame()) {
        affected->MakeKeyFrame();
        affected->m_dirty = true;
        UpdateTweens();
    }
}

void CLayerModel::InsertBlankKeyFrame(int n, int mode)
{
    if (n < 1)
        return;
    CFrameModel* record = GetFrame(n);
    if (!record) {
        InsertFrameAt(n)->MakeKeyFrame();
    } else if (mode == 1 || !record->IsKeyFrame()) {
        MakeBlank(record, mode);
        MarkDirtyBreakingTween(GetPrevKeyFrame(record));
    } else if (CFrameModel* next = record->GetNext(); next && !next->IsKeyFrame()) {
        MakeBlank(next, 0);
        MarkDirtyBreakingTween(record);
    } else {
        CFrameModel* inserted = InsertFrameAt(n);
        inserted->MakeKeyFrame();
        if (inserted->m_tweenState != 0)
            inserted->m_tweenState = 1;
        inserted->m_dirty = true;
    }
    FinishEdit();
}

void CLayerModel::ClearKeyFrame(int n)
{
    CFrameModel* record = GetFrame(n);
    if (!record || !record->IsKeyFrame())
        return;
    ClearTimelineSelection();
    record->DeleteElements();
    if (n == 1) {
        record->m_dirty = true;
    } else {
        record->m_keyframe = 0;
        MarkDirty(GetPrevKeyFrame(record));
    }
    FinishEdit();
}

CFrameModel* CLayerModel::MakeKeyFrameAt(int n)
{
    if (!GetFrame(n))
        InsertBlankKeyFrame(n, 1);
    CFrameModel* record = GetFrame(n);
    record->MakeKeyFrame();
    record->m_dirty = true;
    MarkDirty(GetPrevKeyFrame(record));
    return record;
}

void CLayerModel::ConvertToKeyFrame(int n)
{
    if (n < 1)
        return;
    MakeKeyFrameAt(n);
    // The display list stays: the next build takes again only the items
    // that the tweens or the change replaced.
    UpdateTweens();
}

void CLayerModel::ConvertToBlankKeyFrame(int n)
{
    if (n < 1)
        return;
    CFrameModel* record = MakeKeyFrameAt(n);
    record->DeleteElements();
    for (CFrameModel* f = record->GetNext(); f && !f->IsKeyFrame(); f = f->GetNext())
        f->DeleteElements();
    UpdateTweens();
    m_displayList.clear();
}

void CLayerModel::SetMotionTween(int n, uint8_t state)
{
    CFrameModel* keyframe = n < 1 ? nullptr : GetPrevKeyFrame(GetFrame(n + 1));
    if (!keyframe)
        return;
    keyframe->m_tweenState = state;
    keyframe->m_dirty = true;
    UpdateTweens();
    m_displayList.clear();
}

void CLayerModel::UpdateTweens()
{
    CFrameModel* keyframe = m_frames.GetHead();
    while (keyframe && !keyframe->IsKeyFrame())
        keyframe = keyframe->GetNext();
    // A tween ends on the next keyframe: whatever changed that keyframe
    // changes the in-between frames before it too, whichever road flagged
    // it. The keyframe before is built once, before or after its end.
    CFrameModel* before = nullptr;
    const CFrameModel* prior = nullptr;
    bool beforeBuilt = false;
    bool rebuilt = false;
    while (keyframe) {
        CFrameModel* next = keyframe->GetNextKeyFrame();
        const bool changed = keyframe->m_dirty;
        rebuilt = rebuilt || changed;
        if (changed) {
            if (before && !beforeBuilt && before->IsTweened())
                BuildTween(before, keyframe, prior);
            BuildTween(keyframe, next, before);
            // A keyframe followed by another has no span to build; its
            // flag is spent all the same, so no later update builds the
            // tween before it again.
            keyframe->m_dirty = false;
        }
        prior = before;
        before = keyframe;
        beforeBuilt = changed;
        keyframe = next;
    }
    // The layers this guide guides walk its paths: a change of its frames
    // or elements moves their in-between frames too, whichever layer the
    // command acted on.
    if (rebuilt && m_type == Guide)
        RetweenGuidedLayers();
}

void CLayerModel::RebuildTweens()
{
    for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
        if (f->IsKeyFrame())
            f->m_dirty = true;
    UpdateTweens();
}

void CLayerModel::RetweenGuidedLayers()
{
    if (!m_timeline)
        return;
    for (CLayerModel* layer = m_timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (layer->m_type == Guided && layer->m_guideId == m_id)
            layer->RebuildTweens();
}

void CLayerModel::BuildTween(CFrameModel* k, CFrameModel* e, const CFrameModel* prior)
{
    if (!k || k == e || k->GetNext() == e)
        return;
    k->m_dirty = false;
    if (k->IsTweened()) {
        // The end keyframe's own span copied the origin ids it had: rebuild it.
        const CFrameModel* after = e ? e->GetNextKeyFrame() : nullptr;
        if (e && PairByPosition(prior ? &prior->GetElements() : nullptr, k->GetElements(), e->GetElements(),
                                after ? &after->GetElements() : nullptr))
            e->m_dirty = true;
        // A tween whose end holds no partner of its elements is broken,
        // whichever command took the partners away, and works again where
        // a command gave it one: its frames say which on every layer
        // rebuilt, not only where the frame grid last marked them.
        k->m_tweenState = TweenSpanState(*k, e);
    }
    for (CFrameModel* p = k->GetNext(); p && p != e; p = p->GetNext()) {
        p->m_tweenState = k->m_tweenState;
        p->m_dirty = false;
        p->m_keyframe = 0;
        p->m_actions = k->m_actions;
        p->CopyElementsFrom(k->GetElements(), true);
    }
    if (k->IsTweened() && e)
        InterpolateTween(k, e, k->GetSpan() + 1);
}

void CLayerModel::RenumberFrames()
{
    std::map<int, int> moved;
    int number = 1;
    for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext(), ++number) {
        // Elements carry their record's number, so only records that moved
        // need their elements visited: an edit touches the frames after it.
        if (f->m_number == number)
            continue;
        moved[f->m_number] = number;
        f->m_number = number;
        for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
            e->m_frameNumber = number;
    }
    if (m_type == Guide && m_timeline && !moved.empty())
        RemapGuideFrames(moved);
}

void CLayerModel::LeaveGuide()
{
    if (m_type != Guided)
        return;
    m_type = Normal;
    m_guideId = 0;
    RebuildTweens();
    ClearDisplayList();
}

void CLayerModel::ReleaseFromGuide()
{
    if (m_type != Guided)
        return;
    const int guideId = m_guideId;
    for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
        for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
            if (e->IsGuideAttached() && e->m_guideLayerId == guideId)
                e->DetachGuide();
    LeaveGuide();
}

void CLayerModel::RemapGuideFrames(const std::map<int, int>& moved)
{
    // All numbers are mapped in one pass, so a frame that took the old
    // number of another is not mapped twice.
    for (CLayerModel* layer = m_timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        if (layer->m_type != Guided)
            continue;
        for (CFrameModel* f = layer->m_frames.GetHead(); f; f = f->GetNext())
            for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                if (e->IsGuideAttached() && e->m_guideLayerId == m_id)
                    if (const auto it = moved.find(e->m_guideFrame); it != moved.end())
                        e->m_guideFrame = it->second;
    }
}
