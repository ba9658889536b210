#pragma once

// The Fill Transform tool's handles on one display item's gradient or
// bitmap fill, in client pixels of the item, kept in slots:
//   linear: 0 end point, 1 centre, 2 start point (the end mirrored through
//           the centre);
//   radial: 0 centre, 1-4 the gradient box's corners, 5-20 the sixteen
//           outline points of its ellipse and 21 the first again; slot 22
//           holds the scale and angle of an outline drag, not a point;
//   bitmap: 0 centre, 1-4 the box's corners, 5-8 its edge midpoints; slots
//           11-14 hold the corners' offsets of a box drag.
// A drag moves the slots; the commit writes them into the fill (FillEdits.h).

#include "model/geometry/PointD.h"
#include "model/geometry/TransformBox.h"

class CDisplayItem;

class CFillHandles
{
public:
    static constexpr int SlotCount = 23;
    static constexpr int DragValuesSlot = 22;
    static constexpr int BoxOffsetSlot = 11;

    // The handles of the item's first contour; false, with none kept, when
    // it is not a shape's gradient or bitmap fill.
    bool Build(const CDisplayItem& item);
    void Clear() { m_type = 0; }
    // The fill type (CFillStyle::Type), 0 without handles.
    int GetType() const { return m_type; }
    bool IsBitmap() const;
    const CPointD& Slot(int i) const { return m_slots[i]; }
    // Whose fill: the item's ids.
    int m_layerId = 0, m_frame = 0, m_elementId = 0;

    // The handle under the point (within 4 pixels): linear 0-2, the later
    // one when two are in reach; radial 0 the centre, 1-4 the outline
    // handles; bitmap 0-8. -1 for none.
    int HitHandle(int x, int y) const;
    // Whether the point lies on a handle (1-8) of a bitmap fill's box, which
    // the hit tells (handle type, cursor).
    bool HitBox(int x, int y, TransformHit* hit) const;

    // A drag step of the handle to (x, y).
    void TrackHandle(int handle, int x, int y, const CDisplayItem& item);
    // A bitmap box drag of the handle type from the start to (x, y): the
    // corners' offsets go to slots 11-14.
    void TrackBox(int handleType, int startX, int startY, int x, int y);
    // The corner k (0-3) of a box drag.
    CPointD DraggedCorner(int k) const;

    // Writes a finished drag of the handle into the fill; false when it
    // changed nothing.
    bool Commit(int handle, bool boxDragged, const CDisplayItem& item) const;

private:
    void MoveAllFrom(int first, double dx, double dy);

    int m_type = 0;
    int m_count = 0;
    CPointD m_slots[SlotCount];
};
