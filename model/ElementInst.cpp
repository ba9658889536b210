#include "model/ElementInst.h"

#include "model/DisplayItem.h"
#include "model/ShapeModel.h"
#include "platform/Archive.h"

CElementRef::CElementRef() = default;

CElementRef::CElementRef(int kind, int id) : m_kind(kind), m_id(id)
{
}

CElementRef::~CElementRef() = default;

CElementRef* CElementRef::Clone() const
{
    CElementRef* ref = new CElementRef(m_kind, m_id);
    if (m_privateShape)
        ref->m_privateShape.reset(m_privateShape->Clone());
    return ref;
}

void CElementRef::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_kind) << int32_t(m_id) << int32_t(m_privateShape ? 1 : 0);
        if (m_privateShape)
            m_privateShape->Serialize(ar, version);
        return;
    }
    int32_t kind, id, hasShape;
    ar >> kind >> id >> hasShape;
    m_kind = kind;
    m_id = id;
    if (hasShape == 1) {
        m_privateShape = std::make_unique<CShapeModel>();
        m_privateShape->Serialize(ar, version);
    }
}

CElementInst::CElementInst() = default;

CElementInst::~CElementInst() = default;

const std::shared_ptr<CDisplayItem>& CElementInst::GetDisplayItem()
{
    if (!m_displayItem || !m_displayValid) {
        // Until the stage hands its view transform down, items are built in
        // stage pixels.
        m_displayItem = CreateDisplayItem(CViewTransform());
        m_displayValid = true;
    }
    m_displayItem->m_layerId = m_layerId;
    m_displayItem->m_frame = m_frameNumber;
    m_displayItem->m_elementId = m_elementId;
    return m_displayItem;
}

CElementInst* CElementInst::Clone() const
{
    CElementInst* element = new CElementInst;
    element->m_layerId = m_layerId;
    element->m_frameNumber = m_frameNumber;
    element->m_elementId = m_elementId;
    element->m_sourceElementId = m_sourceElementId;
    element->m_itemName = m_itemName;
    element->m_instanceName = m_instanceName;
    element->m_translateX = m_translateX;
    element->m_translateY = m_translateY;
    element->m_linkage = m_linkage;
    for (const CElementRef* ref = m_refs.GetHead(); ref; ref = ref->GetNext())
        element->m_refs.Append(ref->Clone());
    return element;
}

bool CElementInst::RefersTo(int kind, int id) const
{
    const CElementRef* first = m_refs.GetHead();
    return first && first->m_kind == kind && first->m_id == id;
}

bool CElementInst::HasRef(int kind, int id) const
{
    return m_refs.FindIf([&](const CElementRef& r) { return r.m_kind == kind && r.m_id == id; }) != nullptr;
}

bool CElementInst::IsSameReference(const CElementInst& other) const
{
    const CElementRef* mine = m_refs.GetHead();
    const CElementRef* theirs = other.m_refs.GetHead();
    return mine && theirs && mine->m_kind == theirs->m_kind && mine->m_id == theirs->m_id;
}

void CElementInst::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_layerId) << int32_t(m_frameNumber) << int32_t(m_elementId) << int32_t(m_sourceElementId);
        ar << m_instanceName << m_itemName << m_translateX << m_translateY << m_displayValid;
    } else {
        int32_t layerId, frameNumber, elementId, sourceId;
        ar >> layerId >> frameNumber >> elementId >> sourceId;
        ar >> m_instanceName >> m_itemName >> m_translateX >> m_translateY >> m_displayValid;
        m_layerId = layerId;
        m_frameNumber = frameNumber;
        m_elementId = elementId;
        m_sourceElementId = sourceId;
        // A display is never valid right after reading.
        m_displayValid = false;
    }
    m_linkage.Serialize(ar, version);
    if (ar.IsStoring()) {
        ar.WriteListCount(m_refs.GetCount());
        for (CElementRef* ref = m_refs.GetHead(); ref; ref = ref->GetNext())
            ref->Serialize(ar, version);
        return;
    }
    const int32_t count = ar.ReadListCount(CElementRef::MinRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        m_refs.Append(new CElementRef)->Serialize(ar, version);
}
