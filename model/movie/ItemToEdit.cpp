#include "model/movie/ItemToEdit.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/GroupOpening.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using ItemKey = std::pair<int, int>; // kind, id

// An element that shows the item, with the keyframe element it is or
// copies: elements that follow the same keyframe element are one side.
struct CShowing
{
    const CTimelineModel* timeline;
    const CFrameModel* frame;
    const CElementInst* follows;
    CElementInst* element;
};

// The keyframe element that an element of a plain frame copies: a span
// rebuild copies the keyframe's list in order, so the one at its place
// while both lists are as long, else the one whose origin it names. One
// that follows no keyframe element (only a damaged file holds such) is a
// side of its own.
const CElementInst* FollowedElement(const CFrameModel& keyframe, const CFrameModel& frame, const CElementInst& copy)
{
    if (&frame == &keyframe)
        return &copy;
    if (frame.GetElementCount() == keyframe.GetElementCount()) {
        const CElementInst* k = keyframe.GetElements().GetHead();
        for (const CElementInst* e = frame.GetElements().GetHead(); e && k; e = e->GetNext(), k = k->GetNext())
            if (e == &copy)
                return k;
    }
    const CElementInst* followed = keyframe.GetElements().FindIf(
        [&](const CElementInst& k) { return k.OriginForCopies() == copy.m_sourceElementId; });
    return followed ? followed : &copy;
}

// Every element of the movie's timelines that shows one of the items, by
// item, found through the movie's item index.
std::map<ItemKey, std::vector<CShowing>> FindShowing(const CMovieModel& movie, const std::set<ItemKey>& items)
{
    std::vector<uint64_t> keys;
    for (const auto& [kind, id] : items)
        keys.push_back(CItemIndex::Key(kind, id));
    std::sort(keys.begin(), keys.end());
    std::map<ItemKey, std::vector<CShowing>> showing;
    // Frames come layer by layer in order, so each layer is read once for
    // the keyframes that its frames go with.
    const CLayerModel* layer = nullptr;
    const CFrameModel* read = nullptr;
    const CFrameModel* keyframe = nullptr;
    for (const CItemIndex::CFrameItems* f : ItemIndexOf(movie).FramesShowing(keys)) {
        if (f->layer != layer) {
            layer = f->layer;
            read = layer->GetFrames().GetHead();
            keyframe = nullptr;
        }
        for (; read; read = read->GetNext()) {
            if (read->IsKeyFrame() || !keyframe)
                keyframe = read;
            if (read == f->frame)
                break;
        }
        for (CElementInst* e = f->frame->GetElements().GetHead(); e; e = e->GetNext())
            for (const CElementRef* r = e->GetRefs().GetHead(); r; r = r->GetNext())
                if (items.count({r->m_kind, r->m_id}))
                    showing[{r->m_kind, r->m_id}].push_back(
                        {f->timeline, f->frame, FollowedElement(*keyframe, *f->frame, *e), e});
    }
    return showing;
}

void Retarget(const std::vector<CElementInst*>& elements, int kind, int id, int newId)
{
    for (CElementInst* e : elements) {
        for (CElementRef* r = e->GetRefs().GetHead(); r; r = r->GetNext())
            if (r->m_kind == kind && r->m_id == id)
                r->m_id = newId;
        e->InvalidateDisplayItem();
    }
}

// A copy of the text for the elements, listed in the library after the
// text's item, whose name they take.
void CopyTextFor(CMovieModel& movie, const CTextField& text, const std::vector<CElementInst*>& elements)
{
    const int copyId = movie.AddText(text.Clone());
    CString itemName = elements.front()->m_itemName;
    if (CElementInst* entry = movie.FindLibrarySymbolByRef(CElementRef::Text, text.m_id)) {
        std::unique_ptr<CElementInst> copy = entry->Clone();
        copy->GetFirstRef()->m_id = copyId;
        copy->m_linkage = CLinkageInfo();
        const int libraryId = movie.AddLibrarySymbol(std::move(copy), entry);
        itemName = movie.FindLibrarySymbol(libraryId)->m_itemName;
    }
    Retarget(elements, CElementRef::Text, text.m_id, copyId);
    for (CElementInst* e : elements)
        e->m_itemName = itemName;
}

