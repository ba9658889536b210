// Texts as path contours for the stage, and the direct fill of one glyph's
// outline.

#include "model/text/TextField.h"

#include "model/geometry/ContourDrawing.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/Truncation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// White glyphs would vanish on the white stage.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kWhiteGlyphPreview = 0x003399;

// Drops the close flag, which can be set on a point of whatever kind, so that the rest can be
// compared with the move and Bezier kinds.
uint8_t BaseKind(uint8_t kind)
{
    return kind & ~kGlyphPointClose;
}

} // namespace

// Cuts the glyph's points into runs and appends one contour for each. A run ends at a point with
// the close flag: flags on points 3 and 7 give the runs 0 to 3 and 4 to 7.
void CTextGlyph::BuildContours(CModelList<CPathContour>& out) const
{
    // At the size the text editor draws the glyph: sub- and superscript at
    // half size, not full size over their half advances.
    const CPointD origin = GetOutlineOrigin();
    const double scale = GetDrawnScale();
    auto place = [&origin, scale](const CPointD& p) { return CPointD(p.x * scale + origin.x, p.y * scale + origin.y); };
    // Alpha goes into the top byte over the 24 colour bits: alpha 0x80 with colour 0x112233 gives
    // 0x80112233.
    const int colorWord = int((uint32_t(m_alpha) << 24) | (m_color & 0xFFFFFF));
    const size_t n = std::min(m_cubicPoints.size(), m_cubicKinds.size());
    for (size_t start = 0; start < n;) {
        size_t end = start;
        // Points without a final close flag still form a run, which then ends at the last point.
        while (end + 1 < n && !(m_cubicKinds[end] & kGlyphPointClose))
            ++end;
        auto* contour = new CPathContour;
        contour->m_kind = CPathContour::ShapePart;
        contour->m_filled = 1;
        contour->m_stroked = 1;
        contour->m_fill.m_type = CFillStyle::Solid;
        contour->m_fill.m_color = colorWord;
        contour->m_line.m_color = colorWord;
        contour->m_view.point = origin;
        const CPointD first = place(m_cubicPoints[start]);
        CPointD current = first;
        for (size_t i = start + 1; i <= end;) {
            auto* segment = contour->m_segments.Append(new CPathSegment);
            segment->m_view.start = current;
            // A curve needs two control points and an end point inside the same run. With fewer
            // left, the point is joined by a straight line.
            if (BaseKind(m_cubicKinds[i]) == kGlyphPointBezier && i + 2 <= end) {
                segment->m_straight = 0;
                segment->m_view.cubic1 = place(m_cubicPoints[i]);
                segment->m_view.cubic2 = place(m_cubicPoints[i + 1]);
                segment->m_view.end = place(m_cubicPoints[i + 2]);
                i += 3;
            } else {
                segment->m_view.end = place(m_cubicPoints[i]);
                i += 1;
            }
            current = segment->m_view.end;
        }
        // A run that already ends where it began needs no closing segment. A run of one point adds
        // a contour without segments.
        if (!current.IsEqual(first)) {
            auto* closing = contour->m_segments.Append(new CPathSegment);
            closing->m_view.start = current;
            closing->m_view.end = first;
        }
        out.Append(contour);
        start = end + 1;
    }
}

// Takes the positions from the caller but the kinds from the glyph, so points must be in the order
// of m_cubicKinds. The shorter of the two sets the limit.
QPainterPath CTextGlyph::BuildOutlinePath(const std::vector<CPointD>& points) const
{
    const size_t n = std::min(points.size(), m_cubicKinds.size());
    QPainterPath path;
    // Counts the points of the open subpath. At 1 there is only its start and nothing to close.
    int traced = 0;
    for (size_t i = 0; i < n;) {
        const uint8_t kind = m_cubicKinds[i];
        if (BaseKind(kind) == kGlyphPointMove || i == 0) {
            if (traced > 1)
                path.closeSubpath();
            path.moveTo(TruncatedPoint(points[i]));
            traced = 1;
            ++i;
            continue;
        }
        uint8_t last = kind;
        if (BaseKind(kind) == kGlyphPointBezier && i + 2 < n) {
            path.cubicTo(TruncatedPoint(points[i]), TruncatedPoint(points[i + 1]), TruncatedPoint(points[i + 2]));
            // On a curve the close flag is read from the end point, not from the first control
            // point.
            last = m_cubicKinds[i + 2];
            i += 3;
        } else {
            path.lineTo(TruncatedPoint(points[i]));
            ++i;
        }
        ++traced;
        if (last & kGlyphPointClose) {
            path.closeSubpath();
            traced = 1;
        }
    }
    if (traced > 1)
        path.closeSubpath();
    // With the odd-even rule an inner contour cuts a hole whichever way round it runs.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// The swap for white is made here only, for the direct fill. The contours from BuildContours keep
// the glyph's own colour.
COLORREF CTextGlyph::GetDrawnColor() const
{
    return (m_color & 0xFFFFFF) == kWhite ? kWhiteGlyphPreview : m_color & 0xFFFFFF;
}

void CTextGlyph::FillOutlineClipped(QPainter& dc, const std::vector<CPointD>& points, int left, int top, int right,
                                    int bottom) const
{
    // setClipRect replaces the clip the painter had, so the state is saved before it and restored
    // after the fill.
    dc.save();
    dc.setClipRect(left, top, right - left, bottom - top);
    FillCurrentPathSmooth(dc, BuildOutlinePath(points), GetDrawnColor(), 100);
    dc.restore();
}

// Returns the first contour this text added, or null if no glyph gave one.
CPathContour* CTextField::BuildContours(CModelList<CPathContour>& out) const
{
    // A list of its own keeps contours already in out from being numbered or returned as this
    // text's.
    CModelList<CPathContour> added;
    int number = 0;
    for (const CTextGlyph* g = m_glyphs.GetHead(); g; g = g->GetNext()) {
        // Counted before breaks and spaces are skipped, so the number is the glyph's place in the
        // text: in "a b" the b gets 3.
        ++number;
        if (g->IsParagraphBreak() || g->IsSpace())
            continue;
        // One glyph may add several contours or none. Those after the old tail are the new ones.
        CPathContour* before = added.GetTail();
        g->BuildContours(added);
        for (CPathContour* c = before ? before->GetNext() : added.GetHead(); c; c = c->GetNext()) {
            c->m_kind = CPathContour::TextGlyph;
            c->m_id = number;
        }
    }
    CPathContour* first = added.GetHead();
    const CTextGlyph* firstGlyph = m_glyphs.GetHead();
    if (first && firstGlyph->m_textKind != Static && m_showBorder == 1)
        first->m_textBox = 1;
    out.AppendList(added);
    return first;
}
