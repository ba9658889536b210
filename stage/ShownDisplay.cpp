/*
 * Compares what the stage's picture shows with what the timeline holds, by walking the layers'
 * items in one order and matching their serials. Record makes that walk and fills the order, the
 * bounds and the index in step; the other methods rely on a position meaning the same in all
 * three. ChangedSince sets two records against each other to find the rectangle to repaint, while
 * Scroll and ContoursMeeting hold one record against the live timeline. Bounds are reused by
 * serial alone, so an item whose look changes must come with a new serial, and since 0 closes a
 * layer, no item may carry it.
 */
#include "stage/ShownDisplay.h"

#include "model/geometry/DisplayItem.h"
#include "model/geometry/FillRegion.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/TwoThreads.h"
#include "stage/RegionPrefetch.h"
#include "stage/SceneDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

void AddRegionStates(const CFillRegionList& regions, std::vector<int>& states)
{
    // Counts go in ahead of what they count, so trees of different shape cannot flatten to the
    // same list: one region without groups or children gives 1, its four states, 0 and 0.
    states.push_back(int(regions.size()));
    for (const auto& region : regions) {
        states.insert(states.end(), {region->m_layerFlags, region->m_layerType, region->m_editing ? 1 : 0,
                                     region->m_clipState, int(region->m_groups.size())});
        for (const auto& group : region->m_groups)
            AddRegionStates(group->children, states);
        AddRegionStates(region->m_children, states);
    }
}

} // namespace

QRect CShownDisplay::ItemBounds(const CDisplayItem& item, double zoom)
{
    const QRect handles = item.HandlesBounds(CDisplayItem::BoxWithHandles);
    const QRect contour = ContourExtent(item.GetFirstContour(), nullptr, zoom);
    // A null rectangle widened by the reach would become a real box at the origin and spoil the
    // union.
    if (contour.isNull())
        return handles;
    // As far round the contour as the selection handles reach round their points.
    constexpr int reach = CDisplayItem::HandleReach;
    return handles | contour.adjusted(-reach, -reach, reach, reach);
}

void CShownDisplay::Record(const CTimelineModel& timeline, const CViewTransform& view, const CShownDisplay* known,
                           const CRegionPrefetch* measured)
{
    m_timeline = &timeline;
    m_frame = timeline.GetCurrentFrame();
    m_view = view;
    m_layers.clear();
    AddRegionStates(timeline.GetRegions(), m_layers);
    m_order.clear();
    m_bounds.clear();
    m_index.Clear();
    m_index.Reserve(known ? known->m_order.size() : 0);
    // Bounds known at this view, or at a view a scroll away, are taken over;
    // only the items measured anew are taken to the view.
    int dx = 0, dy = 0;
    const bool reuse = known && WholePixelShift(known->m_view, view, &dx, &dy);
    if (known) {
        m_order.reserve(known->m_order.size());
        m_bounds.reserve(known->m_bounds.size());
    }
    // The items to measure here, with where their bounds go.
    std::vector<std::pair<const CDisplayItem*, size_t>> unmeasured;
    size_t at = 0;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        layer->ForEachListedItem([&](CDisplayItem& item) {
            // The position advances for each item, found or not. Against a record of 5, 7, 0 the
            // items 5, 6, 7 match 5 in place, miss 6, find 7 by its serial, and leave the position
            // just past the 0.
            const QRect* old = reuse ? known->BoundsNear(at++, item.m_serial) : nullptr;
            const QRect* now = !old && measured ? measured->MeasuredBounds(item) : nullptr;
            if (!old && !now) {
                // The item is placed at the view here, before the threads measure it; an empty
                // rectangle holds its slot until then.
                timeline.PlaceDisplayItem(item);
                unmeasured.emplace_back(&item, m_bounds.size());
            }
            m_index.Insert(item.m_serial, m_order.size());
            m_order.push_back(item.m_serial);
            m_bounds.push_back(old ? old->translated(dx, dy) : now ? *now : QRect());
            return false;
        });
        if (reuse)
            at = known->PastLayerEnd(at);
        // The empty bounds keep m_bounds as long as m_order, so one position serves both.
        m_order.push_back(0);
        m_bounds.emplace_back();
    }
    // At a new zoom every item is measured: a large display on two threads.
    const double zoom = view.zoom;
    // Each task writes its own slot and m_bounds no longer grows, so the two threads need no lock.
    ForEachOnTwoThreads(unmeasured, MinSharedItems, [this, zoom](const std::pair<const CDisplayItem*, size_t>& item) {
        m_bounds[item.second] = ItemBounds(*item.first, zoom);
    });
}

