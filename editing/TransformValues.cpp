/*
 * Measures the selection's position, size, scales, angles and colour, and applies typed values
 * back to it. ApplyTransformValues measures the selection again, compares the typed values with
 * that, and lets ApplyGeometry carry out the first kind of change that differs, in the order
 * position, size, angle, scale. Colour is applied on its own after that. Turning and scaling split
 * the way from transformation point to registration point along the element's two axes, so that
 * one axis changes while the pivot stays put. Changed frames are gathered and handed to
 * KeepChangedFrames once at the end.
 */
#include "editing/TransformValues.h"

#include "editing/ChangedFrames.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/SelectionGeometry.h"
#include "editing/SelectionTargets.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;
// A typed position, size or angle closer than this to the measured one counts as unchanged;
// ScaleStep does the same for scales.
constexpr double PositionStep = 0.2;
constexpr double ScaleStep = 0.002;
// Below this a matrix entry, measured scale or size is taken as 0.
constexpr double Flat = 0.000001;

// An element of matrix kind 0 uses only its scales, whatever its matrix
// fields hold: they count as the identity.
void UseMatrix(CElementInst& element)
{
    // Called before matrix entries are used or changed, so leftover values under kind 0 cannot
    // enter the maths.
    if (element.m_matrixOn)
        return;
    element.m_a = element.m_d = 1;
    element.m_b = element.m_c = 0;
}

double Spread(const double values[4])
{
    return *std::max_element(values, values + 4) - *std::min_element(values, values + 4);
}

// The measured scale and angle of one axis: its matrix entry on the axis
// (a or d), the cross entry that tilts it (b or c) and its scale.
double AxisScale(double along, double tilt, double scale)
{
    // The tilt is the tangent of the axis' angle, so a tilted axis is longer than its stored
    // scale: 0.5 with tilt 1 (45°) measures 0.707. With no entry on the axis, a quarter turn, the
    // scale is the length itself.
    return std::fabs(along) < Flat ? std::fabs(scale) : std::fabs(scale) * std::sqrt(tilt * tilt + 1);
}

double AxisAngle(double along, double tilt, double scale, double quarter)
{
    // A quarter turn has no tangent; the sign of the tilt alone tells which way. For the y axis
    // quarter is -90, so a tilt of -1 reads as 90.
    if (std::fabs(along) < Flat)
        return tilt > 0 ? quarter : (tilt < 0 ? -quarter : 0);
    // atan covers only -90 to 90; a negative scale marks the other half: tilt -1 with a negative
    // scale gives -45 + 180 = 135.
    double angle = std::atan(tilt) * DegreesPerRadian;
    if (scale < 0)
        angle += tilt < 0 ? 180 : (tilt > 0 ? -180 : 0);
    return angle;
}

void MeasureOne(const CElementInst& element, const CDisplayItem& item, double originX, double originY,
                CTransformValues* values)
{
    const bool on = element.m_matrixOn != 0;
    const double a = on ? element.m_a : 1, b = on ? element.m_b : 0, c = on ? element.m_c : 0, d = on ? element.m_d : 1;
    double xs[5], ys[5];
    ElementBoxPoints(item, element, xs, ys);
    values->x = element.m_translateX - originX;
    values->y = element.m_translateY - originY;
    values->width = Spread(xs);
    values->height = Spread(ys);
    values->scaleX = AxisScale(a, b, element.m_scaleX);
    values->scaleY = AxisScale(d, c, element.m_scaleY);
    values->angleX = AxisAngle(a, b, element.m_scaleX, 90);
    // The y axis turns the other way when its tilt is negative.
    values->angleY = AxisAngle(d, c, element.m_scaleY, -90);
    values->color = element.m_color;
    values->colorOn = element.m_colorEffectOn != 0;
}

// ---- Turning and scaling about the transformation point ----

struct Vec
{
    double x = 0, y = 0;
};

Vec Rotate(Vec v, double degrees)
{
    // Positive degrees turn clockwise on screen, as y grows downward: (1, 0) by 90 becomes (0, 1).
    const double r = degrees / DegreesPerRadian;
    return {std::cos(r) * v.x - std::sin(r) * v.y, std::sin(r) * v.x + std::cos(r) * v.y};
}

