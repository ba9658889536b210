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
};

std::vector<CHolding> FramesHolding(const CMovieModel& movie, const CTimelineModel& group)
{
    std::vector<CHolding> holding;
    for (const CItemIndex::CFrameItems* f :
         ItemIndexOf(movie).FramesShowing({CItemIndex::Key(CElementRef::Group, group.m_id)}))
        holding.push_back({f->timeline, f->layer, f->frame});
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
    const CElementInst* element = chosen->frame->GetElements().FindIf(
        [&](const CElementInst& e) { return e.HasRef(CElementRef::Group, group.m_id); });
    if (frame != outer.GetCurrentFrame()) {
        outer.SetCurrentFrame(frame);
        outer.SetSelectedFrame(frame);
    }
    path.push_back({&group, {chosen->layer->m_id, frame, element ? element->m_elementId : 0}});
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

Levels OpenGroupsThroughElements(CMovieModel& movie, Levels path)
{
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i].timeline->m_kind != CTimelineModel::Group || path[i].openedFrom.elementId != 0)
            continue;
        Levels reached = PathThroughElements(movie, Levels(path.begin(), path.begin() + static_cast<long>(i)),
                                             *path[i].timeline);
        if (reached.empty())
            continue;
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
