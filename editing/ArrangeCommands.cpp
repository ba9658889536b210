#include "editing/ArrangeCommands.h"

#include "editing/ChangedFrames.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/SelectionGeometry.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

// What the arrange commands write of an element: its matrix and place.
using Placement = std::array<double, 9>;
Placement PlacementOf(const CElementInst& e)
{
    return {double(e.m_matrixOn), e.m_scaleX, e.m_scaleY, e.m_a, e.m_b, e.m_c, e.m_d, e.m_translateX, e.m_translateY};
}

// A selected element with the box the command measures it by.
struct ArrangeTarget
{
    CSelEntry* entry = nullptr;
    CLayerModel* layer = nullptr;
    CFrameModel* record = nullptr;
    CElementInst* element = nullptr;
    const CDisplayItem* item = nullptr;
    // The element's placement before the command.
    Placement placed{};
    double left = 0, top = 0, right = 0, bottom = 0;
    double CentreX() const { return (left + right) * 0.5; }
    double CentreY() const { return (top + bottom) * 0.5; }
};

// Every selected entry resolved and measured, in list order; empty when any
// entry does not resolve, so that a command changes all of them or none.
std::vector<ArrangeTarget> ResolveTargets()
{
    std::vector<ArrangeTarget> targets;
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return targets;
    for (CSelEntry* entry = timeline->ResolveSelection().GetHead(); entry; entry = entry->GetNext()) {
        ArrangeTarget target;
        target.entry = entry;
        target.item = entry->m_displayItem;
        target.layer = timeline->FindLayer(entry->m_layerId);
        target.record = target.layer ? target.layer->GetFrame(entry->m_frame) : nullptr;
        target.element = target.record ? target.record->FindElement(entry->m_elementId) : nullptr;
        if (!target.item || !target.element ||
            !GetArrangeBounds(*target.item, &target.left, &target.top, &target.right, &target.bottom))
            return {};
        target.placed = PlacementOf(*target.element);
        targets.push_back(target);
    }
    return targets;
}

// The primary entry's target; the head's when no entry is primary.
const ArrangeTarget& PrimaryTarget(const std::vector<ArrangeTarget>& targets)
{
    for (const ArrangeTarget& target : targets)
        if (target.entry->m_primary)
            return target;
    return targets.front();
}

// Only the targets the command moved: a command that moved none (Align
// pressed again) changes nothing.
void KeepChangedTargets(const std::vector<ArrangeTarget>& targets)
{
    std::vector<std::pair<CLayerModel*, int>> frames;
    for (const ArrangeTarget& target : targets)
        if (PlacementOf(*target.element) != target.placed) {
            // Drawn anew where it stands now, before the tweens are built:
            // a moved guide path is walked where it is.
            target.element->InvalidateDisplayItem();
            frames.emplace_back(target.layer, target.entry->m_frame);
        }
    KeepChangedFrames(frames);
}

// ---- Stacking order ----

// One keyframe record of the selection: its layer, the record at the frame
// of the layer's first entry, and which of its elements are selected.
struct StackRecord
{
    CLayerModel* layer = nullptr;
    int frame = 0;
    CFrameModel* record = nullptr;
    std::vector<CElementInst*> order;   // front to back
    std::vector<bool> selected;
};

// Each layer of the selection once, whatever the order of its entries.
std::vector<StackRecord> StackRecords(bool matchFrame)
{
    std::vector<StackRecord> records;
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return records;
    const CModelList<CSelEntry>& selection = timeline->GetSelection();
    std::set<int> layers;
    for (const CSelEntry* entry = selection.GetHead(); entry; entry = entry->GetNext()) {
        if (!layers.insert(entry->m_layerId).second)
            continue;
        StackRecord stack;
        stack.layer = timeline->FindLayer(entry->m_layerId);
        stack.frame = entry->m_frame;
        stack.record = stack.layer ? stack.layer->GetFrame(entry->m_frame) : nullptr;
        if (!stack.record)
            return {};
        for (CElementInst* element = stack.record->GetElements().GetHead(); element; element = element->GetNext()) {
            const bool chosen = selection.FindIf([&](const CSelEntry& e) {
                return e.m_layerId == entry->m_layerId && e.m_elementId == element->m_elementId &&
                       (!matchFrame || e.m_frame == entry->m_frame);
            }) != nullptr;
            stack.order.push_back(element);
            stack.selected.push_back(chosen);
        }
        records.push_back(std::move(stack));
    }
    return records;
}

