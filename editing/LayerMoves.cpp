#include "editing/LayerMoves.h"

#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

bool IsLeader(const CLayerModel& layer)
{
    return layer.m_type == CLayerModel::Guide || layer.m_type == CLayerModel::Mask;
}

bool IsGroupLeader(const CLayerModel& layer)
{
    return IsLeader(layer) || layer.IsFolder();
}

// The last layer of the block that moves with the layer: a guide's or a
// mask's last follower, a folder's last nested layer, else the layer.
CLayerModel* BlockEnd(CLayerModel* layer)
{
    CLayerModel* last = layer;
    if (IsLeader(*layer)) {
        for (CLayerModel* p = layer->GetNext(); p; p = p->GetNext())
            if (p->m_guideId == layer->m_id || p->m_maskId == layer->m_id)
                last = p;
    } else if (layer->IsFolder()) {
        while (last->GetNext() && last->GetNext()->m_depth > layer->m_depth)
            last = last->GetNext();
    }
    return last;
}

bool InBlock(const CLayerModel* first, const CLayerModel* last, const CLayerModel* layer)
{
    for (const CLayerModel* p = first; p; p = p->GetNext()) {
        if (p == layer)
            return true;
        if (p == last)
            break;
    }
    return false;
}

CLayerModel* LayerBefore(const CTimelineModel& timeline, const CLayerModel* layer)
{
    for (CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        if (p->GetNext() == layer)
            return p;
    return nullptr;
}

// A guided layer that no longer follows its guide from its new place
// (null: the top of the list) leaves it as the Guided command releases it:
// dropped under it again, it walks its paths again.
void LeaveGuideUnlessKept(CLayerModel& moved, const CLayerModel* neighbour)
{
    int guideId = 0;
    if (neighbour && !neighbour->IsFolder())
        guideId = neighbour->m_type == CLayerModel::Guide    ? neighbour->m_id
                  : neighbour->m_type == CLayerModel::Guided ? neighbour->m_guideId
                                                             : 0;
    if (moved.m_type == CLayerModel::Guided && moved.m_guideId != guideId)
        moved.LeaveGuide();
}

// A normal, guided or masked layer takes its kind from the layer it now
// follows, and that layer's folder.
void TakeNeighboursKind(CLayerModel& moved, const CLayerModel& neighbour)
{
    LeaveGuideUnlessKept(moved, &neighbour);
    moved.m_guideId = 0;
    moved.m_maskId = 0;
    moved.m_type = CLayerModel::Normal;
    if (neighbour.IsFolder()) {
        moved.m_parentId = neighbour.m_id;
        moved.m_depth = neighbour.m_depth + 1;
        moved.m_hidden = neighbour.m_collapsed || neighbour.m_hidden;
        return;
    }
    moved.m_parentId = neighbour.m_parentId;
    moved.m_depth = neighbour.m_depth;
    moved.m_hidden = neighbour.m_hidden;
    switch (neighbour.m_type) {
    case CLayerModel::Guide:
        moved.m_type = CLayerModel::Guided;
        moved.m_guideId = neighbour.m_id;
        break;
    case CLayerModel::Guided:
        moved.m_type = CLayerModel::Guided;
        moved.m_guideId = neighbour.m_guideId;
        break;
    case CLayerModel::Mask:
        moved.m_type = CLayerModel::Masked;
        moved.m_maskId = neighbour.m_id;
        break;
    case CLayerModel::Masked:
        moved.m_type = CLayerModel::Masked;
        moved.m_maskId = neighbour.m_maskId;
        break;
    default:
        break;
    }
}

void FollowNeighbour(CLayerModel& moved, const CLayerModel& neighbour)
{
    const int guideBefore = moved.m_guideId;
    TakeNeighboursKind(moved, neighbour);
    // A layer that follows another guide now walks only that guide's paths.
    if (moved.m_guideId != 0 && moved.m_guideId != guideBefore)
        moved.RebuildTweens();
}

// A guide, mask or folder block goes into a folder (folderId, 0 for none)
// at a depth. Its followers are the leader's siblings: they go along with
// it, while what a folder holds keeps its own folder.
void PlaceBlock(CLayerModel* first, CLayerModel* last, int folderId, int depth, bool hidden)
{
    const int oldFolder = first->m_parentId;
    const int shift = depth - first->m_depth;
    for (CLayerModel* p = first;; p = p->GetNext()) {
        if (p == first || p->m_parentId == oldFolder)
            p->m_parentId = folderId;
        p->m_depth += shift;
        if (hidden)
            p->m_hidden = true;
        if (p == last)
            break;
    }
    if (!hidden)
        first->m_hidden = false;
}

// Unlinks the block and links it again after `after` (first when null).
void Relink(CTimelineModel& timeline, CLayerModel* first, CLayerModel* last, CLayerModel* after)
{
    std::vector<CLayerModel*> block;
    for (CLayerModel* p = first;; p = p->GetNext()) {
        block.push_back(p);
        if (p == last)
            break;
    }
    auto& layers = timeline.GetLayers();
    std::vector<std::unique_ptr<CLayerModel>> owned;
    for (CLayerModel* p : block)
        owned.push_back(layers.Detach(p));
    for (auto& p : owned)
        after = layers.InsertAfter(after, std::move(p));
}

bool MoveAbove(CTimelineModel& timeline, CLayerModel* moved, CLayerModel* last, CLayerModel* target)
{
    // The neighbour above the gap, the block itself left out.
    CLayerModel* above = LayerBefore(timeline, target);
    if (above == last)
        above = LayerBefore(timeline, moved);
    if (!IsGroupLeader(*moved)) {
        if (above) {
            FollowNeighbour(*moved, *above);
        } else {
            LeaveGuideUnlessKept(*moved, nullptr);
            moved->m_type = CLayerModel::Normal;
            moved->m_guideId = moved->m_maskId = 0;
            moved->m_parentId = 0;
            moved->m_depth = 0;
            moved->m_hidden = false;
        }
    } else {
        if (target->m_type == CLayerModel::Guided || target->m_type == CLayerModel::Masked)
            return false;
        if (!above)
            PlaceBlock(moved, last, 0, 0, false);
        else if (above->IsFolder())
            PlaceBlock(moved, last, above->m_id, above->m_depth + 1, above->m_collapsed || above->m_hidden);
        else
            PlaceBlock(moved, last, above->m_parentId, above->m_depth, above->m_hidden);
    }
    if ((above ? above->GetNext() : timeline.GetLayers().GetHead()) != moved)
        Relink(timeline, moved, last, above);
    return true;
}

bool MoveBelow(CTimelineModel& timeline, CLayerModel* moved, CLayerModel* last, CLayerModel* target)
{
    if (!IsGroupLeader(*moved)) {
        FollowNeighbour(*moved, *target);
    } else {
        const CLayerModel* next = target->GetNext();
        switch (target->m_type) {
        case CLayerModel::Guide:
        case CLayerModel::Mask:
            return false;
        case CLayerModel::Guided:
            if (next && next->m_type == CLayerModel::Guided && next->m_guideId == target->m_guideId)
                return false;
            break;
        case CLayerModel::Masked:
            if (next && next->m_type == CLayerModel::Masked && next->m_maskId == target->m_maskId)
                return false;
            break;
        default:
            break;
        }
        if (target->IsFolder())
            PlaceBlock(moved, last, target->m_id, target->m_depth + 1, target->m_collapsed || target->m_hidden);
        else
            PlaceBlock(moved, last, target->m_parentId, target->m_depth, target->m_hidden);
    }
    if (target->GetNext() != moved)
        Relink(timeline, moved, last, target);
    return true;
}

// What a drop can change, layer by layer in list order.
using LayerState = std::tuple<int, int, int, int, int, int, bool>;

std::vector<LayerState> Snapshot(const CTimelineModel& timeline)
{
    std::vector<LayerState> state;
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        state.emplace_back(p->m_id, p->m_type, p->m_guideId, p->m_maskId, p->m_parentId, p->m_depth, p->m_hidden);
    return state;
}

// The layer travels with another of the dropped layers: a guide, mask or
// folder among them leads it.
bool TravelsWithAnother(const CTimelineModel& timeline, const CLayerModel& layer, const std::vector<int>& ids)
{
    for (int id : ids) {
        CLayerModel* other = timeline.FindLayer(id);
        if (!other || other == &layer || !IsGroupLeader(*other))
            continue;
        if (InBlock(other, BlockEnd(other), &layer))
            return true;
    }
    return false;
}

// A frameless copy of the layer list with what the moves read and write.
std::unique_ptr<CTimelineModel> CopyLayerStructure(const CTimelineModel& timeline)
{
    auto copy = std::make_unique<CTimelineModel>();
    CLayerModel* after = nullptr;
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext()) {
        auto layer = std::make_unique<CLayerModel>();
        layer->m_id = p->m_id;
        layer->m_row = p->m_row;
        layer->m_type = p->m_type;
        layer->m_guideId = p->m_guideId;
        layer->m_maskId = p->m_maskId;
        layer->m_parentId = p->m_parentId;
        layer->m_depth = p->m_depth;
        layer->m_collapsed = p->m_collapsed;
        layer->m_hidden = p->m_hidden;
        after = copy->AddLayer(after, std::move(layer));
    }
    return copy;
}

} // namespace

