#include "model/movie/GroupOpening.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <set>

namespace {

using Levels = std::vector<CMovieModel::CEditPathLevel>;

// A frame with an element that shows the group.
struct CHolding
{
    CTimelineModel* timeline;
    const CLayerModel* layer;
    const CFrameModel* frame;
    const CElementInst* element;
};

std::vector<const CItemIndex::CFrameItems*> FramesShowing(const CMovieModel& movie, const CTimelineModel& group)
{
    return ItemIndexOf(movie).FramesShowing({CItemIndex::Key(CElementRef::Group, group.m_id)});
}

// The frames with an element that shows the group and that an opening can
// name, the first such: one that its id finds again in its frame (a
// damaged file may give two elements of a frame one id).
std::vector<CHolding> FramesHolding(const CMovieModel& movie, const CTimelineModel& group)
{
    std::vector<CHolding> holding;
    for (const CItemIndex::CFrameItems* f : FramesShowing(movie, group)) {
        const CElementInst* element = f->frame->GetElements().FindIf([&](const CElementInst& e) {
            return e.HasRef(CElementRef::Group, group.m_id) && f->frame->FindElement(e.m_elementId) == &e;
        });
        if (element)
            holding.push_back({f->timeline, f->layer, f->frame, element});
    }
    return holding;
}

// Opens the group from the last level of the path: the first element at
// that level's current frame that shows it (frames come layer by layer),
// else the one at the first frame that has one, which becomes current.
void AppendOpened(Levels& path, CTimelineModel& group, const std::vector<CHolding>& holding)
{
    CTimelineModel& outer = *path.back().timeline;
    const CHolding* chosen = nullptr;
    for (const CHolding& h : holding) {
        if (h.timeline != &outer)
            continue;
        if (h.frame->m_number == outer.GetCurrentFrame()) {
            chosen = &h;
            break;
        }
        if (!chosen || h.frame->m_number < chosen->frame->m_number)
            chosen = &h;
    }
    const int frame = chosen->frame->m_number;
    if (frame != outer.GetCurrentFrame()) {
        outer.SetCurrentFrame(frame);
        outer.SetSelectedFrame(frame);
    }
    path.push_back({&group, {chosen->layer->m_id, frame, chosen->element->m_elementId}});
}

bool Reach(CMovieModel& movie, const Levels& before, CTimelineModel& group, std::set<const CTimelineModel*>& visited,
           Levels& path)
{
    // A damaged file may nest a group in itself.
    if (!visited.insert(&group).second)
        return false;
    const std::vector<CHolding> holding = FramesHolding(movie, group);
    for (size_t n = before.size(); n-- > 0;) {
        const CTimelineModel* level = before[n].timeline;
        if (std::any_of(holding.begin(), holding.end(), [&](const CHolding& h) { return h.timeline == level; })) {
            path.assign(before.begin(), before.begin() + static_cast<long>(n) + 1);
            AppendOpened(path, group, holding);
            return true;
        }
    }
    for (const CHolding& h : holding) {
        CTimelineModel* outer = h.timeline;
        if (outer->m_kind == CTimelineModel::Scene)
            path = {{outer, {}}};
        else if (outer->m_kind != CTimelineModel::Group && !before.empty())
            path = {before.front(), {outer, {}}};
        else if (outer->m_kind != CTimelineModel::Group || !Reach(movie, before, *outer, visited, path))
            continue;
        AppendOpened(path, group, holding);
        return true;
    }
    return false;
}

} // namespace

Levels PathThroughElements(CMovieModel& movie, const Levels& before, CTimelineModel& group)
{
    std::set<const CTimelineModel*> visited;
    Levels path;
    if (!Reach(movie, before, group, visited, path))
        path.clear();
    return path;
}

CElementInst* ElementOpenedFrom(const CTimelineModel& outer, const CTimelineModel& group,
                               const CEditPathOpening& opening)
{
    const CLayerModel* layer = outer.FindLayer(opening.layerId);
    const CFrameModel* frame = layer ? layer->GetFrame(opening.frame) : nullptr;
    CElementInst* element = frame ? frame->FindElement(opening.elementId) : nullptr;
    return element && element->HasRef(CElementRef::Group, group.m_id) ? element : nullptr;
}

Levels OpenGroupsThroughElements(CMovieModel& movie, Levels path)
{
    for (size_t i = 1; i < path.size(); ++i) {
        CTimelineModel& group = *path[i].timeline;
        const CTimelineModel* outer = path[i - 1].timeline;
        if (group.m_kind != CTimelineModel::Group || (outer && ElementOpenedFrom(*outer, group, path[i].openedFrom)))
            continue;
        Levels reached = PathThroughElements(movie, Levels(path.begin(), path.begin() + static_cast<long>(i)), group);
        if (reached.empty()) {
            // Elements show the group, but none that a path from a scene
            // reaches: a write inside would reach them all.
            if (!FramesShowing(movie, group).empty()) {
                path.resize(i);
                break;
            }
            continue;
        }
        const size_t after = path.size() - i - 1;
        reached.insert(reached.end(), path.begin() + static_cast<long>(i) + 1, path.end());
        path = std::move(reached);
        i = path.size() - after - 1;
    }
    return path;
}

bool CanOwnEditPath(CMovieModel& movie, const Levels& levels)
{
    if (levels.empty())
        return true;
    // The groups are owned as the first write would, then shared again.
    const Levels path = movie.GetEditPathLevels();
    CTimelineModel* current = movie.GetCurrentTimeline();
    movie.SetEditPathLevels(levels);
    movie.SetCurrentTimeline(levels.back().timeline);
    const COwnedGroups trial = OwnEditedGroups(movie);
    ShareOwnedGroupsAgain(movie, trial);
    movie.SetEditPathLevels(path);
    movie.SetCurrentTimeline(current);
    return !trial.refused;
}
