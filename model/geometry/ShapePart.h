#pragma once

// One path of a shape: a start point and a chain of edges, filled and
// stroked with the shape's styles, with styles of the movie's tables named
// by id (positive), or with its own embedded styles (negative id).
//
// An imported part keeps its edges packed (PackedEdges.h) until something
// asks for the chain: GetEdges() and AddEdge() make it then and let go of
// the packed bytes, so that the chain is the one source of truth from then
// on. Code that only reads the edges in order (saving, comparing, the
// export) walks them with a CEdgeCursor, which makes no chain.
// Threads: the export reads the movie on a worker while the user-interface
// thread may draw it, and drawing makes the chains. So a chain is made under
// a lock, once, and a cursor holds the packed bytes it reads, which stay
// valid while their part unpacks meanwhile. Edits, through the chain, stay
// on the user-interface thread, as for every model object.

#include "model/geometry/FillGeometry.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"
#include "model/movie/BlockPool.h"
#include "model/movie/ModelList.h"
#include "model/geometry/PackedEdges.h"
#include "model/geometry/ShapeEdge.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CShapePart : public CModelObject, public CPooled<CShapePart, MovieObjectKeepBytes>
{
public:
    // The record without edges: start, reserved numbers, flags, fill
    // geometry, style ids, embedded styles and the edge count.
    static constexpr uint32_t MinRecordBytes = 16 + 8 + 3 + 32 + 8 + 16 + 8 + 64 + 256 + CFillStyle::RecordBytes
        + CLineStyle::RecordBytes + 4;

    CShapePart() = default;
    CShapePart(const CShapePart&) = delete;
    CShapePart& operator=(const CShapePart&) = delete;

    std::unique_ptr<CShapePart> Clone() const;
    // This part and those after it equal the other's, pairwise (start, the
    // three flags, the fill geometry and the edges), and both chains end
    // together.
    bool IsEqualChain(const CShapePart* other) const;
    void Serialize(CArchive& ar, int version) override;

    // The chain of edges, made from the packed edges on the first call.
    const CModelList<CShapeEdge>& GetEdges() const
    {
        Unpack();
        return m_edges;
    }
    CModelList<CShapeEdge>& GetEdges()
    {
        Unpack();
        return m_edges;
    }
    CShapeEdge* AddEdge(CShapeEdge* edge) { return GetEdges().Append(edge); }
    // Packed or not.
    int GetEdgeCount() const { return HasPackedEdges() ? m_packedCount : m_edges.GetCount(); }
    // Makes edges, packed, the part's edges; the part has none yet. Null
    // edges leave it without.
    void SetPackedEdges(std::shared_ptr<const CPackedEdges> edges);
    bool HasPackedEdges() const { return m_packed.load(std::memory_order_acquire); }
    // The packed edges, or null once the part has its chain.
    std::shared_ptr<const CPackedEdges> GetPackedEdges() const;
    // For prefetching only: the packed bytes or the first edge, and the
    // part's fields a walk of the edges reads first.
    const void* GetFirstEdgeAddress() const;
    const void* GetEdgeFieldsAddress() const { return &m_packed; }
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

    void Unpack() const
    {
        if (HasPackedEdges())
            MakeChain();
    }
    void MakeChain() const;

    // Set while the edges are packed: then m_packedEdges (read and reset
    // under the packing lock) holds them and the chain is empty.
    mutable std::atomic<bool> m_packed{false};
    int m_packedCount = 0;
    mutable std::shared_ptr<const CPackedEdges> m_packedEdges;
    mutable CModelList<CShapeEdge> m_edges;
    CShapePart* m_next = nullptr;
};

// Walks a part's edges in order, from its chain or from its packed bytes
// without making the chain.
class CEdgeCursor
{
public:
    explicit CEdgeCursor(const CShapePart& part);

    // The next edge, valid until the next call; null after the last.
    const CShapeEdge* Next();

private:
    // Held, so that the bytes outlive an unpacking meanwhile.
    const std::shared_ptr<const CPackedEdges> m_packed;
    CPackedEdgesReader m_reader;
    CShapeEdge m_edge;
    const CShapeEdge* m_chain;
};
