#pragma once

// One edge of a shape part: a straight line or a quadratic curve to its
// anchor, or a move-to (all three flag bytes 0xFF) that draws nothing and
// starts the next edge at its anchor.

#include "model/movie/BlockPool.h"
#include "model/movie/ModelList.h"
#include "model/geometry/PointD.h"

#include <cstdint>
#include <vector>

// Shapes hold edges by the million: they come from a pool of their own, and
// carry no table of virtual functions (their part serializes them by their
// own class) and no points: the flattened points of a drawn shape are its
// parts', so an edge that is never drawn pays nothing for them.
class CShapeEdge : public CPooled<CShapeEdge>
{
public:
    // Four doubles and three flag bytes.
    static constexpr uint32_t RecordBytes = 35;
    static constexpr uint8_t MoveToFlag = 0xFF;

    CShapeEdge() = default;
    CShapeEdge(const CShapeEdge&) = delete;
    CShapeEdge& operator=(const CShapeEdge&) = delete;

    // A straight edge from (x0, y0) to (x1, y1) with its direction flags.
    static CShapeEdge* NewLine(double x0, double y0, double x1, double y1);
    static CShapeEdge* NewCurve(double cx, double cy, double x1, double y1);
    static CShapeEdge* NewMoveTo(double x, double y);

    // Flags, control point and anchor; no points.
    CShapeEdge* Clone() const;
    // Same flags, control point and anchor.
    bool IsEqual(const CShapeEdge& other) const;
    // Points from the start to the anchor, about a pixel of curve apart, in
    // place of those in points.
    void Flatten(double startX, double startY, std::vector<CPointD>& points) const;
    void Serialize(CArchive& ar, int version);
    // The record Serialize writes.
    void Store(CArchive& ar) const;

    bool IsMoveTo() const
    {
        return m_straight == MoveToFlag && m_axisAligned == MoveToFlag && m_vertical == MoveToFlag;
    }
    bool IsStraight() const { return m_straight == 1; }
    CShapeEdge* GetNext() const { return m_next; }

    uint8_t m_straight = 1;
    uint8_t m_axisAligned = 1;
    uint8_t m_vertical = 0;
    CPointD m_control;
    CPointD m_anchor;

private:
    template <class T>
    friend class CModelList;
    CShapeEdge* m_next = nullptr;
};
