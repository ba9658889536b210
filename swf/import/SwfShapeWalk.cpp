#include "swf/import/SwfShapeWalk.h"

#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ScanRegion.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

using PointKey = std::pair<int32_t, int32_t>;

void GrowBox(CImportPath& path, int32_t x, int32_t y)
{
    path.left = std::min(path.left, x);
    path.right = std::max(path.right, x);
    path.top = std::min(path.top, y);
    path.bottom = std::max(path.bottom, y);
}

// Where a quadratic curve from a through control c to b turns on one axis,
// when it turns between its ends.
bool CurveExtremum(int32_t a, int32_t c, int32_t b, double* value)
{
    const double d = double(a) - 2.0 * c + b;
    if (d == 0.0)
        return false;
    const double t = (double(a) - c) / d;
    if (!(t > 0.0 && t < 1.0))
        return false;
    *value = (1 - t) * (1 - t) * a + 2 * t * (1 - t) * c + t * t * b;
    return true;
}

// The box also holds the bulge of a curve, which its ends do not show.
void GrowByCurve(CImportPath& path, const CImportSegment& curve)
{
    double v;
    if (CurveExtremum(path.EndX(), curve.controlX, curve.x, &v))
        GrowBox(path, static_cast<int32_t>(std::floor(v)), path.top), GrowBox(path, static_cast<int32_t>(std::ceil(v)), path.top);
    if (CurveExtremum(path.EndY(), curve.controlY, curve.y, &v))
        GrowBox(path, path.left, static_cast<int32_t>(std::floor(v))), GrowBox(path, path.left, static_cast<int32_t>(std::ceil(v)));
}

// One of the three paths the walk keeps open.
struct COpenPath
{
    explicit COpenPath(std::pmr::memory_resource* storage) : path(storage) {}

    int index = 0;
    bool open = false;
    CImportPath path;

    void Start(int32_t x, int32_t y)
    {
        open = true;
        path = CImportPath(path.segments.get_allocator().resource());
        path.startX = path.left = path.right = x;
        path.startY = path.top = path.bottom = y;
    }
};

// The same outline walked from its end back to its start: each segment
// keeps its kind and control and ends where the one before it began.
void Reverse(CImportPath& path)
{
    auto& segments = path.segments;
    const int32_t endX = path.EndX();
    const int32_t endY = path.EndY();
    for (size_t i = segments.size(); i-- > 0;) {
        segments[i].x = i > 0 ? segments[i - 1].x : path.startX;
        segments[i].y = i > 0 ? segments[i - 1].y : path.startY;
    }
    std::reverse(segments.begin(), segments.end());
    path.startX = endX;
    path.startY = endY;
}

struct CWalkedPath
{
    int index;
    CImportPath path;
};

class CShapeWalker
{
public:
    CShapeWalker(const CShapeDesc& shape, std::pmr::memory_resource* storage)
        : m_shape(shape), m_paths{COpenPath(storage), COpenPath(storage), COpenPath(storage)}
    {
    }

    void Walk()
    {
        const auto& points = m_shape.m_points;
        for (size_t i = 0; i < points.size();) {
            if (IsPenRecord(points[i])) {
                i = TakePenRun(i);
                continue;
            }
            CImportSegment segment;
            if (points[i].m_kind == kPointControl) {
                // A control point without its end point ends the outline.
                if (i + 1 >= points.size())
                    break;
                segment.kind = CImportSegment::Curve;
                segment.controlX = points[i].m_x;
                segment.controlY = points[i].m_y;
                ++i;
            }
            segment.x = points[i].m_x;
            segment.y = points[i].m_y;
            if (segment.kind == CImportSegment::Line)
                segment.controlX = segment.x, segment.controlY = segment.y;
            AddSegment(segment);
            ++i;
        }
        for (int p = 0; p < 3; ++p)
            Close(p);
    }

    std::vector<CWalkedPath> m_fillPaths[2];
    std::vector<CWalkedPath> m_linePaths;

private:
    static bool IsPenRecord(const CPathPointDesc& point)
    {
        return point.m_kind == kPointMoveTo || point.m_styleChange != 0;
    }

