#include "stage/RegionPrefetch.h"

#include "model/geometry/PathContour.h"
#include "platform/TwoThreads.h"
#include "stage/SceneDrawing.h"

CRegionPrefetch::CRegionPrefetch(std::vector<Group> groups, QSize canvas, double zoom)
    : m_groups(std::move(groups)), m_canvas(canvas), m_zoom(zoom),
      m_states(new std::atomic<uint8_t>[m_groups.size()]), m_regions(m_groups.size(), nullptr)
{
    m_index.reserve(m_groups.size());
    for (size_t i = 0; i < m_groups.size(); ++i) {
        m_states[i].store(Waiting, std::memory_order_relaxed);
        m_index.emplace(m_groups[i].first, i);
    }
    if (m_groups.size() >= MinGroups)
        m_run = StartOnSecondThread([this] { Run(); });
}

CRegionPrefetch::~CRegionPrefetch()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_run.valid())
        m_run.wait();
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
    // Built here if the thread has not claimed it, else waited for until the
    // thread built it (or gave it back).
    for (uint8_t state; (state = m_states[i].load(std::memory_order_acquire)) != Built;) {
        if (state == Waiting && Claim(i)) {
            Build(i);
            break;
        }
        m_states[i].wait(state, std::memory_order_acquire);
    }
    return m_regions[i];
}

bool CRegionPrefetch::Claim(size_t i)
{
    uint8_t waiting = Waiting;
    return m_states[i].compare_exchange_strong(waiting, Building, std::memory_order_acquire);
}

void CRegionPrefetch::Build(size_t i)
{
    const Group& g = m_groups[i];
    m_regions[i] = GroupMeetsCanvas(g.first, g.last, m_canvas, m_zoom) ? g.first->GetRegion() : nullptr;
    m_states[i].store(Built, std::memory_order_release);
    m_states[i].notify_all();
}

void CRegionPrefetch::Run()
{
    for (size_t i = 0; i < m_groups.size() && !m_stop.load(std::memory_order_relaxed); ++i) {
        if (!Claim(i))
            continue;
        try {
            Build(i);
        } catch (...) {
            // Out of memory, most likely: the drawer builds this one itself
            // and meets the failure where it can report it.
            const_cast<CPathContour*>(m_groups[i].first)->MarkRegionStale();
            m_states[i].store(Waiting, std::memory_order_release);
            m_states[i].notify_all();
            return;
        }
    }
}
