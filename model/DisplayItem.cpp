#include "model/DisplayItem.h"

#include <algorithm>

bool CDisplayItem::HitTest(double x, double y) const
{
    // Crossing count over the four edges; a point on an edge counts as in.
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const CPointD& a = m_corners[i];
        const CPointD& b = m_corners[j];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const bool onSegment = cross == 0.0 && x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x)
            && y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
        if (onSegment)
            return true;
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void CDisplayItem::GetBounds(double* left, double* top, double* right, double* bottom) const
{
    *left = *right = m_corners[0].x;
    *top = *bottom = m_corners[0].y;
    for (const CPointD& p : m_corners) {
        *left = std::min(*left, p.x);
        *right = std::max(*right, p.x);
        *top = std::min(*top, p.y);
        *bottom = std::max(*bottom, p.y);
    }
}
