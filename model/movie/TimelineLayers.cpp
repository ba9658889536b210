// Layers of a timeline: creation, deletion, types, visibility and folders.

#include "model/movie/TimelineModel.h"

#include "model/document/ModelStrings.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <climits>

namespace {

// The layer becomes a normal, unlocked layer.
void MakeNormalEditable(CLayerModel& layer)
{
    layer.m_type = CLayerModel::Normal;
    layer.m_maskId = 0;
    layer.m_flags |= CLayerModel::Editable;
}

} // namespace

// Scans for the layer whose successor is the argument. The first layer has none before it and
// gives null, as does a layer of another list. A null argument would match the last layer, so
// callers test for null first.
CLayerModel* CTimelineModel::GetLayerBefore(const CLayerModel* layer) const
{
    for (CLayerModel* p = m_layers.GetHead(); p; p = p->GetNext())
        if (p->GetNext() == layer)
            return p;
    return nullptr;
}

// Creates no layer: without a current one it asks for the first in the list, or for id -1 when the
// list is empty. Callers therefore still test the result for null.
CLayerModel* CTimelineModel::GetOrMakeCurrentLayer()
{
    if (!m_currentLayer)
        SetCurrentLayer(m_layers.GetHead() ? m_layers.GetHead()->m_id : -1);
    return m_currentLayer;
}

// Keeps m_row equal to the 1-based place in the list. It has to follow each insertion or removal,
// since the row counts and the layout's current row are read from m_row.
void CTimelineModel::RenumberLayers()
{
    int row = 1;
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        layer->m_row = row++;
}

// Hidden rows take no line and are skipped. With five layers, first visible row 3 and row 4
// hidden, the count is 2.
int CTimelineModel::CountRowsFromTop() const
{
    int count = 0;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        if (layer->m_row >= m_layout.m_firstVisibleRow && !layer->m_hidden)
            ++count;
    return count;
}

bool CTimelineModel::HasLayerIdBelow(uint32_t limit) const
{
    // Compared unsigned: a negative counter, from a damaged file, is refused
    // too.
    if (static_cast<uint32_t>(m_nextLayerId) < limit)
        return true;
    AfxMessageBox(IDS_TOO_MANY_LAYERS, MB_ICONERROR);
    return false;
}

CLayerModel* CTimelineModel::InsertLayer(const CString& requested, int position, bool firstFrameOnly)
{
    // For position 0 MakeLayer takes the current layer as its model, so one has to be chosen
    // beforehand.
    if (position == 0 && !m_currentLayer)
        GetOrMakeCurrentLayer();
    CLayerModel* layer = MakeLayer(requested, position, firstFrameOnly);
    if (!layer)
        return nullptr;
    // Reached only when a layer was made, so a refused name or id leaves the row selection alone.
    SetCurrentLayer(layer->m_id);
    m_layout.SelectSingleRow(position);
    return layer;
}

// Both refusals come before a layer is built or an id is used up, so a null return leaves the list
// and the counter unchanged. With next id 5 and two folders counted, a default name is made from
// number 3.
CLayerModel* CTimelineModel::MakeLayer(const CString& requested, int position, bool firstFrameOnly)
{
    CString name = requested;
    if (!name.IsEmpty() && HasLayerNamedExactly(name)) {
        AfxMessageBox(IDS_LAYER_NAME_EXISTS, MB_ICONERROR);
        return nullptr;
    }
    // Only a default name counts against the limit; any name, against the
    // ids' range.
    if (!HasLayerIdBelow(name.IsEmpty() ? MaxLayerId : INT_MAX))
        return nullptr;
    // Folders do not use up layer numbers.
    if (name.IsEmpty())
        name = MakeLayerName(m_nextLayerId - m_folderCount);
    auto owned = std::make_unique<CLayerModel>();
    // The plain pointer stays usable after AddLayer takes over ownership from owned.
    CLayerModel* layer = owned.get();
    layer->m_name = name;
    // The counter is not lowered when a layer is deleted here, so guide, mask and parent ids left
    // in other layers do not come to mean a newer layer.
    layer->m_id = m_nextLayerId++;
    layer->m_ownerId = m_id;
    layer->m_row = position;
    // Looked up through the layout's rows as they were before the insertion, so the layout has to
    // match the layer list at this point.
    const CLayerModel* reference = position == 0 ? m_currentLayer : FindLayer(m_layout.GetRowLayerId(position));
    if (reference) {
        // Beside a guided or masked layer the new one joins the same group by copying its leader
        // id. Without that it would cut the unbroken run of followers which ReleaseFollowers
        // walks. Beside the guide or mask itself, no type is copied.
        if (reference->m_type == CLayerModel::Guided) {
            layer->m_type = CLayerModel::Guided;
            layer->m_guideId = reference->m_guideId;
        } else if (reference->m_type == CLayerModel::Masked) {
            layer->m_type = CLayerModel::Masked;
            layer->m_maskId = reference->m_maskId;
        }
        // Taking the parent and depth keeps the new layer in the same folder. When the reference
        // is itself a folder, the layer becomes its sibling and not its child.
        layer->m_parentId = reference->m_parentId;
        layer->m_depth = reference->m_depth;
    }
    // The frames follow this timeline's length, whichever timeline is current.
    layer->SetTimeline(this);
    layer->InsertFrameAtCurrent(firstFrameOnly);
    CLayerModel* after = nullptr;
    // Position 1 leaves after null, which puts the layer first. Position 3 asks for GetAt(1), the
    // second layer, and the new one follows it; if there is no such layer, the last one serves.
    if (position == 0)
        after = m_layers.GetHead();
    else if (position > 1 && !(after = m_layers.GetAt(position - 2)))
        after = m_layers.GetTail();
    AddLayer(after, std::move(owned));
    RenumberLayers();
    return layer;
}

