/*
 * Copies, edits, compares and stores one frame in its layer's linked list. The copying methods
 * share CopySettingsTo and CopyScriptTo, so a new tween or script field has to be added there and
 * in Serialize. Script, label and sound count only on a keyframe: the getters answer with an empty
 * value for a plain frame even while the record still holds data. Elements arrive through
 * AddElement or CopyElementsFrom, which stamp them with this frame's number, layer and a fresh id,
 * and BuildDisplayList then gathers their display items and region groups.
 */
#include "model/movie/FrameModel.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>

std::unique_ptr<CFrameModel> CFrameModel::Clone() const
{
    auto frame = std::make_unique<CFrameModel>();
    // Set here because CopyTo leaves the target's layer id alone.
    frame->m_layerId = m_layerId;
    CopyTo(*frame);
    return frame;
}

void CFrameModel::CopyTo(CFrameModel& target) const
{
    target.m_number = m_number;
    target.m_keyframe = m_keyframe;
    target.m_dirty = m_dirty;
    CopySettingsTo(target);
    target.m_label = m_label;
    CopyScriptTo(target);
    target.m_sound = m_sound;
    // The target must be another frame: its elements are deleted before this frame's are read.
    // Region groups aren't copied, as BuildDisplayList gathers them anew.
    target.m_elements.DeleteAll();
    for (const CElementInst* e = m_elements.GetHead(); e; e = e->GetNext())
        target.m_elements.Append(e->Clone());
}

void CFrameModel::CopyKeyFrameSettingsTo(CFrameModel& target) const
{
    CopySettingsTo(target);
    target.m_label = GetLabel();
    // The target's earlier script is cleared rather than left in place, so that it doesn't survive
    // under the settings of a frame that has none.
    if (IsKeyFrame())
        CopyScriptTo(target);
    else
        target.ClearScript();
}

void CFrameModel::CopySettingsTo(CFrameModel& target) const
{
    target.m_tweenState = m_tweenState;
    target.m_removeOrder = m_removeOrder;
    target.m_moveMode = m_moveMode;
    target.m_moveEase = m_moveEase;
    target.m_rotateMode = m_rotateMode;
    target.m_rotateEase = m_rotateEase;
    target.m_rotations = m_rotations;
    target.m_scaleMode = m_scaleMode;
    target.m_scaleEase = m_scaleEase;
    target.m_colorMode = m_colorMode;
    target.m_colorEase = m_colorEase;
}

// These four fields travel together: the blocks and the kept bytes describe this very script text,
// and beside another text they would no longer belong to it.
void CFrameModel::CopyScriptTo(CFrameModel& target) const
{
    target.m_actions = m_actions;
    target.m_actionsFirst = m_actionsFirst;
    target.m_actionBlocks = m_actionBlocks;
    target.m_keptActions = m_keptActions;
}

void CFrameModel::ClearScript()
{
    m_actions.Empty();
    m_actionsFirst = 0;
    m_actionBlocks.clear();
    m_keptActions = {};
}

void CFrameModel::ClearScriptLabelAndSound()
{
    ClearScript();
    m_label.Empty();
    m_sound = CFrameSound();
}

void CFrameModel::ClearKeyFrameContent()
{
    ClearScriptLabelAndSound();
    DeleteElements();
}

void CFrameModel::MakeKeyFrame()
{
    // The test and the clearing must come before the flag is set, because afterwards the frame
    // can't be told from one that was a keyframe already. Elements stay, so the new keyframe
    // starts with the copies the plain frame was showing.
    if (!IsKeyFrame())
        ClearScriptLabelAndSound();
    m_keyframe = 1;
}

// Leaves out m_tweenState, which IsEqual compares itself.
bool CFrameModel::HasSameTweenSettings(const CFrameModel& other) const
{
    return m_moveMode == other.m_moveMode && m_moveEase == other.m_moveEase && m_rotateMode == other.m_rotateMode
        && m_rotateEase == other.m_rotateEase && m_rotations == other.m_rotations && m_scaleMode == other.m_scaleMode
        && m_scaleEase == other.m_scaleEase && m_colorMode == other.m_colorMode && m_colorEase == other.m_colorEase;
}

// Elements are compared by number, not by content, and the sound isn't looked at. A plain frame
// checks nothing but that number, so the answer can depend on which of the two frames is asked.
bool CFrameModel::IsEqual(const CFrameModel& other) const
{
    if (IsKeyFrame()
        && (!other.IsKeyFrame() || m_tweenState != other.m_tweenState || m_label != other.m_label
            || m_actions != other.m_actions || !HasSameTweenSettings(other)))
        return false;
    return GetElementCount() == other.GetElementCount();
}

