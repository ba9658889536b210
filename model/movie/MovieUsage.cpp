/*
 * Answers which parts of a movie use a given symbol, sound or bitmap. Symbol and sound searches
 * walk the timelines, which fill in the references, and the movie then stamps itself on them;
 * bitmap searches test shapes or graphic timelines and give back ids. The find methods report one
 * hit, while the collect methods append to the caller's vector and return how many entries they
 * added.
 */
#include "model/movie/ItemRef.h"
#include "model/movie/MovieModel.h"

int CMovieModel::FindSymbolInstance(int elementKind, int id, CItemRef* ref)
{
    int found = 0;
    // The assignment inside the test keeps the timeline's own non-zero result for the caller, and
    // a true answer ends the walk before a later timeline can overwrite it.
    ForEachTimeline([&](const CTimelineModel& t) { return (found = t.FindSymbolInstance(elementKind, id, ref)) != 0; });
    if (found && ref)
        ref->SetMovie(this);
    return found;
}

int CMovieModel::FindSoundUse(int soundId, CItemRef* ref)
{
    int found = 0;
    ForEachTimeline([&](const CTimelineModel& t) { return (found = t.FindSoundUse(soundId, ref)) != 0; });
    if (found && ref)
        ref->SetMovie(this);
    return found;
}

int CMovieModel::FindShapeUsingBitmap(int bitmapId, int* shapeId) const
{
    // shapeId is written only on a hit, so the caller must test the result before reading it.
    const CShapeModel* shape = m_shapes.FindIf([&](const CShapeModel& s) { return s.UsesBitmap(bitmapId, *this); });
    if (!shape)
        return 0;
    *shapeId = shape->m_id;
    return 1;
}

bool CMovieModel::FindGraphicUsingBitmap(int bitmapId, int* timelineId) const
{
    const CTimelineModel* graphic =
        m_timelines[GraphicList].FindIf([&](const CTimelineModel& t) { return t.UsesBitmap(bitmapId, *this); });
    if (!graphic)
        return false;
    *timelineId = graphic->m_id;
    return true;
}

int CMovieModel::CollectGraphicsUsingBitmap(int bitmapId, std::vector<int>& ids) const
{
    int count = 0;
    for (const CTimelineModel* t = m_timelines[GraphicList].GetHead(); t; t = t->GetNext()) {
        if (t->UsesBitmap(bitmapId, *this)) {
            ids.push_back(t->m_id);
            ++count;
        }
    }
    return count;
}

int CMovieModel::CollectSymbolInstances(int elementKind, int id, std::vector<CItemRef>& refs)
{
    const size_t before = refs.size();
    ForEachTimeline([&](const CTimelineModel& t) {
        t.CollectSymbolInstances(elementKind, id, refs);
        return false;
    });
    // Entries the caller already had keep their movie: with 3 before and 2 found, only indexes 3
    // and 4 are stamped and 2 is returned.
    for (size_t i = before; i < refs.size(); ++i)
        refs[i].SetMovie(this);
    return static_cast<int>(refs.size() - before);
}

int CMovieModel::CollectSoundFrames(int soundId, std::vector<CItemRef>& refs)
{
    const size_t before = refs.size();
    ForEachTimeline([&](const CTimelineModel& t) {
        t.CollectSoundFrames(soundId, refs);
        return false;
    });
    for (size_t i = before; i < refs.size(); ++i)
        refs[i].SetMovie(this);
    return static_cast<int>(refs.size() - before);
}
