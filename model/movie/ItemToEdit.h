#pragma once

// Elements show shapes, texts and group timelines by id, and the roads that
// copy elements keep those ids: the keyframes Insert Keyframe, Convert to
// Keyframe and Paste Frames make, duplicated scenes and symbols, Group and
// Convert to Symbol, a copy dragged with Ctrl and a paste. Such an item is
// shared until it is edited: a write through one element must change only
// what that element shows. Symbols stay shared, their instances show one
// timeline by design.

#include <vector>

class CDisplayItem;
class CElementInst;
class CMovieModel;
class CTimelineModel;
struct CEditPathOpening;

// Call before writing in place the shape, text or group timeline (kind
// CElementRef::Shape, Text or Group, and id) that the element shows. When
// any element other than the edited one and its own copies (the copies of
// it on its keyframe's plain frames, or, for such a copy, the keyframe
// element it copies and that element's other copies) shows the item too,
// the two sides stop sharing it:
// - a text is copied for the edited side, the copy listed in the library
//   right after the text's item, whose name the elements take;
// - a shape or a group's timeline is copied for the other side, so that
//   what the caller already holds (the shape's parts and edges, the entered
//   group's timeline on the edit path) stays the item written.
// Inside a group opened from the stage, the group's timeline is first made
// the opened element's own in the same way. Returns the id the element
// shows afterwards; 0 when it does not show the item.
int OwnItemToEdit(CMovieModel& movie, CElementInst& element, int kind, int id);

// The same for many writes of one action (a selection recoloured), in one
// walk of the movie; edited elements that show one item keep sharing it.
struct CItemToEdit
{
    CElementInst* element;
    int kind;
    int id;
};
// False when a group's copy found no free timeline id (the user was told):
// that group stays shared.
bool OwnItemsToEdit(CMovieModel& movie, const std::vector<CItemToEdit>& items);

// The same for the shape that a display item of the current timeline shows.
void OwnShapeOfItem(const CDisplayItem& item, int shapeId);

// A group timeline copied for the elements on the other side of the edit
// path's groups: id the opened element keeps, copyId the others show now.
struct COwnedGroup
{
    int id;
    int copyId;
};
struct COwnedGroups
{
    std::vector<COwnedGroup> copies;
    // The movie's timeline counter before and after the copies.
    int lastTimelineIdBefore = 0;
    int lastTimelineIdAfter = 0;
    // A group on the path could not be copied: the movie holds no free
    // timeline id (the user was told).
    bool refused = false;
};

// Before an action that may write the current timeline: when it is a group
// opened from the stage, the groups on the edit path down to it become the
// opened elements' own, the outermost first, as a write into it needs.
// Returns what was copied, for an action that then wrote nothing.
COwnedGroups OwnEditedGroups(CMovieModel& movie);

// Whether a write inside the group, once opened from the element of the
// edit path's end timeline, could change only what the opened elements
// show: false, after telling the user, when a group on the path would need
// a copy and the movie holds no free timeline id. The movie is left as it
// was.
bool CanOwnGroupToOpen(CMovieModel& movie, CTimelineModel& group, const CEditPathOpening& openedFrom);

// Shares again what OwnEditedGroups copied, the innermost first: the
// elements take back the group they showed and the copies are deleted, so
// the movie is as it was.
void ShareOwnedGroupsAgain(CMovieModel& movie, const COwnedGroups& owned);