// Relinks the record's elements in the new order; true when it differs.
bool Restack(StackRecord& stack, const std::vector<CElementInst*>& order)
{
    if (order == stack.order)
        return false;
    CModelList<CElementInst>& elements = stack.record->GetElements();
    for (CElementInst* element : order)
        elements.Append(elements.Detach(element));
    stack.order = order;
    return true;
}

// One place towards the front (or the back, mirrored): the unselected element
// nearest to the hindmost selected one, in front of it, goes directly behind
// it. When every element in front of it is selected, they are already at the
// front and nothing moves.
std::vector<CElementInst*> StepForward(const StackRecord& stack)
{
    std::vector<CElementInst*> order = stack.order;
    int last = -1;
    for (size_t i = 0; i < order.size(); ++i)
        if (stack.selected[i])
            last = static_cast<int>(i);
    for (int i = last - 1; i >= 0; --i) {
        if (!stack.selected[static_cast<size_t>(i)]) {
            CElementInst* moved = order[static_cast<size_t>(i)];
            order.erase(order.begin() + i);
            order.insert(order.begin() + last, moved);
            break;
        }
    }
    return order;
}

StackRecord Mirrored(const StackRecord& stack)
{
    StackRecord mirror = stack;
    std::reverse(mirror.order.begin(), mirror.order.end());
    std::reverse(mirror.selected.begin(), mirror.selected.end());
    return mirror;
}

// A single entry swaps with its neighbour; several entries step as above.
// Afterwards the primary flag goes to the frontmost selected element of the
// primary entry's record.
void StepSelection(bool forward)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    std::vector<StackRecord> records = StackRecords(false);
    if (!timeline || records.empty())
        return;
    const CModelList<CSelEntry>& selection = timeline->GetSelection();
    const bool single = selection.GetCount() == 1;
    std::vector<std::pair<CLayerModel*, int>> changed;
    for (StackRecord& stack : records) {
        std::vector<CElementInst*> order;
        if (single) {
            order = stack.order;
            auto at = std::find(stack.selected.begin(), stack.selected.end(), true) - stack.selected.begin();
            const auto other = forward ? at - 1 : at + 1;
            if (at < static_cast<long>(order.size()) && other >= 0 && other < static_cast<long>(order.size()))
                std::swap(order[static_cast<size_t>(at)], order[static_cast<size_t>(other)]);
        } else if (forward) {
            order = StepForward(stack);
        } else {
            order = StepForward(Mirrored(stack));
            std::reverse(order.begin(), order.end());
        }
        if (Restack(stack, order))
            changed.emplace_back(stack.layer, stack.frame);
    }
    if (!single) {
        CSelEntry* primary = selection.FindIf([](const CSelEntry& e) { return e.m_primary; });
        if (primary) {
            primary->m_primary = false;
            for (const StackRecord& stack : records) {
                if (stack.layer->m_id != primary->m_layerId || stack.frame != primary->m_frame)
                    continue;
                for (size_t i = 0; i < stack.order.size(); ++i) {
                    if (!stack.selected[i])
                        continue;
                    const int id = stack.order[i]->m_elementId;
                    CSelEntry* front = selection.FindIf(
                        [&](const CSelEntry& e) { return e.m_layerId == stack.layer->m_id && e.m_elementId == id; });
                    if (front) {
                        front->m_primary = true;
                        break;
                    }
                }
            }
        }
    }
    KeepChangedFrames(changed);
}

