/*
 * Carries out the library tree's commands on the rows the user chose: folders are created,
 * renamed, moved and deleted, items are moved, duplicated, linked, copied and pasted, and a
 * symbol's kind is changed. A row is a pair of type and id, which small helpers turn into the
 * folder, sound, bitmap or library entry behind it. Changes run inside an edit scope, which is
 * told what to refresh once something has changed. Duplicating a symbol also gives the copy its
 * own shapes, texts and groups, while symbols nested in it stay shared.
 */
#include "editing/LibraryTreeCommands.h"

#include "editing/ClipboardCommands.h"
#include "editing/EditScope.h"
#include "editing/LibraryItemCommands.h"
#include "editing/LibraryNameChecks.h"
#include "model/movie/MovieModel.h"
#include "model/clipboard/ClipContents.h"
#include "model/clipboard/ClipExporter.h"
#include "model/clipboard/PasteMerger.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineKinds.h"
#include "platform/Messages.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr unsigned kTreeChanged = EditRefresh::Library | EditRefresh::Explorer;

bool IsSymbolOrText(int type)
{
    return CElementRef::IsSymbolKind(type) || type == CElementRef::Text;
}

// The entry of a library symbol or text; plain shapes have no row.
CElementInst* FindEntry(const CMovieModel& movie, int libraryId)
{
    CElementInst* entry = movie.FindLibrarySymbol(libraryId);
    return entry && IsSymbolOrText(entry->GetKind()) ? entry : nullptr;
}

// The member of the item that a sound, a bitmap or a library entry keeps in
// the given field; null for folders and missing items.
template <class T>
T* ItemField(const CMovieModel& movie, CLibraryItemKey item, T CSoundItem::*sound, T CBitmapItem::*bitmap,
             T CElementInst::*entry)
{
    // Three member pointers let one lookup serve both the folder id and the linkage. The result
    // points into the movie's own item, so writing through it changes the movie, and it is good
    // only as long as the item exists.
    if (item.type == CElementRef::Sound) {
        CSoundItem* s = movie.FindSound(item.id);
        return s ? &(s->*sound) : nullptr;
    }
    if (item.type == CElementRef::Bitmap) {
        CBitmapItem* b = movie.FindBitmap(item.id);
        return b ? &(b->*bitmap) : nullptr;
    }
    // FindEntry looks at the kind the entry has now, so a key made before ChangeSymbolKind still
    // finds its entry by the library id.
    CElementInst* e = IsSymbolOrText(item.type) ? FindEntry(movie, item.id) : nullptr;
    return e ? &(e->*entry) : nullptr;
}

// Library entries keep their folder id in the entry's reserved number.
int* FolderField(const CMovieModel& movie, CLibraryItemKey item)
{
    return ItemField(movie, item, &CSoundItem::m_folderId, &CBitmapItem::m_folderId, &CElementInst::m_reservedNumber);
}

// Whether `folder` is `inner` or lies above it.
bool Contains(const CLibFolder* folder, const CLibFolder* inner)
{
    // Climbs from inner to the top. A null inner, meaning the top level, lies in no folder, so the
    // answer is false for it.
    for (const CLibFolder* f = inner; f; f = f->GetParent())
        if (f == folder)
            return true;
    return false;
}

// The ids of the folders that hold at least one item.
std::unordered_set<int> FoldersWithItems(const CMovieModel& movie)
{
    std::unordered_set<int> ids;
    // Plain shapes have no row, so they must not make a folder count as filled.
    for (const CElementInst* e = movie.GetLibrarySymbols().GetHead(); e; e = e->GetNext())
        if (IsSymbolOrText(e->GetKind()))
            ids.insert(e->m_reservedNumber);
    for (const CBitmapItem* b = movie.GetBitmaps().GetHead(); b; b = b->GetNext())
        ids.insert(b->m_folderId);
    for (const CSoundItem* s = movie.GetSounds().GetHead(); s; s = s->GetNext())
        ids.insert(s->m_folderId);
    // Number 0 files an item at the top level, which is no folder.
    ids.erase(0);
    return ids;
}

