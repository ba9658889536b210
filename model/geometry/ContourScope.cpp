/*
 * Keeps per-thread records of the timelines under construction and of finished symbols, so threads
 * share nothing and need no lock. Nested scopes raise a depth count, and the stored symbols live
 * until it returns to zero.
 */
#include "model/geometry/ContourScope.h"

#include <map>
#include <set>

namespace {

struct Scope
{
    int depth = 0;
    std::set<const CTimelineModel*> building;
    std::map<const CTimelineModel*, std::unique_ptr<CCollectedSymbol>> collected;
};

thread_local Scope t_scope;

} // namespace

// The insert reports false when an outer scope has already marked this timeline; only the scope
// that marked it may remove the mark.
CContourScope::CContourScope(const CTimelineModel& timeline)
    : m_timeline(timeline), m_marked(t_scope.building.insert(&timeline).second)
{
    ++t_scope.depth;
}

CContourScope::~CContourScope()
{
    if (m_marked)
        t_scope.building.erase(&m_timeline);
    if (--t_scope.depth == 0)
        t_scope.collected.clear();
}

bool CContourScope::IsBuilding(const CTimelineModel& timeline)
{
    return t_scope.building.count(&timeline) != 0;
}

const CCollectedSymbol* CContourScope::FindCollected(const CTimelineModel& timeline)
{
    const auto it = t_scope.collected.find(&timeline);
    return it == t_scope.collected.end() ? nullptr : it->second.get();
}

void CContourScope::StoreCollected(const CTimelineModel& timeline, std::unique_ptr<CCollectedSymbol> collected)
{
    if (t_scope.depth > 0)
        t_scope.collected[&timeline] = std::move(collected);
}