const QRect* CShownDisplay::BoundsOf(uint64_t serial) const
{
    const size_t* at = m_index.Find(serial);
    return at ? &m_bounds[*at] : nullptr;
}

const QRect* CShownDisplay::BoundsNear(size_t at, uint64_t serial) const
{
    return at < m_order.size() && m_order[at] == serial ? &m_bounds[at] : BoundsOf(serial);
}

size_t CShownDisplay::PastLayerEnd(size_t at) const
{
    return at < m_order.size() && m_order[at] == 0 ? at + 1 : at;
}

std::unordered_set<const CPathContour*> CShownDisplay::ContoursMeeting(const CTimelineModel& timeline,
                                                                      const QRect& area) const
{
    std::unordered_set<const CPathContour*> contours;
    // The timeline lists its items in the record's order: an item is looked
    // up only where the two part.
    size_t at = 0;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        layer->ForEachListedItem([&](CDisplayItem& item) {
            const QRect* known = BoundsNear(at++, item.m_serial);
            if (!known || known->intersects(area)) {
                timeline.PlaceDisplayItem(item);
                for (const CPathContour* c = item.GetFirstContour(); c; c = c->GetNext())
                    contours.insert(c);
            }
            return false;
        });
        at = PastLayerEnd(at);
    }
    return contours;
}

bool CShownDisplay::SameFrame(const CShownDisplay& other) const
{
    // An empty other record fails too, since its null timeline differs from this one's.
    return !IsEmpty() && m_timeline == other.m_timeline && m_frame == other.m_frame && m_layers == other.m_layers;
}

bool CShownDisplay::Shows(const CTimelineModel& timeline) const
{
    if (IsEmpty() || m_timeline != &timeline || m_frame != timeline.GetCurrentFrame())
        return false;
    std::vector<int> layers;
    layers.reserve(m_layers.size());
    AddRegionStates(timeline.GetRegions(), layers);
    if (layers != m_layers)
        return false;
    size_t at = 0;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        const bool parted = layer->ForEachListedItem([&](const CDisplayItem& item) {
            return at >= m_order.size() || m_order[at++] != item.m_serial;
        }) != nullptr;
        // After its items a layer must meet its 0: against 5, 7, 0 a layer listing only 5 stands
        // at the 7 and parts.
        if (parted || at >= m_order.size() || m_order[at++] != 0)
            return false;
    }
    return at == m_order.size();
}

bool CShownDisplay::Scroll(const CTimelineModel& timeline, const CViewTransform& view, int* dx, int* dy)
{
    int x = 0, y = 0;
    // Both tests come before the first write, so a refusal leaves the record, dx and dy as they
    // were.
    if (!WholePixelShift(m_view, view, &x, &y) || !Shows(timeline))
        return false;
    for (QRect& bounds : m_bounds)
        bounds.translate(x, y);
    m_view = view;
    *dx = x;
    *dy = y;
    return true;
}

std::optional<QRect> CShownDisplay::ChangedSince(const CShownDisplay& before) const
{
    if (!SameFrame(before) || !(m_view == before.m_view))
        return std::nullopt;
    // The items both hold stand in the same order in both.
    size_t i = 0, k = 0;
    for (;;) {
        // Items the other record lacks are skipped, but not a layer end, so layers pair with
        // layers. From 5, 7, 0 to 5, 8, 7, 0 the 8 is skipped, the rest pair up, and the result is
        // the bounds of 8.
        while (i < m_order.size() && m_order[i] != 0 && !before.m_index.Find(m_order[i]))
            ++i;
        while (k < before.m_order.size() && before.m_order[k] != 0 && !m_index.Find(before.m_order[k]))
            ++k;
        if (i == m_order.size() || k == before.m_order.size())
            break;
        // Items held by both that stand in another order, or in another layer, mean a restacking
        // that the bounds of arrivals and departures cannot describe.
        if (m_order[i++] != before.m_order[k++])
            return std::nullopt;
    }
    if (i != m_order.size() || k != before.m_order.size())
        return std::nullopt;
    // The items that left and those that came.
    QRect changed;
    for (size_t j = 0; j < before.m_order.size(); ++j)
        if (before.m_order[j] != 0 && !m_index.Find(before.m_order[j]))
            changed |= before.m_bounds[j];
    for (size_t j = 0; j < m_order.size(); ++j)
        if (m_order[j] != 0 && !before.m_index.Find(m_order[j]))
            changed |= m_bounds[j];
    return changed;
}