CLayerModel* CTimelineModel::NewLayerFolder(const CString& requested)
{
    CLayerModel* current = GetOrMakeCurrentLayer();
    // A folder put among guided or masked layers would break their run, and the walks over
    // followers stop at the first layer of another type.
    if (current && (current->m_type == CLayerModel::Guided || current->m_type == CLayerModel::Masked))
        return nullptr;
    CString name = requested;
    if (!name.IsEmpty() && HasLayerNamedExactly(name)) {
        AfxMessageBox(IDS_LAYER_NAME_EXISTS, MB_ICONERROR);
        return nullptr;
    }
    if (!HasLayerIdBelow(name.IsEmpty() ? MaxFolderId : INT_MAX))
        return nullptr;
    if (name.IsEmpty())
        name = MakeFolderName(m_folderCount + 1);
    auto owned = std::make_unique<CLayerModel>();
    CLayerModel* folder = owned.get();
    folder->m_name = name;
    folder->m_id = m_nextLayerId++;
    folder->m_ownerId = m_id;
    folder->m_type = CLayerModel::Folder;
    // The folder goes directly above the current layer, at the same depth and under the same
    // parent. The current layer does not move into it.
    if (current) {
        folder->m_row = current->m_row;
        folder->m_parentId = current->m_parentId;
        folder->m_depth = current->m_depth;
    }
    // Rises together with m_nextLayerId, so the number for the next default layer name stays put:
    // id 4 with 1 folder gives 3, and after one more folder, id 5 with 2 folders gives 3 again.
    ++m_folderCount;
    AddLayer(current ? GetLayerBefore(current) : nullptr, std::move(owned));
    RenumberLayers();
    SetCurrentLayer(folder->m_id);
    return folder;
}

void CTimelineModel::CreateFirstLayer(bool firstFrameOnly)
{
    InsertLayer(CString(), 1, firstFrameOnly);
    m_viewSet = false;
    m_currentFrame = 1;
    m_selectedFrame = 1;
    // Rebuild copies the current and the selected frame out of the timeline, so both are set
    // before it.
    m_layout.Rebuild(this);
    if (m_kind == Button)
        m_layout.m_cellWidth = 48;
}

// Searches the whole list by guide id, not just the run below the guide, so a follower lying
// elsewhere is let go as well.
void CTimelineModel::ReleaseLayersGuidedBy(int guideId)
{
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        if (layer->m_type == CLayerModel::Guided && layer->m_guideId == guideId)
            layer->ReleaseFromGuide();
}

