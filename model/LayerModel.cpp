#include "model/LayerModel.h"

#include "platform/Archive.h"

CLayerModel* CLayerModel::Clone() const
{
    CLayerModel* layer = new CLayerModel;
    layer->m_id = m_id;
    layer->m_ownerId = m_ownerId;
    layer->m_row = m_row;
    layer->m_name = m_name;
    layer->m_flags = m_flags;
    layer->m_extra = m_extra;
    layer->m_type = m_type;
    layer->m_noteLayer = m_noteLayer;
    layer->m_maskId = m_maskId;
    layer->m_guideId = m_guideId;
    layer->m_parentId = m_parentId;
    layer->m_depth = m_depth;
    layer->m_collapsed = m_collapsed;
    layer->m_hidden = m_hidden;
    layer->m_frameSerial = m_frameSerial;
    for (const CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
        layer->m_frames.Append(f->Clone());
    return layer;
}

CFrameModel* CLayerModel::FindFrameByNumber(int n) const
{
    return m_frames.FindIf([n](const CFrameModel& f) { return f.m_number == n; });
}

CFrameModel* CLayerModel::AppendFrame(bool keyframe)
{
    CFrameModel* frame = new CFrameModel;
    frame->m_number = m_frames.GetCount() + 1;
    frame->m_keyframe = keyframe ? 1 : 0;
    frame->m_layerId = m_id;
    return m_frames.Append(frame);
}

void CLayerModel::InvalidateAllElements()
{
    for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
        f->InvalidateAllElements();
}

void CLayerModel::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << int32_t(m_ownerId) << int32_t(m_row) << m_name << int32_t(m_flags)
           << int32_t(m_type) << int32_t(m_maskId) << int32_t(m_guideId) << int32_t(m_parentId)
           << int32_t(m_depth) << int32_t(m_frameSerial) << int32_t(m_extra) << m_noteLayer << m_collapsed
           << m_hidden;
        ar.WriteListCount(m_frames.GetCount());
        for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
            f->Serialize(ar, version);
        return;
    }
    int32_t id, ownerId, row, flags, type, maskId, guideId, parentId, depth, frameSerial, extra;
    ar >> id >> ownerId >> row >> m_name >> flags >> type >> maskId >> guideId >> parentId >> depth >> frameSerial
        >> extra >> m_noteLayer >> m_collapsed >> m_hidden;
    m_id = id;
    m_ownerId = ownerId;
    m_row = row;
    m_flags = flags;
    m_type = type;
    m_maskId = maskId;
    m_guideId = guideId;
    m_parentId = parentId;
    m_depth = depth;
    m_frameSerial = frameSerial;
    m_extra = extra;
    const int32_t count = ar.ReadListCount(CFrameModel::MinRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        m_frames.Append(new CFrameModel)->Serialize(ar, version);
}
