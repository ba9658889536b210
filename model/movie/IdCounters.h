#pragma once

// The movie's id counters against the ids in use. A counter read from a file
// may stand below the ids that the file's items hold, or at the top of its
// range: a new item must still take an id that nothing in the movie uses.

#include <cstdint>

class CMovieModel;

// The id spaces that the counters give ids from.
enum class IdSpace { Timeline, Shape, Text, Bitmap, Sound, Folder, Symbol };

// Raises every id counter to the highest id of its space that the movie's
// items hold or its elements, styles and frames name.
void RaiseIdCounters(CMovieModel& movie);

// The id that the next item of the space takes: one above the counter, which
// keeps it; once the counter is at the top of its range (MaxTimelineId for
// timelines), the lowest id that the movie does not use, or 0 when every id
// of the range is in use.
int TakeNextId(CMovieModel& movie, IdSpace space);

// Whether count more ids of the space can be taken, each call of TakeNextId
// giving one.
bool HasFreeIds(CMovieModel& movie, IdSpace space, uint64_t count);

// The number after count, for default names; count itself at the top.
int NextNumber(int count);
