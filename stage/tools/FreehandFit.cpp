// The pencil's stroke fit: four linear passes that drop near points, keep
// corners and turn bends into quadratic edges, then a smoothing pass over
// the anchors. Tolerances are client pixels, so they do not change with the
// zoom.

#include "stage/tools/PenPointBuffer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double KeepDistance = 2.0;
constexpr double FlatTolerance = 1.5;
constexpr double CornerRun = 5.0;
constexpr double SmoothDistance = 4.0;

enum FitKind : uint8_t { FitAnchor = 0, FitControl = 1 };

// A working list: points with kinds, and two zero slots past the end that
// the look-ahead of the pair passes reads.
struct CFitList
{
    static constexpr int Spare = 2;
    std::vector<CPointD> points;
    std::vector<uint8_t> kinds;

    explicit CFitList(size_t reserve)
    {
        points.reserve(reserve + Spare);
        kinds.reserve(reserve + Spare);
    }
    void Add(const CPointD& point, FitKind kind)
    {
        points.push_back(point);
        kinds.push_back(kind);
    }
    int Count() const { return static_cast<int>(points.size()) - (padded ? Spare : 0); }
    void Pad()
    {
        for (int i = 0; i < Spare; ++i)
            Add(CPointD(), FitAnchor);
        padded = true;
    }
    void Unpad()
    {
        const int count = Count();
        points.resize(count);
        kinds.resize(count);
        padded = false;
    }
    const CPointD& Last() const { return points[Count() - 1]; }

private:
    bool padded = false;
};