// Frees the layers that depend on this one, widens the range to a folder's contents, detaches it,
// then repairs the first layer and picks a new current one. At least one layer stays in the
// timeline: the last one cannot be deleted.
void CTimelineModel::DeleteLayer(int id)
{
    // The selection goes even when the deletion is then refused or cancelled.
    ClearSelection();
    CLayerModel* layer = FindLayer(id);
    if (m_layers.GetCount() < 2 || !layer)
        return;
    if (layer->m_type == CLayerModel::Guide) {
        ReleaseLayersGuidedBy(id);
    } else if (layer->m_type == CLayerModel::Mask) {
        for (CLayerModel* p = m_layers.GetHead(); p; p = p->GetNext()) {
            if (p->m_type == CLayerModel::Masked && p->m_maskId == id) {
                p->m_type = CLayerModel::Normal;
                p->m_maskId = 0;
            }
        }
    } else if (layer->IsFolder()) {
        // A folder's contents follow it directly, so looking at the next layer is enough to know
        // whether to ask. An empty folder goes without a question.
        const CLayerModel* next = layer->GetNext();
        if (next && next->m_parentId == id
            && AfxMessageBox(IDS_DELETE_FOLDER_QUESTION, MB_OKCANCEL) == IDCANCEL)
            return;
    }
    // The range ends before the first layer no deeper than the folder. For a folder at depth 1
    // followed by depths 2, 3, 2, 1, it takes the first three and leaves the fourth.
    CLayerModel* last = layer;
    if (layer->IsFolder())
        while (last->GetNext() && last->GetNext()->m_depth > layer->m_depth)
            last = last->GetNext();
    // Both neighbours are read while the range is still linked; afterwards they could not be found
    // from it.
    CLayerModel* before = GetLayerBefore(layer);
    CLayerModel* after = last->GetNext();
    if (!before && !after) {
        // A first-row folder holding every other layer: its last layer stays.
        CLayerModel* survivor = last;
        // The detaching loop stops at after, so this assignment is what keeps the survivor in the
        // list.
        after = survivor;
        // Its guide goes with the folder: its tweens let go of the paths.
        survivor->ReleaseFromGuide();
        if (survivor->m_type == CLayerModel::Masked) {
            survivor->m_type = CLayerModel::Normal;
            survivor->m_maskId = 0;
        }
    }
    for (CLayerModel* p = layer; p != after;) {
        // The successor is read before Detach, because p must not be used once it has left the
        // list.
        CLayerModel* next = p->GetNext();
        m_layers.Detach(p);
        p = next;
    }
    // Nothing lies above the new first layer, so no folder can hold it. A survivor out of a
    // collapsed folder would otherwise stay hidden under a parent that is gone.
    if (!before) {
        CLayerModel* first = m_layers.GetHead();
        first->m_parentId = 0;
        first->m_depth = 0;
        first->m_hidden = false;
    }
    RenumberLayers();
    // It may still point at a detached layer, so it is cleared before SetCurrentLayer runs.
    m_currentLayer = nullptr;
    // The layer below is preferred, the one above serves at the end of the list. Deleting row 2 of
    // 4 makes the former row 3 current, now row 2, which is why renumbering comes first.
    SetCurrentLayer((after ? after : before)->m_id);
    m_layout.SelectSingleRow(m_currentLayer->m_row);
}

// A mask leads the masked layers below it and locks them; a guide leads
// the guided layers below it.
struct CTimelineModel::LayerRelation
{
    int leader;
    int follower;
    // The member in which a follower keeps its leader's id, m_maskId or m_guideId. It lets one set
    // of methods serve both relations.
    int CLayerModel::*leaderId;
    bool locks;
};

namespace {

const CTimelineModel::LayerRelation& MaskRelation()
{
    static const CTimelineModel::LayerRelation relation{CLayerModel::Mask, CLayerModel::Masked,
                                                        &CLayerModel::m_maskId, true};
    return relation;
}

const CTimelineModel::LayerRelation& GuideRelation()
{
    static const CTimelineModel::LayerRelation relation{CLayerModel::Guide, CLayerModel::Guided,
                                                        &CLayerModel::m_guideId, false};
    return relation;
}

void Lock(CLayerModel& layer)
{
    // Everything except Visible and Created is cleared, so Editable goes with the rest.
    layer.m_flags &= CLayerModel::Visible | CLayerModel::Created;
}

} // namespace