// The selected elements of each record to the front (or the back), keeping
// their order among themselves.
void MoveSelectionToEnd(bool front)
{
    std::vector<StackRecord> records = StackRecords(true);
    std::vector<std::pair<CLayerModel*, int>> changed;
    for (StackRecord& stack : records) {
        std::vector<CElementInst*> selected, others;
        for (size_t i = 0; i < stack.order.size(); ++i)
            (stack.selected[i] ? selected : others).push_back(stack.order[i]);
        std::vector<CElementInst*> order = front ? selected : others;
        const std::vector<CElementInst*>& rest = front ? others : selected;
        order.insert(order.end(), rest.begin(), rest.end());
        if (Restack(stack, order))
            changed.emplace_back(stack.layer, stack.frame);
    }
    KeepChangedFrames(changed);
}

} // namespace

bool GetArrangeBounds(const CDisplayItem& item, double* left, double* top, double* right, double* bottom)
{
    bool any = false;
    auto add = [&](double x, double y) {
        if (!any) {
            *left = *right = x;
            *top = *bottom = y;
            any = true;
            return;
        }
        *left = std::min(*left, x);
        *right = std::max(*right, x);
        *top = std::min(*top, y);
        *bottom = std::max(*bottom, y);
    };
    if (item.m_kind == CElementRef::Text) {
        for (int i = 0; i < 4; ++i)
            add(item.m_modelHandleX[i], item.m_modelHandleY[i]);
        return true;
    }
    for (const CPathContour* contour = item.m_contours.GetHead(); contour; contour = contour->GetNext()) {
        for (const CPathSegment* segment = contour->m_segments.GetHead(); segment; segment = segment->GetNext()) {
            add(segment->m_model.start.x, segment->m_model.start.y);
            for (const CPointD& p : segment->m_model.points)
                add(p.x, p.y);
        }
    }
    return any;
}

void AlignSelection(int mode)
{
    std::vector<ArrangeTarget> targets = ResolveTargets();
    if (targets.size() < 2)
        return;
    const ArrangeTarget reference = PrimaryTarget(targets);
    for (const ArrangeTarget& target : targets) {
        CElementInst& element = *target.element;
        switch (mode) {
        case AlignLeft: element.m_translateX += reference.left - target.left; break;
        case AlignHorizontalCentre: element.m_translateX += reference.CentreX() - target.CentreX(); break;
        case AlignRight: element.m_translateX += reference.right - target.right; break;
        case AlignTop: element.m_translateY += reference.top - target.top; break;
        case AlignVerticalCentre: element.m_translateY += reference.CentreY() - target.CentreY(); break;
        case AlignBottom: element.m_translateY += reference.bottom - target.bottom; break;
        default: return;
        }
    }
    KeepChangedTargets(targets);
}

void DistributeSelection(int mode)
{
    std::vector<ArrangeTarget> targets = ResolveTargets();
    if (targets.size() < 3 || (mode != DistributeHorizontally && mode != DistributeVertically))
        return;
    const bool horizontal = mode == DistributeHorizontally;
    auto centre = [&](const ArrangeTarget& t) { return horizontal ? t.CentreX() : t.CentreY(); };
    double smallest = 999999, largest = -999999;
    for (const ArrangeTarget& target : targets) {
        smallest = std::min(smallest, centre(target));
        largest = std::max(largest, centre(target));
    }
    const size_t n = targets.size();
    const double step = (largest - smallest) / static_cast<double>(n - 1);
    double lastPlaced = smallest;
    for (size_t j = 1; j < n; ++j) {
        // The nearest centre more than 0.001 beyond the last one placed; the
        // first in list order among equals. Centres that coincide are never
        // picked: those steps move nothing.
        const ArrangeTarget* next = nullptr;
        double best = largest - lastPlaced + 1;
        for (const ArrangeTarget& target : targets) {
            const double distance = centre(target) - lastPlaced;
            if (distance > 0.001 && distance < best) {
                best = distance;
                next = &target;
            }
        }
        if (!next)
            continue;
        const double offset = static_cast<double>(j) * step + smallest - centre(*next);
        (horizontal ? next->element->m_translateX : next->element->m_translateY) += offset;
        lastPlaced = centre(*next);
    }
    KeepChangedTargets(targets);
}

