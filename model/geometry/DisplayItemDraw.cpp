// The selection box, handles and path points of a display item, drawn into
// the stage's raster image.

#include "model/geometry/DisplayItem.h"

#include "model/geometry/DrawColor.h"
#include "model/geometry/Truncation.h"

#include <QPainter>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// COLORREF keeps red in the low byte, so these literals read as blue, green, red: 0xFF9900 gives
// red 0, green 0x99 and blue 0xFF, a light blue and not an orange.
constexpr COLORREF HighlightColor = 0xFF9900;
constexpr COLORREF PlainColor = 0xC8C8C8;
// The transformation point of a dragged frame, and the line that finds it
// outside a turning frame.
constexpr COLORREF TransformPointColor = RGB(255, 255, 0);
constexpr COLORREF TransformPointLineColor = RGB(128, 128, 128);

// The shift is added before the cast, and the cast cuts towards zero: 10.6 shifted by 0.5 lands on
// 11, while casting first would leave 10. Only four entries are read, so the longer handle arrays
// can be passed as they are; their first four entries are the corners.
QPolygon BoxPolygon(const double* xs, const double* ys, double dx, double dy)
{
    QPolygon quad;
    for (int i = 0; i < 4; ++i)
        quad << QPoint(int(xs[i] + dx), int(ys[i] + dy));
    return quad;
}

QPoint Truncated(const CPointD& p)
{
    return TruncatedPoint(p).toPoint();
}

} // namespace

// The frame is the current corners plus one drag offset each; the item itself stays unchanged. Of
// the five offsets only the first four are read here. The outline is drawn with the pen the caller
// has set, and the pens chosen after it are undone by the restore at the end.
void CDisplayItem::DrawTransformFrame(int handle, QPainter& dc, const double dxs[5], const double dys[5]) const
{
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = m_handleX[i] + dxs[i];
        ys[i] = m_handleY[i] + dys[i];
    }
    const QPolygon frame = BoxPolygon(xs, ys, 0, 0);
    dc.save();
    dc.setBrush(Qt::NoBrush);
    dc.drawPolygon(frame);
    if (handle >= FirstRotateHandle && handle < FirstSkewHandle) {
        // A turn keeps the point where it is.
        const QPoint point = Truncated(CPointD(m_pivotX, m_pivotY));
        dc.setPen(QPen(ToQColor(TransformPointColor), 0));
        dc.setBrush(Qt::black);
        dc.drawEllipse(point.x() - 3, point.y() - 3, 7, 7);
        if (!QRegion(frame).contains(point)) {
            int nearest = 0;
            // A negative value means that no corner has been measured yet. Squared distances order
            // the corners without a root, and the strict comparison keeps the lower index on a
            // tie.
            long long best = -1;
            for (int i = 0; i < 4; ++i) {
                const long long dx = frame[i].x() - point.x(), dy = frame[i].y() - point.y();
                if (best < 0 || dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    nearest = i;
                }
            }
            dc.setPen(QPen(ToQColor(TransformPointLineColor), 0, Qt::DotLine));
            dc.setBrush(Qt::NoBrush);
            dc.drawLine(point, frame[nearest]);
        }
    } else {
        // With any other handle the transformation point is carried along with the dragged
        // corners, so the cross shows where it would end up.
        const QPoint point = Truncated(CarryWithFrame(CPointD(m_pivotX, m_pivotY), xs, ys));
        dc.setPen(QPen(ToQColor(TransformPointColor), 0));
        dc.drawLine(point.x(), point.y() - 4, point.x(), point.y() + 4);
        dc.drawLine(point.x() - 4, point.y(), point.x() + 4, point.y());
    }
    dc.restore();
}

void CDisplayItem::DrawHandles(QPainter& dc, int mode, bool showPivot, bool highlighted) const
{
    // showPivot has an effect only together with the handles; any mode but the two named gets the
    // bare box.
    if (mode == BoxWithHandles)
        DrawSelectionBox(dc, true, showPivot, highlighted);
    else if (mode == PathPoints)
        DrawPathPoints(dc, true, true, highlighted);
    else
        DrawSelectionBox(dc, false, false, highlighted);
}

