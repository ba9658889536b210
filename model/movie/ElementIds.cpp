/*
 * Renumbering runs in two passes: the first gives each element a new id and records old to new,
 * the second rewrites the ids by which elements name one another. The passes cannot be merged,
 * since an element may name one that comes later. The number of elements is counted before
 * anything is written, so a refusal leaves the copy as it was.
 */
#include "model/movie/ElementIds.h"

#include "model/movie/MovieModel.h"

#include <unordered_map>

namespace {

template <class Visit>
void ForEachElementOfLayer(const CLayerModel& layer, Visit visit)
{
    for (CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext())
        for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
            visit(*e);
}

class ElementRenumbering
{
public:
    explicit ElementRenumbering(CMovieModel& movie) : m_movie(movie) {}

    void Renumber(const CLayerModel& layer)
    {
        ForEachElementOfLayer(layer, [this](CElementInst& e) {
            const int fresh = static_cast<int>(m_movie.NewElementId());
            // When two elements share an old id, the first mapping stays: both get ids of their
            // own, but references follow the first one met.
            m_fresh.try_emplace(e.m_elementId, fresh);
            e.m_elementId = fresh;
        });
    }

    // Ids of elements outside the copy are left as they are.
    void Follow(int& id) const
    {
        if (const auto it = m_fresh.find(id); it != m_fresh.end())
            id = it->second;
    }

    void Relink(const CLayerModel& layer) const
    {
        ForEachElementOfLayer(layer, [this](CElementInst& e) {
            Follow(e.m_sourceElementId);
            Follow(e.m_guideElementId);
        });
    }

private:
    CMovieModel& m_movie;
    std::unordered_map<int, int> m_fresh;
};

} // namespace

uint64_t CountElements(const CLayerModel& layer)
{
    uint64_t count = 0;
    ForEachElementOfLayer(layer, [&count](const CElementInst&) { ++count; });
    return count;
}

uint64_t CountElements(const CTimelineModel& timeline)
{
    uint64_t count = 0;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        count += CountElements(*layer);
    return count;
}

bool GiveNewElementIds(CTimelineModel& timeline, CMovieModel& movie)
{
    if (!movie.HasElementIdsFor(CountElements(timeline)))
        return false;
    ElementRenumbering renumbering(movie);
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        renumbering.Renumber(*layer);
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        renumbering.Relink(*layer);
    // Selection entries still hold old ids, so they can be translated only once the map covers all
    // the layers.
    for (CSelEntry* entry = timeline.GetSelection().GetHead(); entry; entry = entry->GetNext())
        renumbering.Follow(entry->m_elementId);
    return true;
}

bool GiveNewElementIds(CLayerModel& layer, CMovieModel& movie)
{
    if (!movie.HasElementIdsFor(CountElements(layer)))
        return false;
    ElementRenumbering renumbering(movie);
    // Sources and guides in other layers are not in the map, so links to them keep their ids.
    renumbering.Renumber(layer);
    renumbering.Relink(layer);
    return true;
}
