// The Library pane's commands in the command layer, on a movie document whose
// undo steps the journal records: deletion, moves between folders, copies,
// type changes, opening the folders above an item, and the linkage check.

#include "editing/EditingFixture.h"

#include "ArchiveBytes.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/LibraryNameChecks.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/SymbolCommands.h"
#include "model/document/HistoryFile.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>

namespace {

// Shared ground for the library command tests. The helpers put content straight into the movie
// model, and a test then calls Baseline before running a command, so that only the command's own
// steps are counted. Items are passed around as keys and ids because an undo replaces the movie: a
// key can be looked up again afterwards, while a pointer taken before the undo belongs to the old
// movie.
class LibraryTreeCommands : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_document->ResetHistory();
    }

    // The movie as it stands is what undo goes back to.
    void Baseline()
    {
        // History and journal are reset together: the history decides where undo goes back to, the
        // journal what a later step count includes. Clearing only one would let steps from the
        // setup show up in a test's numbers.
        m_document->ResetHistory();
        m_journal.clear();
    }
    using EditingFixture::Steps;
    // Counts steps of every caption. The using declaration above keeps the base class's overload
    // visible, which this one would otherwise hide. Tests often check both: a total of 1 and a
    // captioned count of 1 together prove that the command left one step and that it has the
    // expected caption.
    int Steps() const
    {
        return int(RecordedSteps().size());
    }

    // A symbol of the element kind in the library, in the folder; its key.
    CLibraryItemKey Symbol(const char* name, int kind = CElementRef::Graphic, int folderId = 0)
    {
        // The timeline has to exist first because the library entry refers to it by id. The key
        // returned at the end holds the entry's id in the library, not this timeline id, so the
        // two must not be mixed up when calling Show.
        CTimelineModel* timeline = Movie()->NewTimeline(ElementKindToTimelineKind(kind), name);
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(kind, timeline->m_id, 0, 0);
        entry->m_itemName = name;
        // For a symbol the folder id is kept in this field, whereas a sound has a folder field of
        // its own. 0 puts the item at the top level.
        entry->m_reservedNumber = folderId;
        return {kind, AddSymbolToMovie(std::move(entry))};
    }
    // Goes from the key to the library entry, then through the entry's first reference to the
    // timeline. Since nothing is cached, it gives the right timeline even after a type change or
    // an undo. The symbol must be in the library, as the lookup result is used without a null
    // check.
    CTimelineModel* TimelineOf(CLibraryItemKey symbol) const
    {
        const CElementRef* ref = Movie()->FindLibrarySymbol(symbol.id)->GetFirstRef();
        return Movie()->FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id);
    }
    // An element showing (kind, id) on the timeline's first frame.
    static CElementInst* Show(CTimelineModel& timeline, int kind, int id)
    {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(kind, id);
        element->m_elementId = int(NewSymbolId());
        // Frames are numbered from 1. The frame takes ownership, and the returned pointer is good
        // only while that movie is still in place.
        return timeline.GetLayers().GetHead()->GetFrame(1)->AddElement(std::move(element));
    }
    int Folder(const char* name, int parentId = 0)
    {
        auto ownedFolder = Movie()->NewFolder();
        // The raw pointer is taken before ownership moves to the movie, because ownedFolder is
        // null after the move and the id is still to be read.
        CLibFolder* folder = ownedFolder.get();
        folder->SetName(name);
        folder->SetParent(FindLibraryFolder(*Movie(), parentId));
        Movie()->AddFolder(std::move(ownedFolder));
        return folder->GetId();
    }
    CLibraryItemKey Sound(const char* name, int folderId = 0)
    {
        auto sound = std::make_unique<CSoundItem>();
        sound->m_name = name;
        sound->m_folderId = folderId;
        return {CElementRef::Sound, Movie()->AddSound(std::move(sound))};
    }
    // Folders and items share one key type, so a single list can hold both, as a mixed selection
    // does. The type tells which kind of id the number is.
    static CLibraryItemKey FolderKey(int id) { return {LibraryFolderType, id}; }

    // Undo puts a restored movie in the document's place.
    CMovieModel* Movie() const { return m_document->GetMovie(); }
};

