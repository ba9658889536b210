#pragma once

// The current timeline and the edit path: the chain from a scene through
// the symbols opened for editing to the timeline being edited.

#include "model/movie/TimelineModel.h"

class CItemRef;
class CString;

// Makes the timeline current on layer 1 (or the first) and frame 1.
CTimelineModel* SetCurrentTimeline(CTimelineModel* timeline);
// The timeline with the id (any kind) becomes current and the path's end:
// appended after the end, or as the only level after the scene. With reset
// the path is rebuilt: a scene alone, or a symbol after the path's scene.
// An appended level records the element of the level before that it was
// opened from; a group given none is opened through the first element that
// shows it, with the groups around it (OpenGroupsThroughElements). Null
// when no timeline has the id.
CTimelineModel* OpenTimeline(int timelineId, bool append, bool reset, const CEditPathOpening& openedFrom = {});
// The path ends at the first level with exactly this name, which becomes
// current; nothing for a name no level has.
void GoToEditPathLevel(const CString& name);
// Opens the symbol of the element the reference addresses, appended to the
// path; null when it shows no symbol.
CTimelineModel* EditItemRefSymbol(const CItemRef* ref);
// Opens the symbol of the first selected instance; the caller repaints.
CTimelineModel* EditSymbolInPlace();
// Opens the library symbol (library id) as the only level after the scene.
void EditLibrarySymbol(int libraryId, int itemKind);
// The timeline that became current is shown on the stage, fitted anew and
// rebuilt, as an undo step of its own (undo comes back out); false for null.
bool ShowEditedTimeline(CTimelineModel* timeline);
