#pragma once

// The stage's point buffer of the pencil and the pen: points in client
// pixels during a drag, one flag per point (the pen's: 1 a clicked anchor
// with no handle, 2 a curve handle), the count and the capacity. The slot
// just after the last counted point is the pen's rubber point, so a write
// there needs room too. Every write goes through a checked setter: a pen
// gesture asks HasRoomFor before it takes a point and is refused when the
// points would not fit.

#include "model/geometry/PointD.h"

#include <vector>

class CPenPointBuffer
{
public:
    static constexpr int InitialCapacity = 2000;
    static constexpr int StraightFlag = 1;
    static constexpr int HandleFlag = 2;

    CPenPointBuffer();

    int GetCount() const { return m_penCount; }
    int GetCapacity() const { return m_penCapacity; }
    const CPointD& GetPoint(int index) const { return m_penPoints.at(index); }
    int GetFlag(int index) const { return m_penFlags.at(index); }
    const CPointD* GetPoints() const { return m_penPoints.data(); }

    // count more slots after the counted points fit.
    bool HasRoomFor(int count) const { return count >= 0 && m_penCount + count <= m_penCapacity; }
    // Writes a slot below the capacity; false (nothing written) beyond it.
    bool SetPoint(int index, double x, double y);
    bool SetFlag(int index, int flag);
    // The count, at most the capacity.
    bool SetCount(int count);
    // The pencil's append: grows the buffers when full.
    void AppendGrowing(double x, double y);
    // The points replace the buffer's (flags untouched), growing it first.
    void Replace(const std::vector<CPointD>& points);

    // Doubles the capacity, keeping every point and flag; new slots (0, 0).
    void GrowPenBuffers();
    // Rewrites the pen's points as a quadratic point list: anchor, control,
    // anchor, ...; a clicked anchor's control is the next anchor, a handle H
    // before anchor A gives the control 2A - H. A handle with no anchor
    // after it (an unfinished curve) is dropped. Grows the buffer to fit.
    void ExpandPenCurve();
    // Replaces the pencil's raw points by a short path of anchors and
    // quadratic control points (2s + 1 points); tolerances in client pixels.
    void FitFreehandStroke();

private:
    std::vector<CPointD> m_penPoints;
    std::vector<int> m_penFlags;
    int m_penCount = 0;
    int m_penCapacity = InitialCapacity;
};
