#pragma once

// A group reached without an element (from the Movie Explorer, a found
// item, an item's uses, or a path read from a file that recorded no
// element, or one that does not show the group) is opened through one, as
// a double-click on it opens it, so that a write inside changes what that
// element shows alone.

#include "model/movie/MovieModel.h"

#include <vector>

class CElementInst;
class CTimelineModel;

// The edit path down to the group: the levels of `before` up to the last
// one that shows the group, else a scene or symbol that holds it through
// the groups between, each group opened from the first element of the
// level before at that level's current frame that shows it; where that
// frame has none, the first frame that has one becomes the level's current
// frame. A symbol found so is opened after the scene `before` starts with.
// Empty when no element of the movie shows the group.
std::vector<CMovieModel::CEditPathLevel> PathThroughElements(CMovieModel& movie,
                                                             const std::vector<CMovieModel::CEditPathLevel>& before,
                                                             CTimelineModel& group);

// Whether a write at the end of the path, were it the edit path, could
// change only what the opened elements show: false, after telling the user,
// when a group on it would need a copy and no timeline id is free. The
// movie is left as it was.
bool CanOwnEditPath(CMovieModel& movie, const std::vector<CMovieModel::CEditPathLevel>& levels);

// The element of the level before the group on the path that the opening
// names, when it shows the group; null otherwise.
CElementInst* ElementOpenedFrom(const CTimelineModel& outer, const CTimelineModel& group,
                               const CEditPathOpening& opening);

// The path walked from its head, a scene: each timeline once, a scene at
// the head alone, and each group opened through an element of the level
// before it that shows it. A group whose opening names no such element (an
// older file records none) is opened through one as above; one that
// elements show, none of them reachable so, ends the path before it; one
// that no element shows stays as it was opened, as a write inside reaches
// nothing else.
std::vector<CMovieModel::CEditPathLevel> OpenGroupsThroughElements(CMovieModel& movie,
                                                                   const std::vector<CMovieModel::CEditPathLevel>& levels);