// Searches the folder and its whole subtree, so an item three levels down counts as well. Only
// children are queued, which keeps the folder's own siblings out.
bool HoldsItems(const CLibFolder& folder, const std::unordered_set<int>& withItems)
{
    std::vector<const CLibFolder*> pending{&folder};
    while (!pending.empty()) {
        const CLibFolder* f = pending.back();
        pending.pop_back();
        if (withItems.count(f->GetId()))
            return true;
        for (const CLibFolder* child = f->GetFirstChild(); child; child = child->GetNextSibling())
            pending.push_back(child);
    }
    return false;
}

// Copies of what a duplicated symbol's timeline owns, each copied once.
class CContentCopier
{
public:
    explicit CContentCopier(CMovieModel& movie) : m_movie(movie) {}

    // Changes the references in place, so it must be given the duplicate's timeline; on the
    // original it would turn the original's own content over to the copies. All four loops stop
    // once m_full is set, since the duplicate is then thrown away.
    void CopyInto(CTimelineModel& timeline)
    {
        for (CLayerModel* layer = timeline.GetLayers().GetHead(); layer && !m_full; layer = layer->GetNext())
            for (CFrameModel* frame = layer->GetFrames().GetHead(); frame && !m_full; frame = frame->GetNext())
                for (CElementInst* element = frame->GetElements().GetHead(); element && !m_full;
                     element = element->GetNext())
                    for (CElementRef* ref = element->GetRefs().GetHead(); ref && !m_full; ref = ref->GetNext())
                        if (CopyRef(*ref))
                            element->InvalidateDisplayItem();
    }

    // The reference shows its own copy of a shape, text or group; false for
    // other kinds, for what the movie does not hold, and for a group once
    // the movie holds no free timeline id (Full).
    bool CopyRef(CElementRef& ref)
    {
        // Each kind has its own map from original id to copy id, since a shape and a text may have
        // the same number. If shape 5 is used on three frames and its clone gets id 12, the first
        // use makes the clone and all three references end up at 12.
        std::unordered_map<int, int>* copies = nullptr;
        int copy = 0;
        if (ref.m_kind == CElementRef::Shape) {
            copies = &m_shapes;
            if (!copies->count(ref.m_id))
                if (const CShapeModel* shape = m_movie.FindShape(ref.m_id))
                    copy = m_movie.AddShape(shape->Clone());
        } else if (ref.m_kind == CElementRef::Text) {
            copies = &m_texts;
            if (!copies->count(ref.m_id))
                if (const CTextField* text = m_movie.FindText(ref.m_id))
                    copy = m_movie.AddText(text->Clone());
        } else if (ref.m_kind == CElementRef::Group) {
            copies = &m_groups;
            if (!copies->count(ref.m_id))
                if (const CTimelineModel* group = m_movie.FindTimeline(CTimelineModel::Group, ref.m_id)) {
                    CTimelineModel* groupCopy = m_movie.AddTimeline(group->Clone());
                    if (!groupCopy) {
                        // The failed group is entered in no map, so Discard deletes only copies
                        // that were really added.
                        m_full = true;
                        return false;
                    }
                    // Recorded before the group's content is walked, so a reference to the same
                    // group met on the way finds this copy instead of making another.
                    copy = groupCopy->m_id;
                    (*copies)[ref.m_id] = copy;
                    // Groups can nest, so the copy's content is copied in turn. That may add to
                    // the maps, which is why the lookup in them comes only afterwards.
                    CopyInto(*groupCopy);
                }
        } else {
            // Buttons, movie clips and the like are library items of their own, so the duplicate
            // goes on sharing them with the original.
            return false;
        }
        auto known = copies->find(ref.m_id);
        if (known == copies->end()) {
            // Still 0 when there was nothing to clone; the reference then keeps its old id.
            if (!copy)
                return false;
            known = copies->emplace(ref.m_id, copy).first;
        }
        ref.m_id = known->second;
        return true;
    }

