/*
 * Works out how far the points of an element's frame move when a handle is dragged or a pivot turn
 * is applied. Both functions return deltas, not positions, so a caller can add them to the points
 * it already has.
 */
#include "editing/TransformHandles.h"

#include "model/geometry/TransformBox.h"

#include <cmath>

void TransformBoxByHandle(const double xs[8], const double ys[8], int handle, double dx, double dy, double cx,
                          double cy, double px, double py, double outxs[8], double outys[8])
{
    if (handle >= FirstCornerHandle && handle < FirstEdgeHandle) {
        DragBoxCorner(handle - FirstCornerHandle, xs, ys, dx, dy, outxs, outys);
    } else if (handle >= FirstEdgeHandle && handle < FirstRotateHandle) {
        DragBoxEdge(handle - FirstEdgeHandle, xs, ys, dx, dy, outxs, outys);
    } else if (handle >= FirstRotateHandle && handle < FirstSkewHandle) {
        // The grabbed corner and the pointer together give the turn.
        const int k = handle - FirstRotateHandle;
        RotateBoxPoints(xs, ys, cx, cy, xs[k], ys[k], px, py, outxs, outys);
    } else if (handle >= FirstSkewHandle && handle < InsideBox) {
        SkewBoxEdge(handle - FirstSkewHandle, xs, ys, dx, dy, outxs, outys);
    }
    // Only the corners become deltas; with an unknown code out still equals the input, giving 0.
    for (int i = 0; i < 4; ++i) {
        outxs[i] -= xs[i];
        outys[i] -= ys[i];
    }
}

void RotateBoxAroundPivot(const double xs[4], const double ys[4], double pivotX, double pivotY, double translateX,
                          double translateY, double viewX, double viewY, double zoom, double margin,
                          double outxs[5], double outys[5], double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    auto turnedDelta = [&](double x, double y, double* ox, double* oy) {
        const double dx = x - pivotX, dy = y - pivotY;
        // The angle counts with y upward, as RotateBoxPoints reports it.
        *ox = pivotX + c * dx + s * dy - x;
        *oy = pivotY - s * dx + c * dy - y;
    };
    for (int i = 0; i < 4; ++i)
        turnedDelta(xs[i], ys[i], &outxs[i], &outys[i]);
    // The registration point comes in timeline units: at 50, with view 10, zoom 2 and margin 8, it
    // lies at pixel 88.
    const double u = (translateX - viewX) * zoom + margin;
    const double v = margin + zoom * (translateY - viewY);
    turnedDelta(u, v, &outxs[4], &outys[4]);
}
