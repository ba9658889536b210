// Linear and elliptic gradients: per pixel an index into the colour ramp,
// whose entries are transformed once per call.

#include "stage/fills/RegionFill.h"

#include "stage/fills/RegionFillPixels.h"

#include <array>
#include <cmath>
#include <vector>

using namespace regionfill;

namespace {

// The ramp's colours through the transforms. A ramp has a colour per pixel
// of the gradient's length: most fit the room on the stack, so a fill
// allocates nothing.
class CRampTable
{
public:
    CRampTable(int count, const int* ramp, const CColorXform* xforms)
        : m_count(count), m_table(count <= int(m_near.size()) ? m_near.data() : Far(count))
    {
        for (int i = 0; i < count; ++i)
            m_table[i] = TransformedColor(ramp[i], xforms);
    }
    CRampTable(const CRampTable&) = delete;
    CRampTable& operator=(const CRampTable&) = delete;
    int Count() const { return m_count; }
    const Rgba& operator[](int i) const { return m_table[i]; }

private:
    Rgba* Far(int count)
    {
        m_far.resize(size_t(count));
        return m_far.data();
    }

    std::array<Rgba, 512> m_near;
    std::vector<Rgba> m_far;
    int m_count;
    Rgba* m_table;
};

// Paints each region pixel with the ramp entry that index(x, y) names,
// clamped into the ramp.
template <class Index>
void FillFromRamp(const CPixelCanvas& canvas, const CScanRegion& region, const CRampTable& table, Index index)
{
    const int last = table.Count() - 1;
    ForFormat(canvas, [&](auto pixel) {
        using Pixel = decltype(pixel);
        ForEachRegionPixel<Pixel>(canvas, region, [&](int x, int y, uint8_t* p) {
            Blend<Pixel>(p, table[std::clamp(index(x, y), 0, last)]);
        });
    });
}

// Indices far outside the ramp stop at its ends without overflowing.
int TruncIndex(double v)
{
    return int(std::clamp(v, -1e9, 1e9));
}

} // namespace

void FillRegionLinearGradient(const CPixelCanvas& canvas, const CScanRegion& region, double ax, double ay, double bx,
                              double by, double x0, double y0, double x1, double y1, int count, const int* ramp,
                              const CColorXform* xforms)
{
    // A gradient shorter than a pixel has no colour to show.
    if (count <= 0 || !ramp)
        return;
    const CRampTable table(count, ramp, xforms);
    if (std::fabs(y0 - y1) < 2) {
        const bool forward = x0 <= x1;
        if (std::fabs(ax - bx) < 2) {
            const int start = TruncIndex(x0);
            FillFromRamp(canvas, region, table, [=](int x, int) { return forward ? x - start : start - x; });
            return;
        }
        const double s = (by - ay) / (bx - ax);
        if (s == 0)
            return; // degenerate box: nothing painted
        const double ym = (y0 + y1) / 2;
        FillFromRamp(canvas, region, table, [=](int x, int y) {
            const double xs = x - (y - ym) / s;
            return TruncIndex(forward ? xs - x0 : x0 - xs);
        });
        return;
    }
    if (std::fabs(x0 - x1) < 2) {
        const bool forward = y0 <= y1;
        if (std::fabs(ay - by) < 2) {
            const int start = TruncIndex(y0);
            FillFromRamp(canvas, region, table, [=](int, int y) { return forward ? y - start : start - y; });
            return;
        }
        if (std::fabs(bx - ax) * 1000 < 1)
            return; // degenerate box
        const double s = (by - ay) / (bx - ax);
        const double xm = (x0 + x1) / 2;
        FillFromRamp(canvas, region, table, [=](int x, int y) {
            const double ys = y - (x - xm) * s;
            return TruncIndex(forward ? ys - y0 : y0 - ys);
        });
        return;
    }
    // General axis y = m·x + c; the line of equal colour through the pixel
    // meets it at (xi, yi).
    const bool forward = x0 <= x1;
    const double m = (y1 - y0) / (x1 - x0);
    const double c = y0 - m * x0;
    const bool verticalEdge = std::fabs(ax - bx) < 2;
    const double k = verticalEdge ? 0.0 : (by - ay) / (bx - ax);
    // An edge parallel to the axis gives no crossing: as degenerate as a
    // flat box.
    if (!verticalEdge && m - k == 0)
        return;
    const int last = count - 1;
    auto indexAt = [=](double xi, double yi) {
        if (forward ? xi <= x0 : xi >= x0)
            return 0;
        if (forward ? xi >= x1 : xi <= x1)
            return last;
        return TruncIndex(std::hypot(xi - x0, yi - y0));
    };
    FillFromRamp(canvas, region, table, [=](int x, int y) {
        if (verticalEdge)
            return indexAt(x, m * x + c);
        const double e = y - k * x;
        return indexAt((e - c) / (m - k), (m * e - k * c) / (m - k));
    });
}

void FillRegionRadialGradient(const CPixelCanvas& canvas, const CScanRegion& region, double cx, double cy, double px,
                              double py, double qx, double qy, int count, const int* ramp, const CColorXform* xforms)
{
    if (count <= 0 || !ramp)
        return;
    const CRampTable table(count, ramp, xforms);
    const double dP = (px - cx) * (px - cx) + (py - cy) * (py - cy);
    const double dQ = (qx - cx) * (qx - cx) + (qy - cy) * (qy - cy);
    const bool pMajor = dP >= dQ;
    const double mx = pMajor ? px : qx, my = pMajor ? py : qy;
    const double larger = pMajor ? dP : dQ, smaller = pMajor ? dQ : dP;
    double phi = 0;
    if (mx == cx)
        phi = M_PI / 2;
    else if (my != cy)
        phi = -std::atan((my - cy) / (mx - cx));
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const int last = count - 1;
    if (smaller == 0) {
        // A flat ellipse: only its major axis has a colour of the ramp; off
        // it the last colour continues, as it does outside any ellipse.
        FillFromRamp(canvas, region, table, [=](int x, int y) {
            const double u = (x - cx) * cosPhi - (y - cy) * sinPhi;
            const double v = (y - cy) * cosPhi + (x - cx) * sinPhi;
            return std::fabs(v) < 1e-9 ? TruncIndex(std::fabs(u) + 0.5) : last;
        });
        return;
    }
    const double ratio = larger / smaller;
    FillFromRamp(canvas, region, table, [=](int x, int y) {
        const double u = (x - cx) * cosPhi - (y - cy) * sinPhi;
        const double v = (y - cy) * cosPhi + (x - cx) * sinPhi;
        return TruncIndex(std::sqrt(u * u + ratio * v * v) + 0.5);
    });
}
