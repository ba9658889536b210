/*
 * Copies, compares, searches and stores a layer, and keeps the display items and outline groups of
 * one of its frames. BuildDisplayList fills the item list and the fill region from a frame record
 * and remembers the record, the frame number and each element's group count. UpdateDisplayList
 * checks the layer against that memory and takes again only the elements whose items changed; when
 * it returns false, the list has to be built anew. The list holds weak pointers, because the
 * elements own the items and may drop them at any time.
 */
#include "model/movie/LayerModel.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/TimelineModel.h"
#include "platform/Archive.h"

// The copy keeps the layer's ids. Its timeline, display list and fill region are not taken over,
// so it must be built before it can show anything.
std::unique_ptr<CLayerModel> CLayerModel::Clone() const
{
    auto layer = std::make_unique<CLayerModel>();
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

// Ids, name, flags and the frames themselves are not compared; of the frames only m_frameSerial
// counts, which NewRecord raises for each record it makes.
bool CLayerModel::IsEqual(const CLayerModel& other) const
{
    return m_row == other.m_row && m_type == other.m_type && m_noteLayer == other.m_noteLayer
        && m_maskId == other.m_maskId && m_guideId == other.m_guideId && m_frameSerial == other.m_frameSerial;
}

CFrameModel* CLayerModel::GetPrevFrame(const CFrameModel* record) const
{
    if (!record)
        return m_frames.GetTail();
    for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
        if (f->GetNext() == record)
            return f;
    return nullptr;
}

// The given record is left out even when it is a keyframe itself. Null walks the whole list: with
// keyframes 1 and 3 in a layer of three frames, SetMotionTween(3) passes the missing frame 4 and
// gets keyframe 3.
CFrameModel* CLayerModel::GetPrevKeyFrame(const CFrameModel* record) const
{
    CFrameModel* last = nullptr;
    for (CFrameModel* f = m_frames.GetHead(); f && f != record; f = f->GetNext())
        if (f->IsKeyFrame())
            last = f;
    return last;
}

// Goes by the stored number where GetFrame goes by position; the two differ for new records until
// RenumberFrames has run.
CFrameModel* CLayerModel::FindFrameByNumber(int n) const
{
    return m_frames.FindIf([n](const CFrameModel& f) { return f.m_number == n; });
}

int CLayerModel::CountLayersFrom() const
{
    int count = 0;
    for (const CLayerModel* layer = this; layer; layer = layer->m_next)
        ++count;
    return count;
}

bool CLayerModel::ContainsLayer(const CLayerModel* layer) const
{
    if (!IsFolder() || !layer || !m_timeline)
        return false;
    // Parent ids come from files: a chain that loops ends after as many
    // steps as there are layers.
    int steps = m_timeline->GetLayers().GetCount();
    // For a layer in folder 5, itself inside folder 2, asking folder 2 tries parent 5, then 2, and
    // returns true. A parent id of 0 ends the chain at the top level.
    for (int parent = layer->m_parentId; parent > 0 && steps-- > 0;) {
        if (parent == m_id)
            return true;
        const CLayerModel* folder = m_timeline->FindLayer(parent);
        if (!folder)
            return false;
        parent = folder->m_parentId;
    }
    return false;
}

void CLayerModel::TakeDisplayItem(CDisplayItem& item) const
{
    item.m_layerId = m_id;
    for (CPathContour* c = item.GetFirstContour(); c; c = c->GetNext()) {
        c->m_onMaskLayer = m_type == Mask;
        c->m_maskedLayerId = m_type == Masked ? m_id : -1;
    }
}

void CLayerModel::PlaceItem(CDisplayItem& item) const
{
    if (m_timeline)
        m_timeline->PlaceDisplayItem(item);
}

void CLayerModel::ForgetDisplayView() const
{
    if (m_timeline)
        m_timeline->ForgetDisplayView();
}

void CLayerModel::ClearDisplayList()
{
    ForgetDisplayView();
    m_displayList.clear();
    // Without a region UpdateDisplayList returns false before it looks at m_builtRecord, which may
    // therefore keep its old value here.
    m_fillRegion.reset();
    m_builtGroups.clear();
}

CDisplayItem* CLayerModel::BuildDisplayList(int frame, bool finalView)
{
    ForgetDisplayView();
    m_displayList.clear();
    m_builtGroups.clear();
    m_builtRecord = nullptr;
    if (finalView && (IsFolder() || m_noteLayer))
        return nullptr;
    // Made before the record is checked, so a frame past the layer's end does not leave the region
    // of an earlier frame in place.
    m_fillRegion = std::make_unique<CFillRegion>(m_flags, m_type, finalView);
    CFrameModel* record = GetFrame(frame);
    if (!record)
        return nullptr;
    record->BuildDisplayList(m_displayList);
    AdoptRegionGroups(*m_fillRegion, CopyRegionGroupList(record->GetRegionGroups()));
    for (const CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext())
        m_builtGroups.push_back(e->GetRegionGroups().size());
    m_builtRecord = record;
    m_builtFrame = frame;
    CDisplayItem* head = nullptr;
    ForEachDisplayItem([&](CDisplayItem& item) {
        TakeDisplayItem(item);
        if (!head)
            head = &item;
        // False keeps the walk going: every living item must be marked as this layer's, not just
        // the first.
        return false;
    });
    return head;
}

bool CLayerModel::UpdateDisplayList(int frame, bool finalView)
{
    const CFrameModel* record = GetFrame(frame);
    // The frame number is compared besides the record, since inserting or removing frames before a
    // record moves it to another number.
    if (!record || !m_fillRegion || record != m_builtRecord || frame != m_builtFrame
        || m_fillRegion->m_layerFlags != m_flags || m_fillRegion->m_layerType != m_type
        || m_fillRegion->m_finalView != finalView || (finalView && (IsFolder() || m_noteLayer)))
        return false;
    // The list may have been dropped behind the region's back.
    const size_t count = m_displayList.size();
    // The counts must add up to the region's groups, or the offsets used below would replace
    // another element's outlines.
    size_t groups = 0;
    for (size_t n : m_builtGroups)
        groups += n;
    if (size_t(record->GetElementCount()) != count || m_builtGroups.size() != count
        || m_fillRegion->m_groups.size() != groups)
        return false;
    // `at` is where the element's groups begin in the region. With counts 2, 0, 3 the third begins
    // at 2; if the second element now gives one group, its count is updated before `at` moves on,
    // and the third begins at 3.
    size_t at = 0, i = 0;
    for (CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext(), ++i) {
        std::weak_ptr<CDisplayItem>& listed = m_displayList[i];
        const std::shared_ptr<CDisplayItem>& item = e->GetDisplayItem();
        if (!item)
            return false;
        // Neither owner orders before the other only when both pointers share one control block.
        // The weak pointer keeps that block alive, so a new item at a freed item's address is not
        // mistaken for it.
        const bool same = !listed.expired() && !listed.owner_before(item) && !item.owner_before(listed);
        if (!same) {
            listed = item;
            item->PlaceTextBoxes();
            TakeDisplayItem(*item);
            ReplaceRegionGroups(*m_fillRegion, at, m_builtGroups[i], CopyRegionGroupList(e->GetRegionGroups()));
            m_builtGroups[i] = e->GetRegionGroups().size();
        }
        at += m_builtGroups[i];
    }
    return true;
}

const CFillRegion* CLayerModel::GetFillRegion() const
{
    for (const std::weak_ptr<CDisplayItem>& watched : m_displayList)
        if (watched.expired())
            return nullptr;
    return m_fillRegion.get();
}

void CLayerModel::InvalidateElements()
{
    for (CFrameModel* f = m_frames.GetHead(); f; f = f->GetNext())
        f->InvalidateElements();
}

// On a miss kindMask is left untouched. The casts cut the coordinates toward zero, so -0.5 is
// tested as 0.
CDisplayItem* CLayerModel::HitTestDisplayList(double x, double y, int* kindMask) const
{
    CDisplayItem* hit = ForEachDisplayItem([x, y](const CDisplayItem& item) {
        int part, orientation;
        return item.HitTest(int(x), int(y), &part, &orientation, true, true);
    });
    if (hit && kindMask) {
        const CFrameModel* record = m_timeline ? FindFrameByNumber(m_timeline->GetCurrentFrame()) : nullptr;
        *kindMask = record ? record->GetElementKindMask(hit->m_elementId) : 0;
    }
    return hit;
}

// Both branches must keep the same field order, and MinRecordBytes adds up the same sequence, so a
// new field has to go into all three. Loading appends to m_frames without emptying it and expects
// a fresh layer.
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
        m_frames.Append(std::make_unique<CFrameModel>())->Serialize(ar, version);
}