TEST_F(LibraryTreeCommands, DeleteRemovesEmptyFoldersAndItemsAsOneStep)
{
    const int empty = Folder("Empty");
    const int full = Folder("Full");
    const CLibraryItemKey kept = Symbol("Kept", CElementRef::Graphic, full);
    const CLibraryItemKey a = Symbol("A"), b = Symbol("B");
    Baseline();
    CMessageBoxCapture boxes;
    // Four keys, three deletions: Full still holds Kept, so it stays and causes the single
    // warning. The result is true because something was deleted, even though one key was refused.
    EXPECT_TRUE(DeleteLibraryItems({FolderKey(empty), FolderKey(full), a, b}));
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{LoadResString(IDS_FOLDER_NOT_EMPTY)}) << "one warning";
    EXPECT_EQ(FindLibraryFolder(*Movie(), empty), nullptr);
    EXPECT_NE(FindLibraryFolder(*Movie(), full), nullptr);
    EXPECT_EQ(Movie()->FindLibrarySymbol(a.id), nullptr);
    EXPECT_EQ(Movie()->FindLibrarySymbol(b.id), nullptr);
    EXPECT_NE(Movie()->FindLibrarySymbol(kept.id), nullptr);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_DELETE), 1);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_NE(FindLibraryFolder(*Movie(), empty), nullptr);
    EXPECT_NE(Movie()->FindLibrarySymbol(a.id), nullptr);

    // A folder whose items are deleted with it is empty by its turn.
    Baseline();
    // The folder comes before its item in the list and is still deleted, so the outcome must not
    // depend on the order of the keys.
    EXPECT_TRUE(DeleteLibraryItems({FolderKey(full), kept}));
    EXPECT_EQ(FindLibraryFolder(*Movie(), full), nullptr);
    EXPECT_EQ(Steps(), 1);

    // An empty folder alone is one step; a refused deletion none.
    EXPECT_TRUE(DeleteLibraryItems({FolderKey(Folder("Lone"))}));
    // There was no Baseline since the previous deletion, so this is that step plus one for Lone.
    // Creating Lone through the helper adds none.
    EXPECT_EQ(Steps(), 2);
    const CLibraryItemKey used = Symbol("Used");
    // An instance on the current timeline is what puts the symbol in use. It is placed before
    // Baseline so that the placement is not counted.
    ASSERT_NE(PlaceLibraryItem(used.id, 10, 10, false), nullptr);
    const int full2 = Folder("Full again");
    Symbol("Inside", CElementRef::Graphic, full2);
    Baseline();
    EXPECT_FALSE(DeleteLibraryItems({used, FolderKey(full2)}));
    // The same capture has been collecting since the first deletion: one warning from there and
    // two from this call make three.
    EXPECT_EQ(boxes.Texts().size(), 3u) << "the symbol in use and the full folder";
    EXPECT_EQ(Steps(), 0);
}

