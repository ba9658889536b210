/*
 * Shares the placing of display items and the building of fill regions between two threads, with
 * one atomic state for each job. The constructor sorts the groups under their items and starts Run
 * last, so both threads can read the finished tables without a lock. On the drawer's side Place
 * and Region do a job or wait for it, while Run only claims what is free and moves on. A job's
 * result is published by the store that marks it Done. The measured bounds have no such state and
 * may be read only after Join.
 */
#include "stage/RegionPrefetch.h"

#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/movie/TimelineModel.h"
#include "platform/TwoThreads.h"
#include "stage/SceneDrawing.h"
#include "stage/ShownDisplay.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

constexpr size_t NoItem = size_t(-1);

bool ByContour(const std::pair<const CPathContour*, size_t>& a, const std::pair<const CPathContour*, size_t>& b)
{
    // std::less orders unrelated pointers reliably, which a plain < does not promise. The index is
    // ignored, so a search can pass any number for it.
    return std::less<const CPathContour*>()(a.first, b.first);
}

} // namespace

CRegionPrefetch::CRegionPrefetch(const CTimelineModel& timeline, std::vector<Group> groups, QSize canvas,
                                 double zoom)
    : m_timeline(timeline), m_groups(std::move(groups)), m_canvas(canvas), m_zoom(zoom),
      m_states(new std::atomic<uint8_t>[m_groups.size()]), m_regions(m_groups.size(), nullptr)
{
    m_groupItems.reserve(m_groups.size());
    m_itemIndex.Reserve(m_groups.size());
    for (size_t i = 0; i < m_groups.size(); ++i) {
        m_states[i].store(Waiting, std::memory_order_relaxed);
        CDisplayItem* item = m_groups[i].first->m_item;
        if (!item) {
            m_groupItems.push_back(NoItem);
            m_itemless.emplace_back(m_groups[i].first, i);
            continue;
        }
        // An item's groups mostly follow one another.
        if (m_items.empty() || m_items.back() != item) {
            // A failed insert means the item came up before, though not just now: for items A, B,
            // A the third group gets index 0 again.
            if (!m_itemIndex.Insert(item->m_serial, m_items.size())) {
                m_groupItems.push_back(*m_itemIndex.Find(item->m_serial));
                continue;
            }
            m_items.push_back(item);
        }
        m_groupItems.push_back(m_items.size() - 1);
    }
    // IndexOf searches this list by halves, which needs it sorted.
    std::sort(m_itemless.begin(), m_itemless.end(), ByContour);
    // Each item's groups, in drawing order.
    m_itemGroupsAt.assign(m_items.size() + 1, 0);
    // Counts are stored one place up, so that the sums below turn them into starts. With 2 and 3
    // groups, 0, 2, 3 becomes 0, 2, 5, and the second item's groups stand at 2 to 4.
    for (size_t item : m_groupItems)
        if (item != NoItem)
            ++m_itemGroupsAt[item + 1];
    std::partial_sum(m_itemGroupsAt.begin(), m_itemGroupsAt.end(), m_itemGroupsAt.begin());
    m_itemGroups.resize(m_itemGroupsAt.back());
    // The next free place of each item; filling in rising i keeps its groups in drawing order.
    std::vector<size_t> next(m_itemGroupsAt.begin(), m_itemGroupsAt.end() - 1);
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groupItems[i] != NoItem)
            m_itemGroups[next[m_groupItems[i]]++] = i;
    m_itemStates.reset(new std::atomic<uint8_t>[m_items.size()]);
    for (size_t i = 0; i < m_items.size(); ++i)
        m_itemStates[i].store(Waiting, std::memory_order_relaxed);
    m_bounds.resize(m_items.size());
    m_measured.assign(m_items.size(), 0);
    // Has to stay last, since Run uses all the tables above. With fewer groups m_run stays invalid
    // and Join returns at once.
    if (m_groups.size() >= MinGroups)
        m_run = StartOnSecondThread([this] { Run(); });
}

CRegionPrefetch::~CRegionPrefetch()
{
    // Run works on this object's members, so they must outlive it.
    Join();
}

