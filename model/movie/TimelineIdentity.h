#pragma once

// A timeline as a view or a pane remembers it across refreshes: by its
// movie's number, its kind and its id, never by an address. Undo rebuilds
// the movie (in the same memory, as a rule), so an address can come back
// holding another timeline, or the same timeline with other contents; the
// movie keeps its number through undo, and numbers are never reused.

#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

struct CTimelineIdentity
{
    int movie = 0;
    int kind = -1;
    int id = -1;

    // No timeline gives the empty identity, which no timeline has.
    static CTimelineIdentity Of(const CMovieModel* movie, const CTimelineModel* timeline)
    {
        return timeline ? CTimelineIdentity{movie ? movie->m_movieNumber : 0, timeline->m_kind, timeline->m_id}
                        : CTimelineIdentity{};
    }
    bool IsEmpty() const { return kind == -1; }
    bool operator==(const CTimelineIdentity&) const = default;
};