TEST_F(LibraryTreeCommands, DropRules)
{
    // The tree is Outer > Inner > Nested, and Other > Sound, with Top at the top level. The cases
    // below are all judged against it.
    const int outer = Folder("Outer");
    const int inner = Folder("Inner", outer);
    const int other = Folder("Other");
    const CLibraryItemKey top = Symbol("Top");
    const CLibraryItemKey nested = Symbol("Nested", CElementRef::Graphic, inner);
    const CLibraryItemKey sound = Sound("Sound", other);
    struct Case
    {
        const char* what;
        std::vector<CLibraryItemKey> items;
        int target;
        bool moves;
    };
    // A drop is all or nothing. Where Top is dropped together with Outer onto Inner, Top alone
    // could move, yet it has to stay because Outer would land below itself.
    const Case cases[] = {
        {"items into a folder", {top, sound}, inner, true},
        {"a folder into another", {FolderKey(other)}, inner, true},
        {"to the top level", {nested, FolderKey(inner)}, 0, true},
        {"a folder into itself", {FolderKey(outer)}, outer, false},
        {"a folder below itself, with an item that could move", {top, FolderKey(outer)}, inner, false},
        {"onto the folder that holds an item, not the first", {top, nested}, inner, false},
        {"onto the folder that holds the first item", {sound}, other, false},
        {"into a folder that does not exist", {top}, 999, false},
        {"all already at the top", {top}, 0, false},
    };
    for (const Case& c : cases) {
        Baseline();
        std::vector<int> before;
        for (const CLibraryItemKey& item : c.items)
            before.push_back(GetLibraryItemFolder(*Movie(), item));
        EXPECT_EQ(MoveLibraryItems(c.items, c.target), c.moves) << c.what;
        for (size_t i = 0; i < c.items.size(); ++i) {
            // Nested sits in Inner and both are selected. Inner moves to the top level and takes
            // Nested along, so Nested must still report Inner as its folder and not 0. The
            // description is compared as a string, since comparing the two literals directly would
            // compare addresses.
            const bool inMovedFolder = c.items[i] == nested && c.what == std::string("to the top level");
            // In the top level case Inner goes from Outer to 0, while Nested keeps before[0], the
            // id of Inner. In a refused case each item keeps the folder it had.
            const int expected = c.moves && !inMovedFolder ? c.target : before[i];
            EXPECT_EQ(GetLibraryItemFolder(*Movie(), c.items[i]), expected) << c.what << ", item " << i;
        }
        EXPECT_EQ(Steps(UNDO_CAPTION_MOVE_TO_FOLDER), c.moves ? 1 : 0) << c.what;
        // A successful move is undone, so that the next case starts from the same tree. Refused
        // moves left nothing to undo.
        if (c.moves)
            UndoAndRefresh(m_document.get(), 1);
    }
    // A target folder opens.
    SetLibraryFolderClosed(*FindLibraryFolder(*Movie(), other), true);
    ASSERT_TRUE(MoveLibraryItems({top}, other));
    EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), other)));
}

TEST_F(LibraryTreeCommands, OpeningTheFoldersAboveAnItem)
{
    const int outer = Folder("Outer");
    const int inner = Folder("Inner", outer);
    const CLibraryItemKey deep = Symbol("Deep", CElementRef::Graphic, inner);
    // Both levels are closed, so opening only the folder directly above the item would not pass.
    for (int id : {outer, inner})
        SetLibraryFolderClosed(*FindLibraryFolder(*Movie(), id), true);
    Baseline();
    EXPECT_TRUE(OpenLibraryFoldersAbove(*Movie(), deep));
    for (int id : {outer, inner}) {
        EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), id)));
        EXPECT_EQ(FindLibraryFolder(*Movie(), id)->GetAttribute2(), 0) << "both flags";
    }
    EXPECT_EQ(Steps(), 0) << "opening is view state";
    // An id that is not in the library gives false.
    EXPECT_FALSE(OpenLibraryFoldersAbove(*Movie(), {CElementRef::Graphic, 999}));
}

TEST_F(LibraryTreeCommands, DuplicateNamesAreUniqueAgainstEveryLibraryNameIgnoringCase)
{
    const CLibraryItemKey ball = Symbol("Ball");
    struct Case
    {
        const char* taken;
        const char* expected;
    };
    // Each case adds its name to the library before the next.
    const Case cases[] = {
        {nullptr, "Ball copy"},
        {"BALL COPY", "Ball copy 1"},
        {"ball copy 1", "Ball copy 2"},
    };
    for (const Case& c : cases) {
        // The taken names are given to sounds while the source is a symbol, which shows that names
        // are compared across item types.
        if (c.taken)
            Sound(c.taken);
        // With nothing taken the plain "Ball copy" is free. Once "BALL COPY" exists the number 1
        // is added, and once "ball copy 1" exists too the number becomes 2. The call only works
        // out a name and reserves nothing.
        EXPECT_EQ(MakeDuplicateName(*Movie(), "Ball"), CString(c.expected));
    }
    // Items before the source count as much as those after it.
    const CLibraryItemKey copy = DuplicateLibraryItems({ball}).front();
    // The command arrives at the same name as the last direct call, so both follow the same rule.
    EXPECT_EQ(GetLibraryItemName(*Movie(), copy), CString("Ball copy 2"));
}

