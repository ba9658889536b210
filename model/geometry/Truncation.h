#pragma once

// Truncation toward zero: outlines are traced on whole pixels and the box
// rules compare whole units.

#include "model/geometry/PointD.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

// To a 32-bit integer; values beyond its range stop at its ends.
inline int TruncToInt(double v)
{
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Down to the whole pixel: a view coordinate that moves by whole pixels
// lands on a pixel that moves with it, on both sides of zero.
inline int FloorToInt(double v)
{
    return TruncToInt(std::floor(v));
}

inline QPointF TruncatedPoint(const CPointD& p)
{
    return QPointF(std::trunc(p.x), std::trunc(p.y));
}
