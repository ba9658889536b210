#pragma once

// The free-transform box of a selection: eight points, corners 0-3 around
// the box and the midpoints 4-7 of the edges 0-1, 1-2, 2-3 and 3-0. One
// function per handle turns a mouse move into new corners; the output arrays
// start as copies of the input.

// Handles: 1-4 scale at the corners, 5-8 scale at the edge midpoints, 9-12
// rotate at the corners, 13-16 skew along the edges.
enum TransformHandle {
    NoHandle = 0,
    FirstCornerHandle = 1,
    FirstEdgeHandle = 5,
    FirstRotateHandle = 9,
    FirstSkewHandle = 13,
    // The point lies in the box itself: the selection is moved.
    InsideBox = 17,
};

// Stage cursors that the handles ask for.
enum TransformCursor {
    CursorScaleDiagonalDown = 293,
    CursorScaleDiagonalUp = 294,
    CursorScaleVertical = 295,
    CursorScaleHorizontal = 296,
    CursorRotate = 298,
    CursorSkewHorizontal = 299,
    CursorSkewVertical = 300,
    CursorSkewDiagonalUp = 301,
    CursorSkewDiagonalDown = 302,
};

struct TransformHit
{
    int handle = NoHandle;
    int part = 0;
    int subPart = 0;
    int cursor = 0;
};

// Turns corners 0-3 about (cx, cy) by the angle from S0 to S1 as seen from
// the centre (y upward); returns the angle.
double RotateBoxPoints(const double xs[4], const double ys[4], double cx, double cy, double sx0, double sy0,
                       double sx1, double sy1, double outxs[4], double outys[4]);

// Corner k moved by (dx, dy); its neighbours keep their edges' directions.
void DragBoxCorner(int k, const double xs[8], const double ys[8], double dx, double dy, double outxs[4],
                   double outys[4]);
// Midpoint 4 + k of edge k moved by (dx, dy); the edge's corners follow.
void DragBoxEdge(int k, const double xs[8], const double ys[8], double dx, double dy, double outxs[8],
                 double outys[8]);
// Edge k slides along its own direction by dx (by dy when it is vertical).
void SkewBoxEdge(int k, const double xs[8], const double ys[8], double dx, double dy, double outxs[8],
                 double outys[8]);

inline void DragBoxCorner0(const double xs[8], const double ys[8], double dx, double dy, double ox[4], double oy[4])
{
    DragBoxCorner(0, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxCorner1(const double xs[8], const double ys[8], double dx, double dy, double ox[4], double oy[4])
{
    DragBoxCorner(1, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxCorner2(const double xs[8], const double ys[8], double dx, double dy, double ox[4], double oy[4])
{
    DragBoxCorner(2, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxCorner3(const double xs[8], const double ys[8], double dx, double dy, double ox[4], double oy[4])
{
    DragBoxCorner(3, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxEdge0(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    DragBoxEdge(0, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxEdge1(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    DragBoxEdge(1, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxEdge2(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    DragBoxEdge(2, xs, ys, dx, dy, ox, oy);
}
inline void DragBoxEdge3(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    DragBoxEdge(3, xs, ys, dx, dy, ox, oy);
}
inline void SkewBoxEdge0(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    SkewBoxEdge(0, xs, ys, dx, dy, ox, oy);
}
inline void SkewBoxEdge1(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    SkewBoxEdge(1, xs, ys, dx, dy, ox, oy);
}
inline void SkewBoxEdge2(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    SkewBoxEdge(2, xs, ys, dx, dy, ox, oy);
}
inline void SkewBoxEdge3(const double xs[8], const double ys[8], double dx, double dy, double ox[8], double oy[8])
{
    SkewBoxEdge(3, xs, ys, dx, dy, ox, oy);
}

// What lies under the point: a handle, the box's inside, or nothing.
TransformHit HitTestTransformHandles(const double xs[8], const double ys[8], double px, double py);
