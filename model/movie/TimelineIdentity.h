#pragma once

// A timeline as a view or a pane remembers it across refreshes: by its movie,
// kind and id, never by its address. Undo rebuilds the movie in the same
// memory, so an address can come back holding another timeline, or the same
// timeline with other contents. The movie object itself stays through undo.

#include "model/movie/TimelineModel.h"

struct CTimelineIdentity
{
    const CMovieModel* movie = nullptr;
    int kind = -1;
    int id = -1;

    // No timeline gives the empty identity, which no timeline has.
    static CTimelineIdentity Of(const CMovieModel* movie, const CTimelineModel* timeline)
    {
        return timeline ? CTimelineIdentity{movie, timeline->m_kind, timeline->m_id} : CTimelineIdentity{};
    }
    bool IsEmpty() const { return kind == -1; }
    bool operator==(const CTimelineIdentity&) const = default;
};
