#pragma once

// Handle drags of a selected element's frame on the stage, in client
// pixels. The frame is eight points: corners 0-3 (top-left, top-right,
// bottom-right, bottom-left of the element's own box) and the edge
// midpoints 4-7; handle codes as TransformHandle (TransformBox.h).

// The four corners' movement for a drag of the handle by (dx, dy) with the
// pointer at (px, py); rotation turns about (cx, cy). out holds the frame's
// points on entry; on return entries 0-3 are the corners' deltas. A code
// outside 1-16 moves nothing.
void TransformBoxByHandle(const double xs[8], const double ys[8], int handle, double dx, double dy, double cx,
                          double cy, double px, double py, double outxs[8], double outys[8]);

// Turns another selected item's corners and registration point about its
// pivot by the primary item's angle: the deltas of the corners (0-3) and of
// the registration point (4), in client pixels of the view (view position,
// zoom and margin).
void RotateBoxAroundPivot(const double xs[4], const double ys[4], double pivotX, double pivotY, double translateX,
                          double translateY, double viewX, double viewY, double zoom, double margin,
                          double outxs[5], double outys[5], double angle);