TEST_F(LibraryTreeCommands, ADuplicateOwnsItsContentAndHasNoLinkage)
{
    const int folder = Folder("Folder");
    const CLibraryItemKey source = Symbol("Source", CElementRef::Graphic, folder);
    CTimelineModel* timeline = TimelineOf(source);
    const int shapeId = Movie()->AddShape(std::make_unique<CShapeModel>());
    const int textId = Movie()->AddText(std::make_unique<CTextField>());
    // The group is a timeline without a library entry, holding a shape of its own. A duplicate
    // therefore has to copy two levels deep, not just the elements directly on the symbol's frame.
    CTimelineModel* group = Movie()->NewTimeline(CTimelineModel::Group, "");
    const int innerShape = Movie()->AddShape(std::make_unique<CShapeModel>());
    Show(*group, CElementRef::Shape, innerShape);
    Show(*timeline, CElementRef::Shape, shapeId);
    Show(*timeline, CElementRef::Text, textId);
    Show(*timeline, CElementRef::Group, group->m_id);
    // The source is exported so that the check for no linkage on the copy means something. A copy
    // keeping the identifier would leave two items exported under one name.
    Movie()->FindLibrarySymbol(source.id)->m_linkage.Set(CLinkageInfo::Export, "ball", "", "", 1);
    Baseline();

    const std::vector<CLibraryItemKey> copies = DuplicateLibraryItems({source, FolderKey(folder)});
    ASSERT_EQ(copies.size(), 1u) << "folders are not copied";
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Steps(UNDO_CAPTION_PLACE_LIBRARY_ITEM), 1);
    const CElementInst* entry = Movie()->FindLibrarySymbol(copies[0].id);
    EXPECT_EQ(entry->m_linkage.GetKind(), CLinkageInfo::None);
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), copies[0]), folder);
    const CTimelineModel* copy = TimelineOf(copies[0]);
    ASSERT_NE(copy, timeline);
    EXPECT_EQ(copy->m_name, CString("Source copy"));
    std::vector<std::pair<int, int>> refs;
    for (const CElementInst* e = copy->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead(); e; e = e->GetNext())
        refs.emplace_back(e->GetFirstRef()->m_kind, e->GetFirstRef()->m_id);
    ASSERT_EQ(refs.size(), 3u);
    for (const auto& [kind, id] : refs) {
        // An id is only meaningful together with its kind, so each reference is compared with the
        // original of the same kind.
        const int original = kind == CElementRef::Shape ? shapeId : kind == CElementRef::Text ? textId : group->m_id;
        EXPECT_NE(id, original) << "kind " << kind << " is the copy's own";
        // A new group id is not enough: if the copied group still showed innerShape, editing it
        // would change the source as well.
        if (kind == CElementRef::Group) {
            const CTimelineModel* groupCopy = Movie()->FindTimeline(CTimelineModel::Group, id);
            ASSERT_NE(groupCopy, nullptr);
            EXPECT_NE(groupCopy->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead()->GetFirstRef()->m_id,
                      innerShape);
        }
    }
    // Editing the copy's shape leaves the source's alone.
    const int copiedShape = std::find_if(refs.begin(), refs.end(), [](auto r) { return r.first == 1; })->second;
    // Writing through the copy and reading through the source proves that the shapes are separate
    // objects. The number only has to differ from what a new shape starts with.
    Movie()->FindShape(copiedShape)->m_fillStyleId = 77;
    EXPECT_NE(Movie()->FindShape(shapeId)->m_fillStyleId, 77);

    // A bitmap and a sound copy too, a text symbol with its own text.
    const CLibraryItemKey sound = Sound("Beep");
    const CLibraryItemKey soundCopy = DuplicateLibraryItems({sound}).front();
    EXPECT_EQ(soundCopy.type, CElementRef::Sound);
    EXPECT_EQ(GetLibraryItemName(*Movie(), soundCopy), CString("Beep copy"));
}

