#pragma once

// An element as drawn at the frame last built: the ids that name it and the
// four corners of its box in view pixels. The stage's hit tests and the
// rubber band read it; the element keeps it in its display cache, so a
// display list only links items that elements own.

#include "model/PointD.h"

class CDisplayItem
{
public:
    CDisplayItem() = default;
    virtual ~CDisplayItem() = default;
    CDisplayItem(const CDisplayItem&) = delete;
    CDisplayItem& operator=(const CDisplayItem&) = delete;

    // The point lies inside the quadrilateral of the four corners or on its
    // border.
    bool HitTest(double x, double y) const;
    // The box of the four corners.
    void GetBounds(double* left, double* top, double* right, double* bottom) const;

    int m_layerId = 0;
    int m_frame = 0;
    int m_elementId = 0;
    CPointD m_corners[4];
};
