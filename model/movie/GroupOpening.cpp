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

bool IsOnPath(const Levels& path, const CTimelineModel& timeline)
{
    return std::any_of(path.begin(), path.end(),
                       [&](const CMovieModel::CEditPathLevel& level) { return level.timeline == &timeline; });
}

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

Levels OpenGroupsThroughElements(CMovieModel& movie, const Levels& levels)
{
    Levels path;
    for (const CMovieModel::CEditPathLevel& level : levels) {
        CTimelineModel* timeline = level.timeline;
        // Each timeline once, and a scene only at the head: a level named
        // again, or a timeline that is none, is passed over, and the level
        // after it answers to the one before on the path.
        if (!timeline || IsOnPath(path, *timeline) || (!path.empty() && timeline->m_kind == CTimelineModel::Scene))
            continue;
        if (path.empty() || timeline->m_kind != CTimelineModel::Group
            || ElementOpenedFrom(*path.back().timeline, *timeline, level.openedFrom)) {
            path.push_back({timeline, path.empty() ? CEditPathOpening{} : level.openedFrom});
            continue;
        }
        Levels reached = PathThroughElements(movie, path, *timeline);
        if (!reached.empty())
            path = std::move(reached);
        else if (FramesShowing(movie, *timeline).empty())
            path.push_back(level);
        else
            // Elements show the group, but none that a path from a scene
            // reaches: a write inside would reach them all.
            break;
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