// The transformation point in the timeline: the stored point carried through
// the element's scales and matrix, from the registration point.
Vec PivotOf(const CElementInst& element)
{
    const double px = element.m_transformPointX * element.m_scaleX;
    const double py = element.m_transformPointY * element.m_scaleY;
    // c holds the y axis' tilt with its sign turned, hence the minus. A point at (10, 0) with
    // scale 2, a 1, b 1 and the registration point at (100, 50) gives (120, 70).
    return {element.m_translateX + element.m_a * px - element.m_c * py,
            element.m_translateY + element.m_b * px + element.m_d * py};
}

// Splits registration point − pivot into the part along the element's x
// axis (slope b) and the part along its y axis (slope −1/c).
void SplitAxes(const CElementInst& element, Vec pivot, Vec* xPart, Vec* yPart)
{
    // p is the corner of the path from the pivot: first along the y axis to p, then along the x
    // axis to the registration point. With r at (0, 0), an upright element and the pivot at (10,
    // 20), p is (10, 0), so xPart is (-10, 0) and yPart (0, -20).
    const Vec r{element.m_translateX, element.m_translateY};
    Vec p;
    // A vertical y axis has no finite slope −1/c, so p takes the pivot's x and the height of the x
    // axis there.
    if (std::fabs(element.m_c) < 0.00001) {
        p.x = pivot.x;
        p.y = r.y + element.m_b * (pivot.x - r.x);
    } else if (!PerpendicularIntersection(pivot.x, pivot.y, element.m_c, r.x, r.y, element.m_b, &p.x, &p.y)) {
        // No crossing point: the whole way counts as the y part and xPart is 0.
        p = r;
    }
    *xPart = {r.x - p.x, r.y - p.y};
    *yPart = {p.x - pivot.x, p.y - pivot.y};
}

void MoveRegistration(CElementInst& element, Vec from, Vec to)
{
    element.m_translateX += to.x - from.x;
    element.m_translateY += to.y - from.y;
}

// Into −180…180.
double Normalised(double degrees)
{
    // 180 itself becomes -180 and 270 becomes -90; the upper end is left out.
    while (degrees >= 180)
        degrees -= 360;
    while (degrees < -180)
        degrees += 360;
    return degrees;
}

// tan of an angle of ±90 is huge but finite; nothing infinite enters the
// model.
double SafeTan(double degrees)
{
    const double t = std::tan(degrees / DegreesPerRadian);
    return std::isfinite(t) ? t : 1e15;
}

// The axis' tilt becomes tan(angle) and its scale keeps the axis' length;
// an axis beyond ±90° gets a negative scale. tiltOld is the tilt before.
void SetAxis(double* along, double* tilt, double* scale, double angle, bool keepQuarter)
{
    const double tiltOld = *tilt;
    *tilt = SafeTan(angle);
    double length;
    if (std::fabs(*along) >= Flat) {
        // Scale 1 without tilt, turned to 60°: the tilt becomes 1.732 and the scale 1 / 2 = 0.5,
        // which AxisScale measures as 1 again.
        length = std::fabs(*scale * std::sqrt(tiltOld * tiltOld + 1) / std::sqrt(*tilt * *tilt + 1));
    } else {
        *along = 1;
        length = keepQuarter ? std::fabs(*scale) : std::fabs(*scale / std::sqrt(*tilt * *tilt + 1));
    }
    // 135° has tilt -1 like -45°; the negative scale tells them apart, and AxisAngle reads it back
    // that way.
    const double g = Normalised(angle);
    *scale = (g <= -90 || g > 90) ? -length : length;
}

void TurnXAxis(CElementInst& element, Vec pivot, double to, double from)
{
    // Only xPart turns, about p, so the pivot and the y axis stay: an xPart of (-10, 0) turned by
    // 90 becomes (0, -10) and the registration point moves by (10, -10).
    Vec xPart, yPart;
    SplitAxes(element, pivot, &xPart, &yPart);
    MoveRegistration(element, xPart, Rotate(xPart, to - from));
    SetAxis(&element.m_a, &element.m_b, &element.m_scaleX, to, from == 90 && to == 0);
}

