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
    return e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
}

// Pixels whose centres lie in [from, to).
std::pair<int, int> PixelSpan(double from, double to)
{
    const double clampedFrom = std::clamp(std::ceil(from - 0.5), double(INT_MIN / 2), double(INT_MAX / 2));
    const double clampedTo = std::clamp(std::ceil(to - 0.5), double(INT_MIN / 2), double(INT_MAX / 2));
    return {int(clampedFrom), int(clampedTo)};
}

// Sorts the spans and joins those that touch or overlap.
std::vector<std::pair<int, int>> JoinSpans(std::vector<std::pair<int, int>> all)
{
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

// A cubic curve as Qt flattens a path's: halved until flat enough for half
// a pixel or nine times deep, each half's end joined to the polygon, so
// that an outline traced without a path gives the same points.
struct Cubic
{
    double x1, y1, x2, y2, x3, y3, x4, y4;

    void Split(Cubic* first, Cubic* second) const
    {
        Cubic f, s;
        double c = (x2 + x3) * .5;
        f.x2 = (x1 + x2) * .5;
        s.x3 = (x3 + x4) * .5;
        f.x1 = x1;
        s.x4 = x4;
        f.x3 = (f.x2 + c) * .5;
        s.x2 = (s.x3 + c) * .5;
        f.x4 = s.x1 = (f.x3 + s.x2) * .5;
        c = (y2 + y3) / 2;
        f.y2 = (y1 + y2) * .5;
        s.y3 = (y3 + y4) * .5;
        f.y1 = y1;
        s.y4 = y4;
        f.y3 = (f.y2 + c) * .5;
        s.y2 = (s.y3 + c) * .5;
        f.y4 = s.y1 = (f.y3 + s.y2) * .5;
        *first = f;
        *second = s;
    }

    void Flatten(std::vector<QPointF>& polygon) const
    {
        constexpr double Threshold = 0.5;
        Cubic stack[10];
        int levels[10];
        stack[0] = *this;
        levels[0] = 9;
        int top = 0;
        while (top >= 0) {
            Cubic* b = &stack[top];
            const double y4y1 = b->y4 - b->y1;
            const double x4x1 = b->x4 - b->x1;
            double l = std::fabs(x4x1) + std::fabs(y4y1);
            double d;
            if (l > 1.) {
                d = std::fabs(x4x1 * (b->y1 - b->y2) - y4y1 * (b->x1 - b->x2))
                    + std::fabs(x4x1 * (b->y1 - b->y3) - y4y1 * (b->x1 - b->x3));
            } else {
                d = std::fabs(b->x1 - b->x2) + std::fabs(b->y1 - b->y2) + std::fabs(b->x1 - b->x3)
                    + std::fabs(b->y1 - b->y3);
                l = 1.;
            }
            if (d < Threshold * l || levels[top] == 0) {
                polygon.emplace_back(b->x4, b->y4);
                --top;
            } else {
                // The second half stays below the first on the stack.
                Cubic first, second;
                b->Split(&first, &second);
                stack[top + 1] = first;
                stack[top] = second;
                levels[top + 1] = --levels[top];
                ++top;
            }
        }
    }
};

// A path takes no point beyond these.
bool IsValidPoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) < 1e128 && std::fabs(p.y()) < 1e128;
}

} // namespace

void CScanOutline::clear()
{
    // A path starts at the origin.
    m_elements.assign(1, Element{0, 0, Move});
    m_figureStart = 0;
    m_closed = false;
}

void CScanOutline::MoveIfClosed()
{
    if (!m_closed)
        return;
    Element e = m_elements.back();
    e.type = Move;
    m_elements.push_back(e);
    m_closed = false;
}

void CScanOutline::moveTo(const QPointF& p)
{
    if (!IsValidPoint(p))
        return;
    m_closed = false;
    if (m_elements.back().type == Move)
        m_elements.back() = Element{p.x(), p.y(), Move};
    else
        m_elements.push_back(Element{p.x(), p.y(), Move});
    m_figureStart = m_elements.size() - 1;
}

void CScanOutline::lineTo(const QPointF& p)
{
    if (!IsValidPoint(p))
        return;
    MoveIfClosed();
    // Points compare as QPointF does, within its tolerance.
    if (p == m_elements.back().Point())
        return;
    m_elements.push_back(Element{p.x(), p.y(), Line});
}

void CScanOutline::cubicTo(const QPointF& c1, const QPointF& c2, const QPointF& end)
{
    if (!IsValidPoint(c1) || !IsValidPoint(c2) || !IsValidPoint(end))
        return;
    // A curve that does not leave its start adds nothing.
    if (m_elements.back().Point() == c1 && c1 == c2 && c2 == end)
        return;
    MoveIfClosed();
    m_elements.push_back(Element{c1.x(), c1.y(), Curve});
    m_elements.push_back(Element{c2.x(), c2.y(), CurveData});
    m_elements.push_back(Element{end.x(), end.y(), CurveData});
}

void CScanOutline::closeSubpath()
{
    if (isEmpty())
        return;
    m_closed = true;
    const Element first = m_elements[m_figureStart];
    Element& last = m_elements.back();
    if (first.x == last.x && first.y == last.y)
        return;
    // An end within the tolerance of the start is put on it.
    if (qFuzzyCompare(first.x, last.x) && qFuzzyCompare(first.y, last.y)) {
        last.x = first.x;
        last.y = first.y;
    } else {
        m_elements.push_back(Element{first.x, first.y, Line});
    }
}

