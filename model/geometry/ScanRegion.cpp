/*
 * Turns outlines into rows of pixel spans and combines, moves and queries them. Row i starts at
 * m_top + i, and its spans are the entries of m_spans from m_rowStart[i] up to m_rowStart[i + 1],
 * so there is one more start than rows. Within a row the spans are half open, sorted and apart,
 * which Intersect and Contains rely on. Builders call EndRow once before the first row and again
 * after each one, then Trim, which drops empty outer rows and sets the bounds.
 */
#include "model/geometry/ScanRegion.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Rows farther from the origin than this are beyond any stage view; an
// outline that reaches them (corrupt or absurd coordinates) is cut there
// rather than exhausting memory.
constexpr double RowLimit = 1 << 18;

// x where the edge crosses the horizontal line y (the edge spans it).
template <class Edge>
double CrossingX(const Edge& e, double y)
{
    // AddFigure leaves out horizontal edges, so the divisor is not zero.
    return e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
}

// Pixels whose centres lie in [from, to).
std::pair<int, int> PixelSpan(double from, double to)
{
    // From 1.2 to 3.6 gives {1, 4}, the pixels 1 to 3; from 1.6 to 2.4 holds no centre and gives
    // the empty {2, 2}. Clamping to half the int range keeps the casts defined and lets the two
    // ends be subtracted without overflow.
    const double clampedFrom = std::clamp(std::ceil(from - 0.5), double(INT_MIN / 2), double(INT_MAX / 2));
    const double clampedTo = std::clamp(std::ceil(to - 0.5), double(INT_MIN / 2), double(INT_MAX / 2));
    return {int(clampedFrom), int(clampedTo)};
}

// Sorts the spans and joins those that touch or overlap.
std::vector<std::pair<int, int>> JoinSpans(std::vector<std::pair<int, int>> all)
{
    // Once sorted by left end, a span can only meet the last joined one. [1, 3) and [3, 5) become
    // [1, 5).
    std::sort(all.begin(), all.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto& span : all) {
        if (!joined.empty() && span.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    return joined;
}

} // namespace

CScanRegion CScanRegion::FromPath(const QPainterPath& path)
{
    CScanRegion region;
    region.AssignPath(path);
    return region;
}

void CScanRegion::AssignPath(const QPainterPath& path)
{
    AssignFigures(path.toSubpathPolygons());
}

CScanRegion CScanRegion::FromPolygons(const std::vector<QPolygonF>& figures)
{
    CScanRegion region;
    region.AssignFigures(figures);
    return region;
}

template <class Figures>
void CScanRegion::AssignFigures(const Figures& figures)
{
    // The scan's working room is kept from region to region.
    thread_local std::vector<Edge> edges;
    edges.clear();
    double top = 0, bottom = 0;
    for (const QPolygonF& figure : figures)
        AddFigure(figure.data(), int(figure.size()), edges, &top, &bottom);
    Scan(edges, top, bottom);
}

void CScanRegion::AddFigure(const QPointF* points, int count, std::vector<Edge>& edges, double* top, double* bottom)
{
    for (int i = 0; i < count; ++i) {
        const QPointF& a = points[i];
        // The last point is joined to the first, so open figures are closed.
        const QPointF& b = points[i + 1 < count ? i + 1 : 0];
        // A horizontal edge adds no crossing and would divide by zero in CrossingX. The sum is a
        // single test for any infinite or NaN coordinate.
        if (a.y() == b.y() || !std::isfinite(a.x() + a.y() + b.x() + b.y()))
            continue;
        // Edges are stored with the smaller y first, which Scan's tests need. Their direction is
        // lost, but filling between pairs of crossings doesn't use it.
        const Edge e = a.y() < b.y() ? Edge{a.x(), a.y(), b.x(), b.y()} : Edge{b.x(), b.y(), a.x(), a.y()};
        *top = edges.empty() ? e.y0 : std::min(*top, e.y0);
        *bottom = edges.empty() ? e.y1 : std::max(*bottom, e.y1);
        edges.push_back(e);
    }
}

void CScanRegion::Scan(std::vector<Edge>& edges, double top, double bottom)
{
    thread_local std::vector<const Edge*> active;
    thread_local std::vector<double> crossings;
    active.clear();
    m_top = 0;
    m_rowStart.clear();
    m_spans.clear();
    m_bounds = QRect();
    if (edges.empty())
        return;
    // Sorting must come before the active list is filled, as that list points into this vector.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    const auto [firstRow, endRow] = PixelSpan(std::max(top, -RowLimit), std::min(bottom, RowLimit));
    m_top = firstRow;
    m_rowStart.reserve(size_t(std::max(0, endRow - firstRow)) + 1);
    // Most rows of most shapes hold one span.
    m_spans.reserve(size_t(std::max(0, endRow - firstRow)));
    EndRow();
    // Rows are scanned at pixel centres with the edges that span them.
    size_t next = 0;
    for (int row = firstRow; row < endRow; ++row) {
        const double y = row + 0.5;
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
        // An edge counts from y0 up to but not including y1. Where two edges meet at y = 2.5, row
        // 2 drops the upper one and keeps the lower, so the corner is crossed once. Dropping after
        // adding also removes edges that lie wholly between two row centres.
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back(CrossingX(*e, y));
        // Most rows of most shapes cross two edges.
        if (crossings.size() == 2) {
            if (crossings[1] < crossings[0])
                std::swap(crossings[0], crossings[1]);
        } else {
            std::sort(crossings.begin(), crossings.end());
        }
        std::vector<Span>& spans = m_spans;
        const size_t rowFirst = spans.size();
        // The inside lies between the first and second crossing, the third and fourth, and so on,
        // so overlapping figures cancel out.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const auto span = PixelSpan(crossings[i], crossings[i + 1]);
            if (span.first >= span.second)
                continue;
            // Rounding can make neighbouring spans touch. The check against rowFirst prevents
            // joining a span to one from the row above.
            if (spans.size() > rowFirst && span.first <= spans.back().second)
                spans.back().second = std::max(spans.back().second, span.second);
            else
                spans.push_back(span);
        }
        EndRow();
    }
    Trim();
}

