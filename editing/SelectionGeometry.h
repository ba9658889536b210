#pragma once

// The box points of a selected element, shared by the arranging and the
// transform-value commands.

#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"

// The four corners of the item's untransformed bounds and the origin,
// carried through the transform (scales, and the matrix when it is on) of
// `form`, the element itself or the copy its item keeps: relative to the
// registration point, y downwards.
template <class Form>
void ElementBoxPoints(const CDisplayItem& item, const Form& form, double xs[5], double ys[5])
{
    // The element form x' = a·x − c·y, y' = b·x + d·y in the argument order
    // of TransformPoint.
    if (form.m_matrixOn)
        TransformBoxCorners(xs, ys, item.m_boundsTopLeft, item.m_boundsBottomRight, form.m_scaleX, form.m_scaleY,
                            form.m_a, form.m_c, form.m_b, form.m_d);
    else
        TransformBoxCorners(xs, ys, item.m_boundsTopLeft, item.m_boundsBottomRight, form.m_scaleX, form.m_scaleY, 1,
                            0, 0, 1);
}
