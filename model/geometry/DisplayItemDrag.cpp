// Handle drags of a display item: new box corners and where the element's
// origin goes with them.

#include "model/geometry/DisplayItem.h"

#include <cmath>

namespace {

struct Affine
{
    double s, t;
};

// The point as corner 0 + s·(corner 1 − corner 0) + t·(corner 3 − corner 0);
// false for a box without area.
bool AffineIn(const double xs[4], const double ys[4], const CPointD& p, Affine* a)
{
    const double ux = xs[1] - xs[0], uy = ys[1] - ys[0];
    const double vx = xs[3] - xs[0], vy = ys[3] - ys[0];
    const double det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-9)
        return false;
    const double px = p.x - xs[0], py = p.y - ys[0];
    a->s = (px * vy - py * vx) / det;
    a->t = (ux * py - uy * px) / det;
    return true;
}

CPointD AffineAt(const double xs[4], const double ys[4], const Affine& a)
{
    return CPointD(xs[0] + a.s * (xs[1] - xs[0]) + a.t * (xs[3] - xs[0]),
                   ys[0] + a.s * (ys[1] - ys[0]) + a.t * (ys[3] - ys[0]));
}

} // namespace

void CDisplayItem::DragHandle(int handle, double dx, double dy, double mouseX, double mouseY, double outX[5],
                              double outY[5], double* angle) const
{
    double xs[8], ys[8];
    std::copy(m_handleX, m_handleX + 8, xs);
    std::copy(m_handleY, m_handleY + 8, ys);
    const CPointD origin = ViewOrigin();
    CPointD newOrigin = origin;
    *angle = 0;
    if (handle >= FirstRotateHandle && handle < FirstSkewHandle) {
        const int k = handle - FirstRotateHandle;
        *angle = RotateBoxPoints(m_handleX, m_handleY, m_pivotX, m_pivotY, m_handleX[k], m_handleY[k], mouseX,
                                 mouseY, xs, ys);
        // The origin turns with the corners.
        const double ox[4] = {origin.x, 0, 0, 0}, oy[4] = {origin.y, 0, 0, 0};
        double rx[4], ry[4];
        RotateBoxPoints(ox, oy, m_pivotX, m_pivotY, m_handleX[k], m_handleY[k], mouseX, mouseY, rx, ry);
        newOrigin = CPointD(rx[0], ry[0]);
    } else if (handle >= FirstCornerHandle && handle <= FirstSkewHandle + 3) {
        if (handle < FirstEdgeHandle)
            DragBoxCorner(handle - FirstCornerHandle, m_handleX, m_handleY, dx, dy, xs, ys);
        else if (handle < FirstRotateHandle)
            DragBoxEdge(handle - FirstEdgeHandle, m_handleX, m_handleY, dx, dy, xs, ys);
        else
            SkewBoxEdge(handle - FirstSkewHandle, m_handleX, m_handleY, dx, dy, xs, ys);
        // The origin keeps its place relative to the box.
        Affine a;
        if (AffineIn(m_handleX, m_handleY, origin, &a))
            newOrigin = AffineAt(xs, ys, a);
    }
    for (int i = 0; i < 4; ++i) {
        outX[i] = xs[i] - m_handleX[i];
        outY[i] = ys[i] - m_handleY[i];
    }
    outX[4] = newOrigin.x - origin.x;
    outY[4] = newOrigin.y - origin.y;
}