    // A run of move-tos and style changes: the last point and the last style
    // selection count. A bare move-to starts a new sub-path (an island or a
    // hole) with the styles in force.
    size_t TakePenRun(size_t i)
    {
        const auto& points = m_shape.m_points;
        bool moveTo = false;
        int selection = 0;
        size_t last = i;
        for (; i < points.size() && IsPenRecord(points[i]); ++i) {
            moveTo = moveTo || points[i].m_kind == kPointMoveTo;
            if (points[i].m_styleChange != 0)
                selection = points[i].m_styleChange;
            last = i;
        }
        int indices[3] = {m_paths[0].index, m_paths[1].index, m_paths[2].index};
        if (selection > 0 && static_cast<size_t>(selection) <= m_shape.m_styleChanges.size()) {
            const CStyleChangeDesc& change = m_shape.m_styleChanges[static_cast<size_t>(selection) - 1];
            indices[0] = change.m_lineStyle;
            indices[1] = change.m_fillStyle0;
            indices[2] = change.m_fillStyle1;
            // An edge with the same fill on both sides bounds no fill.
            if (indices[1] == indices[2])
                indices[1] = indices[2] = 0;
        }
        // The edges up to the next move-to or style change.
        size_t edges = 0;
        while (i + edges < points.size() && !IsPenRecord(points[i + edges]))
            ++edges;
        for (int p = 0; p < 3; ++p) {
            if (!moveTo && indices[p] == m_paths[p].index)
                continue;
            Close(p);
            m_paths[p].index = indices[p];
            if (indices[p] != 0) {
                m_paths[p].Start(points[last].m_x, points[last].m_y);
                m_paths[p].path.segments.reserve(edges);
            }
        }
        return i;
    }

    void AddSegment(const CImportSegment& segment)
    {
        for (COpenPath& open : m_paths) {
            if (!open.open)
                continue;
            if (segment.kind == CImportSegment::Curve)
                GrowByCurve(open.path, segment);
            open.path.segments.push_back(segment);
            GrowBox(open.path, segment.x, segment.y);
        }
    }

    void Close(int p)
    {
        COpenPath& open = m_paths[p];
        if (!open.open)
            return;
        open.open = false;
        if (open.path.segments.empty())
            return;
        if (p == 2)
            Reverse(open.path);
        open.path.filled = open.path.IsClosed();
        (p == 0 ? m_linePaths : m_fillPaths[p - 1]).push_back({open.index, std::move(open.path)});
    }

    const CShapeDesc& m_shape;
    // Line, fill 0, fill 1.
    COpenPath m_paths[3];
};

