#pragma once

// Curves of the stage's feedback and handles: a quadratic piece drawn as the
// cubic with the same shape, in whole pixels.

#include "model/geometry/PointD.h"

#include <QPainter>
#include <QPainterPath>

inline QPoint WholePoint(const CPointD& p)
{
    return QPoint(int(p.x), int(p.y));
}

inline void DrawQuadratic(QPainter& dc, const CPointD& s, const CPointD& c, const CPointD& e)
{
    QPainterPath path(WholePoint(s));
    path.cubicTo(WholePoint(CPointD((s.x + 2 * c.x) / 3, (s.y + 2 * c.y) / 3)),
                 WholePoint(CPointD((2 * c.x + e.x) / 3, (2 * c.y + e.y) / 3)), WholePoint(e));
    dc.drawPath(path);
}