// A follower that becomes a leader splits its group. If guide 3 leads 4, 5 and 6 and layer 5
// becomes a guide, 6 now follows 5 while 4 still follows 3. Layers that are neither normal nor
// followers of this relation are refused.
CLayerModel* CTimelineModel::MakeCurrentLayerLeader(const LayerRelation& relation)
{
    CLayerModel* layer = GetOrMakeCurrentLayer();
    if (!layer || (layer->m_type != CLayerModel::Normal && layer->m_type != relation.follower))
        return nullptr;
    if (layer->m_type == relation.follower)
        for (CLayerModel* p = layer->GetNext(); p && p->m_type == relation.follower; p = p->GetNext()) {
            p->*relation.leaderId = layer->m_id;
            // A layer given another guide walks none of the old one's paths.
            if (p->m_type == CLayerModel::Guided)
                p->RebuildTweens();
        }
    // A guided layer that becomes a guide lets go of the path it followed:
    // its elements and in-betweens follow it no more.
    layer->ReleaseFromGuide();
    layer->m_type = relation.leader;
    // A leader follows nobody, so the id it held as a follower is cleared.
    layer->*relation.leaderId = 0;
    if (relation.locks)
        Lock(*layer);
    return layer;
}

// The layer directly above decides the group: a leader gives its own id, a follower passes on the
// id it holds. Under guide 3, or under a layer guided by 3, the result is the same m_guideId of 3.
// The first layer has nothing above it and is refused.
CLayerModel* CTimelineModel::MakeCurrentLayerFollower(const LayerRelation& relation)
{
    CLayerModel* layer = GetOrMakeCurrentLayer();
    const CLayerModel* above = layer ? GetLayerBefore(layer) : nullptr;
    if (!layer || layer->m_type != CLayerModel::Normal || !above)
        return nullptr;
    if (above->m_type == relation.leader)
        layer->*relation.leaderId = above->m_id;
    else if (above->m_type == relation.follower)
        layer->*relation.leaderId = above->*relation.leaderId;
    else
        return nullptr;
    // Type and leader id are both in place before the tweens are rebuilt, so the rebuild meets a
    // complete follower.
    layer->m_type = relation.follower;
    if (relation.locks)
        Lock(*layer);
    // Its elements snapped to this guide's paths walk them again.
    if (layer->m_type == CLayerModel::Guided)
        layer->RebuildTweens();
    return layer;
}

// Releases the current layer and the followers directly below it, but none above. With followers
// A, B and C and B current, B and C become normal and A stays, so what remains is still one run
// under the leader.
CLayerModel* CTimelineModel::ReleaseFollowers(const LayerRelation& relation)
{
    CLayerModel* layer = GetOrMakeCurrentLayer();
    if (!layer || layer->m_type != relation.follower)
        return nullptr;
    for (CLayerModel* p = layer; p && p->m_type == relation.follower; p = p->GetNext()) {
        // A guided layer's elements stay snapped: guided by the same guide
        // again, it walks its paths again.
        p->LeaveGuide();
        p->m_type = CLayerModel::Normal;
        p->*relation.leaderId = 0;
        // Gives back the Editable flag that Lock took away when the layer became a follower.
        if (relation.locks)
            p->m_flags |= CLayerModel::Editable;
    }
    return layer;
}

CLayerModel* CTimelineModel::MakeCurrentLayerMask()
{
    return MakeCurrentLayerLeader(MaskRelation());
}

// Matches followers by mask id through the whole list. Changing the mask first does no harm, as
// its m_id, which the loop compares, is not touched.
CLayerModel* CTimelineModel::ClearCurrentLayerMask()
{
    CLayerModel* layer = GetOrMakeCurrentLayer();
    if (!layer || layer->m_type != CLayerModel::Mask)
        return nullptr;
    MakeNormalEditable(*layer);
    for (CLayerModel* p = m_layers.GetHead(); p; p = p->GetNext())
        if (p->m_type == CLayerModel::Masked && p->m_maskId == layer->m_id)
            MakeNormalEditable(*p);
    return layer;
}

CLayerModel* CTimelineModel::MakeCurrentLayerMasked()
{
    return MakeCurrentLayerFollower(MaskRelation());
}

CLayerModel* CTimelineModel::ReleaseMaskedLayers()
{
    return ReleaseFollowers(MaskRelation());
}

CLayerModel* CTimelineModel::MakeCurrentLayerGuide()
{
    return MakeCurrentLayerLeader(GuideRelation());
}

// Flags stay as they are, because the guide relation never locks its layers.
CLayerModel* CTimelineModel::ClearCurrentLayerGuide()
{
    CLayerModel* layer = GetOrMakeCurrentLayer();
    if (!layer || layer->m_type != CLayerModel::Guide)
        return nullptr;
    layer->m_type = CLayerModel::Normal;
    ReleaseLayersGuidedBy(layer->m_id);
    return layer;
}