    bool Full() const { return m_full; }

    // Deletes every copy made, for a duplicate that could not be completed.
    void Discard()
    {
        // The keys are the originals' ids and the values the copies' ids; only the values are
        // deleted.
        for (const auto& [id, copy] : m_shapes)
            m_movie.DeleteShape(copy);
        for (const auto& [id, copy] : m_texts)
            m_movie.DeleteText(copy);
        for (const auto& [id, copy] : m_groups)
            m_movie.DeleteTimeline(copy);
    }

    CMovieModel& m_movie;
    std::unordered_map<int, int> m_shapes, m_texts, m_groups;
    // Once set, it stays set: the copier makes nothing more, and its user is expected to call
    // Discard.
    bool m_full = false;
};

// Gives the key of the copy, or an empty key when none was made, which DuplicateLibraryItems
// recognises by its type.
CLibraryItemKey DuplicateItem(CMovieModel& movie, CLibraryItemKey item)
{
    if (item.type == CElementRef::Bitmap || item.type == CElementRef::Sound) {
        const bool bitmap = item.type == CElementRef::Bitmap;
        CBitmapItem* sourceBitmap = bitmap ? movie.FindBitmap(item.id) : nullptr;
        CSoundItem* sourceSound = bitmap ? nullptr : movie.FindSound(item.id);
        if (!sourceBitmap && !sourceSound)
            return {};
        if (bitmap) {
            std::unique_ptr<CBitmapItem> copy = sourceBitmap->Clone();
            copy->m_name = MakeDuplicateName(movie, sourceBitmap->m_name);
            // A linkage identifier has to be unique within the movie, so the copy starts out
            // unlinked.
            copy->m_linkage = CLinkageInfo();
            return {item.type, movie.AddBitmap(std::move(copy), sourceBitmap)};
        }
        std::unique_ptr<CSoundItem> copy = sourceSound->Clone();
        copy->m_name = MakeDuplicateName(movie, sourceSound->m_name);
        copy->m_linkage = CLinkageInfo();
        return {item.type, movie.AddSound(std::move(copy), sourceSound)};
    }
    CElementInst* entry = IsSymbolOrText(item.type) ? FindEntry(movie, item.id) : nullptr;
    if (!entry)
        return {};
    // The copy is owned here until it is added at the end, so the early returns below simply drop
    // it.
    std::unique_ptr<CElementInst> copy = entry->Clone();
    copy->m_itemName = MakeDuplicateName(movie, entry->m_itemName);
    copy->m_linkage = CLinkageInfo();
    CElementRef* ref = copy->GetFirstRef();
    if (CElementRef::IsSymbolKind(ref->m_kind)) {
        const CTimelineModel* symbol = movie.FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id);
        if (!symbol)
            return {};
        // A symbol whose groups the movie has no ids for is not duplicated
        // at all: the ids the copies took are free again.
        const int lastTimelineId = movie.m_lastTimelineId, lastShapeId = movie.m_lastShapeId;
        const int lastTextId = movie.m_lastTextId;
        CTimelineModel* timeline = movie.AddTimeline(symbol->Clone());
        if (!timeline)
            return {};
        // The name is held by the symbol's timeline as well as by its entry, and the two have to
        // agree.
        timeline->m_name = copy->m_itemName;
        // Until this line the cloned entry still refers to the original's timeline.
        ref->m_id = timeline->m_id;
        CContentCopier copier(movie);
        copier.CopyInto(*timeline);
        if (copier.Full()) {
            copier.Discard();
            movie.DeleteTimeline(timeline->m_id);
            // The counters go back only after the copies and the timeline are deleted; while those
            // still held their ids, the same numbers could be given out a second time.
            movie.m_lastTimelineId = lastTimelineId;
            movie.m_lastShapeId = lastShapeId;
            movie.m_lastTextId = lastTextId;
            return {};
        }
    } else if (!CContentCopier(movie).CopyRef(*ref)) {
        // Reached when the entry's text is not in the movie, so there is nothing to copy.
        return {};
    }
    // Values in braces are evaluated from left to right, so the kind is read through ref before
    // copy is handed over.
    return {ref->m_kind, movie.AddLibrarySymbol(std::move(copy), entry)};
}

} // namespace

