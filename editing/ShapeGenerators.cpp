/*
 * Computes point lists only and touches no movie or shape. ComputeStarPolygon takes its outer
 * vertices from ComputeRegularPolygon, and ComputeRoundRectPoints takes its corner arcs from one
 * ellipse about the origin. Each generator replaces the contents of the caller's vector, so one
 * vector can serve many calls.
 */
#include "editing/ShapeGenerators.h"

#include "model/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int ClampStarPoints(int stored)
{
    return std::clamp(stored, MinStarPoints, MaxStarPoints);
}

void ComputeRegularPolygon(std::vector<CPointD>& out, double cx, double cy, double x0, double y0, int n)
{
    out.assign(1, CPointD(x0, y0));
    for (int k = 1; k < n; ++k) {
        // Each vertex is vertex 0 turned by its full angle, so rounding errors do not add up.
        // About (0, 0) with n 4, (0, -10) gives (10, 0) for k 1.
        const double a = 2 * std::numbers::pi * k / n;
        const double c = std::cos(a), s = std::sin(a);
        out.emplace_back(cx + c * (x0 - cx) - s * (y0 - cy), cy + s * (x0 - cx) + c * (y0 - cy));
    }
}

int ComputeStarPolygon(std::vector<CPointD>& out, double cx, double cy, double ax, double ay, double bx, double by,
                       int n)
{
    out.clear();
    if (n <= 0)
        return 0;
    const double dA = std::hypot(ax - cx, ay - cy);
    const double dB = std::hypot(bx - cx, by - cy);
    const bool aOuter = dA > dB;
    const double r = aOuter ? dB : dA;
    std::vector<CPointD> outer;
    ComputeRegularPolygon(outer, cx, cy, aOuter ? ax : bx, aOuter ? ay : by, n);
    out.reserve(2 * size_t(n));
    for (int i = 0; i < n; ++i) {
        const CPointD& next = outer[(i + 1) % n];
        // The inner vertex lies on the ray through the middle of an outer side, at distance r.
        // About (0, 0), outer vertices (0, -10) and (10, 0) have the middle (5, -5); r 5 puts the
        // inner vertex near (3.54, -3.54).
        const double mx = (outer[i].x + next.x) / 2 - cx;
        const double my = (outer[i].y + next.y) / 2 - cy;
        // A midpoint on the centre (two opposite vertices) still gives a ray.
        const double d = std::max(std::hypot(mx, my), 0.05);
        out.push_back(outer[i]);
        out.emplace_back(cx + r * mx / d, cy + r * my / d);
    }
    return 2 * n;
}

void ComputeRoundRectPoints(std::vector<CPointD>& out, double x1, double y1, double x2, double y2, double cornerSize)
{
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    const double right = std::max(x1, x2), bottom = std::max(y1, y2);
    const double w = right - left, h = bottom - top;
    // cornerSize is a diameter: 20 gives a radius of 10 on a side of 100, but 6 on a side of 12.
    const double rx = cornerSize <= w ? cornerSize / 2 : std::max(w / 2, 1.0);
    const double ry = cornerSize <= h ? cornerSize / 2 : std::max(h / 2, 1.0);
    CPointD e[16];
    ComputeEllipseControlPoints(0, 0, rx, ry, e);
    auto arc = [&](double ox, double oy, int first) {
        // Control, anchor, control: the anchor that ends the corner is added after each call, from
        // the rectangle's own sides.
        for (int i = first; i < first + 3; ++i)
            out.emplace_back(ox + e[i].x, oy + e[i].y);
    };
    out.clear();
    out.emplace_back(left, top + ry);
    arc(left + rx, top + ry, 1);
    out.emplace_back(left + rx, top);
    out.emplace_back(right - rx, top);
    // The repeated point is a control equal to its anchor, which BuildPathShape turns into a
    // straight edge.
    out.emplace_back(right - rx, top);
    arc(right - rx, top + ry, 5);
    out.emplace_back(right, top + ry);
    out.emplace_back(right, bottom - ry);
    out.emplace_back(right, bottom - ry);
    arc(right - rx, bottom - ry, 9);
    out.emplace_back(right - rx, bottom);
    out.emplace_back(left + rx, bottom);
    out.emplace_back(left + rx, bottom);
    arc(left + rx, bottom - ry, 13);
    out.emplace_back(left, bottom - ry);
    out.emplace_back(left, top + ry);
    out.push_back(out.front());
}
