#include "editing/FillEdits.h"

#include "editing/FrameCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// trunc(v) when it is a finite value that an int holds.
bool ToInt(double v, int* out)
{
    if (!std::isfinite(v) || std::fabs(v) >= double(INT_MAX))
        return false;
    *out = int(std::trunc(v));
    return true;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Coordinates closer to zero than this count as zero when an angle is taken.
double Zeroed(double v)
{
    return std::fabs(v) < 0.0001 ? 0.0 : v;
}

} // namespace

const CFillStyle* CFillTarget::FindStyle() const
{
    if (!shape)
        return nullptr;
    const int partId = part ? part->m_fillStyleId : 0;
    if (partId < 0)
        return &part->m_fill;
    return FindFillStyle(partId != 0 ? partId : shape->m_fillStyleId);
}

CFillTarget ResolveFillTarget(const CDisplayItem& item)
{
    CFillTarget target;
    // A symbol's shapes lie in the symbol's own space, not the item's.
    if (item.m_kind != CElementRef::Shape || item.m_mixed)
        return target;
    const CPathContour* contour = item.GetFirstContour();
    if (!contour || contour->m_kind != CPathContour::ShapePart || !contour->m_ownerShape || !contour->IsFilled())
        return target;
    target.shape = contour->m_ownerShape;
    const CPathSegment* first = contour->m_segments.GetHead();
    target.part = first ? first->m_part : nullptr;
    target.geometry = target.part && target.part->m_ownFillTransform ? &target.part->m_fillGeometry
                                                                     : &target.shape->m_fillGeometry;
    target.drawnType = contour->m_fill.m_type;
    return target;
}

CPointD ItemToLocal(const CDisplayItem& item, const CPointD& p)
{
    double x = p.x, y = p.y;
    item.ScreenToLocal(&x, &y);
    return CPointD(x, y);
}

bool SetLinearGradient(CFillGeometry& g, double referenceWidth, const CPointD& end, const CPointD* centre)
{
    // A box without width would scale the gradient without bound.
    if (!(referenceWidth > 0) || !std::isfinite(referenceWidth))
        return false;
    const CPointD c = centre ? *centre : g.centre;
    const double dx = end.x - c.x, dy = end.y - c.y;
    const double perWidth = 20000.0 / referenceWidth;
    double scale = 0, rotation = 0;
    if (std::fabs(dx) <= 0.5 && std::fabs(dy) <= 0.5) {
        // The end on the centre: no gradient length.
    } else if (std::fabs(dx) <= 0.5) {
        // The stage turns the gradient's box by the rotation: a vertical axis
        // needs its quarter turn, which the codes -1 and 1 would not give.
        scale = std::fabs(dy) * perWidth;
        rotation = (end.y < c.y ? -std::numbers::pi : std::numbers::pi) / 2 * 10000;
    } else if (std::fabs(dy) <= 0.5) {
        scale = std::fabs(dx) * perWidth;
        rotation = end.x < c.x ? -3 : 3;
    } else {
        scale = std::hypot(dx, dy) * perWidth;
        rotation = std::atan(dy / dx) * 10000;
    }
    int newScale = 0, newRotation = 0;
    if (!ToInt(scale, &newScale) || !ToInt(rotation, &newRotation) || !AllFinite({end.x, end.y, c.x, c.y}))
        return false;
    g.second = end;
    g.centre = c;
    g.scale = newScale;
    g.rotation = newRotation;
    return true;
}

bool SetRadialScaleRotation(CFillGeometry& g, double scale, double angle)
{
    int newScale = 0, newRotation = 0;
    if (!ToInt(scale * 10000, &newScale) || !ToInt(angle * 10000, &newRotation))
        return false;
    g.scale = newScale;
    g.rotation = newRotation;
    return true;
}

bool RadialHandleDrag(const CFillGeometry& g, int handle, double dx, double dy, double* scale, double* angle)
{
    // Where each handle lies at rest, seen from the centre.
    static const double restX[4] = {-1, 0, 1, 0};
    static const double restY[4] = {0, -1, 0, 1};
    if (handle < 1 || handle > 4)
        return false;
    const bool horizontal = handle == 1 || handle == 3;
    const double half = horizontal ? std::fabs(g.boxX[0] - g.boxX[2]) / 2 : std::fabs(g.boxY[0] - g.boxY[2]) / 2;
    // A box without extent along the handle's axis gives no scale.
    if (!(half > 1e-9) || !AllFinite({dx, dy}))
        return false;
    const double rx = restX[handle - 1], ry = restY[handle - 1];
    // On the axes the angle is exactly 0, a quarter or a half turn.
    const double cross = Zeroed(rx * dy - ry * dx);
    const double dot = Zeroed(rx * dx + ry * dy);
    const double v = std::atan2(cross, dot);
    const double w = std::hypot(dx, dy) / half;
    if (!AllFinite({v, w}))
        return false;
    *scale = w;
    *angle = v;
    return true;
}

