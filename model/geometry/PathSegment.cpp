/*
 * Maps, joins, copies and moves one segment whose coordinates exist as a model copy and a view
 * copy. ToView rebuilds the view copy from the model copy, so a change made to the view alone is
 * lost unless SaveModel runs first. JoinsNext compares view coordinates, so both neighbours must
 * have been mapped with the same view before it is asked.
 */
#include "model/geometry/PathSegment.h"

#include "model/geometry/Truncation.h"

#include <algorithm>
#include <cmath>

CPointD CPathSegment::ToView(const CViewMapping& view)
{
    // Straight from the model copy: no copy of it mapped in place. The least
    // point is taken while the points are at hand.
    CPointD least(INFINITY, INFINITY);
    const auto map = [&view, &least](const CPointD& p) {
        const CPointD v(view.X(p.x), view.Y(p.y));
        least = LeastOf(least, v);
        return v;
    };
    m_view.control = map(m_model.control);
    m_view.start = map(m_model.start);
    m_view.end = map(m_model.end);
    m_view.cubic1 = map(m_model.cubic1);
    m_view.cubic2 = map(m_model.cubic2);
    m_view.points.resize(m_model.points.size());
    std::transform(m_model.points.begin(), m_model.points.end(), m_view.points.begin(), map);
    return least;
}

bool CPathSegment::JoinsNext() const
{
    return m_next && TruncatedPoint(m_next->m_view.start) == TruncatedPoint(m_view.end);
}

void CPathSegment::CopyFrom(const CPathSegment& other)
{
    m_straight = other.m_straight;
    m_axisAligned = other.m_axisAligned;
    m_vertical = other.m_vertical;
    m_model = other.m_model;
    m_view = other.m_model;
    m_edge = other.m_edge;
    m_part = other.m_part;
    m_shape = other.m_shape;
    // The link is cleared, not copied: following it from the copy would walk into the other's
    // list.
    m_next = nullptr;
}

void CPathSegment::Translate(double dx, double dy)
{
    auto move = [dx, dy](CPointD& p) {
        p.x += dx;
        p.y += dy;
    };
    m_view.ForEachPoint(move, true);
    m_model.ForEachPoint(move, true);
}