double Distance(const CPointD& a, const CPointD& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Differs(const CPointD& a, const CPointD& b)
{
    return a.x != b.x || a.y != b.y;
}

// The foot of P on the line through A and B; A itself when A and B meet.
CPointD FootOnChord(const CPointD& p, const CPointD& a, const CPointD& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    if (l2 == 0)
        return a;
    return CPointD((dx * dx * p.x + dy * dy * a.x + dx * dy * (p.y - a.y)) / l2,
                   (dx * dx * a.y + dy * dy * p.y + dx * dy * (p.x - a.x)) / l2);
}

double ChordDistance(const CPointD& p, const CPointD& a, const CPointD& b)
{
    return Distance(p, FootOnChord(p, a, b));
}

CPointD TruncatedMidpoint(const CPointD& a, const CPointD& b)
{
    return CPointD(std::trunc((a.x + b.x) * 0.5), std::trunc((a.y + b.y) * 0.5));
}

// An axis-parallel run longer than a few pixels.
bool IsStraightRun(const CPointD& a, const CPointD& b)
{
    return (a.x == b.x && std::fabs(b.y - a.y) > CornerRun) || (a.y == b.y && std::fabs(b.x - a.x) > CornerRun);
}

CFitList KeepDistantPoints(const CPointD* raw, int count)
{
    CFitList kept(count);
    kept.Add(raw[0], FitAnchor);
    for (int i = 1; i < count; ++i)
        if (Distance(raw[i], kept.Last()) > KeepDistance)
            kept.Add(raw[i], FitAnchor);
    return kept;
}

// Flat runs lose their middle points; bends keep theirs as controls, and
// corners between straight runs stay anchors.
CFitList FirstPairPass(CFitList& b)
{
    const int m = b.Count();
    CFitList c(2 * size_t(m));
    c.Add(b.points[0], FitAnchor);
    b.Pad();
    for (int i = 0; i < m - 2; i += 2) {
        const CPointD* p = &b.points[i];
        const CPointD f1 = FootOnChord(p[1], p[0], p[2]);
        if (Distance(p[1], f1) < FlatTolerance) {
            if (ChordDistance(p[3], p[2], p[4]) <= FlatTolerance) {
                c.Add(p[2], FitAnchor);
            } else if (Distance(p[3], f1) < FlatTolerance) {
                c.Add(p[3], FitAnchor);
                ++i;
            }
        } else if (IsStraightRun(p[0], p[1]) || IsStraightRun(p[1], p[2])) {
            c.Add(p[1], FitAnchor);
            c.Add(p[2], FitAnchor);
        } else {
            c.Add(p[1], FitControl);
            c.Add(p[2], FitAnchor);
        }
    }
    b.Unpad();
    if (Differs(c.Last(), b.Last()))
        c.Add(b.Last(), FitAnchor);
    return c;
}

// The runs of three points that the later passes rewrite, each starting at
// an anchor: three anchors, a curve (anchor, control, anchor), or an anchor
// followed by a curve, which takes one point more.
enum class FitRun { Anchors, Curve, AnchorThenCurve };

// Calls visit(run, points of the run) for every pair step over the list; a
// step that starts at a control point is skipped.
template <class Visit>
void WalkRuns(CFitList& list, Visit visit)
{
    const int n = list.Count();
    list.Pad();
    for (int i = 0; i < n - 2; i += 2) {
        const uint8_t* k = &list.kinds[i];
        if (k[0] != FitAnchor)
            continue;
        const CPointD* p = &list.points[i];
        if (k[1] == FitAnchor && k[2] == FitAnchor) {
            visit(FitRun::Anchors, p);
        } else if (k[1] == FitControl && k[2] == FitAnchor) {
            visit(FitRun::Curve, p);
        } else if (k[1] == FitAnchor && k[2] == FitControl) {
            visit(FitRun::AnchorThenCurve, p);
            ++i;
        }
    }
    list.Unpad();
}

// Anchors that lie on the chord of their neighbours go.
CFitList SecondPairPass(CFitList& c)
{
    CFitList d(2 * size_t(c.Count()));
    d.Add(c.points[0], FitAnchor);
    WalkRuns(c, [&d](FitRun run, const CPointD* p) {
        switch (run) {
        case FitRun::Anchors:
            if (ChordDistance(p[1], p[0], p[2]) >= FlatTolerance)
                d.Add(p[1], FitAnchor);
            d.Add(p[2], FitAnchor);
            break;
        case FitRun::Curve:
            d.Add(p[1], FitControl);
            d.Add(p[2], FitAnchor);
            break;
        case FitRun::AnchorThenCurve:
            d.Add(p[1], FitAnchor);
            d.Add(p[2], FitControl);
            d.Add(p[3], FitAnchor);
            break;
        }
    });
    if (Differs(d.Last(), c.Last()))
        d.Add(c.Last(), FitAnchor);
    return d;
}

// Anchor runs become straight quadratics with midpoint controls.
std::vector<CPointD> ConversionPass(CFitList& d)
{
    const int n = d.Count();
    std::vector<CPointD> e;
    e.reserve(2 * size_t(n) + 2);
    e.push_back(d.points[0]);
    WalkRuns(d, [&e](FitRun run, const CPointD* p) {
        switch (run) {
        case FitRun::Anchors:
            e.insert(e.end(), {TruncatedMidpoint(p[0], p[1]), p[1], TruncatedMidpoint(p[1], p[2]), p[2]});
            break;
        case FitRun::Curve:
            e.insert(e.end(), {p[1], p[2]});
            break;
        case FitRun::AnchorThenCurve:
            e.insert(e.end(), {TruncatedMidpoint(p[0], p[1]), p[1], p[2], p[3]});
            break;
        }
    });
    if (Differs(e.back(), d.Last()))
        e.insert(e.end(), {TruncatedMidpoint(d.points[n - 2], d.Last()), d.Last()});
    return e;
}

// An anchor between controls that run on in x moves onto their chord when
// near it, so the path turns smoothly through it.
void SmoothAnchors(std::vector<CPointD>& e)
{
    const int count = static_cast<int>(e.size());
    if (count < 5)
        return;
    for (int t = 1; t <= (count - 3) / 2; ++t) {
        CPointD& anchor = e[2 * t];
        const CPointD& before = e[2 * t - 1];
        const CPointD& after = e[2 * t + 1];
        if ((anchor.x - before.x) * (after.x - anchor.x) <= 0)
            continue;
        const CPointD foot = FootOnChord(anchor, before, after);
        const CPointD whole(std::trunc(foot.x), std::trunc(foot.y));
        if (Distance(anchor, whole) < SmoothDistance)
            anchor = whole;
    }
}

} // namespace

void CPenPointBuffer::FitFreehandStroke()
{
    if (m_penCount <= 0)
        return;
    CFitList b = KeepDistantPoints(m_penPoints.data(), m_penCount);
    CFitList c = FirstPairPass(b);
    CFitList d = SecondPairPass(c);
    std::vector<CPointD> e = ConversionPass(d);
    SmoothAnchors(e);
    Replace(e);
}
