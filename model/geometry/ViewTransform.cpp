#include "model/geometry/ViewTransform.h"

bool WholePixelShift(const CViewTransform& from, const CViewTransform& to, int* dx, int* dy)
{
    if (from.zoom != to.zoom || from.margin != to.margin || from.spare1 != to.spare1 || from.spare2 != to.spare2)
        return false;
    // Exact on the view grid: the two offsets differ by whole pixels or not.
    const double x = OnViewGrid(to.zoom * from.originX) - OnViewGrid(to.zoom * to.originX);
    const double y = OnViewGrid(to.zoom * from.originY) - OnViewGrid(to.zoom * to.originY);
    if (x != std::trunc(x) || y != std::trunc(y) || std::abs(x) > 1e9 || std::abs(y) > 1e9)
        return false;
    *dx = int(x);
    *dy = int(y);
    return true;
}

double WholePixelOrigin(double from, double to, double zoom, double limit)
{
    if (to <= 0 || to >= limit || zoom <= 0)
        return to;
    const double shown = OnViewGrid(zoom * from);
    const double pixels = std::trunc(shown - OnViewGrid(zoom * to));
    // Taken back to the grid, this origin's offset is `shown` less the
    // pixels exactly.
    return (shown - pixels) / zoom;
}
