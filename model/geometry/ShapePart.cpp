#include "model/geometry/ShapePart.h"

#include "platform/Archive.h"

CShapePart* CShapePart::Clone() const
{
    auto* part = new CShapePart;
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
            || a->m_stroked != b->m_stroked || a->m_ownFillTransform != b->m_ownFillTransform)
            return false;
        const CShapeEdge* edgesA = a->m_edges.GetHead();
        const CShapeEdge* edgesB = b->m_edges.GetHead();
        if (edgesA ? !edgesA->IsEqualChain(edgesB) : edgesB != nullptr)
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
        ar >> m_start.x >> m_start.y >> m_reserved[0] >> m_reserved[1];
        ar >> m_filled >> m_stroked >> m_ownFillTransform;
        ar >> g.centre.x >> g.centre.y >> g.second.x >> g.second.y >> g.scale >> g.rotation;
        ar >> g.third.x >> g.third.y >> m_lineStyleId >> m_fillStyleId;
    }
    g.SerializeOutline(ar);
    m_fill.Serialize(ar, version);
    m_line.Serialize(ar, version);
    if (ar.IsStoring()) {
        ar.WriteListCount(m_edges.GetCount());
        for (CShapeEdge* e = m_edges.GetHead(); e; e = e->GetNext())
            e->Serialize(ar, version);
        return;
    }
    const int32_t count = ar.ReadListCount(CShapeEdge::RecordBytes);
    for (int32_t i = 0; i < count; ++i)
        m_edges.Append(new CShapeEdge)->Serialize(ar, version);
}