bool SetBitmapFillBox(const CFillTarget& target, const CPointD corners[4])
{
    const CFillStyle* style = target.FindStyle();
    if (!target.shape || !style || style->m_type != CFillStyle::Bitmap)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!AllFinite({corners[i].x, corners[i].y}))
            return false;
    CShapeModel& shape = *target.shape;
    const CPointD centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    CFillGeometry& g = *target.geometry;
    if (target.part && target.part->m_ownFillTransform) {
        // A part's own box is placed through the shape's scales and matrix:
        // the corners are taken back through them.
        double k11 = shape.m_bitmapScaleX, k12 = 0, k21 = 0, k22 = shape.m_bitmapScaleY;
        if (shape.m_bitmapMatrixOn) {
            k11 = shape.m_bitmapA * shape.m_bitmapScaleX;
            k12 = -shape.m_bitmapC * shape.m_bitmapScaleY;
            k21 = shape.m_bitmapB * shape.m_bitmapScaleX;
            k22 = shape.m_bitmapD * shape.m_bitmapScaleY;
        }
        const double det = k11 * k22 - k12 * k21;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12)
            return false;
        for (int i = 0; i < 4; ++i) {
            const double x = corners[i].x - centre.x, y = corners[i].y - centre.y;
            g.boxX[i] = (k22 * x - k12 * y) / det;
            g.boxY[i] = (k11 * y - k21 * x) / det;
        }
        g.centre = centre;
        return true;
    }
    double w = 0, h = 0;
    shape.GetBitmapBoxSize(*style, &w, &h);
    if (!(w > 0) || !(h > 0))
        return false;
    // The box is placed as centre + K·(x, y) for the corners (±w/2, ±h/2) of
    // the untransformed bitmap, with K = [a·sx, −c·sy; b·sx, d·sy]: its
    // columns are the box's top edge over w and its left edge over h.
    const double k11 = (corners[1].x - corners[0].x) / w, k21 = (corners[1].y - corners[0].y) / w;
    const double k12 = (corners[3].x - corners[0].x) / h, k22 = (corners[3].y - corners[0].y) / h;
    constexpr double Tiny = 1e-9;
    double sx, sy, a = 1, b = 0, c = 0, d = 1;
    if (std::fabs(k11) > Tiny && std::fabs(k22) > Tiny) {
        // Scales along the axes and skews, as the movie export reads them.
        sx = k11;
        sy = k22;
        b = k21 / k11;
        c = -k12 / k22;
    } else {
        // An axis turned onto the other: a full matrix.
        sx = std::hypot(k11, k21);
        sy = std::hypot(k12, k22);
        if (!(sx > Tiny) || !(sy > Tiny))
            return false;
        a = k11 / sx;
        b = k21 / sx;
        c = -k12 / sy;
        d = k22 / sy;
    }
    if (!AllFinite({sx, sy, a, b, c, d}))
        return false;
    shape.m_bitmapMatrixOn = std::fabs(a - 1) > Tiny || std::fabs(b) > Tiny || std::fabs(c) > Tiny
        || std::fabs(d - 1) > Tiny;
    shape.m_bitmapScaleX = sx;
    shape.m_bitmapScaleY = sy;
    shape.m_bitmapA = a;
    shape.m_bitmapB = b;
    shape.m_bitmapC = c;
    shape.m_bitmapD = d;
    g.centre = centre;
    for (int i = 0; i < 4; ++i) {
        g.boxX[i] = corners[i].x - centre.x;
        g.boxY[i] = corners[i].y - centre.y;
    }
    return true;
}

bool ApplyBucketGeometry(const CFillTarget& target, const CDisplayItem& item, int startX, int startY, int endX,
                         int endY)
{
    const CFillStyle* style = target.FindStyle();
    if (!target.shape || !style)
        return false;
    const bool click = startX == endX && startY == endY;
    const bool writes = style->m_type == CFillStyle::RadialGradient || style->m_type == CFillStyle::Bitmap
        || (style->m_type == CFillStyle::LinearGradient && !(click && target.drawnType == CFillStyle::LinearGradient));
    if (!writes)
        return false;
    OwnShapeAtPlayhead(item, target.shape->m_id);
    CShapeModel& shape = *target.shape;
    CFillGeometry& g = *target.geometry;
    const double width = shape.m_right - shape.m_left, height = shape.m_bottom - shape.m_top;
    switch (style->m_type) {
    case CFillStyle::LinearGradient: {
        if (!click) {
            const CPointD centre = ItemToLocal(item, CPointD((startX + endX) / 2, (startY + endY) / 2));
            return SetLinearGradient(g, width, ItemToLocal(item, CPointD(endX, endY)), &centre);
        }
        const CPointD centre(0, 0);
        return SetLinearGradient(g, width, CPointD(width / 2, 0), &centre);
    }
    case CFillStyle::RadialGradient: {
        const CPointD centre = ItemToLocal(item, CPointD(startX, startY));
        double w = width / 2, h = height / 2;
        if (std::abs(endX - startX) > 1 || std::abs(endY - startY) > 1) {
            const CPointD end = ItemToLocal(item, CPointD(endX, endY));
            w = h = std::hypot(end.x - centre.x, end.y - centre.y);
        }
        if (!AllFinite({centre.x, centre.y, w, h}))
            return false;
        g.centre = centre;
        g.scale = CFillGeometry::Unscaled;
        g.rotation = 0;
        // The box and the ellipse lie about the centre.
        const double xs[4] = {-w, w, w, -w};
        const double ys[4] = {-h, -h, h, h};
        for (int i = 0; i < 4; ++i) {
            g.boxX[i] = xs[i];
            g.boxY[i] = ys[i];
        }
        CPointD ellipse[16];
        ComputeEllipseControlPoints(0, 0, w, h, ellipse);
        for (int i = 0; i < 16; ++i) {
            g.ellipseX[i] = ellipse[i].x;
            g.ellipseY[i] = ellipse[i].y;
        }
        return true;
    }
    case CFillStyle::Bitmap:
        shape.FitBitmapFill();
        return true;
    default:
        return false;
    }
}
