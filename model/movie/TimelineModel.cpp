/*
 * Copies, stores and reads back a timeline, and searches its layers, frames and elements for
 * names, labels and uses of symbols, sounds and bitmaps. Copying and reading both link layers
 * through AddLayer, which tells a layer its timeline. The current layer is held twice, as a
 * pointer into m_layers and as an id, so code that changes one has to keep the other in step. The
 * usage searches share ForEachSearchedLayer: a visitor that returns true ends the walk, which the
 * find methods use to stop at the first match and the collect methods avoid. ContainsSymbol alone
 * goes on into other timelines, which it looks up in the movie.
 */
#include "model/movie/TimelineModel.h"

#include "model/movie/IdCounters.h"
#include "model/movie/ItemRef.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineKinds.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

// The current layer travels as its id, because the pointer would lead into the source's list;
// SetCurrentLayer finds the copy's own layer from that id. The links to the next timeline and
// along the edit path are not carried over, so the copy stands alone.
std::unique_ptr<CTimelineModel> CTimelineModel::Clone() const
{
    auto copy = std::make_unique<CTimelineModel>();
    copy->m_id = m_id;
    copy->m_kind = m_kind;
    copy->m_name = m_name;
    copy->m_nextLayerId = m_nextLayerId;
    copy->m_currentLayerId = m_currentLayerId;
    copy->m_selectedFrame = m_selectedFrame;
    copy->m_currentFrame = m_currentFrame;
    copy->m_viewSet = m_viewSet;
    copy->m_scrollX = m_scrollX;
    copy->m_scrollY = m_scrollY;
    copy->m_originX = m_originX;
    copy->m_originY = m_originY;
    copy->m_zoom = m_zoom;
    copy->m_rulerWidth = m_rulerWidth;
    copy->m_registrationX = m_registrationX;
    copy->m_registrationY = m_registrationY;
    copy->m_initScript = m_initScript;
    copy->m_keptInitScript = m_keptInitScript;
    copy->m_initFrame = m_initFrame;
    copy->m_initOrder = m_initOrder;
    copy->m_shownFrames = m_shownFrames;
    copy->m_actionsContext = m_actionsContext;
    copy->m_layout.Copy(m_layout);
    copy->SetSelection(m_selection, true);
    // Adding each clone after the present tail keeps the source's order; the first one finds an
    // empty list and a null tail.
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        copy->AddLayer(copy->m_layers.GetTail(), layer->Clone());
    for (const GuideLine* guide = m_guides.GetHead(); guide; guide = guide->GetNext())
        copy->m_guides.Append(guide->Clone());
    return copy;
}