CLibFolder* FindLibraryFolder(const CMovieModel& movie, int folderId)
{
    // Null stands for the top level as well as for an unknown id; a caller that must tell them
    // apart, as MoveLibraryItems does, looks at the id.
    if (folderId == 0)
        return nullptr;
    for (CLibFolder* f = movie.GetNextFolder(nullptr); f; f = movie.GetNextFolder(f))
        if (f->GetId() == folderId)
            return f;
    return nullptr;
}

// Gives -1 when the item itself does not exist and 0 when it lies at the top level, so callers
// test for a negative number before using the result.
int GetLibraryItemFolder(const CMovieModel& movie, CLibraryItemKey item)
{
    if (item.type == LibraryFolderType) {
        const CLibFolder* folder = FindLibraryFolder(movie, item.id);
        return folder ? folder->GetParentId() : -1;
    }
    const int* field = FolderField(movie, item);
    if (!field)
        return -1;
    // A folder id that names no folder files the item at the top level.
    return FindLibraryFolder(movie, *field) ? *field : 0;
}

CString GetLibraryItemName(const CMovieModel& movie, CLibraryItemKey item)
{
    if (item.type == LibraryFolderType) {
        const CLibFolder* folder = FindLibraryFolder(movie, item.id);
        return folder ? folder->GetName() : CString();
    }
    if (item.type == CElementRef::Sound || item.type == CElementRef::Bitmap)
        return movie.GetItemName(item.type, item.id);
    const CElementInst* entry = FindEntry(movie, item.id);
    return entry ? entry->m_itemName : CString();
}

CLinkageInfo* FindLibraryItemLinkage(const CMovieModel& movie, CLibraryItemKey item)
{
    return ItemField(movie, item, &CSoundItem::m_linkage, &CBitmapItem::m_linkage, &CElementInst::m_linkage);
}

bool IsLibraryFolderClosed(const CLibFolder& folder)
{
    return folder.GetAttribute1() != 0;
}

void SetLibraryFolderClosed(CLibFolder& folder, bool closed)
{
    // Both attributes are set together although only the first is read for the closed state, so
    // the two stay equal.
    folder.SetAttributes(closed ? 1 : 0, closed ? 1 : 0);
}

bool OpenLibraryFoldersAbove(CMovieModel& movie, CLibraryItemKey item)
{
    const int folderId = GetLibraryItemFolder(movie, item);
    if (folderId < 0)
        return false;
    // Opens the folders above the row but not the row itself when that is a folder, and stops
    // before the root, whose state is left alone. No edit scope is opened for this.
    for (CLibFolder* f = FindLibraryFolder(movie, folderId); f && f != &movie.GetRootFolder(); f = f->GetParent())
        SetLibraryFolderClosed(*f, false);
    return true;
}

int NewLibraryFolder(int parentFolderId)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    CEditScope scope(UNDO_CAPTION_LIBRARY_NEW_FOLDER);
    std::unique_ptr<CLibFolder> folder = movie->NewFolder();
    // An unknown parent id is treated like 0: the folder keeps the parent NewFolder gave it.
    if (CLibFolder* parent = FindLibraryFolder(*movie, parentFolderId)) {
        folder->SetParent(parent);
        // Opened so that the new folder's row can be seen.
        SetLibraryFolderClosed(*parent, false);
    }
    // folder is empty once it has been handed over, so the id is read through the pointer that
    // AddFolder returns.
    const int id = movie->AddFolder(std::move(folder))->GetId();
    scope.Changed(kTreeChanged);
    return id;
}

