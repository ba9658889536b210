/*
 * Keeps new ids from meeting ids already in the movie. ForEachIdInUse is the one walk over the ids
 * in use; RaiseIdCounters uses it to lift the counters, and IdsInUse to collect one space for the
 * searches. TakeNextId counts up while it can and searches for gaps only at the top of the range,
 * and HasFreeIds predicts how many ids that order of taking can give. The quick path trusts the
 * counter, so RaiseIdCounters has to run before ids are taken from a movie whose counters may be
 * too low.
 */
#include "model/movie/IdCounters.h"

#include "model/movie/MovieModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_set>

namespace {

// Symbol kinds share the Timeline space, as their references hold timeline ids. A kind that fits
// no space gives nullopt, and VisitRefs passes over it.
std::optional<IdSpace> SpaceOfRef(int refKind)
{
    switch (refKind) {
    case CElementRef::Shape:
        return IdSpace::Shape;
    case CElementRef::Text:
        return IdSpace::Text;
    case CElementRef::Bitmap:
        return IdSpace::Bitmap;
    case CElementRef::Sound:
        return IdSpace::Sound;
    default:
        return CElementRef::IsSymbolKind(refKind) ? std::optional(IdSpace::Timeline) : std::nullopt;
    }
}

template <class Visit>
void VisitRefs(const CElementInst& element, Visit& visit)
{
    for (const CElementRef* ref = element.GetFirstRef(); ref; ref = ref->GetNext())
        if (const std::optional<IdSpace> space = SpaceOfRef(ref->m_kind))
            visit(*space, ref->m_id);
}

// Calls visit(space, id) for every id that an item holds or that an element,
// a fill style or a frame's sound names, and visitElement(id) for the ids of
// the placed elements, which have an unsigned counter of their own.
template <class Visit, class VisitElement>
void ForEachIdInUse(const CMovieModel& movie, Visit visit, VisitElement visitElement)
{
    movie.ForEachTimeline([&](const CTimelineModel& timeline) {
        visit(IdSpace::Timeline, timeline.m_id);
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext()) {
                // Ids named by a frame, an element or a fill count as used even when no item holds
                // them; otherwise a new item could take such an id and be picked up by the old
                // reference. Zero and negative ids may be passed on too, so the callers have to
                // cope with them.
                visit(IdSpace::Sound, frame->GetSound().m_soundId);
                for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext()) {
                    visitElement(static_cast<uint32_t>(e->m_elementId));
                    VisitRefs(*e, visit);
                }
            }
        return false;
    });
    for (const CElementInst* symbol = movie.GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext()) {
        // A library symbol's own id belongs to the Symbol space, not to the counter of placed
        // elements.
        visit(IdSpace::Symbol, symbol->m_elementId);
        VisitRefs(*symbol, visit);
    }
    for (const CShapeModel* shape = movie.GetShapes().GetHead(); shape; shape = shape->GetNext())
        visit(IdSpace::Shape, shape->m_id);
    for (const CTextField* text = movie.GetTexts().GetHead(); text; text = text->GetNext())
        visit(IdSpace::Text, text->m_id);
    for (const CBitmapItem* bitmap = movie.GetBitmaps().GetHead(); bitmap; bitmap = bitmap->GetNext())
        visit(IdSpace::Bitmap, bitmap->m_id);
    for (const CSoundItem* sound = movie.GetSounds().GetHead(); sound; sound = sound->GetNext())
        visit(IdSpace::Sound, sound->m_id);
    for (const CFillStyle* fill = movie.GetFillStyles().GetFirst(); fill; fill = fill->GetNext())
        visit(IdSpace::Bitmap, fill->m_bitmapId);
    for (const CLibFolder* folder = movie.GetNextFolder(nullptr); folder; folder = movie.GetNextFolder(folder))
        visit(IdSpace::Folder, folder->GetId());
}

