#include "editing/FrameCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditingStrings.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"

#include <algorithm>

namespace {

// The keyframe starts a tween: its span is re-interpolated.
void MarkTweenStart(CFrameModel* keyframe)
{
    if (keyframe && keyframe->IsTweened())
        keyframe->m_dirty = true;
}

// How near a guide must come, and the slack of the boxes tried, in pixels.
constexpr double kGuideReach = 11.0;
constexpr double kGuideBoxSlack = 3.0;

bool InGrownBox(double x, double y, std::initializer_list<CPointD> corners)
{
    double left = corners.begin()->x, right = left, top = corners.begin()->y, bottom = top;
    for (const CPointD& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return x >= left - kGuideBoxSlack && x <= right + kGuideBoxSlack && y >= top - kGuideBoxSlack
        && y <= bottom + kGuideBoxSlack;
}

// Keeps the foot on the piece when it is nearer than the best so far.
void TryGuidePiece(const CPointD& a, const CPointD& b, double x, double y, double* best, CPointD* foot)
{
    double fx = 0, fy = 0;
    const double distance = PerpendicularFoot(a.x, a.y, b.x, b.y, x, y, &fx, &fy);
    if (distance < *best) {
        *best = distance;
        *foot = {fx, fy};
    }
}

// The best foot point of one guide item; false when none comes in reach.
bool SnapToGuideItem(const CDisplayItem& item, double x, double y, CPointD* foot)
{
    double best = kGuideReach;
    bool found = false;
    for (const CPathContour* contour = item.GetFirstContour(); contour; contour = contour->GetNext()) {
        for (const CPathSegment* s = contour->m_segments.GetHead(); s; s = s->GetNext()) {
            const CSegmentPoints& p = s->m_view;
            const double before = best;
            if (s->IsStraight()) {
                if (InGrownBox(x, y, {p.start, p.end}))
                    TryGuidePiece(p.start, p.end, x, y, &best, foot);
            } else if (InGrownBox(x, y, {p.start, p.end, p.control})) {
                CPointD from = p.start;
                for (const CPointD& to : p.points) {
                    TryGuidePiece(from, to, x, y, &best, foot);
                    from = to;
                }
                TryGuidePiece(from, p.end, x, y, &best, foot);
            }
            found = found || best < before;
            if (best < 1.0)
                return true;
        }
    }
    return found;
}

} // namespace

void MakeKeyFrameAt(int layerId, int frameNumber)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->FindLayer(layerId) : nullptr;
    CFrameModel* record = layer ? layer->FindFrameByNumber(frameNumber) : nullptr;
    if (!record)
        return;
    record->m_keyframe = 1;
    record->m_dirty = true;
    CFrameModel* before = layer->GetPrevKeyFrame(record);
    MarkTweenStart(before ? before : layer->GetFrames().GetHead());
    layer->UpdateTweens();
}

CFrameModel* EnsureKeyFrameAtPlayhead()
{
    CLayerModel* layer = GetCurrentLayer();
    CFrameModel* record = layer ? GetFrameRecord(true) : nullptr;
    if (!record || record->IsKeyFrame())
        return record;
    record->m_keyframe = 1;
    record->m_dirty = true;
    layer->RenumberFrames();
    layer->UpdateTweens();
    return record;
}

CFrameModel* MarkCurrentTweenDirty()
{
    CLayerModel* layer = GetCurrentLayer();
    CFrameModel* record = layer ? GetFrameRecord(true) : nullptr;
    if (!record)
        return nullptr;
    CFrameModel* owner = layer->GetFrames().GetHead();
    for (CFrameModel* f = owner; f && f != record; f = f->GetNext())
        if (f->IsKeyFrame())
            owner = f;
    if (owner->IsKeyFrame())
        MarkTweenStart(owner);
    if (record->IsKeyFrame())
        MarkTweenStart(record);
    layer->UpdateTweens();
    return record;
}

void SetFrameSound(int soundId)
{
    CLayerModel* layer = GetCurrentLayer();
    if (!layer)
        return;
    CFrameModel* record = GetFrameRecord(true);
    CFrameModel* keyframe = record ? FindLayerKeyFrame(layer, record) : nullptr;
    if (!keyframe) {
        AfxMessageBox(IDS_NO_CURRENT_FRAME, MB_ICONERROR);
        return;
    }
    CFrameSound& sound = keyframe->m_sound;
    sound.Set(soundId, sound.m_sync, sound.m_loops, sound.m_effect);
    keyframe->m_dirty = true;
    layer->UpdateTweens();
}

bool SnapToMotionGuide(double x, double y, double* outX, double* outY, int* layerId, int* frameNumber,
                       int* elementId)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    const CSelEntry* head = GetSelectionList();
    CLayerModel* layer = head ? timeline->FindLayer(head->m_layerId) : nullptr;
    CLayerModel* guide = layer && layer->m_guideId ? timeline->FindLayer(layer->m_guideId) : nullptr;
    if (!guide)
        return false;
    CPointD foot;
    const CDisplayItem* hit =
        guide->ForEachDisplayItem([&](const CDisplayItem& item) { return SnapToGuideItem(item, x, y, &foot); });
    if (!hit)
        return false;
    *outX = foot.x;
    *outY = foot.y;
    *layerId = hit->m_layerId;
    *frameNumber = hit->m_frame;
    *elementId = hit->m_elementId;
    return true;
}