QRect CDisplayItem::HandlesBounds(int mode) const
{
    // Starting from the pivot keeps it inside the result even when it lies far outside the box.
    double left = m_pivotX, top = m_pivotY, right = m_pivotX, bottom = m_pivotY;
    const auto add = [&](double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (int i = 0; i < 8; ++i)
        add(m_handleX[i], m_handleY[i]);
    // Control points can lie outside the box, so this mode has to walk the segments as well.
    if (mode == PathPoints)
        for (const CPathContour* c = m_contours.GetHead(); c; c = c->GetNext())
            for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext())
                for (const CPointD& p : {s->m_view.start, s->m_view.control, s->m_view.end})
                    add(p.x, p.y);
    // The handles reach 4 pixels round their points, their pens one more;
    // points are truncated towards zero.
    return QRect(QPoint(int(std::floor(left)) - HandleReach, int(std::floor(top)) - HandleReach),
                 QPoint(int(std::ceil(right)) + HandleReach, int(std::ceil(bottom)) + HandleReach));
}

void CDisplayItem::DrawSelectionBox(QPainter& dc, bool drawHandles, bool drawPivot, bool highlighted) const
{
    dc.save();
    const QPen pen(ToQColor(highlighted ? HighlightColor : PlainColor), 1);
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
    dc.drawPolygon(BoxPolygon(m_handleX, m_handleY, 0, 0));
    if (drawHandles) {
        dc.setBrush(ToQColor(highlighted ? 0xFCD6C5 : 0xF0F0F0));
        // A 1-pixel pen makes an 8 by 8 rectangle cover 9 by 9 pixels around the point: a handle
        // at 100.7 is cut to 100 and spans 96 to 104.
        for (int i = 0; i < 8; ++i)
            dc.drawRect(int(m_handleX[i]) - 4, int(m_handleY[i]) - 4, 8, 8);
    }
    if (drawPivot) {
        dc.setPen(QPen(ToQColor(highlighted ? 0x0080FF : PlainColor), 1));
        dc.setBrush(ToQColor(highlighted ? 0x00FFFF : 0xFFFFFF));
        dc.drawEllipse(int(m_pivotX) - 3, int(m_pivotY) - 3, 7, 7);
    }
    dc.restore();
}

void CDisplayItem::DrawPathPoints(QPainter& dc, bool drawAnchors, bool drawControls, bool highlighted) const
{
    // HitTestPathPoint refuses mixed items too, so the points drawn and the points that can be
    // grabbed agree.
    if (m_mixed)
        return;
    dc.save();
    const QColor color = ToQColor(highlighted ? HighlightColor : PlainColor);
    // The dotted lines from start over control to end go first, so that the squares drawn later
    // lie on top of them.
    dc.setPen(QPen(color, 1, Qt::DotLine));
    dc.setBrush(Qt::NoBrush);
    for (const CPathContour* c = m_contours.GetHead(); c; c = c->GetNext())
        for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext())
            dc.drawPolyline(QPolygon({Truncated(s->m_view.start), Truncated(s->m_view.control),
                                      Truncated(s->m_view.end)}));
    dc.setPen(QPen(color, 1));
    auto anchor = [&dc](const CPointD& p) { dc.drawRect(int(p.x) - 3, int(p.y) - 3, 6, 6); };
    for (const CPathContour* c = m_contours.GetHead(); c; c = c->GetNext()) {
        const CPathSegment* first = c->m_segments.GetHead();
        if (!first)
            continue;
        if (drawAnchors) {
            anchor(first->m_view.start);
            // Each joint gets one square. For a filled contour of two closed triangles, the third
            // segment doesn't join the fourth, so it marks the fourth's start, and the last
            // segment marks nothing: six squares for six corners. An open contour also gets its
            // final end.
            for (const CPathSegment* s = first; s; s = s->GetNext()) {
                const CPathSegment* next = s->GetNext();
                if (next)
                    anchor(s->JoinsNext() ? s->m_view.end : next->m_view.start);
                else if (!c->IsFilled())
                    anchor(s->m_view.end);
            }
        }
        if (drawControls)
            for (const CPathSegment* s = first; s; s = s->GetNext())
                if (!s->IsStraight())
                    dc.drawRoundedRect(int(s->m_view.control.x) - 3, int(s->m_view.control.y) - 3, 5, 5, 2, 2);
    }
    dc.restore();
}

void CDisplayItem::DrawBoundingBox(QPainter& dc, double dx, double dy, bool ownPen) const
{
    dc.save();
    // Without ownPen the outline and the pivot circle take whatever pen the painter already has.
    if (ownPen)
        dc.setPen(QPen(ToQColor(0x808000), 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawPolygon(BoxPolygon(m_handleX, m_handleY, dx, dy));
    dc.drawEllipse(int(m_pivotX + dx) - 3, int(m_pivotY + dy) - 3, 7, 7);
    dc.restore();
}