void TurnYAxis(CElementInst& element, Vec pivot, double to, double from)
{
    // The counterpart for the y axis: yPart turns about the pivot, carrying p and the registration
    // point along by the same amount.
    Vec xPart, yPart;
    SplitAxes(element, pivot, &xPart, &yPart);
    MoveRegistration(element, yPart, Rotate(yPart, to - from));
    SetAxis(&element.m_d, &element.m_c, &element.m_scaleY, to, from == 90 && to == 0);
}

void MarkSkewed(CElementInst& element)
{
    // Without this an element of kind 0 would keep its new tilt unused; one without tilt keeps its
    // kind.
    if (std::fabs(element.m_b) > 0.00001 || std::fabs(element.m_c) > 0.00001)
        element.m_matrixOn = 1;
}

bool NearQuarter(double degrees)
{
    // 89.96 and -270 count as a quarter turn, 89.9 does not.
    return std::fabs(std::fabs(Normalised(degrees)) - 90) <= 0.05;
}

// Both axes at ±90°: the quarter-turn form, with the scales the item's frame
// edges give.
void SetQuarterForm(CElementInst& element, const CDisplayItem& item, double g, double h)
{
    const double top = std::hypot(item.m_modelHandleX[1] - item.m_modelHandleX[0],
                                  item.m_modelHandleY[1] - item.m_modelHandleY[0]);
    const double left = std::hypot(item.m_modelHandleX[3] - item.m_modelHandleX[0],
                                   item.m_modelHandleY[3] - item.m_modelHandleY[0]);
    // An item without extent gives no scale; the element then keeps the tangent form SetAxis left.
    if (item.m_paddedWidth == 0 || item.m_paddedHeight == 0)
        return;
    element.m_matrixOn = 4;
    // Exact 0 and ±1 replace the huge tangent SafeTan gives near 90°; AxisAngle reads the sign of
    // b or c back as 90 or -90.
    element.m_a = 0;
    element.m_b = g > 0 ? 1 : -1;
    element.m_c = h > 0 ? -1 : 1;
    element.m_d = 0;
    element.m_scaleX = -(top / item.m_paddedWidth);
    element.m_scaleY = left / item.m_paddedHeight;
}

// One element's angles (typed g, h against measured q, r); true when turned.
bool TurnOne(CElementInst& element, const CDisplayItem& item, double g, double h, double q, double r,
             const CTransformRequest& request)
{
    const bool gDiffers = std::fabs(g - q) >= PositionStep;
    const bool hDiffers = std::fabs(h - r) >= PositionStep;
    const bool linked = request.anglesLinked;
    bool turnX = false, turnY = false;
    // Unlinked, only one axis turns per call, x before y. Just linked, the x axis takes the y
    // angle. Linked, the angle that differs drives both, x before y: measured 30 and 30 with 30
    // and 45 typed turns both to 45.
    if (gDiffers && !linked) {
        if (request.anglesJustLinked)
            g = h;
        turnX = true;
    } else if (request.anglesJustLinked) {
        g = h;
        turnX = true;
    } else if (hDiffers && !linked) {
        turnY = true;
    } else if (linked && (gDiffers || hDiffers)) {
        if (gDiffers)
            h = g;
        else
            g = h;
        turnX = turnY = true;
    } else {
        return false;
    }
    const Vec registration{element.m_translateX, element.m_translateY};
    // Read before MarkSkewed, which can set the kind to 1.
    const bool wasQuarter = element.m_matrixOn == 4;
    UseMatrix(element);
    if (turnX)
        TurnXAxis(element, PivotOf(element), g, q);
    // PivotOf is worked out again, as the x turn moved the registration point and changed the
    // matrix.
    if (turnY)
        TurnYAxis(element, PivotOf(element), h, r);
    MarkSkewed(element);
    // An axis that did not turn counts with its measured angle, so both must end near ±90° for the
    // quarter form.
    const double gNow = turnX ? Normalised(g) : q;
    const double hNow = turnY ? Normalised(h) : r;
    if (NearQuarter(gNow) && NearQuarter(hNow)) {
        SetQuarterForm(element, item, gNow, hNow);
        if (turnY && wasQuarter) {
            element.m_translateX = registration.x;
            element.m_translateY = registration.y;
        }
    }
    return true;
}