// The record has no field names, so reading must take the fields in exactly the order in which
// storing wrote them. Later additions stand at the end behind version checks, and a new field
// needs the same check in both halves.
void CTimelineModel::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << m_name << int32_t(m_id) << int32_t(m_nextLayerId) << int32_t(m_folderCount) << int32_t(m_currentFrame)
           << int32_t(m_kind);
        ar << m_viewSet << m_scrollX << m_scrollY << m_originX << m_originY << m_zoom << int32_t(m_rulerWidth);
        ar << m_initScript << m_registrationX << m_registrationY << int32_t(m_actionsContext);
        ar.WriteListCount(m_layers.GetCount());
        for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
            layer->Serialize(ar, version);
        ar << int32_t(m_currentLayerId) << int32_t(m_selectedFrame);
        ar.WriteListCount(m_selection.GetCount());
        for (CSelEntry* e = m_selection.GetHead(); e; e = e->GetNext())
            e->Serialize(ar, version);
        if (version >= 4)
            ar << int32_t(m_initFrame) << int32_t(m_initOrder);
        if (version >= 7) {
            ar << int32_t(m_shownFrames);
            m_keptInitScript.Serialize(ar);
        }
        return;
    }
    // The file's numbers are 32 bits wide whatever the size of an int or an enum, so they are read
    // into fixed-width locals and then assigned.
    int32_t id, nextLayerId, folderCount, currentFrame, kind, rulerWidth, actionsContext;
    ar >> m_name >> id >> nextLayerId >> folderCount >> currentFrame >> kind;
    ar >> m_viewSet >> m_scrollX >> m_scrollY >> m_originX >> m_originY >> m_zoom >> rulerWidth;
    ar >> m_initScript >> m_registrationX >> m_registrationY >> actionsContext;
    m_id = id;
    m_nextLayerId = nextLayerId;
    m_folderCount = folderCount;
    m_currentFrame = currentFrame;
    m_kind = kind;
    m_rulerWidth = rulerWidth;
    m_actionsContext = ActionContextKind(actionsContext);
    const int32_t layerCount = ar.ReadListCount(CLayerModel::MinRecordBytes);
    // The layer is linked before it is read, so it already knows its timeline while its own record
    // is being read.
    for (int32_t i = 0; i < layerCount; ++i)
        AddLayer(m_layers.GetTail(), std::make_unique<CLayerModel>())->Serialize(ar, version);
    // A frame's number is its place: a damaged one would name another frame,
    // or none, to whatever finds frames by their number.
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        layer->RenumberFrames();
    // A counter below the layers read would give a new layer the id of one
    // in use.
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        m_nextLayerId = std::max(m_nextLayerId, NextNumber(layer->m_id));
    if (version >= 2) {
        int32_t currentLayerId, selectedFrame;
        ar >> currentLayerId >> selectedFrame;
        m_currentLayerId = currentLayerId;
        m_selectedFrame = selectedFrame;
        // Unlike SetCurrentLayer this does not fall back to the first layer: an id that matches
        // none leaves the pointer null while the id stays as read.
        m_currentLayer = FindLayer(m_currentLayerId);
        const int32_t count = ar.ReadListCount(CSelEntry::RecordBytes);
        for (int32_t i = 0; i < count; ++i)
            m_selection.Append(std::make_unique<CSelEntry>())->Serialize(ar, version);
    } else {
        // A damaged old file may hold no layer at all.
        m_currentLayer = m_layers.GetHead();
        m_currentLayerId = m_currentLayer ? m_currentLayer->m_id : -1;
        m_selectedFrame = 1;
    }
    if (version >= 4) {
        int32_t initFrame, initOrder;
        ar >> initFrame >> initOrder;
        // Negative numbers become 0, which stands for no particular frame or place. Records older
        // than version 4 leave both members as they were, 0 in a new timeline.
        m_initFrame = std::max(initFrame, 0);
        m_initOrder = std::max(initOrder, 0);
    }
    if (version >= 7) {
        int32_t shownFrames;
        ar >> shownFrames;
        // An imported file's header counts frames in 16 bits.
        m_shownFrames = std::clamp(shownFrames, -1, int32_t(std::numeric_limits<uint16_t>::max()));
        // Stands after the frame count because storing writes them in that order.
        m_keptInitScript.Serialize(ar);
    }
    // The edit path is not stored, so a timeline just read belongs to none, whatever it held
    // before.
    m_editPathLink = nullptr;
    m_editPathOpening = {};
}

// Compares the view, the registration point, the init script and the number of layers, but not
// what the layers hold, nor the name, the id or the ruler width. True therefore does not mean that
// the timelines are equal. The doubles are compared exactly, so the smallest scroll counts as a
// difference.
bool CTimelineModel::IsSameHeader(const CTimelineModel& other) const
{
    return m_kind == other.m_kind && m_viewSet == other.m_viewSet && m_scrollX == other.m_scrollX
        && m_scrollY == other.m_scrollY && m_originX == other.m_originX && m_originY == other.m_originY
        && m_zoom == other.m_zoom && m_registrationX == other.m_registrationX
        && m_registrationY == other.m_registrationY && m_initScript == other.m_initScript
        && m_layers.GetCount() == other.m_layers.GetCount();
}

CLayerModel* CTimelineModel::FindLayer(int id) const
{
    return m_layers.FindIf([id](const CLayerModel& layer) { return layer.m_id == id; });
}

// Null has two meanings here: the id was unknown, or it was found and no layer had been current
// before. A caller that must tell them apart can compare GetCurrentLayerId with the id it passed.
// With no layers at all the pointer becomes null and the id -1.
CLayerModel* CTimelineModel::SetCurrentLayer(int id)
{
    CLayerModel* previous = m_currentLayer;
    CLayerModel* layer = FindLayer(id);
    if (!layer) {
        m_currentLayer = m_layers.GetHead();
        m_currentLayerId = m_currentLayer ? m_currentLayer->m_id : -1;
        return nullptr;
    }
    m_currentLayer = layer;
    m_currentLayerId = id;
    return previous;
}