// The id of a copy of the shape or group timeline: 0 when the movie does
// not hold the item, -1 when it holds no free id for a group's copy (the
// user was told).
int CopyItem(CMovieModel& movie, int kind, int id)
{
    if (kind == CElementRef::Shape) {
        const CShapeModel* shape = movie.FindShape(id);
        return shape ? movie.AddShape(shape->Clone()) : 0;
    }
    const CTimelineModel* timeline = movie.FindTimeline(CTimelineModel::Group, id);
    if (!timeline)
        return 0;
    const CTimelineModel* copy = movie.AddTimeline(timeline->Clone());
    return copy ? copy->m_id : -1;
}

std::vector<CShowing>::iterator FindEdited(std::vector<CShowing>& showing, const CElementInst* element)
{
    return std::find_if(showing.begin(), showing.end(), [&](const CShowing& s) { return s.element == element; });
}

// The edited elements of each item and their copies stop sharing it with
// the other elements that show it (found in showing), the groups around
// them taken as they are. False when a group's copy found no free id.
bool SplitSharedItems(CMovieModel& movie, const std::vector<CItemToEdit>& items,
                      std::map<ItemKey, std::vector<CShowing>>& showing)
{
    bool owned = true;
    // Edited elements that show one item are one side, with their copies.
    std::map<ItemKey, std::set<const CElementInst*>> editedSides;
    for (const CItemToEdit& item : items) {
        std::vector<CShowing>& list = showing[{item.kind, item.id}];
        const auto edited = FindEdited(list, item.element);
        if (edited != list.end())
            editedSides[{item.kind, item.id}].insert(edited->follows);
    }
    // The index, current here, stays true but for the frames retargeted
    // below, unless a group's timeline, which has frames of its own, is
    // copied (nothing else the copies change is indexed).
    CItemIndex& index = ItemIndexOf(movie);
    bool groupCopied = false;
    std::vector<const CFrameModel*> retargeted;
    for (const auto& [key, sides] : editedSides) {
        const auto [kind, id] = key;
        std::vector<CElementInst*> own, others;
        std::vector<const CFrameModel*> ownFrames, otherFrames;
        for (const CShowing& s : showing[key]) {
            const bool mine = sides.count(s.follows) != 0;
            (mine ? own : others).push_back(s.element);
            (mine ? ownFrames : otherFrames).push_back(s.frame);
        }
        if (others.empty())
            continue;
        if (kind == CElementRef::Text) {
            if (const CTextField* text = movie.FindText(id)) {
                CopyTextFor(movie, *text, own);
                retargeted.insert(retargeted.end(), ownFrames.begin(), ownFrames.end());
            }
        } else if (const int copyId = CopyItem(movie, kind, id); copyId > 0) {
            Retarget(others, kind, id, copyId);
            retargeted.insert(retargeted.end(), otherFrames.begin(), otherFrames.end());
            groupCopied = groupCopied || kind == CElementRef::Group;
        } else if (copyId < 0) {
            owned = false;
        }
    }
    if (!groupCopied && !retargeted.empty())
        index.Reread(std::move(retargeted));
    return owned;
}

// The groups on the edit path down to the timeline become the opened
// elements' own, the outermost first; each copy made goes to copies. False
// when the movie had no free id for a copy: the groups inside it stay as
// they are.
bool OwnOpenedGroups(CMovieModel& movie, const CTimelineModel& timeline, std::vector<COwnedGroup>* copies = nullptr)
{
    if (timeline.m_kind != CTimelineModel::Group)
        return true;
    std::vector<CTimelineModel*> path;
    for (CTimelineModel* t = movie.GetEditPathHead(); t && (path.empty() || path.back() != &timeline);
         t = t->GetEditPathLink())
        path.push_back(t);
    if (path.empty() || path.back() != &timeline)
        return true;
    const CModelList<CTimelineModel>& groups = *movie.GetTimelineList(CTimelineModel::Group);
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i]->m_kind != CTimelineModel::Group)
            continue;
        // A group not opened from an element is written as it is, by
        // every element that shows it.
        CElementInst* opened = ElementOpenedFrom(*path[i - 1], *path[i], path[i]->GetEditPathOpening());
        if (!opened)
            continue;
        const int count = groups.GetCount();
        // The outer groups are the opened elements' own already, so this
        // level is split alone: a copy is of this group, appended to the
        // list.
        const ItemKey key{CElementRef::Group, path[i]->m_id};
        std::map<ItemKey, std::vector<CShowing>> showing = FindShowing(movie, {key});
        if (!SplitSharedItems(movie, {{opened, key.first, key.second}}, showing))
            return false;
        if (copies && groups.GetCount() != count)
            copies->push_back({path[i]->m_id, groups.GetTail()->m_id});
    }
    return true;
}

} // namespace