const CString& CFrameModel::GetScript() const
{
    // A static empty string lets the method return a reference that outlives the call; GetLabel
    // and GetSound do the same.
    static const CString none;
    return IsKeyFrame() ? m_actions : none;
}

const CString& CFrameModel::GetLabel() const
{
    static const CString none;
    return IsKeyFrame() ? m_label : none;
}

const CFrameSound& CFrameModel::GetSound() const
{
    static const CFrameSound none;
    return IsKeyFrame() ? m_sound : none;
}

int CFrameModel::CountFramesFrom() const
{
    int count = 0;
    for (const CFrameModel* f = this; f; f = f->m_next)
        ++count;
    return count;
}

CFrameModel* CFrameModel::GetNextKeyFrame() const
{
    CFrameModel* f = m_next;
    while (f && !f->IsKeyFrame())
        f = f->m_next;
    return f;
}

// A keyframe followed by three plain frames and then another keyframe has a span of 4. Asked of
// the second of those plain frames, the count starts there and gives 2.
int CFrameModel::GetSpan() const
{
    int span = 1;
    for (const CFrameModel* f = m_next; f && !f->IsKeyFrame(); f = f->m_next)
        ++span;
    return span;
}

CElementInst* CFrameModel::FindElement(int elementId) const
{
    return m_elements.FindIf([elementId](const CElementInst& e) { return e.m_elementId == elementId; });
}

// The first reference alone decides the kind; an element that isn't found or has no references
// gives 0.
int CFrameModel::GetElementKindMask(int elementId) const
{
    const CElementInst* element = FindElement(elementId);
    const CElementRef* first = element ? element->GetRefs().GetHead() : nullptr;
    return first ? KindMaskOf(first->m_kind) : 0;
}

// Each kind has a bit of its own, so the results for several elements can be joined with a bitwise
// or: a shape and a button give 33.
int CFrameModel::KindMaskOf(int refKind)
{
    switch (refKind) {
    case CElementRef::Shape:
        return 1;
    case CElementRef::Group:
        return 16;
    case CElementRef::Button:
        return 32;
    case CElementRef::MovieClip:
        return 64;
    case CElementRef::Graphic:
        return 128;
    default:
        return 0;
    }
}

CElementInst* CFrameModel::AddElement(std::unique_ptr<CElementInst> owned)
{
    // The head of the list is the topmost element, hence Prepend where copies and loaded elements
    // use Append to keep their order.
    CElementInst* element = m_elements.Prepend(std::move(owned));
    element->m_elementId = static_cast<int>(NewSymbolId());
    const CElementRef* first = element->GetRefs().GetHead();
    // A shape gives up any item name. Other kinds take the name of their library symbol, and keep
    // the one they came with if no symbol is found.
    if (first && first->m_kind == CElementRef::Shape)
        element->m_itemName.Empty();
    else if (const CElementInst* symbol = FindLibrarySymbolFor(*element))
        element->m_itemName = symbol->m_itemName;
    element->m_frameNumber = m_number;
    element->m_layerId = m_layerId;
    m_dirty = true;
    return element;
}

// With clear set, five elements here and three in the source, the first three are overwritten and
// the last two deleted; with three here and five in the source, three are overwritten and two
// appended. Without clear everything is appended, and the source must then be another list, since
// the loop would keep meeting its own copies.
void CFrameModel::CopyElementsFrom(const CModelList<CElementInst>& elements, bool clear)
{
    // Clearing reuses the elements already here: a span rebuild copies
    // thousands of elements and would otherwise free and allocate each.
    CElementInst* reuse = clear ? m_elements.GetHead() : nullptr;
    CElementInst* last = clear ? nullptr : m_elements.GetTail();
    for (const CElementInst* source = elements.GetHead(); source; source = source->GetNext()) {
        CElementInst* copy;
        if (reuse) {
            copy = reuse;
            copy->CopyFrom(*source);
            reuse = reuse->GetNext();
        } else {
            copy = m_elements.Append(source->Clone());
        }
        last = copy;
        // Stamped after the copying, so that this frame's layer, number and a new id replace
        // whatever came from the source.
        copy->m_layerId = m_layerId;
        copy->m_frameNumber = m_number;
        copy->m_elementId = static_cast<int>(NewSymbolId());
        copy->m_sourceElementId = source->OriginForCopies();
    }
    if (clear)
        m_elements.DeleteAfter(last);
}