// Ignores case, so "layer 3" also counts as taken when "Layer 3" is asked for;
// HasLayerNamedExactly tells the two apart.
bool CTimelineModel::HasLayerNamed(const CString& name) const
{
    return m_layers.FindIf([&](const CLayerModel& layer) { return layer.m_name.CompareNoCase(name) == 0; });
}

bool CTimelineModel::HasLayerNamedExactly(const CString& name) const
{
    return m_layers.FindIf([&](const CLayerModel& layer) { return layer.m_name == name; }) != nullptr;
}

// Only reads the layer id counter, so two calls with no layer added in between can give the same
// name. The test for a taken name ignores case.
CString CTimelineModel::MakeRowName(UINT formatId, int n) const
{
    return MakeUniqueName(formatId, n < 1 ? m_nextLayerId : n,
                          [this](const CString& name) { return HasLayerNamed(name); });
}

// A timeline is as long as its longest layer: layers of 10, 25 and 5 frames give 25, and no layers
// give 0.
int CTimelineModel::GetFrameCount() const
{
    int count = 0;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        count = std::max(count, layer->GetFrameCount());
    return count;
}

// Returns the frame that was current before. The number is stored unchecked, so the caller keeps
// it within the timeline.
int CTimelineModel::SetCurrentFrame(int n)
{
    return std::exchange(m_currentFrame, n);
}

int CTimelineModel::SetSelectedFrame(int n)
{
    return std::exchange(m_selectedFrame, n);
}

// The layer order decides before the frame order: a match on frame 20 of the first layer wins over
// one on frame 2 of the second. 0 means that no frame has the label.
int CTimelineModel::FindFrameByLabel(const CString& label) const
{
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
            if (frame->GetLabel() == label)
                return frame->m_number;
    return 0;
}

void CTimelineModel::SetViewTransform(double scrollX, double scrollY, double originX, double originY, double zoom,
                                      int rulerWidth)
{
    m_scrollX = scrollX;
    m_scrollY = scrollY;
    m_originX = originX;
    m_originY = originY;
    m_zoom = zoom;
    m_rulerWidth = rulerWidth;
    // From here on GetStageOrigin answers with the scroll pair instead of the origin pair.
    m_viewSet = true;
}

void CTimelineModel::GetStageOrigin(double* x, double* y) const
{
    *x = m_viewSet ? m_scrollX : m_originX;
    *y = m_viewSet ? m_scrollY : m_originY;
}

// The list takes ownership, and the pointer returned is the way to reach the layer afterwards. The
// layer must not be null. Neither the current layer nor the id counter is touched; that is left to
// the caller.
CLayerModel* CTimelineModel::AddLayer(CLayerModel* after, std::unique_ptr<CLayerModel> layer)
{
    layer->SetTimeline(this);
    return m_layers.InsertAfter(after, std::move(layer));
}

// The result is true when a visitor ended the walk and false when every layer was passed, which
// lets a search return it directly as its answer.
template <class Visit>
bool CTimelineModel::ForEachSearchedLayer(Visit visit) const
{
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        if (layer->m_type != CLayerModel::Folder && !layer->m_noteLayer && visit(*layer))
            return true;
    return false;
}

// Looks only at elements placed directly on this timeline's keyframes, not inside the symbols they
// show. ref may be null when only the answer matters, and it is written only on a match.
int CTimelineModel::FindSymbolInstance(int kind, int id, CItemRef* ref) const
{
    return ForEachSearchedLayer([&](const CLayerModel& layer) {
        for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
            if (!frame->IsKeyFrame())
                continue;
            for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext()) {
                if (!e->RefersTo(kind, id))
                    continue;
                if (ref) {
                    ref->SetElement(e);
                    ref->SetFrame(frame);
                    ref->SetTimeline(this);
                    ref->SetLayer(&layer);
                }
                // Leaves only the visitor, for this layer; the true it hands back is what stops
                // the walk over the layers.
                return true;
            }
        }
        return false;
    }) ? 1 : 0;
}

// The sound belongs to a keyframe, not to an element, so ref is given no element.
int CTimelineModel::FindSoundUse(int soundId, CItemRef* ref) const
{
    return ForEachSearchedLayer([&](const CLayerModel& layer) {
        for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
            if (frame->m_keyframe && frame->m_sound.m_soundId == soundId) {
                if (ref) {
                    ref->SetLayer(&layer);
                    ref->SetFrame(frame);
                    ref->SetTimeline(this);
                }
                return true;
            }
        }
        return false;
    }) ? 1 : 0;
}

