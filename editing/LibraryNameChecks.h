#pragma once

// The checks that the name and linkage dialogs run before they hand a name to
// the command layer. Library names (symbols, bitmaps and sounds alike) and
// folder, scene and layer names are unique without regard to case.

#include "platform/String.h"
#include "platform/StringList.h"

class CLinkageInfo;
class CMovieModel;
class CTimelineModel;

#define LIBRARY_NAME_STRINGS(X) \
    X(IDS_NAME_IN_USE, 3094, "This name is already being used,Please input another name!") \
    X(IDS_ENTER_A_NAME, 3095, "Please enter a name.") \
    X(IDS_LINKAGE_NOT_UNIQUE, 141, "You must specify a unique identifier to export or import this symbol") \
    X(IDS_FOLDER_NOT_EMPTY, 197, "One or more folders are not empty and can not be deleted.") \
    X(IDS_DELETE_FOLDER, 198, "Delete Folder")

KESTRAVA_STRING_TABLE(LibraryNames, LIBRARY_NAME_STRINGS)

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