// Several elements: each turns about its own transformation point; linked,
// the whole selection turns about the union's centre.
bool TurnSeveral(const std::vector<CSelectionTarget>& targets, double g, double h, Vec centre,
                 const CTransformRequest& request)
{
    // Several elements measure as angle 0, so the typed angle is compared with 0.
    const bool gDiffers = std::fabs(g) >= PositionStep;
    const bool hDiffers = std::fabs(h) >= PositionStep;
    const bool linked = request.anglesLinked;
    if (gDiffers && !linked) {
        for (const CSelectionTarget& t : targets) {
            UseMatrix(*t.element);
            TurnXAxis(*t.element, PivotOf(*t.element), g, 0);
            MarkSkewed(*t.element);
        }
        return true;
    }
    if (request.anglesJustLinked || (hDiffers && !linked)) {
        if (request.anglesJustLinked)
            h = g;
        for (const CSelectionTarget& t : targets) {
            UseMatrix(*t.element);
            TurnYAxis(*t.element, PivotOf(*t.element), h, 0);
            MarkSkewed(*t.element);
        }
        return true;
    }
    if (!linked || (!gDiffers && !hDiffers))
        return false;
    if (gDiffers)
        h = g;
    else
        g = h;
    // Adding the turn to each axis' own angle: tan(g + θ) from tan θ.
    auto addTurn = [](double tilt, double degrees) {
        // The sum rule (tan g + tan θ) / (1 − tan g × tan θ): tilt 0.5 turned by 45° gives 1.5 /
        // 0.5 = 3. Near a sum of 90° the denominator nears 0, so it is held at 1e-12 and the tilt
        // stays finite.
        const double t = SafeTan(degrees);
        double denominator = 1 - t * tilt;
        if (std::fabs(denominator) < 1e-12)
            denominator = denominator < 0 ? -1e-12 : 1e-12;
        return (t + tilt) / denominator;
    };
    for (const CSelectionTarget& t : targets) {
        CElementInst& element = *t.element;
        UseMatrix(element);
        Vec xPart, yPart;
        SplitAxes(element, PivotOf(element), &xPart, &yPart);
        MoveRegistration(element, xPart, Rotate(xPart, g));
        const double bOld = element.m_b;
        element.m_b = addTurn(bOld, g);
        const double gn = Normalised(g);
        const double lengthX = std::fabs(element.m_scaleX * std::sqrt(bOld * bOld + 1) /
                                         std::sqrt(element.m_b * element.m_b + 1));
        element.m_scaleX = (gn < -90 || gn > 90) ? -lengthX : lengthX;
        // Split again: the x turn has moved the registration point and changed b, which sets the
        // direction of the split.
        SplitAxes(element, PivotOf(element), &xPart, &yPart);
        MoveRegistration(element, yPart, Rotate(yPart, h));
        const double cOld = element.m_c;
        element.m_c = addTurn(cOld, h);
        const double hn = Normalised(h);
        const double lengthY = std::fabs(element.m_scaleY * std::sqrt(cOld * cOld + 1) /
                                         std::sqrt(element.m_c * element.m_c + 1));
        element.m_scaleY = (hn < -90 || hn > 90) ? -lengthY : lengthY;
        MarkSkewed(element);
        // Last, the registration point goes round the union's centre: at (10, 0) from it, a turn
        // of 90 leads to (0, 10).
        const Vec fromCentre{element.m_translateX - centre.x, element.m_translateY - centre.y};
        const Vec turned = Rotate(fromCentre, g);
        element.m_translateX = centre.x + turned.x;
        element.m_translateY = centre.y + turned.y;
    }
    return true;
}

// Scales one axis by k about the point: the registration point moves by the
// axis' part of (point − registration point) × (1 − k).
void ScaleXAxis(CElementInst& element, Vec about, double k)
{
    Vec xPart, yPart;
    SplitAxes(element, about, &xPart, &yPart);
    // The x part grows from p by k: with xPart (-10, 0) and k 2 the registration point moves 10
    // further left, to 20 from p, while the fixed point stays.
    element.m_translateX -= xPart.x * (1 - k);
    element.m_translateY -= xPart.y * (1 - k);
    element.m_scaleX *= k;
}

