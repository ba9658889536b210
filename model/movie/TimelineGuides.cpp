#include "model/movie/TimelineModel.h"

// A guide is horizontal with x 0 and vertical with y 0; one at or before the
// stage origin on its own axis has been dragged off the stage.
bool CTimelineModel::IsGuideOutOfRange(int x, int y) const
{
    if (x == 0 && static_cast<double>(y) <= m_originY)
        return true;
    return y == 0 && static_cast<double>(x) <= m_originX;
}

GuideLine* CTimelineModel::FindGuide(int x, int y) const
{
    return m_guides.FindIf([x, y](const GuideLine& g) { return g.x == x && g.y == y; });
}

GuideLine* CTimelineModel::AddGuide(int x, int y)
{
    if (IsGuideOutOfRange(x, y))
        return nullptr;
    if (GuideLine* existing = FindGuide(x, y))
        return existing;
    return m_guides.Prepend(std::make_unique<GuideLine>(x, y));
}

GuideLine* CTimelineModel::MoveGuide(int x0, int y0, int x1, int y1)
{
    GuideLine* guide = FindGuide(x0, y0);
    if (!guide)
        return AddGuide(x1, y1);
    const bool taken = m_guides.FindIf([&](const GuideLine& g) { return &g != guide && g.x == x1 && g.y == y1; });
    guide->x = x1;
    guide->y = y1;
    if (!IsGuideOutOfRange(x1, y1) && !taken)
        return guide;
    m_guides.Detach(guide);
    return nullptr;
}
