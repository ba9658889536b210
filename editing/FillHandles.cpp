/*
 * Keeps the on-screen handles of a shape's gradient or bitmap fill while the user drags them.
 * Build must come first: it copies the drawn contour's points into slots whose meaning depends on
 * the fill type. The hit tests pick a handle from those slots, and the tracking methods change
 * only the slots, so the shape stays as it was during a drag. Commit finally converts the slots to
 * the element's coordinates and writes them into the fill geometry.
 */
#include "editing/FillHandles.h"

#include "editing/FillEdits.h"
#include "editing/FrameCommands.h"
#include "editing/TransformHandles.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/FillGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/FillStyle.h"

#include <cmath>

namespace {

// Pixels to each side, so a handle answers in a square of 9 by 9.
constexpr int HandleReach = 4;
constexpr int LinearCount = 3;
// The centre, 4 box corners, 16 ellipse points and the first ellipse point once more: 1 + 4 + 16 +
// 1.
constexpr int RadialCount = 22;
// The centre, 4 corners and 4 edge midpoints.
constexpr int BitmapCount = 9;
// The slots of the radial outline handles 1-4.
constexpr int RadialOutlineSlots[4] = {5, 9, 13, 17};

// The handle's position is cut to whole pixels first: one at x 100.7 counts as 100 and is hit from
// 96 to 104.
bool Near(int x, int y, const CPointD& p)
{
    const int hx = int(p.x), hy = int(p.y);
    return x >= hx - HandleReach && x <= hx + HandleReach && y >= hy - HandleReach && y <= hy + HandleReach;
}

// Point reflection: (120, 50) about (100, 40) gives (80, 30).
CPointD Mirror(const CPointD& p, const CPointD& centre)
{
    return CPointD(2 * centre.x - p.x, 2 * centre.y - p.y);
}

} // namespace

bool CFillHandles::IsBitmap() const
{
    return m_type == CFillStyle::Bitmap;
}

bool CFillHandles::Build(const CDisplayItem& item)
{
    // Cleared at the start and set again only after the slots are filled, so a failed build does
    // not keep the previous fill's type.
    m_type = 0;
    const CFillTarget target = ResolveFillTarget(item);
    if (!target.shape)
        return false;
    const CContourPoints& v = item.GetFirstContour()->m_view;
    switch (target.drawnType) {
    case CFillStyle::LinearGradient:
        // The gradient's end, its centre, and the start, which is not stored but mirrored from the
        // end.
        m_slots[0] = v.secondPoint;
        m_slots[1] = v.fillCentre;
        m_slots[2] = Mirror(v.secondPoint, v.fillCentre);
        m_count = LinearCount;
        break;
    case CFillStyle::RadialGradient:
        m_slots[0] = v.fillCentre;
        for (int i = 0; i < 4; ++i)
            m_slots[1 + i] = v.box[i];
        for (int i = 0; i < 16; ++i)
            m_slots[5 + i] = v.ellipse[i];
        m_slots[21] = v.ellipse[0];
        // The geometry stores 1/10000 units while this slot holds the plain factor and radians: a
        // stored scale of 15000 becomes 1.5. Commit scales it back.
        m_slots[DragValuesSlot] = CPointD(target.geometry->scale / 10000.0, target.geometry->rotation / 10000.0);
        m_count = RadialCount;
        break;
    case CFillStyle::Bitmap:
        m_slots[0] = v.fillCentre;
        for (int i = 0; i < 4; ++i) {
            m_slots[1 + i] = v.box[i];
            // The midpoint of the edge from corner i to the next; the modulo closes the round, so
            // slot 8 lies between corners 3 and 0.
            m_slots[5 + i] = CPointD((v.box[i].x + v.box[(i + 1) % 4].x) / 2, (v.box[i].y + v.box[(i + 1) % 4].y) / 2);
        }
        // With zero offsets DraggedCorner returns the corners as drawn until TrackBox has run.
        for (int i = 0; i < 4; ++i)
            m_slots[BoxOffsetSlot + i] = CPointD();
        m_count = BitmapCount;
        break;
    default:
        return false;
    }
    m_type = target.drawnType;
    m_layerId = item.m_layerId;
    m_frame = item.m_frame;
    m_elementId = item.m_elementId;
    return true;
}

