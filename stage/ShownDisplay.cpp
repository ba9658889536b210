#include "stage/ShownDisplay.h"

#include "model/geometry/DisplayItem.h"
#include "model/geometry/FillRegion.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/SceneDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// The selection handles are drawn a few pixels outside an item's box.
constexpr int HandleReach = 6;

void AddRegionStates(const CFillRegionList& regions, std::vector<int>& states)
{
    states.push_back(int(regions.size()));
    for (const auto& region : regions) {
        states.insert(states.end(), {region->m_layerFlags, region->m_layerType, region->m_editing ? 1 : 0,
                                     region->m_clipState, int(region->m_groups.size())});
        for (const auto& group : region->m_groups)
            AddRegionStates(group->children, states);
        AddRegionStates(region->m_children, states);
    }
}

QRect ItemBounds(const CDisplayItem& item, double zoom)
{
    double left = item.m_pivotX, top = item.m_pivotY, right = left, bottom = top;
    for (int i = 0; i < 8; ++i) {
        left = std::min(left, item.m_handleX[i]);
        right = std::max(right, item.m_handleX[i]);
        top = std::min(top, item.m_handleY[i]);
        bottom = std::max(bottom, item.m_handleY[i]);
    }
    const QRect handles(QPoint(int(std::floor(left)), int(std::floor(top))),
                        QPoint(int(std::ceil(right)), int(std::ceil(bottom))));
    return (handles | ContourExtent(item.GetFirstContour(), nullptr, zoom))
        .adjusted(-HandleReach, -HandleReach, HandleReach, HandleReach);
}

// The serials both lists hold, in each list's order.
std::vector<uint64_t> Common(const std::vector<uint64_t>& order, const std::unordered_map<uint64_t, QRect>& other)
{
    std::vector<uint64_t> kept;
    for (uint64_t serial : order)
        if (serial == 0 || other.count(serial))
            kept.push_back(serial);
    return kept;
}

} // namespace

CShownDisplay CShownDisplay::Of(const CTimelineModel& timeline, const CViewTransform& view,
                                const CShownDisplay* known)
{
    CShownDisplay shown;
    shown.m_timeline = &timeline;
    shown.m_frame = timeline.GetCurrentFrame();
    shown.m_view = view;
    AddRegionStates(timeline.GetRegions(), shown.m_layers);
    // Bounds known at this view, or at a view a scroll away, are taken over.
    int dx = 0, dy = 0;
    const bool reuse = known && WholePixelShift(known->m_view, view, &dx, &dy);
    shown.m_bounds.reserve(reuse ? known->m_bounds.size() : 0);
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        layer->ForEachDisplayItem([&](const CDisplayItem& item) {
            shown.m_order.push_back(item.m_serial);
            const QRect* old = nullptr;
            if (reuse)
                if (const auto it = known->m_bounds.find(item.m_serial); it != known->m_bounds.end())
                    old = &it->second;
            shown.m_bounds[item.m_serial] = old ? old->translated(dx, dy) : ItemBounds(item, view.zoom);
            return false;
        });
        shown.m_order.push_back(0);
    }
    return shown;
}

std::unordered_set<const CPathContour*> CShownDisplay::ContoursMeeting(const CTimelineModel& timeline,
                                                                      const QRect& area) const
{
    std::unordered_set<const CPathContour*> contours;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        layer->ForEachDisplayItem([&](const CDisplayItem& item) {
            const auto known = m_bounds.find(item.m_serial);
            if (known == m_bounds.end() || known->second.intersects(area))
                for (const CPathContour* c = item.GetFirstContour(); c; c = c->GetNext())
                    contours.insert(c);
            return false;
        });
    return contours;
}

bool CShownDisplay::SameFrame(const CShownDisplay& other) const
{
    return !IsEmpty() && m_timeline == other.m_timeline && m_frame == other.m_frame && m_layers == other.m_layers;
}

bool CShownDisplay::ShiftedSince(const CShownDisplay& before, int* dx, int* dy) const
{
    return SameFrame(before) && m_order == before.m_order && WholePixelShift(before.m_view, m_view, dx, dy);
}

std::optional<QRect> CShownDisplay::ChangedSince(const CShownDisplay& before) const
{
    if (!SameFrame(before) || !(m_view == before.m_view))
        return std::nullopt;
    if (Common(m_order, before.m_bounds) != Common(before.m_order, m_bounds))
        return std::nullopt;
    QRect changed;
    for (const auto& [serial, bounds] : before.m_bounds)
        if (!m_bounds.count(serial))
            changed |= bounds;
    for (const auto& [serial, bounds] : m_bounds)
        if (!before.m_bounds.count(serial))
            changed |= bounds;
    return changed;
}
