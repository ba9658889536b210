#pragma once

// The Library pane's commands on the library tree: folders, moves, copies,
// deletion, symbol kinds and linkage. Each is one user action: it runs in an
// edit scope, which records one undo step when the library changed and none
// when it did not, and refreshes the panes once. The pane only collects the
// rows and the input.
//
// Items are named by the library item type (element kinds 2 group, 3 button,
// 4 movie clip, 7 text, 8 graphic with the library id; 5 sound, 6 bitmap with
// their ids; 64 folder with the folder id).

#include "platform/String.h"

#include <vector>

class CLibFolder;
class CLinkageInfo;
class CMovieModel;

constexpr int LibraryFolderType = 64;

struct CLibraryItemKey
{
    int type = 0;
    int id = 0;
    bool operator==(const CLibraryItemKey&) const = default;
};

// Lookups in a movie; a folder id of 0 is the top level.
CLibFolder* FindLibraryFolder(const CMovieModel& movie, int folderId);
// The folder that holds the item: 0 at the top level, -1 when the movie has
// no such item. Library symbols keep their folder in the entry's folder id.
int GetLibraryItemFolder(const CMovieModel& movie, CLibraryItemKey item);
CString GetLibraryItemName(const CMovieModel& movie, CLibraryItemKey item);
// The item's linkage; null for folders and missing items.
CLinkageInfo* FindLibraryItemLinkage(const CMovieModel& movie, CLibraryItemKey item);
// A folder is open or closed; both stored flags follow.
bool IsLibraryFolderClosed(const CLibFolder& folder);
void SetLibraryFolderClosed(CLibFolder& folder, bool closed);

// Opens every closed folder above the item, so that its row shows; whether
// the movie holds the item. Opening is view state: no undo step.
bool OpenLibraryFoldersAbove(CMovieModel& movie, CLibraryItemKey item);

// A new folder in the parent folder (0: the top level), which is opened. The
// new folder's id; 0 without a movie.
int NewLibraryFolder(int parentFolderId);
bool RenameLibraryFolder(int folderId, const CString& name);

// Deletes the items and the folders. A folder goes with its sub-folders only
// when no item lies below it; otherwise it stays, and the user is told once.
// An item in use stays (the user is told why). Whether anything was deleted.
bool DeleteLibraryItems(const std::vector<CLibraryItemKey>& items);

// Files the items into the folder (0: the top level) and opens it. Rows
// inside another moved folder go with it. Nothing moves when the target is
// not a folder, when a moved folder is the target or lies above it, or, for
// a folder target, when it already holds one of the items. Whether anything
// moved.
bool MoveLibraryItems(const std::vector<CLibraryItemKey>& items, int targetFolderId);

// "<name> copy", or "<name> copy 1", "<name> copy 2", ...: the first that no
// library item bears, letter case ignored.
CString MakeDuplicateName(const CMovieModel& movie, const CString& name);
// Copies of the items (folders are not copied) in their folders, each right
// after its source, with its own timeline, shapes, texts and groups, and
// without linkage, so that the copy is independent of the source and exports
// no second identifier.
// The keys of the copies.
std::vector<CLibraryItemKey> DuplicateLibraryItems(const std::vector<CLibraryItemKey>& items);

// A button, movie clip or graphic symbol becomes one of the other two (new
// kind 3, 4 or 8), and so does every placed instance of it. Whether it
// changed.
bool ChangeSymbolKind(int libraryId, int newKind);

// The item's linkage becomes the given one; whether it changed.
bool SetLibraryItemLinkage(CLibraryItemKey item, const CLinkageInfo& linkage);

// The library clipboard of the workspace takes the items (folders are
// skipped); no undo step.
void CopyLibraryItems(const std::vector<CLibraryItemKey>& items);
bool CanPasteLibraryItems();
// Merges the library clipboard into the current movie; whether it added
// anything (items the movie holds already are not added again).
bool PasteLibraryItems();
