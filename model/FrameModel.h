#pragma once

// One frame of a layer, numbered from 1: keyframe flag, tween settings,
// label, script, sound and the elements placed on it. The frame editing
// itself comes with the timeline work.

#include "model/ElementInst.h"
#include "model/FrameSound.h"
#include "model/ModelList.h"
#include "model/ModelObject.h"
#include "platform/String.h"

#include <cstdint>

class CFrameModel : public CModelObject
{
public:
    static constexpr uint32_t MinRecordBytes = 4 + 4 + 1 + 4 + 1 + 1 + 1 + 36 + CFrameSound::MinRecordBytes + 4;

    CFrameModel() = default;
    CFrameModel(const CFrameModel&) = delete;
    CFrameModel& operator=(const CFrameModel&) = delete;

    CFrameModel* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    const CModelList<CElementInst>& GetElements() const { return m_elements; }
    CModelList<CElementInst>& GetElements() { return m_elements; }
    CElementInst* FindElement(int elementId) const;
    void InvalidateAllElements();

    CFrameModel* GetNext() const { return m_next; }

    int m_number = 0;
    int m_keyframe = 0;
    uint8_t m_tweenState = 0;
    int m_layerId = 0;
    bool m_dirty = false;
    CString m_label;
    CString m_actions;
    int m_moveMode = 1;
    int m_moveEase = 0;
    int m_rotateMode = 1;
    int m_rotateEase = 0;
    int m_rotations = 0;
    int m_scaleMode = 1;
    int m_scaleEase = 0;
    int m_colorMode = 1;
    int m_colorEase = 0;
    CFrameSound m_sound;

private:
    template <class T>
    friend class CModelList;
    CFrameModel* m_next = nullptr;
    CModelList<CElementInst> m_elements;
};
