#include "model/geometry/PathSegment.h"

#include "model/geometry/Truncation.h"

void CPathSegment::ToView(const CViewTransform& view)
{
    m_view = m_model;
    m_view.ForEachPoint(
        [&view](CPointD& p) {
            p.x = view.ToViewX(p.x);
            p.y = view.ToViewY(p.y);
        },
        true);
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
