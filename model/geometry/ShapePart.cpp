/*
 * Copies, compares, stores and unpacks one path of a shape, whose edges are held either as shared
 * packed bytes or as a chain. SetPackedEdges puts a part into the packed state and MakeChain takes
 * it out again. Comparing and saving walk the edges with a CEdgeCursor, so they give the same
 * result in both states and leave the state alone. The m_packed flag is tested first without the
 * lock, and m_packedEdges is then read under it, since another thread may unpack in between.
 */
#include "model/geometry/ShapePart.h"

#include "platform/Archive.h"

#include <mutex>

namespace {

// Guards the hand-over from packed edges to the chain, for every part: it
// is held only to take a part's packed bytes or to make one part's chain.
std::mutex& PackingLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::unique_ptr<CShapePart> CShapePart::Clone() const
{
    auto part = std::make_unique<CShapePart>();
    part->m_start = m_start;
    part->m_reserved[0] = m_reserved[0];
    part->m_reserved[1] = m_reserved[1];
    part->m_filled = m_filled;
    part->m_stroked = m_stroked;
    part->m_ownFillTransform = m_ownFillTransform;
    part->m_fillGeometry = m_fillGeometry;
    part->m_lineStyleId = m_lineStyleId;
    part->m_fillStyleId = m_fillStyleId;
    part->m_fill.CopyFrom(m_fill);
    m_line.CopyTo(part->m_line);
    // Packed bytes never change: the clone shares them.
    if (std::shared_ptr<const CPackedEdges> packed = GetPackedEdges()) {
        part->SetPackedEdges(std::move(packed));
        return part;
    }
    // Without packed bytes the chain is complete, even if another thread has only just made it,
    // because MakeChain fills it before it lets go of the lock.
    for (const CShapeEdge* e = m_edges.GetHead(); e; e = e->GetNext())
        part->m_edges.Append(e->Clone());
    return part;
}

bool CShapePart::IsEqualChain(const CShapePart* other) const
{
    const CShapePart* a = this;
    const CShapePart* b = other;
    for (; a && b; a = a->m_next, b = b->m_next) {
        if (a->m_start.x != b->m_start.x || a->m_start.y != b->m_start.y || a->m_filled != b->m_filled
            || a->m_stroked != b->m_stroked || a->m_ownFillTransform != b->m_ownFillTransform
            || !a->m_fillGeometry.IsEqual(b->m_fillGeometry) || a->GetEdgeCount() != b->GetEdgeCount())
            return false;
        // The edge counts were found equal above; the loop relies on that when it dereferences
        // edgesB.Next() without a null check.
        CEdgeCursor edgesA(*a);
        CEdgeCursor edgesB(*b);
        for (const CShapeEdge* edgeA = edgesA.Next(); edgeA; edgeA = edgesA.Next())
            if (!edgeA->IsEqual(*edgesB.Next()))
                return false;
    }
    return !a && !b;
}

void CShapePart::Serialize(CArchive& ar, int version)
{
    CFillGeometry& g = m_fillGeometry;
    if (ar.IsStoring()) {
        ar << m_start.x << m_start.y << int32_t(m_reserved[0]) << int32_t(m_reserved[1]);
        ar << m_filled << m_stroked << m_ownFillTransform;
        ar << g.centre.x << g.centre.y << g.second.x << g.second.y << int32_t(g.scale) << int32_t(g.rotation);
        ar << g.third.x << g.third.y << int32_t(m_lineStyleId) << int32_t(m_fillStyleId);
    } else {
        // Reads in the order in which the storing branch writes; a field added to one must go to
        // the same place in the other.
        ar >> m_start.x >> m_start.y >> m_reserved[0] >> m_reserved[1];
        ar >> m_filled >> m_stroked >> m_ownFillTransform;
        ar >> g.centre.x >> g.centre.y >> g.second.x >> g.second.y >> g.scale >> g.rotation;
        ar >> g.third.x >> g.third.y >> m_lineStyleId >> m_fillStyleId;
    }
    g.SerializeOutline(ar);
    m_fill.Serialize(ar, version);
    m_line.Serialize(ar, version);
    if (ar.IsStoring()) {
        ar.WriteListCount(GetEdgeCount());
        CEdgeCursor edges(*this);
        for (const CShapeEdge* e = edges.Next(); e; e = edges.Next())
            e->Store(ar);
        return;
    }
    const int32_t count = ar.ReadListCount(CShapeEdge::RecordBytes);
    // Appends to m_edges directly, so the part must not be packed: with the flag set, the count
    // and the cursors would ignore this chain.
    for (int32_t i = 0; i < count; ++i)
        m_edges.Append(new CShapeEdge)->Serialize(ar, version);
}

void CShapePart::SetPackedEdges(std::shared_ptr<const CPackedEdges> edges)
{
    if (!edges)
        return;
    // The count is taken before the move empties the pointer, and the flag is set last, so that a
    // thread that sees it also sees both fields.
    m_packedCount = edges->count;
    m_packedEdges = std::move(edges);
    m_packed.store(true, std::memory_order_release);
}

std::shared_ptr<const CPackedEdges> CShapePart::GetPackedEdges() const
{
    if (!HasPackedEdges())
        return nullptr;
    const std::lock_guard<std::mutex> lock(PackingLock());
    return m_packedEdges;
}

const void* CShapePart::GetFirstEdgeAddress() const
{
    if (!HasPackedEdges())
        return m_edges.GetHead();
    const std::lock_guard<std::mutex> lock(PackingLock());
    return m_packedEdges ? static_cast<const void*>(m_packedEdges.get()) : m_edges.GetHead();
}

void CShapePart::MakeChain() const
{
    const std::lock_guard<std::mutex> lock(PackingLock());
    if (!m_packedEdges)
        return;   // made by another thread meanwhile
    CPackedEdgesReader reader(m_packedEdges.get());
    for (int32_t i = 0; i < m_packedEdges->count; ++i)
        reader.Next(*m_edges.Append(new CShapeEdge));
    // The flag is cleared only after the last edge is appended. Cleared earlier, it would let a
    // reader without the lock walk a half-made chain.
    m_packedEdges.reset();
    m_packed.store(false, std::memory_order_release);
}

CEdgeCursor::CEdgeCursor(const CShapePart& part)
    : m_packed(part.GetPackedEdges()), m_reader(m_packed.get()),
      m_chain(m_packed ? nullptr : part.GetEdges().GetHead())
{
}

const CShapeEdge* CEdgeCursor::Next()
{
    // Packed edges are decoded into the one m_edge, which the next call overwrites.
    if (m_packed)
        return m_reader.Next(m_edge) ? &m_edge : nullptr;
    const CShapeEdge* edge = m_chain;
    if (edge)
        m_chain = edge->GetNext();
    return edge;
}
