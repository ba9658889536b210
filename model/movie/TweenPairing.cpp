#include "model/movie/TweenPairing.h"

bool IsTweenPartner(const CElementInst& start, const CElementInst& x)
{
    return x.m_sourceElementId == start.m_elementId || x.m_elementId == start.m_sourceElementId
        || (start.m_sourceElementId != 0 && start.m_sourceElementId == x.m_sourceElementId);
}

CElementInst* FindTweenPartner(const CElementInst& start, const CModelList<CElementInst>& list)
{
    return list.FindIf([&](const CElementInst& x) { return IsTweenPartner(start, x); });
}

bool HasTweenPartner(const CModelList<CElementInst>& start, const CModelList<CElementInst>& end)
{
    for (const CElementInst* s = start.GetHead(); s; s = s->GetNext())
        if (FindTweenPartner(*s, end))
            return true;
    return false;
}

bool PairByPosition(const CModelList<CElementInst>& start, CModelList<CElementInst>& end)
{
    // Kinds count too: shape 5 and symbol 5 are different items.
    bool changed = false;
    CElementInst* e = end.GetHead();
    for (const CElementInst* s = start.GetHead(); s && e && s->IsSameReference(*e); s = s->GetNext(), e = e->GetNext()) {
        // Only elements that have no partner yet are paired here. An end
        // element that already continues a start element keeps its origin
        // id: the tween after the end keyframe pairs through it too, and an
        // element placed at the start must not take it over. A start
        // element that already goes on at the end keeps its partner: an
        // element taken from before it must not give it the taken one's.
        if (FindTweenPartner(*s, end) || start.FindIf([e](const CElementInst& x) { return IsTweenPartner(x, *e); }))
            continue;
        changed = changed || e->m_sourceElementId != s->m_elementId;
        e->m_sourceElementId = s->m_elementId;
    }
    return changed;
}