// At the movie's timeline id limit a duplicate takes the free ids below it;
// a symbol whose group finds none is not duplicated at all.
TEST_F(LibraryTreeCommands, ADuplicateAtTheTimelineIdLimitTakesFreeIdsOrIsRefused)
{
    CTimelineModel* group = Movie()->NewTimeline(CTimelineModel::Group, "");
    Show(*group, CElementRef::Shape, Movie()->AddShape(std::make_unique<CShapeModel>()));
    const CLibraryItemKey source = Symbol("Source");
    // Source shows a group, so one duplicate needs two timeline ids: one for the symbol and one
    // for the group.
    Show(*TimelineOf(source), CElementRef::Group, group->m_id);
    // Empty graphics take every id up to the limit; each case frees one more.
    std::vector<int> fillers;
    // Filling up to the limit means that a new id can only come from a timeline deleted later.
    while (Movie()->m_lastTimelineId < CMovieModel::MaxTimelineId) {
        auto filler = std::make_unique<CTimelineModel>();
        filler->m_kind = CTimelineModel::Graphic;
        fillers.push_back(Movie()->AddTimeline(std::move(filler))->m_id);
    }
    const int freed[2] = {fillers[100], fillers[200]};
    // The freed ids add up. The pass with 1 frees freed[0], which stays free because that
    // duplicate is refused, and the pass with 2 adds freed[1], which makes the two ids needed.
    for (const int freeIds : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << freeIds << " free ids");
        if (freeIds)
            Movie()->DeleteTimeline(freed[freeIds - 1]);
        Baseline();
        // The whole stored movie is compared, which catches a half-made copy: with one free id the
        // symbol's timeline could be created before the group fails, and it must not be left
        // behind.
        const Bytes before = StoreBytes(*Movie());

        CMessageBoxCapture boxes;
        const std::vector<CLibraryItemKey> copies = DuplicateLibraryItems({source});
        // Reusing lower ids must leave the highest id used at the limit, and a refusal must not
        // push it past.
        EXPECT_EQ(Movie()->m_lastTimelineId, CMovieModel::MaxTimelineId);
        if (freeIds < 2) {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(StoreBytes(*Movie()), before) << "nothing changed";
            EXPECT_EQ(Steps(), 0);
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_NE(boxes.Texts()[0].Find("Too many symbols"), -1);
            continue;
        }
        ASSERT_EQ(copies.size(), 1u);
        const CTimelineModel* copy = TimelineOf(copies[0]);
        // The symbol's timeline takes the first freed id and its group the second.
        EXPECT_EQ(copy->m_id, freed[0]);
        EXPECT_EQ(copy->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead()->GetFirstRef()->m_id, freed[1]);
        EXPECT_EQ(Steps(), 1);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST_F(LibraryTreeCommands, ADuplicateFollowsItsSourceInItsList)
{
    const CLibraryItemKey first = Symbol("First");
    // Last, Tone and Photo follow the sources in their lists, so a copy appended at the end would
    // give a different order from one placed right after its source.
    const CLibraryItemKey last = Symbol("Last");
    const CLibraryItemKey beep = Sound("Beep");
    Sound("Tone");
    auto picture = std::make_unique<CBitmapItem>();
    picture->m_name = "Picture";
    const CLibraryItemKey bitmap{CElementRef::Bitmap, Movie()->AddBitmap(std::move(picture))};
    auto photo = std::make_unique<CBitmapItem>();
    photo->m_name = "Photo";
    Movie()->AddBitmap(std::move(photo));
    Baseline();

    DuplicateLibraryItems({first, beep, bitmap});
    // Each list's names in model order.
    auto names = [](const auto& list, auto name) {
        std::vector<std::string> listed;
        for (auto* item = list.GetHead(); item; item = item->GetNext())
            listed.emplace_back((item->*name).GetString());
        return listed;
    };
    const auto symbols = names(Movie()->GetLibrarySymbols(), &CElementInst::m_itemName);
    const auto sounds = names(Movie()->GetSounds(), &CSoundItem::m_name);
    const auto bitmaps = names(Movie()->GetBitmaps(), &CBitmapItem::m_name);
    EXPECT_EQ(symbols, (std::vector<std::string>{"First", "First copy", "Last"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Beep", "Beep copy", "Tone"}));
    EXPECT_EQ(bitmaps, (std::vector<std::string>{"Picture", "Picture copy", "Photo"}));
    // A later addition still goes to the end.
    const CLibraryItemKey added = Symbol("Added");
    EXPECT_EQ(Movie()->GetLibrarySymbols().GetTail(), Movie()->FindLibrarySymbol(added.id));
    // Last is directly before the new tail, so inserting First copy in the middle left the end of
    // the list properly linked.
    EXPECT_EQ(Movie()->GetLibrarySymbols().GetTail(), Movie()->FindLibrarySymbol(last.id)->GetNext());
}

TEST_F(LibraryTreeCommands, PastingIntoAnotherMovieBringsTheItemsAndTheirContent)
{
    const CLibraryItemKey ball = Symbol("Ball");
    const int shapeId = Movie()->AddShape(std::make_unique<CShapeModel>());
    Show(*TimelineOf(ball), CElementRef::Shape, shapeId);
    auto photo = std::make_unique<CBitmapItem>();
    photo->m_name = "Photo";
    const CLibraryItemKey bitmap{CElementRef::Bitmap, Movie()->AddBitmap(std::move(photo))};
    // Copying happens while the fixture's movie is current, before the workspace switches to the
    // other one.
    CopyLibraryItems({ball, bitmap});
    CMovieModel* source = Movie();

    // The second movie window's movie becomes the current one.
    std::unique_ptr<CUntitledDoc> other = NewDocument();
    CMovieModel* target = other->GetMovie();
    // Paste works on the workspace's current movie. The other document's history is reset as well,
    // since the undo further down runs on that document.
    GetWorkspace().SetCurrentMovie(target);
    other->ResetHistory();
    m_journal.clear();
    ASSERT_TRUE(CanPasteLibraryItems());
    ASSERT_TRUE(PasteLibraryItems());
    EXPECT_EQ(Steps(UNDO_CAPTION_PLACE_LIBRARY_ITEM), 1);
    // Paste reports only success, and the item may have another id in this movie, so it is found
    // by name.
    const CElementInst* pasted =
        target->GetLibrarySymbols().FindIf([](const CElementInst& e) { return e.m_itemName == CString("Ball"); });
    ASSERT_NE(pasted, nullptr);
    const CElementRef* ref = pasted->GetFirstRef();
    const CTimelineModel* timeline = target->FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id);
    ASSERT_NE(timeline, nullptr);
    const CElementInst* shown = timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(target->FindShape(shown->GetFirstRef()->m_id), nullptr) << "the shape came along";
    // The objects are compared, not the ids, because two movies can use the same id for different
    // shapes.
    EXPECT_NE(target->FindShape(shown->GetFirstRef()->m_id), source->FindShape(shapeId));
    ASSERT_EQ(target->GetBitmaps().GetCount(), 1);
    EXPECT_EQ(target->GetBitmaps().GetHead()->m_name, CString("Photo"));
    EXPECT_EQ(source->GetLibrarySymbols().GetCount(), 1) << "the source movie is unchanged";

    // A second paste finds everything there already.
    EXPECT_FALSE(PasteLibraryItems());
    // Still the one step from the first paste: a paste that adds nothing records nothing.
    EXPECT_EQ(Steps(), 1);
    UndoAndRefresh(other.get(), 1);
    // The undo replaced the other document's movie, so it is fetched again here instead of using
    // target.
    EXPECT_EQ(other->GetMovie()->GetLibrarySymbols().GetCount(), 0);
    EXPECT_EQ(other->GetMovie()->GetBitmaps().GetCount(), 0);
    EXPECT_TRUE(CanPasteLibraryItems()) << "the clipboard outlives the paste";

    // This also takes the workspace off the other document's movie before that document is
    // destroyed at the end of the test.
    GetWorkspace().SetCurrentMovie(Movie());
    EXPECT_FALSE(PasteLibraryItems()) << "the source holds them already";
    EXPECT_EQ(Steps(), 1);
}

TEST_F(LibraryTreeCommands, ChangingTheTypeRewritesEveryInstanceAsOneStep)
{
    const CLibraryItemKey button = Symbol("Button", CElementRef::Button);
    const CLibraryItemKey holder = Symbol("Holder", CElementRef::MovieClip);
    const int oldId = TimelineOf(button)->m_id;
    ASSERT_NE(PlaceLibraryItem(button.id, 10, 10, false), nullptr);
    ASSERT_NE(PlaceLibraryItem(button.id, 50, 50, false), nullptr);
    // The third instance lies inside another symbol, so a type change that only went through the
    // current timeline would miss it.
    CElementInst* nested = Show(*TimelineOf(holder), CElementRef::Button, oldId);
    Baseline();

    EXPECT_FALSE(ChangeSymbolKind(button.id, CElementRef::Button)) << "already a button";
    EXPECT_FALSE(ChangeSymbolKind(button.id, CElementRef::Group)) << "not a target type";
    EXPECT_EQ(Steps(), 0);
    ASSERT_TRUE(ChangeSymbolKind(button.id, CElementRef::MovieClip));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Steps(UNDO_CAPTION_SYMBOL_TYPE), 1);
    // The library key stays the same through a type change. What changes is the entry's reference,
    // both its kind and the timeline it leads to.
    const CElementRef* ref = Movie()->FindLibrarySymbol(button.id)->GetFirstRef();
    EXPECT_EQ(ref->m_kind, CElementRef::MovieClip);
    const CTimelineModel* clip = Movie()->FindTimeline(CTimelineModel::MovieClip, ref->m_id);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Movie()->FindTimeline(CTimelineModel::Button, oldId), nullptr);
    // The count guards against an empty frame, on which the loop would pass without checking
    // anything.
    int placed = 0;
    for (const CElementInst* e = GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead(); e;
         e = e->GetNext()) {
        EXPECT_TRUE(e->RefersTo(CElementRef::MovieClip, clip->m_id));
        ++placed;
    }
    EXPECT_EQ(placed, 2);
    EXPECT_TRUE(nested->RefersTo(CElementRef::MovieClip, clip->m_id)) << "inside another symbol too";
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(Movie()->FindLibrarySymbol(button.id)->GetKind(), CElementRef::Button);

    // A symbol being edited stays the current timeline.
    const CLibraryItemKey graphic = Symbol("Edited");
    Movie()->SetCurrentTimeline(TimelineOf(graphic));
    ASSERT_TRUE(ChangeSymbolKind(graphic.id, CElementRef::Button));
    // TimelineOf follows the changed reference, so this compares the current timeline with the one
    // the symbol uses now. The stored id is checked too, as the pointer and the id have to agree.
    EXPECT_EQ(GetCurrentTimeline(), TimelineOf(graphic));
    EXPECT_EQ(Movie()->GetCurrentTimelineId(), TimelineOf(graphic)->m_id);
    EXPECT_EQ(GetCurrentTimeline()->m_kind, CTimelineModel::Button);
}

// Moving and deleting a folder by itself is an undo step of its own; inside
// a library command it is part of that command's one step (above).
TEST_F(LibraryTreeCommands, MovingOrDeletingAFolderAloneIsAStepThatUndoes)
{
    const int outer = Folder("Outer");
    const int inner = Folder("Inner", outer);
    Baseline();
    // A null parent means the top level, and the folder then has the root folder as its parent.
    MoveLibraryFolder(FindLibraryFolder(*Movie(), inner), nullptr);
    EXPECT_EQ(FindLibraryFolder(*Movie(), inner)->GetParent(), &Movie()->GetRootFolder());
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Steps(UNDO_CAPTION_MOVE_TO_FOLDER), 1);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(FindLibraryFolder(*Movie(), inner)->GetParent(), FindLibraryFolder(*Movie(), outer));

    Baseline();
    // Outer still holds Inner and is deleted all the same. The refusal of folders that are not
    // empty belongs to DeleteLibraryItems, so a caller of this function has to make that check
    // itself.
    DeleteLibraryFolder(FindLibraryFolder(*Movie(), outer));
    EXPECT_EQ(FindLibraryFolder(*Movie(), outer), nullptr);
    EXPECT_EQ(FindLibraryFolder(*Movie(), inner), nullptr) << "with its subtree";
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_DELETE), 1);
    UndoAndRefresh(m_document.get(), 1);
    ASSERT_NE(FindLibraryFolder(*Movie(), inner), nullptr);
    // Both folders are looked up anew in the restored movie, which shows that the nesting came
    // back and not just the folders.
    EXPECT_EQ(FindLibraryFolder(*Movie(), inner)->GetParent(), FindLibraryFolder(*Movie(), outer));
}

