#pragma once

// A point in pixels of whatever space its owner uses. A plain value, with
// no table of virtual functions: shape edges hold two each, by the million.

#include <algorithm>

class CArchive;

class CPointD
{
public:
    CPointD() = default;
    CPointD(double x, double y) : x(x), y(y) {}

    // Equal within 0.00001 on both axes (strictly below).
    bool IsEqual(const CPointD& other) const;
    void Serialize(CArchive& ar, int version);

    double x = 0.0;
    double y = 0.0;
};

// The least x and the least y of the two.
inline CPointD LeastOf(const CPointD& a, const CPointD& b)
{
    return CPointD(std::min(a.x, b.x), std::min(a.y, b.y));
}
