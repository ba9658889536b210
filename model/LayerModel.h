#pragma once

// One layer of a timeline with one frame record per frame. The layer
// operations (frames, keyframes, tweens, display lists) come with the
// timeline work; this holds the layer's fields, its frames and its record.

#include "model/FrameModel.h"
#include "model/ModelList.h"
#include "model/ModelObject.h"
#include "platform/String.h"

#include <cstdint>

class CLayerModel : public CModelObject
{
public:
    enum Type { Normal = 0, Guide = 1, Guided = 2, Mask = 3, Masked = 4, Folder = 5 };
    enum Flags { Visible = 0x1, Editable = 0x10, Created = 0x100 };

    static constexpr uint32_t MinRecordBytes = 4 * 3 + 1 + 4 * 8 + 3 + 4;

    CLayerModel() = default;
    CLayerModel(const CLayerModel&) = delete;
    CLayerModel& operator=(const CLayerModel&) = delete;

    CLayerModel* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    const CModelList<CFrameModel>& GetFrames() const { return m_frames; }
    CModelList<CFrameModel>& GetFrames() { return m_frames; }
    int GetFrameCount() const { return m_frames.GetCount(); }
    // Record n (1-based), or null.
    CFrameModel* GetFrame(int n) const { return n < 1 ? nullptr : m_frames.GetAt(n - 1); }
    // The record whose own number is n, or null.
    CFrameModel* FindFrameByNumber(int n) const;
    // A keyframe record numbered after the current count.
    CFrameModel* AppendFrame(bool keyframe);
    void InvalidateAllElements();

    CLayerModel* GetNext() const { return m_next; }

    int m_id = -1;
    int m_ownerId = -1;
    int m_row = 0;
    CString m_name;
    int m_flags = Visible | Editable | Created;
    int m_extra = 0;
    int m_type = Normal;
    bool m_noteLayer = false;
    int m_maskId = 0;
    int m_guideId = 0;
    int m_parentId = 0;
    int m_depth = 0;
    bool m_collapsed = false;
    bool m_hidden = false;
    int m_frameSerial = 1;

private:
    template <class T>
    friend class CModelList;
    CLayerModel* m_next = nullptr;
    CModelList<CFrameModel> m_frames;
};
