#pragma once

// A box that grows with each contribution: the first sets it, later ones
// move a side only when strictly beyond it.

#include "model/geometry/PointD.h"

struct JoinedBounds
{
    bool set = false;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    // True when the contribution set or moved a side.
    bool Join(double l, double t, double r, double b)
    {
        if (!set) {
            set = true;
            left = l, top = t, right = r, bottom = b;
            return true;
        }
        bool moved = false;
        if (l < left)
            left = l, moved = true;
        if (t < top)
            top = t, moved = true;
        if (r > right)
            right = r, moved = true;
        if (b > bottom)
            bottom = b, moved = true;
        return moved;
    }
    bool Join(const CPointD& p) { return Join(p.x, p.y, p.x, p.y); }
};