void MatchSelectionSize(int mode)
{
    std::vector<ArrangeTarget> targets = ResolveTargets();
    if (targets.size() < 2 || mode < MatchWidth || mode > MatchBoth)
        return;
    const ArrangeTarget reference = PrimaryTarget(targets);
    const double width = reference.right - reference.left;
    const double height = reference.bottom - reference.top;
    for (const ArrangeTarget& target : targets) {
        const double w = target.right - target.left;
        const double h = target.bottom - target.top;
        // An axis of no extent cannot be stretched to a size: it stays.
        const bool stretchX = mode != MatchHeight && w > 0 && width > 0;
        const bool stretchY = mode != MatchWidth && h > 0 && height > 0;
        if (!stretchX && !stretchY)
            continue;
        const CDisplayItem& item = *target.item;
        double xs[5], ys[5];
        ElementBoxPoints(item, item, xs, ys);
        for (int i = 0; i < 5; ++i) {
            if (stretchX)
                xs[i] *= width / w;
            if (stretchY)
                ys[i] *= height / h;
        }
        CElementInst& element = *target.element;
        DecomposeCornerTransform(xs, ys, item.m_boundsTopLeft.x - item.m_boundsBottomRight.x,
                                 item.m_boundsTopLeft.y - item.m_boundsBottomRight.y, &element.m_matrixOn,
                                 &element.m_translateX, &element.m_translateY, &element.m_scaleX, &element.m_scaleY,
                                 &element.m_a, &element.m_b, &element.m_c, &element.m_d);
    }
    KeepChangedTargets(targets);
}

void BringSelectionForward()
{
    StepSelection(true);
}

void SendSelectionBackward()
{
    StepSelection(false);
}

void BringSelectionToFront()
{
    MoveSelectionToEnd(true);
}

void SendSelectionToBack()
{
    MoveSelectionToEnd(false);
}

bool RunArrangeCommand(unsigned commandId)
{
    struct Command
    {
        unsigned id;
        std::function<void()> run;
        int caption;
    };
    static const Command commands[] = {
        {32817, [] { AlignSelection(AlignLeft); }, UNDO_CAPTION_TRANSFORM},
        {32821, [] { AlignSelection(AlignHorizontalCentre); }, UNDO_CAPTION_TRANSFORM},
        {32820, [] { AlignSelection(AlignRight); }, UNDO_CAPTION_TRANSFORM},
        {32818, [] { AlignSelection(AlignTop); }, UNDO_CAPTION_TRANSFORM},
        {32823, [] { AlignSelection(AlignVerticalCentre); }, UNDO_CAPTION_TRANSFORM},
        {32819, [] { AlignSelection(AlignBottom); }, UNDO_CAPTION_TRANSFORM},
        {32829, [] { MatchSelectionSize(MatchWidth); }, UNDO_CAPTION_TRANSFORM},
        {32831, [] { MatchSelectionSize(MatchHeight); }, UNDO_CAPTION_TRANSFORM},
        {32833, [] { MatchSelectionSize(MatchBoth); }, UNDO_CAPTION_TRANSFORM},
        {32825, [] { DistributeSelection(DistributeHorizontally); }, UNDO_CAPTION_TRANSFORM},
        {32827, [] { DistributeSelection(DistributeVertically); }, UNDO_CAPTION_TRANSFORM},
        {32839, BringSelectionForward, UNDO_CAPTION_BRING_FORWARD},
        {32841, SendSelectionBackward, UNDO_CAPTION_SEND_BACKWARD},
        {32835, BringSelectionToFront, UNDO_CAPTION_BRING_TO_FRONT},
        {32837, SendSelectionToBack, UNDO_CAPTION_SEND_TO_BACK},
    };
    for (const Command& command : commands) {
        if (command.id != commandId)
            continue;
        // The operation reports its change through the frames it keeps; an
        // operation that moved nothing leaves no step.
        CEditScope scope(command.caption);
        command.run();
        scope.Refresh(EditRefresh::Display | EditRefresh::Stage | EditRefresh::SelectionPanes);
        return true;
    }
    return false;
}
