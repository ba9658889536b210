/*
 * Moves each coordinate of a point, on its own, onto a nearby grid line. SnapPointToGrid hands the
 * step and first line of each axis to SnapValue, which measures how far the value lies past the
 * line below it and compares that distance with limits set by the mode. Nothing is kept between
 * calls.
 */
#include "stage/tools/GridSnap.h"

#include <cmath>

namespace {

enum class Axis { X, Y };

int SnapValue(int v, int s, int o, uint8_t mode, Axis axis)
{
    if (s <= 0 || mode == SnapOff)
        return v;
    // Wide enough that v − o never overflows whatever the view passes.
    const long long offset = static_cast<long long>(v) - o;
    if (mode == SnapExact)
        return static_cast<int>(o + s * static_cast<long long>(std::floor((offset + 0.5 * s) / s)));
    const long long g = o + s * static_cast<long long>(std::floor(static_cast<double>(offset) / s));
    const long long r = v - g;
    double below, above;
    switch (mode) {
    case SnapLoose:
        below = 0.2 * s;
        above = 0.8 * s;
        break;
    case SnapNormal:
        // The vertical test of the normal mode is in whole pixels.
        below = axis == Axis::X ? s * 0.3333333333333333 : double(s / 3);
        above = s * 0.6666666666666666;
        break;
    case SnapWide:
        below = 0.4 * s;
        above = 0.6000000000000001 * s;
        break;
    default:
        return v;
    }
    // With a step of 10 the loose limits are 2 and 8: remainders 0 and 1 go down to g, 9 goes up
    // to g + 10, and 2 to 8 stay.
    if (r < below)
        return static_cast<int>(g);
    if (r > above)
        return static_cast<int>(g + s);
    return v;
}

} // namespace

void SnapPointToGrid(const CGridSnapState& grid, int* x, int* y)
{
    *x = SnapValue(*x, grid.m_gridStepX, grid.m_gridFirstX, grid.m_snapMode, Axis::X);
    *y = SnapValue(*y, grid.m_gridStepY, grid.m_gridFirstY, grid.m_snapMode, Axis::Y);
}
