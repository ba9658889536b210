#include "model/geometry/FillGeometry.h"

#include "platform/Archive.h"

#include <cmath>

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
    if (rotation != 0) {
        const double angle = rotation * 0.0001;
        const double rx = x * std::cos(angle) - y * std::sin(angle);
        y = x * std::sin(angle) + y * std::cos(angle);
        x = rx;
    }
    return CPointD(centre.x + x, centre.y + y);
}