// Groups paths by style index; the groups come in reverse order of their
// first path.
std::vector<CImportShapeGroup> GroupPaths(std::vector<CWalkedPath>& paths, bool line)
{
    std::vector<CImportShapeGroup> groups;
    std::map<int, size_t> groupOfIndex;
    for (CWalkedPath& walked : paths) {
        auto [it, added] = groupOfIndex.emplace(walked.index, groups.size());
        if (added) {
            groups.emplace_back();
            groups.back().line = line;
            groups.back().styleIndex = walked.index;
        }
        groups[it->second].parts.push_back(std::move(walked.path));
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

void MergeBox(CImportPath& into, const CImportPath& other)
{
    into.left = std::min(into.left, other.left);
    into.top = std::min(into.top, other.top);
    into.right = std::max(into.right, other.right);
    into.bottom = std::max(into.bottom, other.bottom);
}

// Joins open pieces whose ends meet into longer paths, and closed ones to
// the front.
void JoinContours(std::vector<CImportPath>& parts)
{
    if (std::all_of(parts.begin(), parts.end(), [](const CImportPath& p) { return p.filled; }))
        return;
    std::vector<bool> alive(parts.size(), true);
    std::multimap<PointKey, size_t> byStart;
    std::multimap<PointKey, size_t> byEnd;
    for (size_t i = 0; i < parts.size(); ++i) {
        byStart.emplace(PointKey(parts[i].startX, parts[i].startY), i);
        byEnd.emplace(PointKey(parts[i].EndX(), parts[i].EndY()), i);
    }
    // A live part other than i whose start (or end) still lies at the key.
    auto find = [&](std::multimap<PointKey, size_t>& map, PointKey key, size_t i, bool start) -> size_t {
        auto [first, last] = map.equal_range(key);
        for (auto it = first; it != last;) {
            const size_t j = it->second;
            const CImportPath& p = parts[j];
            const PointKey now = start ? PointKey(p.startX, p.startY) : PointKey(p.EndX(), p.EndY());
            if (!alive[j] || now != key) {
                it = map.erase(it);
                continue;
            }
            if (j != i)
                return j;
            ++it;
        }
        return parts.size();
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        CImportPath& part = parts[i];
        if (!alive[i] || part.IsClosed())
            continue;
        for (size_t j; !part.IsClosed() && (j = find(byEnd, {part.startX, part.startY}, i, false)) < parts.size();) {
            CImportPath& before = parts[j];
            before.segments.insert(before.segments.end(), part.segments.begin(), part.segments.end());
            part.segments = std::move(before.segments);
            part.startX = before.startX;
            part.startY = before.startY;
            MergeBox(part, before);
            alive[j] = false;
            byStart.emplace(PointKey(part.startX, part.startY), i);
        }
        for (size_t j; !part.IsClosed() && (j = find(byStart, {part.EndX(), part.EndY()}, i, true)) < parts.size();) {
            CImportPath& after = parts[j];
            part.segments.insert(part.segments.end(), after.segments.begin(), after.segments.end());
            MergeBox(part, after);
            alive[j] = false;
            byEnd.emplace(PointKey(part.EndX(), part.EndY()), i);
        }
        part.filled = part.IsClosed();
    }
    std::vector<CImportPath> joined;
    for (int closed = 1; closed >= 0; --closed)
        for (size_t i = 0; i < parts.size(); ++i)
            if (alive[i] && parts[i].filled == (closed == 1))
                joined.push_back(std::move(parts[i]));
    parts = std::move(joined);
}

// The outline of a part as a polygon in pixels. Curves are cut into chords
// of about four pixels, close enough for a test of whole pixels, and far
// fewer than a drawing needs.
void OutlinePolygon(const CImportPath& part, std::vector<QPointF>& polygon)
{
    constexpr double kChord = 4.0;
    constexpr int kMostChords = 32;
    polygon.clear();
    double x = part.startX * 0.05;
    double y = part.startY * 0.05;
    polygon.emplace_back(x, y);
    for (const CImportSegment& s : part.segments) {
        const double x1 = s.x * 0.05;
        const double y1 = s.y * 0.05;
        if (s.kind == CImportSegment::Curve) {
            const double cx = s.controlX * 0.05;
            const double cy = s.controlY * 0.05;
            const int chords = std::clamp(static_cast<int>(QuadCurveSize(x, y, cx, cy, x1, y1) / kChord), 1, kMostChords);
            for (int k = 1; k < chords; ++k) {
                const double t = double(k) / chords;
                const double u = 1.0 - t;
                polygon.emplace_back(u * u * x + 2 * t * u * cx + t * t * x1, u * u * y + 2 * t * u * cy + t * t * y1);
            }
        }
        x = x1;
        y = y1;
        polygon.emplace_back(x, y);
    }
}

bool LiesInsideBox(const CImportPath& inner, const CImportPath& outer)
{
    return inner.left > outer.left && inner.right < outer.right && inner.top > outer.top
        && inner.bottom < outer.bottom;
}

// A part whose box lies strictly inside a filled part's and whose start lies
// inside its outline becomes its hole: a move-to and the hole's outline.
void FindHoles(std::vector<CImportPath>& parts)
{
    std::vector<bool> alive(parts.size(), true);
    // Kept for the thread's next shapes: an import walks shapes by the
    // thousand.
    thread_local std::vector<QPointF> polygon;
    thread_local std::vector<size_t> holes;
    for (size_t a = 0; a < parts.size(); ++a) {
        if (!alive[a] || !parts[a].filled)
            continue;
        polygon.clear();
        holes.clear();
        for (size_t b = 0; b < parts.size(); ++b) {
            if (b == a || !alive[b] || !LiesInsideBox(parts[b], parts[a]))
                continue;
            if (polygon.empty())
                OutlinePolygon(parts[a], polygon);
            // The start truncated to whole pixels, as a pixel of the region.
            const int x = static_cast<int>(parts[b].startX * 0.05);
            const int y = static_cast<int>(parts[b].startY * 0.05);
            if (CScanRegion::PolygonContainsPixel(polygon.data(), static_cast<int>(polygon.size()), x, y))
                holes.push_back(b);
        }
        for (auto it = holes.rbegin(); it != holes.rend(); ++it) {
            CImportPath& hole = parts[*it];
            CImportSegment move;
            move.kind = CImportSegment::MoveTo;
            move.controlX = move.x = hole.startX;
            move.controlY = move.y = hole.startY;
            parts[a].segments.push_back(move);
            parts[a].segments.insert(parts[a].segments.end(), hole.segments.begin(), hole.segments.end());
            alive[*it] = false;
        }
    }
    std::vector<CImportPath> kept;
    for (size_t i = 0; i < parts.size(); ++i)
        if (alive[i])
            kept.push_back(std::move(parts[i]));
    parts = std::move(kept);
}

} // namespace

std::vector<CImportShapeGroup> WalkSwfShape(const CShapeDesc& shape, std::pmr::memory_resource* storage)
{
    CShapeWalker walker(shape, storage);
    walker.Walk();
    // The fill-0 paths, then the fill-1 paths, each newest first.
    std::vector<CWalkedPath> fills;
    for (std::vector<CWalkedPath>& list : walker.m_fillPaths)
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            fills.push_back(std::move(*it));
    std::reverse(walker.m_linePaths.begin(), walker.m_linePaths.end());
    std::vector<CImportShapeGroup> groups = GroupPaths(fills, false);
    for (CImportShapeGroup& group : groups) {
        JoinContours(group.parts);
        FindHoles(group.parts);
    }
    std::vector<CImportShapeGroup> lines = GroupPaths(walker.m_linePaths, true);
    for (CImportShapeGroup& group : lines)
        groups.push_back(std::move(group));
    return groups;
}