void ScaleYAxis(CElementInst& element, Vec about, double k)
{
    Vec xPart, yPart;
    SplitAxes(element, about, &xPart, &yPart);
    element.m_translateX -= yPart.x * (1 - k);
    element.m_translateY -= yPart.y * (1 - k);
    element.m_scaleY *= k;
}

// The scales; several elements scale about the union's centre.
bool ScaleAll(const std::vector<CSelectionTarget>& targets, const CTransformValues& typed, const CTransformValues& measured,
              const Vec* centre, const CTransformRequest& request)
{
    double sx = typed.scaleX, sy = typed.scaleY;
    const bool xDiffers = std::fabs(sx - measured.scaleX) >= ScaleStep;
    const bool yDiffers = std::fabs(sy - measured.scaleY) >= ScaleStep;
    const bool linked = request.scalesLinked;
    bool scaleX = false, scaleY = false;
    // Same order as in TurnOne, except that scales just linked give the x scale to y.
    if (xDiffers && !linked) {
        scaleX = true;
    } else if (request.scalesJustLinked) {
        sy = sx;
        scaleY = true;
    } else if (yDiffers && !linked) {
        scaleY = true;
    } else if (linked && (xDiffers || yDiffers)) {
        if (xDiffers)
            sy = sx;
        else
            sx = sy;
        scaleX = scaleY = true;
    } else {
        return false;
    }
    // A measured scale of 0 gives no factor: that axis stays.
    const double kx = measured.scaleX > Flat ? sx / measured.scaleX : 1;
    // Factors come from the measured scales: typed 1.5 over measured 0.5 is 3. Several elements
    // measure as 1, so there the typed scale is the factor. Linked scales share the typed value,
    // not the factor.
    const double ky = measured.scaleY > Flat ? sy / measured.scaleY : 1;
    for (const CSelectionTarget& t : targets) {
        CElementInst& element = *t.element;
        UseMatrix(element);
        if (scaleX)
            ScaleXAxis(element, centre ? *centre : PivotOf(element), kx);
        if (scaleY)
            ScaleYAxis(element, centre ? *centre : PivotOf(element), ky);
    }
    return true;
}

// Stretches the element's box points along one timeline axis about a fixed
// coordinate (relative to the registration point) and decomposes them back.
void Stretch(CElementInst& element, const CDisplayItem& item, bool alongX, double fixed, double factor)
{
    double xs[5], ys[5];
    ElementBoxPoints(item, element, xs, ys);
    double* along = alongX ? xs : ys;
    // factor is the growth, not the ratio: 100 to 150 wide is 0.5, so a point 80 from the fixed
    // coordinate ends 120 from it.
    for (int i = 0; i < 5; ++i)
        along[i] += (along[i] - fixed) * factor;
    // The result goes into copies, so a decomposition that is not finite leaves the element
    // untouched.
    uint8_t kind = element.m_matrixOn;
    double m[8] = {element.m_translateX, element.m_translateY, element.m_scaleX, element.m_scaleY, element.m_a,
                    element.m_b, element.m_c, element.m_d};
    DecomposeCornerTransform(xs, ys, item.m_boundsTopLeft.x - item.m_boundsBottomRight.x,
                             item.m_boundsTopLeft.y - item.m_boundsBottomRight.y, &kind, &m[0], &m[1], &m[2], &m[3],
                             &m[4], &m[5], &m[6], &m[7]);
    // A box of no extent on the other axis decomposes to nothing finite:
    // then the element stays.
    if (!std::all_of(m, m + 8, [](double v) { return std::isfinite(v); }))
        return;
    element.m_matrixOn = kind;
    element.m_translateX = m[0];
    element.m_translateY = m[1];
    element.m_scaleX = m[2];
    element.m_scaleY = m[3];
    element.m_a = m[4];
    element.m_b = m[5];
    element.m_c = m[6];
    element.m_d = m[7];
}

bool Differs(double typed, double measured)
{
    return std::fabs(typed - measured) >= PositionStep;
}

