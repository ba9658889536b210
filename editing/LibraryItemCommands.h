#pragma once

// Library items: deleting and renaming them, placing instances of them and
// dropping them on the stage, and the library's folder tree.

#include "platform/String.h"

#include <memory>

class CElementInst;
class CLayerModel;
class CLibFolder;
class CMovieModel;
class CSoundItem;
class CTimelineModel;

// Deletes a symbol or text entry (kinds 2, 3, 4, 7, 8; library id), a sound
// (5; sound id) or a bitmap (6; bitmap id). An item still in use is kept,
// after telling the user why. Whether the item was deleted; the caller
// records the undo step.
bool DeleteLibraryItem(int id, int itemKind);
// Renames the item, its symbol timeline and its instances, as one undo step.
void RenameLibraryItem(int id, int itemKind, const CString& name);
CSoundItem* FindSound(int soundId);
// The sound's id in the current movie; 0 without a movie.
int AddSoundToMovie(std::unique_ptr<CSoundItem> sound);

// A new element (not placed) showing the library entry at (x, y); null for
// an unknown entry.
std::unique_ptr<CElementInst> NewLibraryItemInstance(int libraryId, double x, double y);
// Places an instance on the layer's frame at the playhead (the current
// layer's without a layer), made a keyframe, or, with snapToKeyframe, on the
// keyframe at or before it. The element, or null (after telling the user
// when there is no keyframe to snap to).
CElementInst* PlaceLibraryItem(int libraryId, double x, double y, bool snapToKeyframe, CLayerModel* layer = nullptr);
// A new element (not placed) as NewLibraryItemInstance makes it, with the
// template's matrix and scales.
std::unique_ptr<CElementInst> NewLibraryItemInstanceLike(int libraryId, double x, double y, const CElementInst& model);
// An instance of the library symbol inside the timeline would make a symbol
// contain itself (drawing and export would recurse without end): message
// 179 and true. False for a timeline that may hold it.
bool RefuseInstanceInsideItself(const CMovieModel& movie, const CElementInst& entry, const CTimelineModel& into);
// A library item dropped on the stage at a point in view pixels: symbols
// and texts (library id) are placed and selected, a sound (sound id) becomes
// the frame's sound, a bitmap (bitmap id) a rectangle filled with it. One
// undo step when something was placed (and then true); placements inside
// another user action fold into its step.
bool PlaceLibraryItemOnStage(int id, int itemKind, double viewX, double viewY);

// The library folder tree, each change an undo step of its own (or part of
// the library command's step that runs it). A folder is deleted with its
// whole subtree, and the Library pane shows the movie again; a moved folder
// becomes the last child of its new parent (null: the top level), and the
// caller refreshes the pane.
void DeleteLibraryFolder(CLibFolder* folder);
void MoveLibraryFolder(CLibFolder* folder, CLibFolder* newParent);
