#pragma once

// Point generators of the drawing tools: regular polygons, stars and
// rounded rectangles, in stage or client pixels (y growing downwards). The
// stage calls the polygon and star generators on every mouse move for its
// feedback and hands the results to the element adders (ElementAdders.h).
// Ellipse outlines come from ComputeEllipseControlPoints (PlaneGeometry.h).

#include "model/geometry/PointD.h"

#include <vector>

// The star point count the tools pane offers. A count read from a movie is
// brought into this range before the star tool uses it.
constexpr int MinStarPoints = 3;
constexpr int MaxStarPoints = 50;
int ClampStarPoints(int stored);

// The n vertices of a regular polygon about (cx, cy), vertex 0 at (x0, y0),
// clockwise on screen; for n <= 1 only vertex 0.
void ComputeRegularPolygon(std::vector<CPointD>& out, double cx, double cy, double x0, double y0, int n);

// The 2n vertices of an n-pointed star about (cx, cy), outer and inner
// alternating from outer vertex 0: the farther of A and B is outer vertex 0
// (B on a tie), the nearer one's distance is the inner radius. Returns 2n;
// nothing for n <= 0.
int ComputeStarPolygon(std::vector<CPointD>& out, double cx, double cy, double ax, double ay, double bx, double by,
                       int n);

// The outline of the rounded rectangle of the two corners as a closed
// quadratic point list of 25 points: 8 corner arcs and 4 straight sides
// clockwise from the top of the left side, the last point equal to the first.
constexpr int RoundRectPointCount = 25;
void ComputeRoundRectPoints(std::vector<CPointD>& out, double x1, double y1, double x2, double y2, double cornerSize);
