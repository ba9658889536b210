#pragma once

// What the paint tools write into a shape's gradient or bitmap fill. The
// geometry (CFillGeometry) lives in the shape, or in a part that has its own
// fill transform; every point here is in the element's own coordinates,
// which for a shape element are the shape's. Nothing here needs a window; the
// caller drops the cached displays, repaints and records the undo step.

#include "model/geometry/PointD.h"

class CDisplayItem;
class CFillStyle;
class CShapeModel;
class CShapePart;
struct CFillGeometry;

// The shape and the geometry that a display item's first contour fills with.
struct CFillTarget
{
    CShapeModel* shape = nullptr;
    // The part of the first contour; null when it has no segments.
    CShapePart* part = nullptr;
    CFillGeometry* geometry = nullptr;
    // The fill type (CFillStyle::Type) the contour was drawn with.
    int drawnType = 0;

    // The fill style the part names now (its own, its table style, or the
    // shape's); null without one.
    const CFillStyle* FindStyle() const;
};

// No shape when the item shows no shape or its first contour is not filled.
CFillTarget ResolveFillTarget(const CDisplayItem& item);

// A linear gradient from the centre (the given one, else the stored one)
// to the end point. Its scale says how long the axis is against the
// reference width (20000 = that width) and its rotation is the axis angle in
// 1/10000 radian (-3 / 3 for one straight left / right). False, with
// nothing written, when the reference width is not positive or the values do
// not fit.
bool SetLinearGradient(CFillGeometry& g, double referenceWidth, const CPointD& end, const CPointD* centre);

// A radial gradient's scale and rotation as drag values: the factor and
// the angle in radians, stored in 1/10000. False, with nothing written, for
// values that are not finite or do not fit.
bool SetRadialScaleRotation(CFillGeometry& g, double scale, double angle);

// The scale and angle that take the radial gradient's outline handle (1
// left, 2 top, 3 right, 4 bottom of its ellipse) to the offset (dx, dy) from
// its centre. False when the gradient's box has no extent along the handle's
// axis.
bool RadialHandleDrag(const CFillGeometry& g, int handle, double dx, double dy, double* scale, double* angle);

// A bitmap fill whose bitmap box has these corners (top-left, top-right,
// bottom-right, bottom-left of the bitmap): its centre, box, scales and
// matrix. False, with nothing written, when the box cannot be derived.
bool SetBitmapFillBox(const CFillTarget& target, const CPointD corners[4]);

// The Paint Bucket's geometry for the fill the shape has just taken, from
// the press (start) to the release (end), client pixels of the item: a
// linear gradient along a drag, or across the shape for a click on a fill
// that was not linear before; a radial one centred at the start, as large as
// the drag or half the shape; a bitmap fitted to the shape. False when
// nothing was written.
bool ApplyBucketGeometry(const CFillTarget& target, const CDisplayItem& item, int startX, int startY, int endX,
                         int endY);

// Client pixels of the item to its element's coordinates.
CPointD ItemToLocal(const CDisplayItem& item, const CPointD& p);
