#pragma once

// How stage pixels map to client pixels of the stage window:
// view = margin + zoom · (stage − origin), for x and y alike. The two spare
// values travel with the transform and are kept.

struct CViewTransform
{
    double spare1 = 0.0;
    double spare2 = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    double zoom = 1.0;
    int margin = 0;

    double ToViewX(double x) const { return margin + zoom * (x - originX); }
    double ToViewY(double y) const { return margin + zoom * (y - originY); }

    bool operator==(const CViewTransform&) const = default;
};

// Whether view copies at `from` become those at `to` by a move of whole
// pixels (a scroll: same zoom and margin), and by how much.
bool WholePixelShift(const CViewTransform& from, const CViewTransform& to, int* dx, int* dy);
