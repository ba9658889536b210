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
        // A partner keeps its origin id, which may pair it with the keyframe
        // after it as well.
        if (IsTweenPartner(*s, *e))
            continue;
        changed = true;
        e->m_sourceElementId = s->m_elementId;
    }
    return changed;
}
