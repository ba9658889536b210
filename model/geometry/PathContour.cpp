/*
 * Keeps a contour's points, gradient ramp and hit-test region usable as the view changes. Geometry
 * is built and transformed in the view copies first; SaveModel then takes them as the model, and
 * each ToView maps afresh from it, so rounding does not pile up over zooms. A region covers a run
 * of contours sharing a group number and does not follow moved points until BuildRegion or
 * MarkRegionStale is called.
 */
#include "model/geometry/PathContour.h"

#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/Truncation.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls f(point) on every view coordinate of every contour from first.
template <class F>
void ForEachViewPoint(CPathContour* first, bool allCubics, F f)
{
    for (CPathContour* c = first; c; c = c->GetNext()) {
        c->m_view.ForEachPoint(f);
        for (CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext())
            s->m_view.ForEachPoint(f, allCubics || c->IsText());
    }
}

} // namespace

CPathContour::~CPathContour()
{
    while (m_colorXforms)
        delete std::exchange(m_colorXforms, m_colorXforms->next);
}

void CPathContour::SaveModel()
{
    m_model = m_view;
    for (CPathSegment* s = m_segments.GetHead(); s; s = s->GetNext())
        s->SaveModel();
    m_modelRamp = m_ramp;
}

CPointD CPathContour::ToView(const CViewMapping& view)
{
    CPointD least(INFINITY, INFINITY);
    m_view = m_model;
    m_view.ForEachPoint([&view, &least](CPointD& p) {
        p.x = view.X(p.x);
        p.y = view.Y(p.y);
        least = LeastOf(least, p);
    });
    for (CPathSegment* s = m_segments.GetHead(); s; s = s->GetNext())
        least = LeastOf(least, s->ToView(view));
    // A gradient's length in pixels changes with the zoom, so the saved ramp only tells that one
    // is wanted.
    const bool gradient = m_fill.m_type == CFillStyle::LinearGradient || m_fill.m_type == CFillStyle::RadialGradient;
    if (!m_modelRamp.empty() && gradient)
        BuildColorRamp();
    return least;
}

void CPathContour::CopyFrom(const CPathContour& other)
{
    m_kind = other.m_kind;
    m_id = other.m_id;
    m_reserved[0] = other.m_reserved[0];
    m_reserved[1] = other.m_reserved[1];
    m_filled = other.m_filled;
    m_stroked = other.m_stroked;
    m_reservedFlag = other.m_reservedFlag;
    m_lineStyleId = other.m_lineStyleId;
    m_fillStyleId = other.m_fillStyleId;
    m_group = other.m_group;
    other.m_fill.CopyTo(m_fill);
    other.m_line.CopyTo(m_line);
    // The old segments go before the other's are read, so other must be a different contour.
    m_segments.DeleteAll();
    for (const CPathSegment* s = other.m_segments.GetHead(); s; s = s->GetNext())
        m_segments.Append(new CPathSegment)->CopyFrom(*s);
    m_ownerShape = other.m_ownerShape;
    m_ramp = other.m_modelRamp;
    m_modelRamp = other.m_modelRamp;
    m_maskedLayerId = other.m_maskedLayerId;
    m_onMaskLayer = other.m_onMaskLayer;
    m_model = other.m_model;
    m_view = other.m_model;
    m_region.Clear();
    // Neither valid nor stale: GetRegion gives null until BuildRegion or MarkRegionStale is called
    // on the copy.
    m_regionValid = false;
    m_regionStale = false;
    while (m_colorXforms)
        delete std::exchange(m_colorXforms, m_colorXforms->next);
    m_next = nullptr;
}

void CPathContour::Translate(double dx, double dy)
{
    auto move = [dx, dy](CPointD& p) {
        p.x += dx;
        p.y += dy;
    };
    m_view.ForEachPoint(move);
    // Moving both copies keeps the shift when ToView next maps from the model.
    m_model.ForEachPoint(move);
    for (CPathSegment* s = m_segments.GetHead(); s; s = s->GetNext())
        s->Translate(dx, dy);
}

void CPathContour::MakeCubicControls()
{
    for (CPathSegment* s = m_segments.GetHead(); s; s = s->GetNext()) {
        if (s->IsStraight())
            continue;
        CSegmentPoints& v = s->m_view;
        // The same curve as a cubic: with start 0, control 30 and end 90, cubic1 is (60 + 0) / 3 =
        // 20 and cubic2 is (60 + 90) / 3 = 50.
        v.cubic1 = CPointD((2 * v.control.x + v.start.x) / 3, (2 * v.control.y + v.start.y) / 3);
        v.cubic2 = CPointD((2 * v.control.x + v.end.x) / 3, (2 * v.control.y + v.end.y) / 3);
    }
}

