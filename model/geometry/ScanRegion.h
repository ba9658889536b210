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
    static CScanRegion FromRect(const QRect& rect);
    // The pixel (x, y) lies in the odd-even inside of the polygon.
    static bool PolygonContainsPixel(const QPointF* points, int count, int x, int y);

    // The union of many regions at once, in time linear in their spans.
    static CScanRegion Union(const std::vector<const CScanRegion*>& regions);
    static CScanRegion Intersect(const CScanRegion& a, const CScanRegion& b);

    bool IsEmpty() const { return m_rows.empty(); }
    bool Contains(int x, int y) const;
    void Unite(const CScanRegion& other);
    void Clear() { *this = CScanRegion(); }
    QRect BoundingRect() const { return m_bounds; }
    QRegion ToQRegion() const;
    // Calls f(y, left, right) for each span of pixels [left, right) of row
    // y, rows from the top, spans from the left.
    template <class F>
    void ForEachSpan(F f) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            for (const auto& [left, right] : m_rows[i])
                f(m_top + int(i), left, right);
    }
    bool operator==(const CScanRegion& other) const { return m_top == other.m_top && m_rows == other.m_rows; }

private:
    // Spans [left, right) of one row, sorted and apart.
    using Row = std::vector<std::pair<int, int>>;
    void Trim();

    int m_top = 0;
    std::vector<Row> m_rows;
    QRect m_bounds;
};