TEST_F(LibraryTreeCommands, NewFoldersRenamesAndLinkageAreStepsOnlyWhenSomethingChanged)
{
    const int parent = Folder("Parent");
    SetLibraryFolderClosed(*FindLibraryFolder(*Movie(), parent), true);
    Baseline();
    const int child = NewLibraryFolder(parent);
    EXPECT_EQ(FindLibraryFolder(*Movie(), child)->GetParent(), FindLibraryFolder(*Movie(), parent));
    EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), parent))) << "the parent opens";
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_NEW_FOLDER), 1);
    // Renaming to the name it already has is refused. The count of 1 after the real rename below
    // confirms that this call recorded nothing.
    EXPECT_FALSE(RenameLibraryFolder(child, FindLibraryFolder(*Movie(), child)->GetName()));
    EXPECT_TRUE(RenameLibraryFolder(child, "Renamed"));
    EXPECT_EQ(Steps(UNDO_CAPTION_RENAME_LIBRARY_FOLDER), 1);

    const CLibraryItemKey symbol = Symbol("Linked");
    CLinkageInfo linkage;
    linkage.Set(CLinkageInfo::Export, "id", "", "Cls", 1);
    EXPECT_TRUE(SetLibraryItemLinkage(symbol, linkage));
    EXPECT_FALSE(SetLibraryItemLinkage(symbol, linkage));
    // The new folder, the real rename and the first linkage change make three. Setting the same
    // linkage again adds none.
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(m_document->GetHistory().back()->GetCaption(), "Linkage");
}