bool MoveLayer(CTimelineModel& timeline, CLayerModel* moved, CLayerModel* target, bool dropAbove)
{
    if (!moved || !target || moved == target)
        return false;
    CLayerModel* last = BlockEnd(moved);
    if (InBlock(moved, last, target))
        return false;
    const bool done = dropAbove ? MoveAbove(timeline, moved, last, target) : MoveBelow(timeline, moved, last, target);
    if (done)
        timeline.RenumberLayers();
    return done;
}

bool DropLayers(CTimelineModel& timeline, const std::vector<int>& layerIds, int targetId, bool dropAbove)
{
    CLayerModel* target = timeline.FindLayer(targetId);
    if (!target)
        return false;
    std::vector<CLayerModel*> moving;
    for (int id : layerIds)
        if (CLayerModel* layer = timeline.FindLayer(id); layer && !TravelsWithAnother(timeline, *layer, layerIds))
            moving.push_back(layer);
    const std::vector<LayerState> before = Snapshot(timeline);
    const auto targetAt = std::find(moving.begin(), moving.end(), target);
    if (targetAt != moving.end()) {
        for (auto p = moving.begin(); p != targetAt; ++p)
            MoveLayer(timeline, *p, target, true);
        for (auto p = moving.end(); p != targetAt + 1;)
            MoveLayer(timeline, *--p, target, false);
    } else if (dropAbove) {
        for (CLayerModel* layer : moving)
            MoveLayer(timeline, layer, target, true);
    } else {
        for (auto p = moving.rbegin(); p != moving.rend(); ++p)
            MoveLayer(timeline, *p, target, false);
    }
    return Snapshot(timeline) != before;
}

bool CanDropLayers(const CTimelineModel& timeline, const std::vector<int>& layerIds, int targetId, bool dropAbove)
{
    return DropLayers(*CopyLayerStructure(timeline), layerIds, targetId, dropAbove);
}