bool OwnItemsToEdit(CMovieModel& movie, const std::vector<CItemToEdit>& items)
{
    std::set<ItemKey> keys;
    for (const CItemToEdit& item : items)
        if (item.element->HasRef(item.kind, item.id))
            keys.insert({item.kind, item.id});
    if (keys.empty())
        return true;
    std::map<ItemKey, std::vector<CShowing>> showing = FindShowing(movie, keys);
    // A group copied for the other side holds the same items: they are
    // found again once the groups around the elements are their own.
    const int groups = movie.GetTimelineList(CTimelineModel::Group)->GetCount();
    std::set<const CTimelineModel*> editedIn;
    for (const CItemToEdit& item : items) {
        std::vector<CShowing>& list = showing[{item.kind, item.id}];
        const auto edited = FindEdited(list, item.element);
        if (edited != list.end())
            editedIn.insert(edited->timeline);
    }
    bool owned = true;
    for (const CTimelineModel* timeline : editedIn)
        owned = OwnOpenedGroups(movie, *timeline) && owned;
    if (movie.GetTimelineList(CTimelineModel::Group)->GetCount() != groups)
        showing = FindShowing(movie, keys);
    return SplitSharedItems(movie, items, showing) && owned;
}

int OwnItemToEdit(CMovieModel& movie, CElementInst& element, int kind, int id)
{
    if (!element.HasRef(kind, id))
        return 0;
    OwnItemsToEdit(movie, {{&element, kind, id}});
    const CElementRef* ref = element.GetRefs().FindIf([&](const CElementRef& r) { return r.m_kind == kind; });
    return kind == CElementRef::Text && ref ? ref->m_id : id;
}

void OwnShapeOfItem(const CDisplayItem& item, int shapeId)
{
    CMovieModel* movie = GetCurrentMovie();
    const CTimelineModel* timeline = movie ? movie->GetCurrentTimeline() : nullptr;
    const CLayerModel* layer = timeline ? timeline->FindLayer(item.m_layerId) : nullptr;
    const CFrameModel* frame = layer ? layer->GetFrame(item.m_frame) : nullptr;
    if (CElementInst* element = frame ? frame->FindElement(item.m_elementId) : nullptr)
        OwnItemToEdit(*movie, *element, CElementRef::Shape, shapeId);
}

COwnedGroups OwnEditedGroups(CMovieModel& movie)
{
    COwnedGroups owned;
    owned.lastTimelineIdBefore = movie.m_lastTimelineId;
    if (const CTimelineModel* current = movie.GetCurrentTimeline())
        owned.refused = !OwnOpenedGroups(movie, *current, &owned.copies);
    owned.lastTimelineIdAfter = movie.m_lastTimelineId;
    return owned;
}

void ShareOwnedGroupsAgain(CMovieModel& movie, const COwnedGroups& owned)
{
    for (auto copy = owned.copies.rbegin(); copy != owned.copies.rend(); ++copy) {
        const ItemKey key{CElementRef::Group, copy->copyId};
        std::vector<CElementInst*> elements;
        std::map<ItemKey, std::vector<CShowing>> showing = FindShowing(movie, {key});
        for (const CShowing& s : showing[key])
            elements.push_back(s.element);
        Retarget(elements, CElementRef::Group, copy->copyId, copy->id);
        movie.DeleteTimeline(copy->copyId);
    }
    // No id was taken since: the copies' ids are free again.
    if (movie.m_lastTimelineId == owned.lastTimelineIdAfter)
        movie.m_lastTimelineId = owned.lastTimelineIdBefore;
}

bool CanOwnGroupToOpen(CMovieModel& movie, CTimelineModel& group, const CEditPathOpening& openedFrom)
{
    std::vector<CMovieModel::CEditPathLevel> opened = movie.GetEditPathLevels();
    opened.push_back({&group, openedFrom});
    return CanOwnEditPath(movie, opened);
}