void CPathContour::BuildColorRamp()
{
    double length = 0;
    if (m_fill.m_type == CFillStyle::LinearGradient) {
        // From the second point to its mirror through the centre.
        const CPointD& c = m_view.fillCentre;
        const CPointD& p = m_view.secondPoint;
        // A centre of (10, 10) and a second point of (40, 50) lie 50 apart, which gives 100
        // colours.
        length = 2 * std::hypot(c.x - p.x, c.y - p.y);
    } else if (m_fill.m_type == CFillStyle::RadialGradient) {
        // Points 0 and 8 of the sixteen are taken as opposite, so their midpoint is the centre and
        // axisFar gives the radius.
        const double cx = (m_view.ellipse[0].x + m_view.ellipse[8].x) / 2;
        const double cy = (m_view.ellipse[0].y + m_view.ellipse[8].y) / 2;
        length = std::hypot(m_view.axisFar.x - cx, m_view.axisFar.y - cy);
    }
    // Beyond any screen: a ramp that long would only exhaust memory.
    const int count = int(std::min(std::trunc(length), 1e6));
    m_ramp.assign(std::max(count, 0), 0);
    if (count > 0)
        m_fill.BuildColorRamp(m_ramp.data(), count);
}

void CPathContour::AddOutline(QPainterPath& path, bool closeFigures) const
{
    for (const CPathSegment* s = m_segments.GetHead(); s; s = s->GetNext()) {
        if (s == m_segments.GetHead())
            path.moveTo(TruncatedPoint(s->m_view.start));
        if (s->IsStraight())
            path.lineTo(TruncatedPoint(s->m_view.end));
        else
            path.cubicTo(TruncatedPoint(s->m_view.cubic1), TruncatedPoint(s->m_view.cubic2),
                         TruncatedPoint(s->m_view.end));
        if (s->JoinsNext())
            continue;
        if (closeFigures)
            path.closeSubpath();
        if (s->GetNext())
            path.moveTo(TruncatedPoint(s->GetNext()->m_view.start));
    }
}

// Group 0 means no group, so such a contour is taken alone. A group must stand together in the
// chain: with groups 3, 3, 0, 3 a trace from the first returns the third and never reaches the
// last. The flag is only ever set, so callers start it at false.
CPathContour* CPathContour::TraceGroupPath(QPainterPath& path, bool* traced)
{
    CPathContour* c = this;
    do {
        if (c->HasFilledOutline()) {
            *traced = true;
            c->AddOutline(path, true);
        }
        c = c->GetNext();
    } while (c && m_group != 0 && c->m_group == m_group);
    return c;
}

void CPathContour::BuildRegion()
{
    m_regionValid = false;
    m_regionStale = false;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    bool traced = false;
    // The trace starts at this contour, so only a call on the group's first one covers the whole
    // group.
    TraceGroupPath(path, &traced);
    if (!traced) {
        m_region.Clear();
        return;
    }
    // The region keeps its room from view to view.
    m_region.AssignPath(path);
    m_regionValid = true;
}

void CPathContour::MarkRegionStale()
{
    // The region keeps its room for the one built at the new view.
    m_regionValid = false;
    m_regionStale = true;
}

// The first call after MarkRegionStale writes to the contour despite the const, so it is no plain
// read where threads share it.
const CScanRegion* CPathContour::GetRegion() const
{
    // Building the region changes no point of the contour.
    if (m_regionStale)
        const_cast<CPathContour*>(this)->BuildRegion();
    return m_regionValid ? &m_region : nullptr;
}

void CPathContour::PushColorXform(CColorXform* xform)
{
    // The destructor deletes the record, so it must come from new and belong to no other chain.
    xform->next = m_colorXforms;
    m_colorXforms = xform;
}

// Only view copies change here and in the two functions below; without SaveModel afterwards the
// next ToView drops the change.
void ScaleContours(CPathContour* first, double sx, double sy)
{
    ForEachViewPoint(first, false, [sx, sy](CPointD& p) {
        p.x *= sx;
        p.y *= sy;
    });
}

void RotateContours(CPathContour* first, double a, double b, double c, double d)
{
    ForEachViewPoint(first, false, [=](CPointD& p) { TransformPoint(&p.x, &p.y, a, b, c, d); });
}

void TranslateContours(CPathContour* first, double dx, double dy)
{
    ForEachViewPoint(first, true, [dx, dy](CPointD& p) {
        p.x += dx;
        p.y += dy;
    });
}
