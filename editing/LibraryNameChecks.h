#pragma once

// The checks that the name and linkage dialogs run before they hand a name to
// the command layer. Library names (symbols, bitmaps and sounds alike) and
// folder, scene and layer names are unique without regard to case. Their
// messages are in the editing module's string list.

#include "editing/EditingStrings.h"
#include "platform/String.h"

class CLinkageInfo;
class CMovieModel;
class CTimelineModel;

// What the rename dialog renames.
enum class CNameKind { LibraryItem = 1, Layer = 2, Scene = 3, LibraryFolder = 4 };

// The message that refuses newName for a thing of the kind now called
// oldName, or 0 when it may be taken. A name equal to the old one is taken
// as it is; otherwise a name of blanks is refused, and the name as typed is
// checked against every name of its kind, the old one included, so that a
// change of letter case alone is refused too. Layers are checked in the
// timeline, the others in the movie; a missing one checks nothing.
UINT CheckNewName(CNameKind kind, const CString& oldName, const CString& newName, const CMovieModel* movie,
                  const CTimelineModel* timeline);

// Whether the identifier may be given to the item whose linkage in the
// movie is `own` (null for an item the movie does not hold): it is not
// empty, and no other linked item of the movie (symbol, bitmap or sound)
// has it, whether or not it is the item's own. Identifiers that differ in
// letter case are different.
bool IsLinkageIdentifierUnique(const CMovieModel& movie, const CLinkageInfo* own, const CString& identifier);
