#include "model/FrameModel.h"

#include "platform/Archive.h"

CFrameModel* CFrameModel::Clone() const
{
    CFrameModel* frame = new CFrameModel;
    frame->m_number = m_number;
    frame->m_keyframe = m_keyframe;
    frame->m_tweenState = m_tweenState;
    frame->m_layerId = m_layerId;
    frame->m_dirty = m_dirty;
    frame->m_label = m_label;
    frame->m_actions = m_actions;
    frame->m_moveMode = m_moveMode;
    frame->m_moveEase = m_moveEase;
    frame->m_rotateMode = m_rotateMode;
    frame->m_rotateEase = m_rotateEase;
    frame->m_rotations = m_rotations;
    frame->m_scaleMode = m_scaleMode;
    frame->m_scaleEase = m_scaleEase;
    frame->m_colorMode = m_colorMode;
    frame->m_colorEase = m_colorEase;
    frame->m_sound = m_sound;
    for (const CElementInst* e = m_elements.GetHead(); e; e = e->GetNext())
        frame->m_elements.Append(e->Clone());
    return frame;
}

CElementInst* CFrameModel::FindElement(int elementId) const
{
    return m_elements.FindIf([elementId](const CElementInst& e) { return e.m_elementId == elementId; });
}

void CFrameModel::InvalidateAllElements()
{
    for (CElementInst* e = m_elements.GetHead(); e; e = e->GetNext())
        e->InvalidateDisplayItem();
}

void CFrameModel::Serialize(CArchive& ar, int version)
{
    int* const tweenFields[] = {&m_moveMode, &m_moveEase, &m_rotateMode, &m_rotateEase, &m_rotations,
                                &m_scaleMode, &m_scaleEase, &m_colorMode, &m_colorEase};
    if (ar.IsStoring()) {
        ar << int32_t(m_number) << int32_t(m_keyframe) << m_tweenState << int32_t(m_layerId) << m_dirty;
        ar << m_label << m_actions;
        for (int* field : tweenFields)
            ar << int32_t(*field);
        m_sound.Serialize(ar, version);
        ar.WriteListCount(m_elements.GetCount());
        for (CElementInst* e = m_elements.GetHead(); e; e = e->GetNext())
            e->Serialize(ar, version);
        return;
    }
    int32_t number, keyframe, layerId;
    ar >> number >> keyframe >> m_tweenState >> layerId >> m_dirty;
    m_number = number;
    m_keyframe = keyframe;
    m_layerId = layerId;
    ar >> m_label >> m_actions;
    for (int* field : tweenFields) {
        int32_t value;
        ar >> value;
        *field = value;
    }
    m_sound.Serialize(ar, version);
    const int32_t count = ar.ReadListCount(CElementInst::MinRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        m_elements.Append(new CElementInst)->Serialize(ar, version);
}