CScanRegion CScanRegion::FromOutline(const CScanOutline& outline)
{
    thread_local std::vector<Edge> edges;
    thread_local std::vector<QPointF> figure;
    edges.clear();
    figure.clear();
    double top = 0, bottom = 0;
    const std::vector<CScanOutline::Element>& elements = outline.m_elements;
    // A figure of one point has no edge.
    auto endFigure = [&] {
        if (figure.size() > 1)
            AddFigure(figure.data(), int(figure.size()), edges, &top, &bottom);
        figure.clear();
    };
    for (size_t i = 0; i < elements.size(); ++i) {
        const CScanOutline::Element& e = elements[i];
        switch (e.type) {
        case CScanOutline::Move:
            endFigure();
            figure.push_back(e.Point());
            break;
        case CScanOutline::Line:
            figure.push_back(e.Point());
            break;
        case CScanOutline::Curve: {
            const CScanOutline::Element& from = elements[i - 1];
            const Cubic curve{from.x, from.y, e.x, e.y, elements[i + 1].x, elements[i + 1].y, elements[i + 2].x,
                              elements[i + 2].y};
            curve.Flatten(figure);
            i += 2;
            break;
        }
        case CScanOutline::CurveData:
            break;
        }
    }
    endFigure();
    return Scan(edges, top, bottom);
}

CScanRegion CScanRegion::FromPath(const QPainterPath& path)
{
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    return FromPolygons(std::vector<QPolygonF>(polygons.begin(), polygons.end()));
}

CScanRegion CScanRegion::FromPolygons(const std::vector<QPolygonF>& figures)
{
    // The scan's working room is kept from region to region.
    thread_local std::vector<Edge> edges;
    edges.clear();
    double top = 0, bottom = 0;
    for (const QPolygonF& figure : figures)
        AddFigure(figure.data(), int(figure.size()), edges, &top, &bottom);
    return Scan(edges, top, bottom);
}

void CScanRegion::AddFigure(const QPointF* points, int count, std::vector<Edge>& edges, double* top, double* bottom)
{
    for (int i = 0; i < count; ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[i + 1 < count ? i + 1 : 0];
        if (a.y() == b.y() || !std::isfinite(a.x() + a.y() + b.x() + b.y()))
            continue;
        const Edge e = a.y() < b.y() ? Edge{a.x(), a.y(), b.x(), b.y()} : Edge{b.x(), b.y(), a.x(), a.y()};
        *top = edges.empty() ? e.y0 : std::min(*top, e.y0);
        *bottom = edges.empty() ? e.y1 : std::max(*bottom, e.y1);
        edges.push_back(e);
    }
}

CScanRegion CScanRegion::Scan(std::vector<Edge>& edges, double top, double bottom)
{
    thread_local std::vector<const Edge*> active;
    thread_local std::vector<double> crossings;
    active.clear();
    CScanRegion region;
    if (edges.empty())
        return region;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    const auto [firstRow, endRow] = PixelSpan(std::max(top, -RowLimit), std::min(bottom, RowLimit));
    region.m_top = firstRow;
    region.m_rowStart.reserve(size_t(std::max(0, endRow - firstRow)) + 1);
    // Most rows of most shapes hold one span.
    region.m_spans.reserve(size_t(std::max(0, endRow - firstRow)));
    region.EndRow();
    // Rows are scanned at pixel centres with the edges that span them.
    size_t next = 0;
    for (int row = firstRow; row < endRow; ++row) {
        const double y = row + 0.5;
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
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
        std::vector<Span>& spans = region.m_spans;
        const size_t rowFirst = spans.size();
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const auto span = PixelSpan(crossings[i], crossings[i + 1]);
            if (span.first >= span.second)
                continue;
            if (spans.size() > rowFirst && span.first <= spans.back().second)
                spans.back().second = std::max(spans.back().second, span.second);
            else
                spans.push_back(span);
        }
        region.EndRow();
    }
    region.Trim();
    return region;
}

CScanRegion CScanRegion::FromRect(const QRect& rect)
{
    CScanRegion region;
    if (rect.isEmpty())
        return region;
    region.m_top = rect.top();
    region.m_spans.assign(size_t(rect.height()), Span{rect.left(), rect.left() + rect.width()});
    region.m_rowStart.resize(size_t(rect.height()) + 1);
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
        if ((a.y() <= py) != (b.y() <= py) && px >= a.x() + (py - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            inside = !inside;
    }
    return inside;
}

void CScanRegion::Translate(int dx, int dy)
{
    m_top += dy;
    for (Span& span : m_spans) {
        span.first += dx;
        span.second += dx;
    }
    m_bounds.translate(dx, dy);
}

bool CScanRegion::Contains(int x, int y) const
{
    if (!m_bounds.contains(x, y))
        return false;
    const auto first = m_spans.begin() + m_rowStart[y - m_top];
    const auto last = m_spans.begin() + m_rowStart[y - m_top + 1];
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
    if (top > end)
        return united;
    united.m_top = top;
    united.EndRow();
    std::vector<Span> row;
    for (int y = top; y < end; ++y) {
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
    m_rowStart.erase(m_rowStart.begin(), m_rowStart.begin() + first);
    m_top += first;
    int left = INT_MAX, right = INT_MIN;
    for (int i = 0; i < end - first; ++i) {
        if (m_rowStart[i] == m_rowStart[i + 1])
            continue;
        left = std::min(left, m_spans[m_rowStart[i]].first);
        right = std::max(right, m_spans[m_rowStart[i + 1] - 1].second);
    }
    m_bounds = QRect(left, m_top, right - left, end - first);
}