int CFillHandles::HitHandle(int x, int y) const
{
    switch (m_type) {
    case CFillStyle::LinearGradient: {
        int hit = -1;
        // The search runs on after a match, so where handles overlap the highest number wins; the
        // radial and bitmap searches stop at the first.
        for (int i = 0; i < LinearCount; ++i)
            if (Near(x, y, m_slots[i]))
                hit = i;
        return hit;
    }
    case CFillStyle::RadialGradient:
        if (Near(x, y, m_slots[0]))
            return 0;
        // The outline handles are every fourth ellipse point. Their numbers 1 to 4 are the ones
        // RadialHandleDrag expects.
        for (int i = 0; i < 4; ++i)
            if (Near(x, y, m_slots[RadialOutlineSlots[i]]))
                return 1 + i;
        return -1;
    case CFillStyle::Bitmap:
        for (int i = 0; i < BitmapCount; ++i)
            if (Near(x, y, m_slots[i]))
                return i;
        return -1;
    default:
        return -1;
    }
}

bool CFillHandles::HitBox(int x, int y, TransformHit* hit) const
{
    if (!IsBitmap())
        return false;
    double xs[8], ys[8];
    // The box goes over as four corners followed by four edge midpoints, the order in which Build
    // laid them out behind the centre.
    for (int i = 0; i < 8; ++i) {
        xs[i] = m_slots[1 + i].x;
        ys[i] = m_slots[1 + i].y;
    }
    *hit = HitTestTransformHandles(xs, ys, x, y);
    // Inside the box is no handle: the centre handle moves the fill.
    return hit->handle >= FirstCornerHandle && hit->handle < InsideBox;
}

void CFillHandles::MoveAllFrom(int first, double dx, double dy)
{
    for (int i = first; i < m_count; ++i) {
        m_slots[i].x += dx;
        m_slots[i].y += dy;
    }
}

void CFillHandles::TrackHandle(int handle, int x, int y, const CDisplayItem& item)
{
    const CPointD m(x, y);
    if (m_type == CFillStyle::LinearGradient) {
        if (handle == 0 || handle == 2) {
            m_slots[handle] = m;
            // The opposite end is 2 - handle, so 0 and 2 swap roles and the centre stays the
            // middle of the axis.
            m_slots[2 - handle] = Mirror(m, m_slots[1]);
        } else if (handle == 1) {
            // The shift is worked out in full before any slot moves, because slot 1 is itself
            // among those moved.
            const double dx = m.x - m_slots[1].x, dy = m.y - m_slots[1].y;
            MoveAllFrom(0, dx, dy);
        }
        return;
    }
    if (handle == 0) {
        // The centre carries the whole figure.
        const double dx = m.x - m_slots[0].x, dy = m.y - m_slots[0].y;
        m_slots[0] = m;
        MoveAllFrom(1, dx, dy);
        return;
    }
    // The other bitmap handles are dragged through TrackBox.
    if (m_type != CFillStyle::RadialGradient)
        return;
    const CFillTarget target = ResolveFillTarget(item);
    if (!target.geometry)
        return;
    const CFillGeometry& g = *target.geometry;
    const CPointD local = ItemToLocal(item, m);
    double w = 0, v = 0;
    // The factor and angle come from the stored geometry and the pointer, not from slots moved
    // earlier, so repeated calls do not add up rounding errors.
    if (!RadialHandleDrag(g, handle, local.x - g.centre.x, local.y - g.centre.y, &w, &v))
        return;
    const double cosV = std::cos(v), sinV = std::sin(v);
    auto place = [&](double px, double py) {
        // Scales and turns an offset from the centre, then adds the centre. With w = 2 and a
        // quarter turn, the offset (10, 0) becomes (0, 20). The sum is still in element
        // coordinates, hence the conversion to the screen.
        double sx = w * px * cosV - w * py * sinV + g.centre.x;
        double sy = w * px * sinV + w * py * cosV + g.centre.y;
        item.LocalToScreen(&sx, &sy);
        return CPointD(sx, sy);
    };
    for (int i = 0; i < 4; ++i)
        m_slots[1 + i] = place(g.boxX[i], g.boxY[i]);
    for (int i = 0; i < 16; ++i)
        m_slots[5 + i] = place(g.ellipseX[i], g.ellipseY[i]);
    m_slots[21] = m_slots[5];
    // Kept for Commit, which stores these two values and not the moved outline.
    m_slots[DragValuesSlot] = CPointD(w, v);
}

