#include "model/geometry/ViewTransform.h"

#include <cmath>

bool WholePixelShift(const CViewTransform& from, const CViewTransform& to, int* dx, int* dy)
{
    if (from.zoom != to.zoom || from.margin != to.margin || from.spare1 != to.spare1 || from.spare2 != to.spare2)
        return false;
    const double x = (from.originX - to.originX) * to.zoom;
    const double y = (from.originY - to.originY) * to.zoom;
    // Closer than this to a whole pixel is one: the origins are stored
    // from whole scroll steps.
    constexpr double Slack = 1e-7;
    if (std::abs(x - std::round(x)) > Slack || std::abs(y - std::round(y)) > Slack)
        return false;
    *dx = int(std::round(x));
    *dy = int(std::round(y));
    return true;
}