// Returns the movie's counter itself, so that callers can change it in place. The Symbol space is
// counted by m_symbolCount.
int& CounterOf(CMovieModel& movie, IdSpace space)
{
    switch (space) {
    case IdSpace::Timeline:
        return movie.m_lastTimelineId;
    case IdSpace::Shape:
        return movie.m_lastShapeId;
    case IdSpace::Text:
        return movie.m_lastTextId;
    case IdSpace::Bitmap:
        return movie.m_lastBitmapId;
    case IdSpace::Sound:
        return movie.m_lastSoundId;
    case IdSpace::Folder:
        return movie.m_lastFolderId;
    case IdSpace::Symbol:
        break;
    }
    return movie.m_symbolCount;
}

int TopOf(IdSpace space)
{
    return space == IdSpace::Timeline ? CMovieModel::MaxTimelineId : INT_MAX;
}

std::unordered_set<int> IdsInUse(const CMovieModel& movie, IdSpace space)
{
    std::unordered_set<int> used;
    ForEachIdInUse(
        movie,
        [&](IdSpace of, int id) {
            if (of == space)
                used.insert(id);
        },
        [](uint32_t) {});
    return used;
}

} // namespace

void RaiseIdCounters(CMovieModel& movie)
{
    // A counter is only ever raised here. A timeline id above MaxTimelineId can lift its counter
    // past the top, which is why the functions below compare with the top instead of testing for
    // equality.
    const auto raise = [&movie](IdSpace space, int id) {
        int& counter = CounterOf(movie, space);
        counter = std::max(counter, id);
    };
    // Ids above the last one that the element counter gives cannot meet a
    // new one.
    const auto raiseElement = [&movie](uint32_t id) {
        if (id <= CMovieModel::MaxElementId)
            movie.m_lastElementId = std::max(movie.m_lastElementId, id);
    };
    ForEachIdInUse(movie, raise, raiseElement);
    for (IdSpace space : {IdSpace::Timeline, IdSpace::Shape, IdSpace::Text, IdSpace::Bitmap, IdSpace::Sound,
                          IdSpace::Folder, IdSpace::Symbol}) {
        // A negative counter with no ids to raise it becomes 0, so the first id taken is 1.
        int& counter = CounterOf(movie, space);
        counter = std::max(counter, 0);
    }
    // Scenes are timelines: no more were ever made than timeline ids.
    movie.m_sceneCount = std::clamp(movie.m_sceneCount, 0, CMovieModel::MaxTimelineId);
}

int TakeNextId(CMovieModel& movie, IdSpace space)
{
    int& last = CounterOf(movie, space);
    const int top = TopOf(space);
    // Below the top no search is made, and the increment cannot overflow.
    if (last < top)
        return ++last;
    // With ids 1, 2 and 4 in use this gives 3. The counter stays where it is, so the new item must
    // be in the movie before the next call, or that call returns the same id.
    const std::unordered_set<int> used = IdsInUse(movie, space);
    int id = 1;
    while (used.count(id))
        ++id;
    return id <= top ? id : 0;
}

bool HasFreeIds(CMovieModel& movie, IdSpace space, uint64_t count)
{
    const int last = std::max(CounterOf(movie, space), 0);
    const int top = TopOf(space);
    // The ids above the counter come first, then those below it that
    // nothing uses.
    const uint64_t above = last < top ? static_cast<uint64_t>(top - last) : 0;
    // Enough room above the counter answers without walking the movie.
    if (above >= count)
        return true;
    const int below = std::min(last, top);
    uint64_t usedBelow = 0;
    // The set holds an id once however often it is named, and the range test leaves out ids that
    // below does not count, so the subtraction cannot go under zero. With top 10, counter 8 and
    // ids 1 to 7 in use, 2 + 8 - 7 leaves 3 free.
    for (const int id : IdsInUse(movie, space))
        usedBelow += id >= 1 && id <= below;
    return above + static_cast<uint64_t>(below) - usedBelow >= count;
}

int NextNumber(int count)
{
    return count < INT_MAX ? count + 1 : count;
}
