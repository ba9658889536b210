/*
 * Builds and queries a per-thread index from items to the frames that show them. ItemIndexOf
 * rereads it when the movie or the structure epoch differs; Read lists the non-empty frames in
 * movie order, then fills each one's sorted keys. FramesShowing searches those keys, and Reread
 * refreshes chosen frames without a new walk.
 */
#include "model/movie/ItemIndex.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/StructureEpoch.h"
#include "model/movie/TimelineModel.h"
#include "platform/TwoThreads.h"

#include <algorithm>

namespace {

void ReadItems(CItemIndex::CFrameItems& f)
{
    f.items.clear();
    for (const CElementInst* e = f.frame->GetElements().GetHead(); e; e = e->GetNext())
        for (const CElementRef* r = e->GetRefs().GetHead(); r; r = r->GetNext())
            f.items.push_back(CItemIndex::Key(r->m_kind, r->m_id));
    // Keys order by kind, then id. The sort must precede unique, which drops only neighbours, and
    // FramesShowing's binary search relies on it.
    std::sort(f.items.begin(), f.items.end());
    f.items.erase(std::unique(f.items.begin(), f.items.end()), f.items.end());
}

} // namespace

void CItemIndex::Read(const CMovieModel& movie)
{
    // Taken before the walk: a change made meanwhile is read next time.
    m_epoch = StructureEpoch();
    m_movie = &movie;
    m_frames.clear();
    movie.ForEachTimeline([&](CTimelineModel& timeline) {
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
                if (!frame->IsEmpty())
                    m_frames.push_back({&timeline, layer, frame, {}});
        return false;
    });
    // Frames hold about a hundred elements at most in a busy movie.
    constexpr size_t MinSharedFrames = 64;
    // ReadItems writes only to the entry it is given, so the two threads need no lock; m_frames
    // must not grow meanwhile.
    ForEachOnTwoThreads(m_frames, MinSharedFrames, ReadItems);
    m_read = true;
}

// The pointers go into m_frames: Reread keeps them valid, but the next Read does not.
std::vector<const CItemIndex::CFrameItems*> CItemIndex::FramesShowing(const std::vector<uint64_t>& keys) const
{
    std::vector<const CFrameItems*> frames;
    for (const CFrameItems& f : m_frames)
        if (std::any_of(keys.begin(), keys.end(),
                        [&](uint64_t key) { return std::binary_search(f.items.begin(), f.items.end(), key); }))
            frames.push_back(&f);
    return frames;
}

void CItemIndex::Reread(std::vector<const CFrameModel*> frames)
{
    std::sort(frames.begin(), frames.end());
    for (CFrameItems& f : m_frames)
        if (std::binary_search(frames.begin(), frames.end(), f.frame))
            ReadItems(f);
    m_epoch = StructureEpoch();
}

CItemIndex& ItemIndexOf(const CMovieModel& movie)
{
    // The stage's thread asks; a worker thread that reads a movie of its own
    // keeps its own.
    thread_local CItemIndex index;
    if (!index.m_read || index.m_movie != &movie || index.m_epoch != StructureEpoch())
        index.Read(movie);
    return index;
}