void CFrameModel::InvalidateElements()
{
    for (CElementInst* e = m_elements.GetHead(); e; e = e->GetNext())
        e->InvalidateDisplayItem();
}

void CFrameModel::BuildDisplayList(std::vector<std::weak_ptr<CDisplayItem>>& items)
{
    // The region groups are rebuilt on each call, while items is only added to, so a caller can
    // collect several frames in one list.
    m_regionGroups.clear();
    for (CElementInst* e = m_elements.GetHead(); e; e = e->GetNext()) {
        const std::shared_ptr<CDisplayItem>& item = e->GetDisplayItem();
        // Pushed even when null, which keeps one entry per element. The entries are weak pointers
        // and don't keep the display items alive.
        items.push_back(item);
        if (item)
            item->PlaceTextBoxes();
        for (auto& group : CopyRegionGroupList(e->GetRegionGroups()))
            m_regionGroups.push_back(std::move(group));
    }
}

void CFrameModel::Serialize(CArchive& ar, int version)
{
    // One list of field addresses serves both writing and reading, so the order of the nine values
    // can't differ between them. Together they are the 36 bytes counted in MinRecordBytes.
    const std::array tweenFields{&m_moveMode, &m_moveEase, &m_rotateMode, &m_rotateEase, &m_rotations,
                                 &m_scaleMode, &m_scaleEase, &m_colorMode, &m_colorEase};
    if (ar.IsStoring()) {
        ar.WriteFields(int32_t(m_number), int32_t(m_keyframe), m_tweenState, int32_t(m_layerId),
                       uint8_t(m_dirty ? 1 : 0));
        ar << m_label << m_actions;
        ar.WriteInts(tweenFields);
        m_sound.Serialize(ar, version);
        ar.WriteListCount(m_elements.GetCount());
        for (CElementInst* e = m_elements.GetHead(); e; e = e->GetNext())
            e->Serialize(ar, version);
        if (version >= 4)
            ar << m_actionsFirst;
        if (version >= 5) {
            ar.WriteListCount(int32_t(m_actionBlocks.size()));
            for (const CActionBlock& block : m_actionBlocks)
                ar << block.m_text << int32_t(block.m_after);
        }
        if (version >= 7) {
            ar << int32_t(m_removeOrder);
            // The kept bytes follow in a loop of their own instead of beside each block's text, so
            // the block list has the same layout from version 5 on. Reading relies on the blocks
            // being there already, in the same order.
            for (const CActionBlock& block : m_actionBlocks)
                ar.WriteByteArray(block.m_keptBytes);
            m_keptActions.Serialize(ar);
        }
        return;
    }
    int32_t number, keyframe, layerId;
    uint8_t dirty;
    ar.ReadFields(number, keyframe, m_tweenState, layerId, dirty);
    m_number = number;
    m_keyframe = keyframe;
    m_layerId = layerId;
    m_dirty = dirty != 0;
    ar >> m_label >> m_actions;
    ar.ReadInts(tweenFields);
    m_sound.Serialize(ar, version);
    const int32_t count = ar.ReadListCount(CElementInst::MinRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        m_elements.Append(std::make_unique<CElementInst>())->Serialize(ar, version);
    if (version >= 4) {
        ar >> m_actionsFirst;
        // Any nonzero byte becomes 1.
        m_actionsFirst = m_actionsFirst != 0;
    }
    // Cleared outside the version test so that a record older than version 5 ends up without
    // blocks; m_keptActions is reset in the same way for those before version 7.
    m_actionBlocks.clear();
    if (version >= 5) {
        // A text's length and the count of changes before it.
        const int32_t blocks = ar.ReadListCount(1 + 4);
        for (int32_t i = 0; i < blocks; ++i) {
            CActionBlock& block = m_actionBlocks.emplace_back();
            int32_t after;
            ar >> block.m_text >> after;
            // A negative count is raised to 0, as is a negative remove order below.
            block.m_after = std::max(after, 0);
        }
    }
    m_keptActions = {};
    if (version >= 7) {
        int32_t removeOrder;
        ar >> removeOrder;
        m_removeOrder = std::max(removeOrder, 0);
        for (CActionBlock& block : m_actionBlocks)
            ar.ReadByteArray(block.m_keptBytes);
        m_keptActions.Serialize(ar);
    }
}