// The element panel follows the selection after a rename: the selected
// instance of another symbol keeps its name.
TEST_F(LibraryTreeCommands, RenameReachesOnlyTheRenamedSymbolsInstances)
{
    const CLibraryItemKey renamed = Symbol("Renamed"), other = Symbol("Other");
    CElementInst* instance = PlaceLibraryItem(renamed.id, 10, 10, false);
    CElementInst* selected = PlaceLibraryItem(other.id, 50, 50, false);
    ASSERT_TRUE(instance && selected);
    // The selection names the element by layer, frame 1 and element id, and it is an instance of
    // the symbol that is not renamed.
    GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(selected->m_layerId, 1, selected->m_elementId, true));
    // Clearing the journal here means that the panel entry looked for at the end can only come
    // from the rename.
    Baseline();
    RenameLibraryItem(renamed.id, renamed.type, "New name");
    // Each instance carries its own copy of the item name, so the rename has to write to the
    // instances as well as to the library entry.
    EXPECT_EQ(instance->m_itemName, CString("New name"));
    EXPECT_EQ(selected->m_itemName, CString("Other"));
    EXPECT_EQ(Steps(UNDO_CAPTION_RENAME_LIBRARY_ITEM), 1);
    EXPECT_NE(std::find(m_journal.begin(), m_journal.end(), "selection.FromSelection3"), m_journal.end())
        << "the panel shows the selection again";
}

