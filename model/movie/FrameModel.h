#pragma once

// One frame of a layer, numbered from 1: keyframe flag, tween settings,
// label, script, sound and the elements placed on it. A keyframe owns its
// elements; a plain frame holds copies of its keyframe's elements that the
// layer rebuilds.

#include "model/movie/ElementInst.h"
#include "model/geometry/FillRegion.h"
#include "model/movie/FrameSound.h"
#include "model/movie/BlockPool.h"
#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/movie/KeptActions.h"
#include "platform/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDisplayItem;

class CFrameModel final : public CModelObject, public CPooled<CFrameModel, MovieObjectKeepBytes>
{
public:
    static constexpr uint32_t MinRecordBytes = 4 + 4 + 1 + 4 + 1 + 1 + 1 + 36 + CFrameSound::MinRecordBytes + 4;

    CFrameModel() = default;
    CFrameModel(const CFrameModel&) = delete;
    CFrameModel& operator=(const CFrameModel&) = delete;

    // A new record with this one's settings and layer id. Elements are cloned
    // with their ids.
    std::unique_ptr<CFrameModel> Clone() const;
    // The same into target, which keeps its layer id and its place in a list.
    void CopyTo(CFrameModel& target) const;
    // What a keyframe holds besides its flag, elements and sound: tween
    // settings, label, script with its kept action bytes, and where an
    // import removed what the layer showed before. A plain frame's script is
    // its keyframe's copy and its label means nothing: the target gets
    // neither from it.
    void CopyKeyFrameSettingsTo(CFrameModel& target) const;
    // The script with its kept action bytes.
    void CopyScriptTo(CFrameModel& target) const;
    // The script with its kept action bytes, the label, the sound and the
    // elements leave the record.
    void ClearKeyFrameContent();
    // Every road by which a plain frame becomes a keyframe: the copy of its
    // keyframe's script that the span gave it would run a second time, and
    // the label and sound left on it when it stopped being a keyframe would
    // come back, so the new keyframe starts without any of them. A keyframe
    // stays as it is.
    void MakeKeyFrame();
    void Serialize(CArchive& ar, int version) override;
    bool IsEqual(const CFrameModel& other) const;

    bool IsKeyFrame() const { return m_keyframe == 1; }
    bool IsEmpty() const { return m_elements.IsEmpty(); }
    bool HasContent() const { return IsKeyFrame() && !IsEmpty(); }
    bool IsTweened() const { return m_tweenState != 0; }
    // The script that runs at this frame: a keyframe's own. A plain frame's
    // copy of its keyframe's script runs on the keyframe only, so a plain
    // frame has none.
    const CString& GetScript() const;
    // The label and sound a keyframe names and plays. A plain frame may still
    // hold those of the keyframe it was (Clear Keyframe leaves them on the
    // record): they are never found, shown or exported.
    const CString& GetLabel() const;
    const CFrameSound& GetSound() const;
    int GetElementCount() const { return m_elements.GetCount(); }
    // Records from this one to the end of the layer.
    int CountFramesFrom() const;
    CFrameModel* GetNextKeyFrame() const;
    // 1 + the plain frames directly after this record.
    int GetSpan() const;

    const CModelList<CElementInst>& GetElements() const { return m_elements; }
    CModelList<CElementInst>& GetElements() { return m_elements; }
    CElementInst* FindElement(int elementId) const;
    // 1 shape, 16 group, 32 button, 64 movie clip, 128 graphic; 0 otherwise.
    int GetElementKindMask(int elementId) const;
    // The kind bit of an element whose first reference has this kind.
    static int KindMaskOf(int refKind);
    // Places the element on top with a new id of the current movie.
    CElementInst* AddElement(std::unique_ptr<CElementInst> element);
    // Appends copies with new ids that remember the element they copy.
    void CopyElementsFrom(const CModelList<CElementInst>& elements, bool clear);
    void DeleteElements() { m_elements.DeleteAll(); }
    void InvalidateElements();
    // Appends the display items of the elements, topmost first, and takes
    // copies of the elements' region groups.
    void BuildDisplayList(std::vector<std::weak_ptr<CDisplayItem>>& items);
    const CRegionGroupList& GetRegionGroups() const { return m_regionGroups; }

    CFrameModel* GetNext() const { return m_next; }

    int m_number = 0;
    int m_keyframe = 0;
    uint8_t m_tweenState = 0;
    int m_layerId = 0;
    bool m_dirty = false;
    CString m_label;
    CString m_actions;
    // The actions run before the frame's placements (an imported movie's
    // file had them first).
    uint8_t m_actionsFirst = 0;
    // For an imported keyframe that shows nothing: the place among its
    // frame's changes at which the file removed what the layer showed
    // before, counted as CElementInst::m_placeOrder is (0: none kept).
    int m_removeOrder = 0;
    // The blocks an imported movie's file split the actions into among the
    // frame's placements, each run after the placements whose m_placeOrder
    // is up to m_after. They hold while m_actions is still their texts
    // joined: an edit of the script gives them up.
    struct CActionBlock
    {
        CString m_text;
        int m_after = 0;
        // The file's own bytes for the block, written in its stead while
        // the blocks hold (empty: the text compiles).
        std::vector<uint8_t> m_keptBytes;
    };
    std::vector<CActionBlock> m_actionBlocks;
    // The file's own bytes for m_actions, when the frame has no blocks.
    CKeptActions m_keptActions;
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
    bool HasSameTweenSettings(const CFrameModel& other) const;
    void CopySettingsTo(CFrameModel& target) const;
    void ClearScript();
    void ClearScriptLabelAndSound();

    CFrameModel* m_next = nullptr;
    CModelList<CElementInst> m_elements;
    CRegionGroupList m_regionGroups;
};