// The first differing value of position, size, angles and scales, applied.
bool ApplyGeometry(const std::vector<CSelectionTarget>& targets, const CTransformValues& typed,
                   const CTransformValues& measured, double originX, double originY,
                   const CTransformRequest& request)
{
    const bool several = targets.size() > 1;
    // One axis per call, x first; the same shift goes to each element, so their distances stay.
    if (Differs(typed.x, measured.x) || Differs(typed.y, measured.y)) {
        const bool alongX = Differs(typed.x, measured.x);
        const double shift = alongX ? typed.x - measured.x : typed.y - measured.y;
        for (const CSelectionTarget& t : targets)
            (alongX ? t.element->m_translateX : t.element->m_translateY) += shift;
        return true;
    }
    // A size measured as 0 (a straight horizontal or vertical line) has no
    // factor to stretch by: that axis stays as it is.
    const bool widthDiffers = Differs(typed.width, measured.width) && measured.width > Flat;
    const bool heightDiffers = Differs(typed.height, measured.height) && measured.height > Flat;
    if (widthDiffers || heightDiffers) {
        const bool alongX = widthDiffers;
        const double factor = alongX ? (typed.width - measured.width) / measured.width
                                     : (typed.height - measured.height) / measured.height;
        // The left or top side of the union in the timeline, used for several elements, which
        // stretch away from it; a single one stretches from its transformation point. With the
        // side at 100 and a registration point at 130, fixed is -30.
        const double edge = alongX ? originX + measured.x : originY + measured.y;
        for (const CSelectionTarget& t : targets) {
            CElementInst& element = *t.element;
            UseMatrix(element);
            const double registration = alongX ? element.m_translateX : element.m_translateY;
            const Vec pivot = PivotOf(element);
            const double fixed = several ? edge - registration
                                         : (alongX ? pivot.x : pivot.y) - registration;
            Stretch(element, *t.item, alongX, fixed, factor);
        }
        return true;
    }
    if (several) {
        // The measured box is relative to the stage origin, so the origin is added back for the
        // timeline.
        const Vec centre{originX + measured.x + measured.width / 2, originY + measured.y + measured.height / 2};
        return TurnSeveral(targets, typed.angleX, typed.angleY, centre, request) ||
               ScaleAll(targets, typed, measured, &centre, request);
    }
    const CSelectionTarget& t = targets.front();
    return TurnOne(*t.element, *t.item, typed.angleX, typed.angleY, measured.angleX, measured.angleY, request) ||
           ScaleAll(targets, typed, measured, nullptr, request);
}

// The colour mode on one element; true when a value changed.
bool ApplyColor(CElementInst& element, const CTransformRequest& request)
{
    CColorValues& color = element.m_color;
    // A copy, since color refers to the element's own values, which the cases overwrite.
    const CColorValues before = color;
    const uint8_t onBefore = element.m_colorEffectOn;
    switch (request.colorMode) {
    case CTransformRequest::ColorNone:
        color = CColorValues();
        element.m_colorEffectOn = 0;
        break;
    case CTransformRequest::ColorAlpha:
        color.alphaMultiplier = request.alphaMultiplier;
        element.m_colorEffectOn = 1;
        break;
    case CTransformRequest::ColorTint:
        color.redMultiplier = request.redMultiplier;
        color.greenMultiplier = request.greenMultiplier;
        color.blueMultiplier = request.blueMultiplier;
        color.redOffset = request.redOffset;
        color.greenOffset = request.greenOffset;
        color.blueOffset = request.blueOffset;
        // A red multiplier of 30 is an effect of 70; ColorModeFits tests the same relation to
        // recognise a tint.
        color.effectAmount = 100 - request.redMultiplier;
        element.m_colorEffectOn = 1;
        break;
    case CTransformRequest::ColorAdvanced:
        color.redMultiplier = request.redMultiplier;
        color.greenMultiplier = request.greenMultiplier;
        color.blueMultiplier = request.blueMultiplier;
        color.alphaMultiplier = request.alphaMultiplier;
        color.redOffset = request.redOffset;
        color.greenOffset = request.greenOffset;
        color.blueOffset = request.blueOffset;
        color.alphaOffset = request.alphaOffset;
        element.m_colorEffectOn = 1;
        break;
    default:
        return false;
    }
    // The switch counts too: turning the effect off may leave equal values behind.
    return !(color == before) || element.m_colorEffectOn != onBefore;
}

} // namespace