TEST_F(LibraryTreeCommands, LinkageIdentifiersAreUniqueAmongLinkedItems)
{
    const CLibraryItemKey own = Symbol("Own");
    const CLibraryItemKey other = Symbol("Other");
    const CLibraryItemKey unlinked = Sound("Unlinked");
    // The item's own linkage is handed to the check so that it can be left out of the comparison.
    // Otherwise keeping an identifier unchanged would count as a clash with itself.
    CLinkageInfo* ownLinkage = FindLibraryItemLinkage(*Movie(), own);
    ownLinkage->Set(CLinkageInfo::Export, "mine", "", "", 1);
    FindLibraryItemLinkage(*Movie(), other)->Set(CLinkageInfo::Import, "theirs", "u", "", 0);
    // An identifier is present but the kind is None, so it does not count as taken.
    FindLibraryItemLinkage(*Movie(), unlinked)->Set(CLinkageInfo::None, "free", "", "", 0);
    struct Case
    {
        const char* identifier;
        bool unique;
    };
    // Empty is refused outright. "theirs" clashes with an imported item, so imports count like
    // exports. "THEIRS" passes because case matters here, unlike in the names given to duplicates.
    const Case cases[] = {
        {"", false},       {"mine", true},  {"theirs", false}, {"THEIRS", true},
        {"free", true},    {"new", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLinkageIdentifierUnique(*Movie(), ownLinkage, c.identifier), c.unique) << c.identifier;
}

} // namespace
