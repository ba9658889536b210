/*
 * Draws contours with Qt in two ways: as a stroke on the painter, or as outlines gathered into one
 * path and filled together. DrawContourRun uses DrawContourStroke only to gather, then hands the
 * path to FillCurrentPathSmooth. The painter's state is saved and restored around each drawing
 * step, so pens, brushes and clips do not leak to the caller.
 */
#include "model/geometry/ContourDrawing.h"

#include "model/geometry/DrawColor.h"
#include "model/geometry/PathContour.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void GetContourDrawColor(const CPathContour& contour, COLORREF* color, int* alpha)
{
    const uint32_t word = uint32_t(contour.m_fill.m_color);
    // The top byte holds the alpha in percent, and anything above 100 counts as opaque: 0x32 gives
    // 50, 0xFF gives 100.
    int a = int(word >> 24);
    if (a >= 101)
        a = 100;
    int red = GetRValue(word), green = GetGValue(word), blue = GetBValue(word);
    if (const CColorXform* xforms = contour.GetColorXforms())
        xforms->Apply(red, green, blue, a);
    *color = RGB(uint8_t(red), uint8_t(green), uint8_t(blue));
    *alpha = a;
}

void DrawContourStroke(QPainter& dc, const CPathContour& contour, QPainterPath* path)
{
    if (contour.m_segments.IsEmpty())
        return;
    // Into a fill path goes every outline that is filled or stroked, so that
    // a shape without a line still gets its fill.
    if (path) {
        if (contour.IsStroked() || contour.IsFilled())
            contour.AddOutline(*path, false);
        return;
    }
    if (!contour.IsStroked() || contour.m_lineStyleId == 0)
        return;
    const float width = contour.m_line.m_width;
    // The width is rounded to whole pixels but never below 1: 0.4 gives 1, 2.5 gives 3.
    const int penWidth = width < 1 ? 1 : int(width + 0.5f);
    QPainterPath outline;
    contour.AddOutline(outline, false);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(ToQColor(COLORREF(contour.m_line.m_color) & 0xFFFFFF), penWidth));
    dc.setBrush(Qt::NoBrush);
    dc.drawPath(outline);
    dc.restore();
}

const CPathContour* DrawContourRun(QPainter& dc, const CPathContour* first, const CPathContour* last,
                                   const CScanRegion* clip)
{
    dc.save();
    // This clip replaces the painter's own until the restore at the end.
    if (clip)
        dc.setClipRegion(clip->ToQRegion());
    if (first->m_textBox) {
        QPolygonF box;
        for (int i = 0; i < 4; ++i)
            box << QPointF(int(first->m_textBoxX[i]), int(first->m_textBoxY[i]));
        dc.setPen(QPen(Qt::black, 1));
        dc.setBrush(Qt::white);
        dc.drawPolygon(box);
    }
    COLORREF color;
    int alpha;
    GetContourDrawColor(*first, &color, &alpha);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const CPathContour* c = first;
    DrawContourStroke(dc, *c, &path);
    // The run ends at last, at the end of the list, or before the first contour that differs.
    // Colours are compared after the transforms, because equal fills can still come out in
    // different colours. The returned contour is the last one drawn, so a caller goes on with the
    // one after it.
    while (c != last && c->GetNext()) {
        const CPathContour* next = c->GetNext();
        COLORREF nextColor;
        int nextAlpha;
        GetContourDrawColor(*next, &nextColor, &nextAlpha);
        if (!next->m_fill.IsEqual(first->m_fill) || nextColor != color || nextAlpha != alpha)
            break;
        c = next;
        DrawContourStroke(dc, *c, &path);
    }
    // One odd-even fill for the whole run lets an inner contour cut a hole in an outer one, which
    // separate fills would paint over.
    FillCurrentPathSmooth(dc, path, color, alpha);
    dc.restore();
    return c;
}

void FillCurrentPathSmooth(QPainter& dc, const QPainterPath& path, COLORREF color, int alpha)
{
    if (path.isEmpty())
        return;
    QPainterPath closed = path;
    closed.setFillRule(Qt::OddEvenFill);
    const QColor argb = ToQColor(color, int(alpha * 2.55));
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, true);
    dc.setPen(QPen(argb, 0.1));
    dc.setBrush(argb);
    dc.drawPath(closed);
    dc.restore();
}
