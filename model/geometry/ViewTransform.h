#pragma once

// How stage pixels map to client pixels of the stage window:
// view = margin + zoom · (stage − origin), for x and y alike. The two spare
// values travel with the transform and are kept.
//
// It is computed as zoom · stage less the origin's offset, taken on a grid
// of 2⁻³² pixel: for every point the view shows (at 0 or more) the
// subtraction is then exact, so that two views whose offsets lie whole
// pixels apart map such points exactly those pixels apart at any zoom, and
// a picture moved by a scroll is the picture drawn anew, not one a rounding
// away from it.

#include <cmath>

// A view coordinate on the grid the origin's offset keeps.
inline double OnViewGrid(double v)
{
    constexpr double Steps = 4294967296.0; // 2^32
    return std::nearbyint(v * Steps) / Steps;
}

// What a view coordinate takes off zoom · stage for an origin at the zoom
// with a margin of whole pixels.
inline double ViewOffset(double origin, double zoom, int margin)
{
    return OnViewGrid(zoom * origin) - margin;
}

// The view coordinate of the stage coordinate u, over an origin at the zoom
// with a margin of whole pixels.
inline double ViewCoordinate(double u, double origin, double zoom, int margin)
{
    return zoom * u - ViewOffset(origin, zoom, margin);
}

struct CViewTransform
{
    double spare1 = 0.0;
    double spare2 = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    double zoom = 1.0;
    int margin = 0;

    double ToViewX(double x) const { return ViewCoordinate(x, originX, zoom, margin); }
    double ToViewY(double y) const { return ViewCoordinate(y, originY, zoom, margin); }

    bool operator==(const CViewTransform&) const = default;
};

// A transform's mapping with the origins' offsets taken once, for many
// points: the view coordinates ToViewX and ToViewY give.
struct CViewMapping
{
    CViewMapping(const CViewTransform& view)
        : zoom(view.zoom),
          offsetX(ViewOffset(view.originX, view.zoom, view.margin)),
          offsetY(ViewOffset(view.originY, view.zoom, view.margin))
    {
    }
    double X(double u) const { return zoom * u - offsetX; }
    double Y(double u) const { return zoom * u - offsetY; }

    double zoom;
    double offsetX;
    double offsetY;
};

// Whether view copies at `from` become those at `to` by a move of whole
// pixels (a scroll: same zoom and margin), and by how much.
bool WholePixelShift(const CViewTransform& from, const CViewTransform& to, int* dx, int* dy);

// The origin a move of whole pixels away from `from` reaches, as near to
// `to` as such a move gets without passing it; `to` itself when it lies at
// an end of the pasteboard (0 or `limit`), which a scroll must reach.
double WholePixelOrigin(double from, double to, double zoom, double limit);
