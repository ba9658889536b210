#pragma once

// One path of a shape: a start point and a chain of edges, filled and
// stroked with the shape's styles, with styles of the movie's tables named
// by id (positive), or with its own embedded styles (negative id).

#include "model/geometry/FillGeometry.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"
#include "model/movie/ModelList.h"
#include "model/geometry/ShapeEdge.h"

#include <cstdint>
#include <vector>

class CShapePart : public CModelObject
{
public:
    // The record without edges: start, reserved numbers, flags, fill
    // geometry, style ids, embedded styles and the edge count.
    static constexpr uint32_t MinRecordBytes = 16 + 8 + 3 + 32 + 8 + 16 + 8 + 64 + 256 + CFillStyle::RecordBytes
        + CLineStyle::RecordBytes + 4;

    CShapePart() = default;
    CShapePart(const CShapePart&) = delete;
    CShapePart& operator=(const CShapePart&) = delete;

    CShapePart* Clone() const;
    // This part and those after it equal the other's, pairwise (start, the
    // three flags and the edges), and both chains end together.
    bool IsEqualChain(const CShapePart* other) const;
    void Serialize(CArchive& ar, int version) override;

    const CModelList<CShapeEdge>& GetEdges() const { return m_edges; }
    CModelList<CShapeEdge>& GetEdges() { return m_edges; }
    CShapeEdge* AddEdge(CShapeEdge* edge) { return m_edges.Append(edge); }
    bool IsFilled() const { return m_filled != 0; }
    CShapePart* GetNext() const { return m_next; }

    CPointD m_start;
    int m_reserved[2] = {0, 0};
    uint8_t m_filled = 0;
    uint8_t m_stroked = 1;
    uint8_t m_ownFillTransform = 0;
    CFillGeometry m_fillGeometry;
    int m_lineStyleId = 0;
    int m_fillStyleId = 0;
    CFillStyle m_fill;
    CLineStyle m_line;
    // The flattened points of each edge, in edge order, as the shape's
    // FlattenEdges left them; a move-to has none. Neither copied nor
    // stored.
    std::vector<std::vector<CPointD>> m_edgePoints;

private:
    template <class T>
    friend class CModelList;
    CModelList<CShapeEdge> m_edges;
    CShapePart* m_next = nullptr;
};