bool RenameLibraryFolder(int folderId, const CString& name)
{
    CMovieModel* movie = GetCurrentMovie();
    CLibFolder* folder = movie ? FindLibraryFolder(*movie, folderId) : nullptr;
    // An unchanged name ends here, before a scope is opened. Whether the name is free is not
    // tested; that is the part of CheckNewName.
    if (!folder || folder->GetName() == name)
        return false;
    CEditScope scope(UNDO_CAPTION_RENAME_LIBRARY_FOLDER);
    folder->SetName(name);
    scope.Changed(kTreeChanged);
    return true;
}

bool DeleteLibraryItems(const std::vector<CLibraryItemKey>& items)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    CEditScope scope(UNDO_CAPTION_LIBRARY_DELETE);
    bool deleted = false;
    // Items first, so that a folder whose items were all chosen too is empty
    // by the time it is reached.
    for (const CLibraryItemKey& item : items)
        if (item.type != LibraryFolderType && DeleteLibraryItem(item.id, item.type))
            deleted = true;
    // Gathered after the items are deleted and before the folders are. Only folders without items
    // are removed, so the set stays right for the whole loop.
    const std::unordered_set<int> withItems = FoldersWithItems(*movie);
    bool refused = false;
    for (const CLibraryItemKey& item : items) {
        // Looked up afresh for each row, because a chosen subfolder may just have been deleted
        // along with its parent; it then gives null and is skipped.
        CLibFolder* folder = item.type == LibraryFolderType ? FindLibraryFolder(*movie, item.id) : nullptr;
        if (!folder)
            continue;
        if (HoldsItems(*folder, withItems)) {
            refused = true;
            continue;
        }
        DeleteLibraryFolder(folder);
        deleted = true;
    }
    // One message is shown, however many folders were refused; the other deletions stand.
    if (refused)
        ShowStringMessageBox(MB_ICONEXCLAMATION, IDS_DELETE_FOLDER, IDS_FOLDER_NOT_EMPTY);
    if (deleted) {
        // Runs once for the whole batch and before the scope is told, so the clean-up belongs to
        // the same step.
        DeleteUnusedShapes();
        scope.Changed(kTreeChanged | EditRefresh::Frames | EditRefresh::StageAll | EditRefresh::SelectionPanes);
    }
    return deleted;
}

bool MoveLibraryItems(const std::vector<CLibraryItemKey>& items, int targetFolderId)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    CLibFolder* target = FindLibraryFolder(*movie, targetFolderId);
    // With id 0 a null target is the top level, which is valid; with another id the folder does
    // not exist.
    if (targetFolderId != 0 && !target)
        return false;
    std::vector<CLibFolder*> movedFolders;
    for (const CLibraryItemKey& item : items)
        if (item.type == LibraryFolderType)
            if (CLibFolder* folder = FindLibraryFolder(*movie, item.id)) {
                // A folder moved into itself or its own subtree would be cut off from the tree.
                // With B inside A, moving A to B refuses the whole command.
                if (Contains(folder, target))
                    return false;
                movedFolders.push_back(folder);
            }
    // What lies inside a moved folder goes with it.
    auto insideMovedFolder = [&](CLibraryItemKey item) {
        // The test uses the folder the row lies in, so a moved folder does not count as inside
        // itself. When folder A and an item in it are both chosen, A is moved and the item keeps
        // its place in A.
        const CLibFolder* holder = FindLibraryFolder(*movie, GetLibraryItemFolder(*movie, item));
        return std::any_of(movedFolders.begin(), movedFolders.end(),
                           [&](const CLibFolder* folder) { return Contains(folder, holder); });
    };
    // The whole list is checked before the first change, so a refusal leaves nothing half moved.
    std::vector<CLibraryItemKey> moved;
    for (const CLibraryItemKey& item : items) {
        const int holder = GetLibraryItemFolder(*movie, item);
        // A negative holder is a row whose item no longer exists; it is passed over and the rest
        // still move.
        if (holder < 0 || insideMovedFolder(item))
            continue;
        // A row that already lies in the target folder refuses the whole move. When the target is
        // the top level, such a row is only left out by the next test.
        if (target && holder == targetFolderId)
            return false;
        if (holder != targetFolderId)
            moved.push_back(item);
    }
    if (moved.empty())
        return false;
    CEditScope scope(UNDO_CAPTION_MOVE_TO_FOLDER);
    // FolderField cannot give null here, because GetLibraryItemFolder has already found the same
    // item's folder number above.
    for (const CLibraryItemKey& item : moved) {
        if (item.type == LibraryFolderType)
            MoveLibraryFolder(FindLibraryFolder(*movie, item.id), target);
        else
            *FolderField(*movie, item) = targetFolderId;
    }
    if (target)
        SetLibraryFolderClosed(*target, false);
    scope.Changed(kTreeChanged);
    return true;
}

