#include "stage/RegionPrefetch.h"

#include "model/geometry/PathContour.h"
#include "model/movie/TimelineModel.h"
#include "platform/TwoThreads.h"
#include "stage/SceneDrawing.h"

namespace {

constexpr size_t NoItem = size_t(-1);

} // namespace

CRegionPrefetch::CRegionPrefetch(const CTimelineModel& timeline, std::vector<Group> groups, QSize canvas,
                                 double zoom)
    : m_timeline(timeline), m_groups(std::move(groups)), m_canvas(canvas), m_zoom(zoom),
      m_states(new std::atomic<uint8_t>[m_groups.size()]), m_regions(m_groups.size(), nullptr)
{
    m_index.reserve(m_groups.size());
    m_groupItems.reserve(m_groups.size());
    for (size_t i = 0; i < m_groups.size(); ++i) {
        m_states[i].store(Waiting, std::memory_order_relaxed);
        m_index.emplace(m_groups[i].first, i);
        CDisplayItem* item = m_groups[i].first->m_item;
        if (!item) {
            m_groupItems.push_back(NoItem);
            continue;
        }
        const auto [at, added] = m_itemIndex.emplace(item, m_items.size());
        if (added)
            m_items.push_back(item);
        m_groupItems.push_back(at->second);
    }
    m_itemStates.reset(new std::atomic<uint8_t>[m_items.size()]);
    for (size_t i = 0; i < m_items.size(); ++i)
        m_itemStates[i].store(Waiting, std::memory_order_relaxed);
    if (m_groups.size() >= MinGroups)
        m_run = StartOnSecondThread([this] { Run(); });
}

CRegionPrefetch::~CRegionPrefetch()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_run.valid())
        m_run.wait();
}

void CRegionPrefetch::Place(const CPathContour* contour)
{
    CDisplayItem* item = contour->m_item;
    // An item's contours are drawn one after another.
    if (!item || item == m_placed)
        return;
    m_placed = item;
    size_t i = m_nextItem;
    if (i >= m_items.size() || m_items[i] != item) {
        const auto found = m_itemIndex.find(item);
        if (found == m_itemIndex.end()) {
            // None of its groups is here: the thread never touches it.
            m_timeline.PlaceDisplayItem(*item);
            return;
        }
        i = found->second;
    }
    m_nextItem = i + 1;
    DoOnce(m_itemStates[i], [this, i] { PlaceItem(i); });
}

bool CRegionPrefetch::Holds(const CPathContour* first) const
{
    return IndexOf(first) < m_groups.size();
}

size_t CRegionPrefetch::IndexOf(const CPathContour* first) const
{
    if (m_next < m_groups.size() && m_groups[m_next].first == first)
        return m_next;
    const auto found = m_index.find(first);
    return found == m_index.end() ? m_groups.size() : found->second;
}

const CScanRegion* CRegionPrefetch::Region(const CPathContour* first)
{
    const size_t i = IndexOf(first);
    if (i >= m_groups.size())
        return nullptr;
    m_next = i + 1;
    Place(first);
    DoOnce(m_states[i], [this, i] { Build(i); });
    return m_regions[i];
}

template <class Job>
bool CRegionPrefetch::TryDo(std::atomic<uint8_t>& state, Job job)
{
    uint8_t waiting = Waiting;
    if (!state.compare_exchange_strong(waiting, Working, std::memory_order_acquire))
        return false;
    try {
        job();
    } catch (...) {
        // The other side may be waiting for it: it is given back.
        Finish(state, Waiting);
        throw;
    }
    Finish(state, Done);
    return true;
}

template <class Job>
void CRegionPrefetch::DoOnce(std::atomic<uint8_t>& state, Job job)
{
    for (uint8_t now; (now = state.load(std::memory_order_acquire)) != Done;) {
        if (now == Waiting && TryDo(state, job))
            return;
        state.wait(now, std::memory_order_acquire);
    }
}

void CRegionPrefetch::Finish(std::atomic<uint8_t>& state, State to)
{
    state.store(to, std::memory_order_release);
    state.notify_all();
}

void CRegionPrefetch::PlaceItem(size_t item) const
{
    m_timeline.PlaceDisplayItem(*m_items[item]);
}

void CRegionPrefetch::Build(size_t i)
{
    const Group& g = m_groups[i];
    try {
        m_regions[i] = GroupMeetsCanvas(g.first, g.last, m_canvas, m_zoom) ? g.first->GetRegion() : nullptr;
    } catch (...) {
        // Whoever builds it next starts over.
        const_cast<CPathContour*>(g.first)->MarkRegionStale();
        throw;
    }
}

void CRegionPrefetch::Run()
{
    try {
        for (size_t i = 0; i < m_groups.size() && !m_stop.load(std::memory_order_relaxed); ++i) {
            // A group whose item the drawer is placing is left to the drawer.
            const size_t item = m_groupItems[i];
            if (item != NoItem && m_itemStates[item].load(std::memory_order_acquire) != Done
                && !TryDo(m_itemStates[item], [this, item] { PlaceItem(item); }))
                continue;
            TryDo(m_states[i], [this, i] { Build(i); });
        }
    } catch (...) {
        // Out of memory, most likely: what failed was given back, for the
        // drawer to do and meet the failure where it can report it.
    }
}
