/*
 * Compares, stores and places the outline of a fill, whose box and ellipse points are kept
 * relative to the centre and become real positions only through Place.
 */
#include "model/geometry/FillGeometry.h"

#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Values are compared exactly, without a tolerance, so the smallest difference counts as a change.
bool CFillGeometry::IsEqual(const CFillGeometry& other) const
{
    auto same = [](const CPointD& a, const CPointD& b) { return a.x == b.x && a.y == b.y; };
    auto sameValues = [](const auto& a, const auto& b) {
        return std::equal(std::begin(a), std::end(a), std::begin(b));
    };
    return same(centre, other.centre) && same(second, other.second) && same(third, other.third)
        && sameValues(boxX, other.boxX) && sameValues(boxY, other.boxY) && sameValues(ellipseX, other.ellipseX)
        && sameValues(ellipseY, other.ellipseY) && scale == other.scale && rotation == other.rotation;
}

void CFillGeometry::SerializeOutline(CArchive& ar)
{
    for (int i = 0; i < 4; ++i) {
        if (ar.IsStoring())
            ar << boxX[i] << boxY[i];
        else
            ar >> boxX[i] >> boxY[i];
    }
    for (int i = 0; i < 16; ++i) {
        if (ar.IsStoring())
            ar << ellipseX[i] << ellipseY[i];
        else
            ar >> ellipseX[i] >> ellipseY[i];
    }
}

CPointD CFillGeometry::Place(double x, double y) const
{
    if (scale != Unscaled) {
        x *= scale / 10000.0;
        y *= scale / 10000.0;
    }
    // The turn comes after the scale and before the move, so it goes round the centre. Scale
    // 20000, no rotation and centre (100, 50) take (3, 4) to (106, 58).
    if (rotation != 0) {
        const double angle = rotation * 0.0001;
        const double rx = x * std::cos(angle) - y * std::sin(angle);
        y = x * std::sin(angle) + y * std::cos(angle);
        x = rx;
    }
    return CPointD(centre.x + x, centre.y + y);
}