CScanRegion CScanRegion::FromRect(const QRect& rect)
{
    CScanRegion region;
    if (rect.isEmpty())
        return region;
    region.m_top = rect.top();
    // The right end is left + width because QRect's own right() is one less.
    region.m_spans.assign(size_t(rect.height()), Span{rect.left(), rect.left() + rect.width()});
    region.m_rowStart.resize(size_t(rect.height()) + 1);
    // With one span to a row, row i starts at span i.
    for (int i = 0; i <= rect.height(); ++i)
        region.m_rowStart[i] = i;
    region.Trim();
    return region;
}

CScanRegion CScanRegion::Intersect(const CScanRegion& a, const CScanRegion& b)
{
    CScanRegion common;
    const int top = std::max(a.m_top, b.m_top);
    const int end = std::min(a.m_top + a.RowCount(), b.m_top + b.RowCount());
    if (a.IsEmpty() || b.IsEmpty() || top >= end)
        return common;
    common.m_top = top;
    common.EndRow();
    for (int y = top; y < end; ++y) {
        const Span* ra = a.m_spans.data() + a.m_rowStart[y - a.m_top];
        const Span* raEnd = a.m_spans.data() + a.m_rowStart[y - a.m_top + 1];
        const Span* rb = b.m_spans.data() + b.m_rowStart[y - b.m_top];
        const Span* rbEnd = b.m_spans.data() + b.m_rowStart[y - b.m_top + 1];
        // Both rows are sorted and apart: one merge walk.
        while (ra < raEnd && rb < rbEnd) {
            const int left = std::max(ra->first, rb->first);
            const int right = std::min(ra->second, rb->second);
            if (left < right)
                common.m_spans.emplace_back(left, right);
            // The span that ends first can't meet anything further. [0, 5) against [2, 3) and [4,
            // 9) gives [2, 3) and [4, 5).
            if (ra->second < rb->second)
                ++ra;
            else
                ++rb;
        }
        common.EndRow();
    }
    common.Trim();
    return common;
}