CLayerModel* CTimelineModel::MakeCurrentLayerGuided()
{
    return MakeCurrentLayerFollower(GuideRelation());
}

CLayerModel* CTimelineModel::ReleaseGuidedLayers()
{
    return ReleaseFollowers(GuideRelation());
}

template <class Visit>
void CTimelineModel::ForEachNestedLayer(const CLayerModel* folder, Visit visit)
{
    // The folder itself is passed over, since the callers apply their change to it separately.
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        if (layer != folder && folder->ContainsLayer(layer))
            visit(*layer);
}

void CTimelineModel::SetLayerVisible(CLayerModel* layer, bool on)
{
    const auto apply = [on](CLayerModel& l) {
        // Switching on adds the one bit and keeps the rest, while switching off keeps only
        // Editable and Created. Nested layers get the same setting whatever they had before, so
        // their own states are not restored later.
        l.m_flags = on ? l.m_flags | CLayerModel::Visible : l.m_flags & (CLayerModel::Editable | CLayerModel::Created);
    };
    apply(*layer);
    ForEachNestedLayer(layer, apply);
}

void CTimelineModel::SetLayerEditable(CLayerModel* layer, bool on)
{
    // Works like SetLayerVisible with the two flags swapped, so hiding and locking do not disturb
    // each other.
    const auto apply = [on](CLayerModel& l) {
        l.m_flags = on ? l.m_flags | CLayerModel::Editable : l.m_flags & (CLayerModel::Visible | CLayerModel::Created);
    };
    apply(*layer);
    ForEachNestedLayer(layer, apply);
}

// Folder walks recurse at most as deep as there are layers, so parent ids
// that loop (possible in a damaged file) cannot recurse forever.
void CTimelineModel::ShowFolderChildren(CLayerModel* folder, bool recurse, int depthLeft)
{
    folder->m_collapsed = false;
    for (CLayerModel* child = m_layers.GetHead(); child; child = child->GetNext()) {
        if (child->m_parentId != folder->m_id || child == folder)
            continue;
        child->m_hidden = false;
        // A nested folder that is itself collapsed gets its own row back, but its children stay
        // hidden until it is opened.
        if (recurse && child->IsFolder() && !child->m_collapsed && depthLeft > 0)
            ShowFolderChildren(child, true, depthLeft - 1);
    }
}

// Goes down into nested folders whether collapsed or not, and leaves their m_collapsed alone.
// ExpandFolder can then bring back the same arrangement, with inner folders closed that were
// closed before.
void CTimelineModel::HideFolderChildren(CLayerModel* folder, int depthLeft)
{
    for (CLayerModel* child = m_layers.GetHead(); child; child = child->GetNext()) {
        if (child->m_parentId != folder->m_id || child == folder)
            continue;
        child->m_hidden = true;
        if (child->IsFolder() && depthLeft > 0)
            HideFolderChildren(child, depthLeft - 1);
    }
}

void CTimelineModel::ExpandFolder(CLayerModel* folder)
{
    ShowFolderChildren(folder, true, m_layers.GetCount());
}

// With setFlag false the rows are hidden but the folder's own collapsed state is not changed.
void CTimelineModel::CollapseFolder(CLayerModel* folder, bool setFlag)
{
    if (setFlag)
        folder->m_collapsed = true;
    HideFolderChildren(folder, m_layers.GetCount());
}

// Needs no recursion: each folder in the list sets its direct children, so a layer two levels down
// is handled when its own parent's turn comes. Unlike ExpandFolder, this overwrites the state of
// the nested folders too.
void CTimelineModel::SetFoldersCollapsed(bool collapsed)
{
    for (CLayerModel* folder = m_layers.GetHead(); folder; folder = folder->GetNext()) {
        if (!folder->IsFolder())
            continue;
        folder->m_collapsed = collapsed;
        for (CLayerModel* child = m_layers.GetHead(); child; child = child->GetNext())
            if (child->m_parentId == folder->m_id && child != folder)
                child->m_hidden = collapsed;
    }
}

void CTimelineModel::ExpandAllFolders()
{
    SetFoldersCollapsed(false);
}

void CTimelineModel::CollapseAllFolders()
{
    SetFoldersCollapsed(true);
}