void CFillHandles::TrackBox(int handleType, int startX, int startY, int x, int y)
{
    if (!IsBitmap())
        return;
    double xs[8], ys[8], outX[8], outY[8];
    for (int i = 0; i < 8; ++i) {
        outX[i] = xs[i] = m_slots[1 + i].x;
        outY[i] = ys[i] = m_slots[1 + i].y;
    }
    const double cx = (xs[0] + xs[2]) / 2, cy = (ys[0] + ys[2]) / 2;
    // The movement is measured from the press, and the corner slots themselves are not changed, so
    // each call starts from the same box and replaces the previous offsets.
    TransformBoxByHandle(xs, ys, handleType, x - startX, y - startY, cx, cy, x, y, outX, outY);
    for (int i = 0; i < 4; ++i)
        m_slots[BoxOffsetSlot + i] = CPointD(outX[i], outY[i]);
}

CPointD CFillHandles::DraggedCorner(int k) const
{
    const CPointD& corner = m_slots[1 + k];
    const CPointD& offset = m_slots[BoxOffsetSlot + k];
    return CPointD(corner.x + offset.x, corner.y + offset.y);
}

bool CFillHandles::Commit(int handle, bool boxDragged, const CDisplayItem& item) const
{
    // The target is looked up afresh, and a fill now drawn with another type is refused, as the
    // slots would be read with the wrong meaning.
    const CFillTarget target = ResolveFillTarget(item);
    if (!target.shape || target.drawnType != m_type)
        return false;
    OwnShapeAtPlayhead(item, target.shape->m_id);
    CFillGeometry& g = *target.geometry;
    switch (m_type) {
    case CFillStyle::LinearGradient: {
        const CPointD centre = ItemToLocal(item, m_slots[1]);
        const double width = target.shape->m_right - target.shape->m_left;
        // Slot 0 is the end whichever handle was dragged, since dragging the start mirrors it
        // there. The centre is passed only when it was moved itself; otherwise the stored one
        // stays free of pixel rounding.
        return SetLinearGradient(g, width, ItemToLocal(item, m_slots[0]), handle == 1 ? &centre : nullptr);
    }
    case CFillStyle::RadialGradient:
        if (handle != 0)
            return SetRadialScaleRotation(g, m_slots[DragValuesSlot].x, m_slots[DragValuesSlot].y);
        // Moving the centre is enough, because the box and the ellipse are stored as offsets from
        // it.
        g.centre = ItemToLocal(item, m_slots[0]);
        return true;
    case CFillStyle::Bitmap:
        if (boxDragged) {
            CPointD corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = ItemToLocal(item, DraggedCorner(i));
            return SetBitmapFillBox(target, corners);
        }
        // A corner or edge handle without a box drag has nothing to write.
        if (handle != 0)
            return false;
        g.centre = ItemToLocal(item, m_slots[0]);
        return true;
    default:
        return false;
    }
}