bool CScanRegion::PolygonContainsPixel(const QPointF* points, int count, int x, int y)
{
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const QPointF& a = points[i];
        const QPointF& b = points[j];
        // This counts the crossings at or left of the pixel centre, with the same half-open limits
        // as Scan. The division is reached only when the edge's ends lie on different sides of the
        // row centre, so their y differ.
        if ((a.y() <= py) != (b.y() <= py) && px >= a.x() + (py - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            inside = !inside;
    }
    return inside;
}

void CScanRegion::Translate(int dx, int dy)
{
    // Row starts count spans, not coordinates, so they stay as they are.
    m_top += dy;
    for (Span& span : m_spans) {
        span.first += dx;
        span.second += dx;
    }
    m_bounds.translate(dx, dy);
}

bool CScanRegion::Contains(int x, int y) const
{
    // This test has to come first: it keeps the row index below within m_rowStart.
    if (!m_bounds.contains(x, y))
        return false;
    const auto first = m_spans.begin() + m_rowStart[y - m_top];
    const auto last = m_spans.begin() + m_rowStart[y - m_top + 1];
    // This finds the first span starting right of x, so only the one before it can hold x.
    const auto it = std::upper_bound(first, last, x, [](int v, const Span& span) { return v < span.first; });
    return it != first && x < std::prev(it)->second;
}

CScanRegion CScanRegion::Union(const std::vector<const CScanRegion*>& regions)
{
    CScanRegion united;
    int top = INT_MAX, end = INT_MIN;
    for (const CScanRegion* r : regions) {
        if (r->IsEmpty())
            continue;
        top = std::min(top, r->m_top);
        end = std::max(end, r->m_top + r->RowCount());
    }
    // With no region to join, top and end keep their opposite extremes and the result stays empty.
    if (top > end)
        return united;
    united.m_top = top;
    united.EndRow();
    std::vector<Span> row;
    for (int y = top; y < end; ++y) {
        // The vector was moved from in the previous turn; clear gives it a known state again.
        row.clear();
        for (const CScanRegion* r : regions)
            if (y >= r->m_top && y < r->m_top + r->RowCount())
                row.insert(row.end(), r->m_spans.begin() + r->m_rowStart[y - r->m_top],
                           r->m_spans.begin() + r->m_rowStart[y - r->m_top + 1]);
        const std::vector<Span> joined = JoinSpans(std::move(row));
        united.m_spans.insert(united.m_spans.end(), joined.begin(), joined.end());
        united.EndRow();
    }
    united.Trim();
    return united;
}

// The union is complete before it is assigned, so this region can be one of its inputs.
void CScanRegion::Unite(const CScanRegion& other)
{
    *this = Union({this, &other});
}

QRegion CScanRegion::ToQRegion() const
{
    QRegion region;
    ForEachSpan([&](int y, int left, int right) { region += QRect(left, y, right - left, 1); });
    return region;
}

void CScanRegion::Trim()
{
    const int rows = RowCount();
    int first = 0;
    // Equal neighbouring starts mark an empty row.
    while (first < rows && m_rowStart[first] == m_rowStart[first + 1])
        ++first;
    int end = rows;
    while (end > first && m_rowStart[end - 1] == m_rowStart[end])
        --end;
    if (first == end) {
        *this = CScanRegion();
        return;
    }
    // Empty rows hold no spans: dropping their starts keeps the others'.
    m_rowStart.erase(m_rowStart.begin() + end + 1, m_rowStart.end());
    // Starts {0, 0, 2, 2} describe three rows with only the middle one filled. The two erasures
    // leave {0, 2}, and m_top moves down by one.
    m_rowStart.erase(m_rowStart.begin(), m_rowStart.begin() + first);
    m_top += first;
    int left = INT_MAX, right = INT_MIN;
    for (int i = 0; i < end - first; ++i) {
        // Empty rows inside the region stay, but they have no first or last span to read.
        if (m_rowStart[i] == m_rowStart[i + 1])
            continue;
        left = std::min(left, m_spans[m_rowStart[i]].first);
        right = std::max(right, m_spans[m_rowStart[i + 1] - 1].second);
    }
    m_bounds = QRect(left, m_top, right - left, end - first);
}