CString MakeDuplicateName(const CMovieModel& movie, const CString& name)
{
    // For "Ball" this tries "Ball copy", then "Ball copy 1", "Ball copy 2" and so on until a name
    // is free. A copy of "Ball copy" starts at "Ball copy copy".
    CString candidate = name + " copy";
    for (int n = 1; movie.IsLibraryNameUsed(candidate); ++n)
        candidate.Format("%s copy %d", name.GetString(), n);
    return candidate;
}

std::vector<CLibraryItemKey> DuplicateLibraryItems(const std::vector<CLibraryItemKey>& items)
{
    std::vector<CLibraryItemKey> copies;
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return copies;
    CEditScope scope(UNDO_CAPTION_PLACE_LIBRARY_ITEM);
    // Folder rows are passed over and items that could not be copied are left out, so the result
    // may be shorter than the list given. Each copy is in the movie before the next name is
    // chosen, which keeps the names apart.
    for (const CLibraryItemKey& item : items)
        if (item.type != LibraryFolderType)
            if (const CLibraryItemKey copy = DuplicateItem(*movie, item); copy.type)
                copies.push_back(copy);
    if (!copies.empty())
        scope.Changed(kTreeChanged);
    return copies;
}

bool ChangeSymbolKind(int libraryId, int newKind)
{
    // Only these three kinds can be turned into one another; groups and texts keep theirs.
    auto changeable = [](int kind) {
        return kind == CElementRef::Button || kind == CElementRef::MovieClip || kind == CElementRef::Graphic;
    };
    CMovieModel* movie = GetCurrentMovie();
    CElementInst* entry = movie ? FindEntry(*movie, libraryId) : nullptr;
    CElementRef* ref = entry ? entry->GetFirstRef() : nullptr;
    if (!ref || !changeable(ref->m_kind) || !changeable(newKind) || ref->m_kind == newKind)
        return false;
    // Kept because ref is overwritten below, while the instances still have to be found by the old
    // pair.
    const int oldKind = ref->m_kind, oldId = ref->m_id;
    CTimelineModel* symbol = movie->FindTimeline(ElementKindToTimelineKind(oldKind), oldId);
    if (!symbol)
        return false;
    CEditScope scope(UNDO_CAPTION_SYMBOL_TYPE);
    // Filed under its new kind, the symbol takes a new id: without one it
    // is not detached at all.
    if (!movie->HasTimelineIdsFor(1))
        return false;
    // Noted before the symbol leaves the movie and set again once it is back, so that a symbol
    // open for editing stays the current timeline.
    const bool current = movie->GetCurrentTimeline() == symbol;
    std::unique_ptr<CTimelineModel> detached = movie->DetachTimeline(oldId);
    detached->m_kind = ElementKindToTimelineKind(newKind);
    // The same object goes back in, so symbol stays valid and its m_id is the new id from here on.
    movie->AddTimeline(std::move(detached));
    // The library entry lies outside the timelines, so the walk below would not reach it.
    ref->m_kind = newKind;
    ref->m_id = symbol->m_id;
    if (current)
        movie->SetCurrentTimeline(symbol);
    // Instances inside other symbols are found too. If movie clip 4 becomes a button with id 9,
    // each reference to movie clip 4 becomes one to button 9, while shape 4 is left alone because
    // its kind differs.
    movie->ForEachTimeline([&](CTimelineModel& timeline) {
        for (CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            for (CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
                for (CElementInst* element = frame->GetElements().GetHead(); element; element = element->GetNext())
                    for (CElementRef* r = element->GetRefs().GetHead(); r; r = r->GetNext())
                        if (r->m_kind == oldKind && r->m_id == oldId) {
                            r->m_kind = newKind;
                            r->m_id = symbol->m_id;
                            element->InvalidateDisplayItem();
                        }
        return false;
    });
    scope.Changed(kTreeChanged | EditRefresh::Frames | EditRefresh::StageAll | EditRefresh::Scenes
                  | EditRefresh::SelectionPanes);
    return true;
}

bool SetLibraryItemLinkage(CLibraryItemKey item, const CLinkageInfo& linkage)
{
    CMovieModel* movie = GetCurrentMovie();
    CLinkageInfo* info = movie ? FindLibraryItemLinkage(*movie, item) : nullptr;
    // Folders and missing items have no linkage, and an equal one needs no change, so neither
    // opens a scope. The identifier is taken as given; IsLinkageIdentifierUnique is the check to
    // run beforehand.
    if (!info || info->IsEqual(linkage))
        return false;
    CEditScope scope(UNDO_CAPTION_LIBRARY_LINKAGE);
    *info = linkage;
    scope.Changed(EditRefresh::Library);
    return true;
}

void CopyLibraryItems(const std::vector<CLibraryItemKey>& items)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    CWorkspace& workspace = GetWorkspace();
    // The previous clip is dropped first, so it is gone even if none of the given items can be
    // copied.
    workspace.ClearLibraryClip();
    auto bundle = std::make_unique<CClipBundle>();
    CClipExporter exporter(movie);
    // Folder rows fit neither branch and are left out, as are entries that no longer exist.
    for (const CLibraryItemKey& item : items) {
        if (item.type == CElementRef::Sound || item.type == CElementRef::Bitmap)
            exporter.AddItem(item.type, item.id);
        else if (const CElementInst* entry = IsSymbolOrText(item.type) ? FindEntry(*movie, item.id) : nullptr)
            exporter.AddElement(*entry);
    }
    // Called once, after the last item has been added to the exporter.
    exporter.FillBundle(*bundle);
    workspace.SetLibraryClip(std::move(bundle), movie);
}

bool CanPasteLibraryItems()
{
    // The clip is kept in the workspace and not in a movie, so it can be pasted after another
    // movie has become current.
    return GetWorkspace().GetLibraryClip() != nullptr;
}

bool PasteLibraryItems()
{
    CMovieModel* movie = GetCurrentMovie();
    const CClipBundle* bundle = GetWorkspace().GetLibraryClip();
    if (!movie || !bundle)
        return false;
    auto items = [movie] {
        return movie->GetLibrarySymbols().GetCount() + movie->GetBitmaps().GetCount() + movie->GetSounds().GetCount();
    };
    // The number of items before and after tells whether the paste added something. With 12 before
    // and 12 after, the result is false and no change is reported; with 14 after, it is true.
    const int before = items();
    CEditScope scope(UNDO_CAPTION_PLACE_LIBRARY_ITEM);
    CPasteMerger merger(movie, bundle);
    // Asked before anything is merged, so a movie without enough free timeline ids is left as it
    // was.
    if (!merger.HasTimelineIdsFor({&bundle->GetElements()}))
        return false;
    // Bitmaps and sounds come first, so that the elements pasted after them meet media the merger
    // has already mapped.
    for (const CBitmapItem* b = bundle->GetBitmaps().GetHead(); b; b = b->GetNext())
        merger.MapBitmap(*b);
    for (const CSoundItem* s = bundle->GetSounds().GetHead(); s; s = s->GetNext())
        merger.MapSound(*s);
    for (const CElementInst* e = bundle->GetElements().GetHead(); e; e = e->GetNext())
        merger.PasteElement(*e);
    // Items the movie held already are merged, not added.
    if (items() == before)
        return false;
    scope.Changed(kTreeChanged);
    return true;
}