void CRegionPrefetch::Join()
{
    // Waiting, unlike get(), leaves the future valid, so Join may be called again.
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
    // Tries the item after the last one placed, and looks up the serial only when the drawer left
    // that order.
    size_t i = m_nextItem;
    if (i >= m_items.size() || m_items[i] != item) {
        const size_t* found = m_itemIndex.Find(item->m_serial);
        if (!found) {
            // None of its groups is here: the thread never touches it.
            m_timeline.PlaceDisplayItem(*item);
            return;
        }
        i = *found;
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
    // Read in order, each group is found here without a search. The size of m_groups stands for
    // "not held".
    if (m_next < m_groups.size() && m_groups[m_next].first == first)
        return m_next;
    if (const CDisplayItem* item = first ? first->m_item : nullptr) {
        if (const size_t* at = m_itemIndex.Find(item->m_serial))
            for (size_t k = m_itemGroupsAt[*at]; k < m_itemGroupsAt[*at + 1]; ++k)
                if (m_groups[m_itemGroups[k]].first == first)
                    return m_itemGroups[k];
        return m_groups.size();
    }
    const auto found =
        std::lower_bound(m_itemless.begin(), m_itemless.end(), std::make_pair(first, size_t(0)), ByContour);
    return found != m_itemless.end() && found->first == first ? found->second : m_groups.size();
}

const CScanRegion* CRegionPrefetch::Region(const CPathContour* first)
{
    const size_t i = IndexOf(first);
    if (i >= m_groups.size())
        return nullptr;
    m_next = i + 1;
    // The item is placed before its region is built, the order Run keeps too.
    Place(first);
    DoOnce(m_states[i], [this, i] { Build(i); });
    return m_regions[i];
}

const QRect* CRegionPrefetch::MeasuredBounds(const CDisplayItem& item) const
{
    const size_t* at = m_itemIndex.Find(item.m_serial);
    return at && m_measured[*at] ? &m_bounds[*at] : nullptr;
}

template <class Job>
bool CRegionPrefetch::TryDo(std::atomic<uint8_t>& state, Job job)
{
    uint8_t waiting = Waiting;
    // Only one thread can turn Waiting into Working. Acquire lets the winner see what a failed
    // attempt left behind.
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
        // Returns at once if the state is no longer the one read, so a change in between is not
        // missed. After a job was given back, the loop finds Waiting and tries it here.
        state.wait(now, std::memory_order_acquire);
    }
}

void CRegionPrefetch::Finish(std::atomic<uint8_t>& state, State to)
{
    // The store comes before the wake-up, so that a woken thread finds the new state; release
    // makes the job's results visible with it.
    state.store(to, std::memory_order_release);
    state.notify_all();
}

bool CRegionPrefetch::IsDone(const std::atomic<uint8_t>& state)
{
    return state.load(std::memory_order_acquire) == Done;
}

void CRegionPrefetch::PlaceItem(size_t item) const
{
    m_timeline.PlaceDisplayItem(*m_items[item]);
}

void CRegionPrefetch::Build(size_t i)
{
    const Group& g = m_groups[i];
    try {
        // Null is a finished result too: the state becomes Done and the canvas test is not
        // repeated.
        m_regions[i] = GroupMeetsCanvas(g.first, g.last, m_canvas, m_zoom) ? g.first->GetRegion() : nullptr;
    } catch (...) {
        // Whoever builds it next starts over.
        const_cast<CPathContour*>(g.first)->MarkRegionStale();
        throw;
    }
}

bool CRegionPrefetch::IsReady(size_t item) const
{
    if (!IsDone(m_itemStates[item]))
        return false;
    for (size_t k = m_itemGroupsAt[item]; k < m_itemGroupsAt[item + 1]; ++k)
        if (!IsDone(m_states[m_itemGroups[k]]))
            return false;
    return true;
}

void CRegionPrefetch::Run()
{
    try {
        for (size_t i = 0; i < m_groups.size(); ++i) {
            // A group whose item the drawer is placing is left to the drawer.
            const size_t item = m_groupItems[i];
            // Goes on if the item is already placed or is placed here; otherwise the group stays
            // Waiting and the thread does not block.
            if (item != NoItem && !IsDone(m_itemStates[item])
                && !TryDo(m_itemStates[item], [this, item] { PlaceItem(item); }))
                continue;
            // The result is not needed: false means the drawer has this group.
            TryDo(m_states[i], [this, i] { Build(i); });
        }
        // Ahead of the drawer, the record's measuring of the items the
        // drawing will not change again.
        for (size_t i = 0; i < m_items.size(); ++i)
            if (IsReady(i)) {
                m_bounds[i] = CShownDisplay::ItemBounds(*m_items[i], m_zoom);
                // Set after the bounds, so an item whose measuring throws still counts as
                // unmeasured.
                m_measured[i] = 1;
            }
    } catch (...) {
        // Out of memory, most likely: what failed was given back, for the
        // drawer to do and meet the failure where it can report it.
    }
}