// A bitmap counts as used when a shape placed here uses it. Only an element's first reference is
// looked at, a shape the movie does not have is passed over, and symbols on the frames are not
// entered.
bool CTimelineModel::UsesBitmap(int bitmapId, const CMovieModel& movie) const
{
    return ForEachSearchedLayer([&](const CLayerModel& layer) {
        for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
            if (!frame->m_keyframe)
                continue;
            for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext()) {
                const CElementRef* first = e->GetRefs().GetHead();
                if (!first || first->m_kind != CElementRef::Shape)
                    continue;
                const CShapeModel* shape = movie.FindShape(first->m_id);
                if (shape && shape->UsesBitmap(bitmapId, movie))
                    return true;
            }
        }
        return false;
    });
}

// Works through a list of timelines still to search instead of calling itself, so deep nesting
// costs no call stack. If this timeline shows A and A shows B, a search for B first meets A and
// queues it, then finds B among A's elements. The kind is needed in two forms, one for comparing
// elements and one for comparing timelines.
bool CTimelineModel::ContainsSymbol(int elementKind, int id, const CMovieModel& movie) const
{
    const int wantedKind = ElementKindToTimelineKind(elementKind);
    // Each symbol timeline is looked into once, so a symbol that contains
    // itself (possible in a crafted file) ends the walk.
    std::set<const CTimelineModel*> seen{this};
    std::vector<const CTimelineModel*> pending{this};
    while (!pending.empty()) {
        // The pointer is taken out before the search, because the visitor below adds to pending
        // while it runs.
        const CTimelineModel* timeline = pending.back();
        pending.pop_back();
        if (timeline->m_kind == wantedKind && timeline->m_id == id)
            return true;
        const bool found = timeline->ForEachSearchedLayer([&](const CLayerModel& layer) {
            for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
                if (!frame->IsKeyFrame())
                    continue;
                for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext()) {
                    const CElementRef* first = e->GetRefs().GetHead();
                    if (!first)
                        continue;
                    if (first->m_kind == elementKind && first->m_id == id)
                        return true;
                    const int nestedKind = ElementKindToTimelineKind(first->m_kind);
                    const CTimelineModel* nested = movie.FindTimeline(nestedKind, first->m_id);
                    // insert reports true only the first time, so a symbol shown by a hundred
                    // elements is still queued once.
                    if (nested && seen.insert(nested).second)
                        pending.push_back(nested);
                }
            }
            return false;
        });
        if (found)
            return true;
    }
    return false;
}

// Appends to refs without clearing it and returns how many this call added, so results from
// several timelines can be gathered in one vector. They come in layer, frame and element order.
int CTimelineModel::CollectSymbolInstances(int kind, int id, std::vector<CItemRef>& refs) const
{
    const size_t before = refs.size();
    ForEachSearchedLayer([&](const CLayerModel& layer) {
        for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext())
            if (frame->IsKeyFrame())
                for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
                    if (e->RefersTo(kind, id))
                        refs.emplace_back(nullptr, this, &layer, frame, e);
        // False keeps the walk going, so that every searched layer is collected from.
        return false;
    });
    return static_cast<int>(refs.size() - before);
}

int CTimelineModel::CollectSoundFrames(int soundId, std::vector<CItemRef>& refs) const
{
    const size_t before = refs.size();
    ForEachSearchedLayer([&](const CLayerModel& layer) {
        for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext())
            if (frame->m_keyframe && frame->m_sound.m_soundId == soundId)
                refs.emplace_back(nullptr, this, &layer, frame, nullptr);
        return false;
    });
    return static_cast<int>(refs.size() - before);
}

// Counts forward only: called on the third of five timelines it gives 3.
int CTimelineModel::CountList() const
{
    int count = 0;
    for (const CTimelineModel* t = this; t; t = t->m_next)
        ++count;
    return count;
}

// Matches by reference, not by address: the element's first reference is looked for among the
// references of each element here, so a copy also counts. Unlike the usage searches it passes
// through all layers and all frames, not just keyframes. An element without references is never
// found.
bool CTimelineModel::ContainsElement(const CElementInst& element) const
{
    const CElementRef* first = element.GetRefs().GetHead();
    if (!first)
        return false;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
            for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
                if (e->HasRef(first->m_kind, first->m_id))
                    return true;
    return false;
}
