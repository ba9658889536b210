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

CPointD CDisplayItem::CarryWithFrame(const CPointD& point, const double xs[4], const double ys[4]) const
{
    Affine a;
    return AffineIn(m_handleX, m_handleY, point, &a) ? AffineAt(xs, ys, a) : point;
}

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
        newOrigin = CarryWithFrame(origin, xs, ys);
    }
    for (int i = 0; i < 4; ++i) {
        outX[i] = xs[i] - m_handleX[i];
        outY[i] = ys[i] - m_handleY[i];
    }
    outX[4] = newOrigin.x - origin.x;
    outY[4] = newOrigin.y - origin.y;
}

namespace {

// The frame's corners dragged or re-placed, by role: the dragged corner F,
// its opposite A, the neighbour N1 along the top or bottom edge and N2
// along the left or right edge, for handles 1-4.
constexpr int ScaleRoles[4][4] = {{0, 2, 1, 3}, {1, 3, 0, 2}, {2, 0, 3, 1}, {3, 1, 2, 0}};

double CornerDistance(const CPointD& a, const CPointD& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A neighbour scaled by m from the opposite corner, mirrored on an axis
// where the drag took it across that corner (a zero is on either side).
double ScaledFromOpposite(double oldA, double oldN, double newA, double newN, double m)
{
    const double before = oldN - oldA, after = newN - newA;
    const bool crossed = (before > 0 && after < 0) || (before < 0 && after > 0);
    return crossed ? oldA - m * before : oldA + m * before;
}

} // namespace

void CDisplayItem::TrackScaleHandle(int handle, double dxs[5], double dys[5], double* x, double* y) const
{
    if (handle < FirstCornerHandle || handle >= FirstEdgeHandle)
        return;
    CPointD before[4], after[4];
    for (int i = 0; i < 4; ++i) {
        before[i] = CPointD(m_handleX[i], m_handleY[i]);
        after[i] = CPointD(m_handleX[i] + dxs[i], m_handleY[i] + dys[i]);
    }
    const double oldTop = CornerDistance(before[0], before[1]);
    const double oldLeft = CornerDistance(before[0], before[3]);
    const double leftRatio = oldLeft != 0 ? CornerDistance(after[0], after[3]) / oldLeft : 0;
    bool topRules;
    double m;
    if (oldTop != 0) {
        const double topRatio = CornerDistance(after[0], after[1]) / oldTop;
        topRules = oldLeft == 0 || topRatio >= leftRatio;
        m = topRules ? topRatio : leftRatio;
    } else {
        if (oldLeft == 0)
            return;
        topRules = false;
        m = leftRatio;
    }
    const int* roles = ScaleRoles[handle - FirstCornerHandle];
    const int f = roles[0], a = roles[1], n1 = roles[2], n2 = roles[3];
    const int placed = topRules ? n1 : n2;
    after[placed] = CPointD(ScaledFromOpposite(before[a].x, before[placed].x, after[a].x, after[placed].x, m),
                            ScaledFromOpposite(before[a].y, before[placed].y, after[a].y, after[placed].y, m));
    after[f] = CPointD(after[n2].x + after[n1].x - after[a].x, after[n2].y + after[n1].y - after[a].y);
    *x = after[f].x;
    *y = after[f].y;
    for (int i = 0; i < 4; ++i) {
        dxs[i] = after[i].x - before[i].x;
        dys[i] = after[i].y - before[i].y;
    }
}
