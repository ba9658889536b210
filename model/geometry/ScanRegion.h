#pragma once

// A region of whole pixels made from closed outlines under the odd-even rule:
// a pixel belongs to it when its centre lies inside. It stands where the
// stage took a GDI region from a path, and needs no window, so outlines can
// be tested on any thread.

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRegion>

#include <vector>

class CScanRegion
{
public:
    CScanRegion() = default;

    // The inside of the path's subpaths, each closed back to its start.
    static CScanRegion FromPath(const QPainterPath& path);
    static CScanRegion FromPolygons(const std::vector<QPolygonF>& figures);
    // FromPath's region made in this region's room: a region built again
    // and again (at every zoom) keeps its allocations.
    void AssignPath(const QPainterPath& path);
    static CScanRegion FromRect(const QRect& rect);
    // The pixel (x, y) lies in the odd-even inside of the polygon.
    static bool PolygonContainsPixel(const QPointF* points, int count, int x, int y);

    // The union of many regions at once, in time linear in their spans.
    static CScanRegion Union(const std::vector<const CScanRegion*>& regions);
    static CScanRegion Intersect(const CScanRegion& a, const CScanRegion& b);

    bool IsEmpty() const { return m_rowStart.empty(); }
    bool Contains(int x, int y) const;
    void Unite(const CScanRegion& other);
    void Translate(int dx, int dy);
    void Clear() { *this = CScanRegion(); }
    QRect BoundingRect() const { return m_bounds; }
    QRegion ToQRegion() const;
    // Calls f(y, left, right) for each span of pixels [left, right) of row
    // y, rows from the top, spans from the left.
    template <class F>
    void ForEachSpan(F f) const
    {
        for (int i = 0; i < RowCount(); ++i)
            for (int k = m_rowStart[i]; k < m_rowStart[i + 1]; ++k)
                f(m_top + i, m_spans[k].first, m_spans[k].second);
    }
    bool operator==(const CScanRegion& other) const
    {
        return m_top == other.m_top && m_rowStart == other.m_rowStart && m_spans == other.m_spans;
    }

private:
    using Span = std::pair<int, int>;
    // An edge of a figure, from its upper end down.
    struct Edge
    {
        double x0, y0, x1, y1;
    };
    // The odd-even inside of the figures (polygons), made in this region's
    // room.
    template <class Figures>
    void AssignFigures(const Figures& figures);
    // The figure's edges, closed back to its first point, those that cross
    // rows appended, with the rows they span joined to [*top, *bottom].
    static void AddFigure(const QPointF* points, int count, std::vector<Edge>& edges, double* top, double* bottom);
    // The odd-even inside of the edges, which it sorts, made the region in
    // its room.
    void Scan(std::vector<Edge>& edges, double top, double bottom);
    int RowCount() const { return m_rowStart.empty() ? 0 : int(m_rowStart.size()) - 1; }
    // Ends a row made of the spans appended since the last one.
    void EndRow() { m_rowStart.push_back(int(m_spans.size())); }
    void Trim();
    int m_top = 0;
    // Spans [left, right) of all rows, each row's sorted and apart; row i
    // holds m_spans[m_rowStart[i]] up to m_spans[m_rowStart[i + 1]]. One
    // array for all rows: a region is built for every outline of every
    // repaint, and a vector per row cost an allocation per row.
    std::vector<int> m_rowStart;
    std::vector<Span> m_spans;
    QRect m_bounds;
};
