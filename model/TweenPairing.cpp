#include "model/TweenPairing.h"

CElementInst* FindTweenPartner(const CElementInst& start, const CModelList<CElementInst>& list)
{
    return list.FindIf([&](const CElementInst& x) {
        return x.m_sourceElementId == start.m_elementId || x.m_elementId == start.m_sourceElementId
            || (start.m_sourceElementId != 0 && start.m_sourceElementId == x.m_sourceElementId);
    });
}

bool HasTweenPartner(const CModelList<CElementInst>& start, const CModelList<CElementInst>& end)
{
    for (const CElementInst* s = start.GetHead(); s; s = s->GetNext())
        if (FindTweenPartner(*s, end))
            return true;
    return false;
}
