#include "model/movie/TweenPairing.h"

#include "model/movie/FrameModel.h"

bool IsTweenPartner(int startId, int startOrigin, int id, int origin)
{
    return origin == startId || id == startOrigin || (startOrigin != 0 && startOrigin == origin);
}

bool IsTweenPartner(const CElementInst& start, const CElementInst& x)
{
    return IsTweenPartner(start.m_elementId, start.m_sourceElementId, x.m_elementId, x.m_sourceElementId);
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

uint8_t TweenSpanState(const CFrameModel& start, const CFrameModel* end)
{
    return end && HasTweenPartner(start.GetElements(), end->GetElements()) ? 2 : 1;
}

namespace {

// Whether the start element s pairs with the end element e by taking e's
// origin, rather than e taking s's id as its origin: e keeps an origin that
// pairs it with an element of the keyframe after, which s's id would not;
// s, a copy of nothing, takes it where that pairs s with e first and with
// nothing of the keyframe before that it did not pair with already.
bool TakesEndsOrigin(const CElementInst& s, const CElementInst& e, const CModelList<CElementInst>& end,
                     const CModelList<CElementInst>* before, const CModelList<CElementInst>* after)
{
    const int origin = e.m_sourceElementId;
    if (origin == 0 || s.m_sourceElementId != 0 || !after)
        return false;
    const bool cutOff = after->FindIf([&](const CElementInst& x) {
        return IsTweenPartner(e, x)
            && !IsTweenPartner(e.m_elementId, s.m_elementId, x.m_elementId, x.m_sourceElementId);
    });
    if (!cutOff)
        return false;
    const auto continuesS = [&](const CElementInst& x) {
        return IsTweenPartner(s.m_elementId, origin, x.m_elementId, x.m_sourceElementId);
    };
    if (end.FindIf(continuesS) != &e)
        return false;
    return !before || !before->FindIf([&](const CElementInst& p) {
        return !IsTweenPartner(p, s) && IsTweenPartner(p.m_elementId, p.m_sourceElementId, s.m_elementId, origin);
    });
}

} // namespace

bool PairByPosition(const CModelList<CElementInst>* before, CModelList<CElementInst>& start,
                    CModelList<CElementInst>& end, const CModelList<CElementInst>* after)
{
    // Kinds count too: shape 5 and symbol 5 are different items.
    bool changed = false;
    CElementInst* e = end.GetHead();
    for (CElementInst* s = start.GetHead(); s && e && s->IsSameReference(*e); s = s->GetNext(), e = e->GetNext()) {
        // Only elements that have no partner yet are paired here. An end
        // element that already continues a start element keeps its origin
        // id: the tween after the end keyframe pairs through it too, and an
        // element placed at the start must not take it over. A start
        // element that already goes on at the end keeps its partner: an
        // element taken from before it must not give it the taken one's.
        if (FindTweenPartner(*s, end) || start.FindIf([e](const CElementInst& x) { return IsTweenPartner(x, *e); }))
            continue;
        if (TakesEndsOrigin(*s, *e, end, before, after)) {
            s->m_sourceElementId = e->m_sourceElementId;
            continue;
        }
        changed = changed || e->m_sourceElementId != s->m_elementId;
        e->m_sourceElementId = s->m_elementId;
    }
    return changed;
}
