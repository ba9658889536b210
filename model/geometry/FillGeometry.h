#pragma once

// Where a shape's (or a part's own) gradient or bitmap fill lies: centre,
// second and third points, the fill box and the radial gradient's ellipse
// (eight quadratic arcs) relative to the centre, a uniform scale in 1/10000
// and a rotation in 1/10000 radian.

#include "model/geometry/PointD.h"

class CArchive;

struct CFillGeometry
{
    static constexpr int Unscaled = 10000;

    CPointD centre;
    CPointD second;
    CPointD third;
    double boxX[4] = {};
    double boxY[4] = {};
    double ellipseX[16] = {};
    double ellipseY[16] = {};
    int scale = Unscaled;
    int rotation = 0;

    // Every point, box and ellipse value, the scale and the rotation.
    bool IsEqual(const CFillGeometry& other) const;
    // The four box pairs, then the sixteen ellipse pairs.
    void SerializeOutline(CArchive& ar);
    // A point of the box or ellipse scaled, rotated and moved by the centre.
    CPointD Place(double x, double y) const;
};