bool ColorModeFits(int mode, const CTransformValues& values)
{
    const CColorValues& c = values.color;
    const bool alphaAlone = c.alphaOffset == 0;
    switch (mode) {
    case CTransformRequest::ColorNone:
        return !values.colorOn;
    case CTransformRequest::ColorAlpha:
        return values.colorOn && alphaAlone && c.redMultiplier == 100 && c.greenMultiplier == 100 &&
               c.blueMultiplier == 100 && c.redOffset == 0 && c.greenOffset == 0 && c.blueOffset == 0;
    case CTransformRequest::ColorTint:
        // An effectAmount of 70 needs all three multipliers at 30; the colour offsets are not
        // tested.
        return values.colorOn && alphaAlone && c.alphaMultiplier == 100 && c.redMultiplier == 100 - c.effectAmount &&
               c.greenMultiplier == c.redMultiplier && c.blueMultiplier == c.redMultiplier;
    case CTransformRequest::ColorAdvanced:
        return values.colorOn;
    default:
        return false;
    }
}

int FittingColorMode(const CTransformValues& values)
{
    // The narrower modes come first: neutral values with the effect on fit both Alpha and Tint and
    // answer Alpha. Advanced would fit any element with the effect on, so it is the last resort.
    for (int mode : {CTransformRequest::ColorNone, CTransformRequest::ColorAlpha, CTransformRequest::ColorTint})
        if (ColorModeFits(mode, values))
            return mode;
    return CTransformRequest::ColorAdvanced;
}

bool MeasureSelection(const CSelEntry* head, CTransformValues* values)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !head)
        return false;
    const std::vector<CSelectionTarget> targets = ResolveAllSelectionTargets(*timeline, head);
    if (targets.empty())
        return false;
    double originX = 0, originY = 0;
    timeline->GetStageOrigin(&originX, &originY);
    CTransformValues measured;
    // With several targets the first one's colour stays in the result; its geometry is replaced
    // below.
    MeasureOne(*targets.front().element, *targets.front().item, originX, originY, &measured);
    if (targets.size() > 1) {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool first = true;
        for (const CSelectionTarget& t : targets) {
            double xs[5], ys[5];
            ElementBoxPoints(*t.item, *t.element, xs, ys);
            for (int i = 0; i < 4; ++i) {
                // Box points are relative to the registration point, so the translation brings
                // them to the timeline before they are united.
                const double x = xs[i] + t.element->m_translateX, y = ys[i] + t.element->m_translateY;
                left = first ? x : std::min(left, x);
                right = first ? x : std::max(right, x);
                top = first ? y : std::min(top, y);
                bottom = first ? y : std::max(bottom, y);
                first = false;
            }
        }
        measured.x = left - originX;
        measured.y = top - originY;
        measured.width = right - left;
        measured.height = bottom - top;
        // Neutral values, so that a typed scale acts as a factor on the whole selection.
        measured.scaleX = measured.scaleY = 1.0;
        measured.angleX = measured.angleY = 0;
    }
    *values = measured;
    return true;
}

bool ApplyTransformValues(const CTransformRequest& request)
{
    CEditScope scope(UNDO_CAPTION_TRANSFORM);
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const CSelEntry* head = timeline->GetSelection().GetHead();
    CTransformValues measured;
    if (!head || !MeasureSelection(head, &measured))
        return false;
    // Every entry resolves before anything changes.
    const std::vector<CSelectionTarget> targets = ResolveAllSelectionTargets(*timeline, head);
    if (targets.empty())
        return false;
    double originX = 0, originY = 0;
    timeline->GetStageOrigin(&originX, &originY);
    const bool moved = ApplyGeometry(targets, request.values, measured, originX, originY, request);
    std::vector<std::pair<CLayerModel*, int>> frames;
    for (const CSelectionTarget& t : targets) {
        const bool recoloured = ApplyColor(*t.element, request);
        t.element->InvalidateDisplayItem();
        // A geometric change lists each target's frame; otherwise only the recoloured ones are
        // listed.
        if (moved || recoloured)
            frames.emplace_back(t.layer, t.item->m_frame);
    }
    // Nothing changed: the scope is left without a Changed call.
    if (frames.empty())
        return false;
    KeepChangedFrames(frames);
    scope.Changed(EditRefresh::Display | EditRefresh::Stage | EditRefresh::Timeline);
    return true;
}
