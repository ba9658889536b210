/*
 * Tests the movie model's public operations in memory: making, naming, finding, moving, deleting
 * and cloning scenes, symbols, folders and library items. Each test builds its own movie, which
 * owns what is added to it; the raw pointers the tests keep are borrowed and end with the object.
 * Ids come from counters in the movie, and several tests set a counter by hand to reach a limit or
 * a clash. Where a refusal shows a message box, a CMessageBoxCapture is created first to collect
 * the text.
 */
#include "model/movie/MovieModel.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ModelMovie, NewMovieDefaults)
{
    CMovieModel movie;
    EXPECT_EQ(movie.m_stageWidth, 400);
    EXPECT_EQ(movie.m_stageHeight, 300);
    EXPECT_EQ(movie.m_frameRate, 12.0f);
    EXPECT_EQ(movie.m_backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(movie.m_swfVersion, 7);
    EXPECT_EQ(movie.m_actionScriptVersion, 2);
    EXPECT_EQ(movie.m_soundSampleRate, 11025);
    EXPECT_EQ(movie.m_soundBitRate, 32);
    EXPECT_EQ(movie.m_stereo, 0);
    EXPECT_EQ(movie.m_jpegQuality, 80);
    EXPECT_EQ(movie.m_compressMovie, 0);
    EXPECT_EQ(movie.m_toolSettings.m_tool, 1);
    EXPECT_EQ(movie.m_toolSettings.m_shapeToolParam1, 1);
    EXPECT_EQ(movie.m_toolSettings.m_shapeToolParam2, 6);
    EXPECT_EQ(movie.m_toolSettings.m_shapeToolParam3, 5);
    EXPECT_EQ(movie.m_timelinePaneHeight, 130);
    EXPECT_EQ(movie.m_layerColumnWidth, 250);
    EXPECT_TRUE(movie.m_showStageBorder);
    EXPECT_TRUE(movie.m_showFrameLabels);
    // Nine counters are added up so that one check covers them; a failure shows the sum but not
    // which counter is off.
    EXPECT_EQ(movie.m_lastTimelineId + movie.m_sceneCount + movie.m_symbolCount + movie.m_lastShapeId
                  + movie.m_lastTextId + movie.m_lastBitmapId + movie.m_lastSoundId + movie.m_lastFolderId
                  + movie.m_spareCounter,
              0);
    EXPECT_EQ(movie.m_lastElementId, 0u);
    EXPECT_EQ(movie.GetTimelineList(CTimelineModel::Scene)->GetCount(), 0);
    EXPECT_EQ(movie.GetCurrentTimeline(), nullptr);
    // Both style tables start with one entry, so the first style a caller adds is the second in
    // its table.
    EXPECT_EQ(movie.GetFillStyles().GetCount(), 1);
    EXPECT_EQ(movie.GetLineStyles().GetCount(), 1);
}

TEST(ModelMovie, NewScenesTakeDefaultNamesAndBecomeCurrent)
{
    CMovieModel movie;
    // An empty name asks the movie to make one from the scene's number.
    CTimelineModel* first = movie.NewScene("");
    CTimelineModel* second = movie.NewScene("");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_name, "Scene 1");
    EXPECT_EQ(first->m_id, 1);
    EXPECT_EQ(second->m_name, "Scene 2");
    EXPECT_EQ(second->m_id, 2);
    EXPECT_EQ(movie.GetCurrentTimeline(), second);
    EXPECT_EQ(movie.GetCurrentTimelineId(), 2);
    // Making a scene also resets the edit path to that scene alone: head and tail are the same
    // timeline and no link follows it.
    EXPECT_EQ(movie.GetEditPathHead(), second);
    EXPECT_EQ(movie.GetEditPathTail(), second);
    EXPECT_EQ(second->GetEditPathLink(), nullptr);
    // Each new scene has its first layer with one keyframe.
    ASSERT_EQ(second->GetLayers().GetCount(), 1);
    EXPECT_EQ(second->GetLayers().GetHead()->m_name, "Layer 1");
    EXPECT_EQ(second->GetFrameCount(), 1);
    EXPECT_EQ(second->GetCurrentFrame(), 1);
}

TEST(ModelMovie, NewSceneRefusesTakenNameAndIdExhaustion)
{
    CMessageBoxCapture boxes;
    CMovieModel movie;
    movie.NewScene("Intro");
    // Names are compared without regard to case, so "intro" clashes with "Intro"; the message
    // repeats the spelling that was asked for.
    EXPECT_EQ(movie.NewScene("intro"), nullptr);
    // Puts the counter at its limit, so the next scene is refused although the movie holds just
    // one.
    movie.m_lastTimelineId = 32767;
    EXPECT_EQ(movie.NewScene(""), nullptr);
    // Stops the test here if a box is missing, since the lines below index into the list.
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_EQ(boxes.Requests()[0].text, "intro already exist!");
    EXPECT_EQ(boxes.Requests()[0].type, MB_ICONERROR);
    EXPECT_EQ(boxes.Requests()[1].text, "too many scenes created(must less than 32767)!");
    EXPECT_EQ(movie.GetTimelineList(CTimelineModel::Scene)->GetCount(), 1);
}

TEST(ModelMovie, NewTimelineNamesSymbolsAfterTheirIds)
{
    CMessageBoxCapture boxes;
    CMovieModel movie;
    movie.NewScene("");
    CTimelineModel* scene2 = movie.NewScene("");
    // A bad kind uses up no id.
    EXPECT_EQ(movie.NewTimeline(5, ""), nullptr);
    EXPECT_EQ(movie.m_lastTimelineId, 2);
    // Scenes and symbols draw ids from one counter, so the first symbol after two scenes is number
    // 3 and is named after that id.
    CTimelineModel* symbol = movie.NewTimeline(CTimelineModel::Graphic, "");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_id, 3);
    EXPECT_EQ(symbol->m_name, "Symbol 3");
    EXPECT_EQ(symbol->m_registrationX, 2000.0);
    EXPECT_EQ(symbol->m_scrollY, 2000.0);
    // Unlike a new scene, a new symbol does not become the current timeline.
    EXPECT_EQ(movie.GetCurrentTimeline(), scene2);
    EXPECT_EQ(movie.FindTimeline(CTimelineModel::Graphic, 3), symbol);
    EXPECT_EQ(movie.FindTimelineById(3), symbol);
    EXPECT_EQ(movie.FindTimeline(7, 3), nullptr);

    // An id already taken in the list of that kind (a damaged movie).
    movie.m_lastTimelineId = 2;
    // The counter at 2 leads to id 3 again, which the graphic symbol above already holds, so
    // nothing is added.
    EXPECT_EQ(movie.NewTimeline(CTimelineModel::Graphic, "Clash"), nullptr);
    // A single box in total also shows that the bad kind above was refused without a message.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Same id(3) object has existed! failed.");
}

TEST(ModelMovie, NewTimelineStopsAtTheIdLimitWithoutUsingAnId)
{
    CMessageBoxCapture boxes;
    CMovieModel movie;
    movie.NewScene("");
    movie.m_lastTimelineId = CMovieModel::MaxTimelineId;
    EXPECT_EQ(movie.NewTimeline(CTimelineModel::MovieClip, ""), nullptr);
    EXPECT_EQ(movie.NewTimeline(CTimelineModel::Scene, ""), nullptr);
    EXPECT_EQ(movie.m_lastTimelineId, CMovieModel::MaxTimelineId);
    // The two refusals have different texts, one for symbols and one for scenes, and come in the
    // order of the calls.
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{"Too many symbols! Can't Create any more.(error 0x00010) ",
                                                   "too many scenes created(must less than 32767)!"}));
    // One below the limit still works: the new timeline gets the limit itself as its id, so the
    // limit is the last usable value.
    movie.m_lastTimelineId = CMovieModel::MaxTimelineId - 1;
    CTimelineModel* last = movie.NewTimeline(CTimelineModel::MovieClip, "");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_id, CMovieModel::MaxTimelineId);
}

TEST(ModelMovie, DefaultNamesTakeSuffixesUntilFree)
{
    CMovieModel movie;
    movie.NewScene("Scene 2");
    movie.NewScene("Scene 2_1");
    // With the count at 1, the number 0 passed below stands for the next scene, 2. "Scene 2" and
    // "Scene 2_1" are taken, which leaves "Scene 2_2".
    movie.m_sceneCount = 1;
    EXPECT_EQ(movie.MakeSceneName(0), "Scene 2_2");
    // A number other than 0 is used as given, and a free name gets no suffix.
    EXPECT_EQ(movie.MakeSceneName(7), "Scene 7");

    auto symbol = std::make_unique<CElementInst>();
    // Lower case, to show that "Symbol 1" still counts as taken and gets a suffix.
    symbol->m_itemName = "symbol 1";
    movie.AddLibrarySymbol(std::move(symbol));
    EXPECT_EQ(movie.MakeSymbolName(1), "Symbol 1_1");
    EXPECT_EQ(movie.GetDefaultSymbolName(), "Symbol 2");

    // NewFolder gives out the id and the name, but the folder joins the tree only with AddFolder.
    auto folder = movie.NewFolder();
    EXPECT_EQ(folder->GetName(), "Folder 1");
    movie.AddFolder(std::move(folder));
    EXPECT_EQ(movie.MakeFolderName(1), "Folder 1_1");
    // An empty name is reported as used, so it can't pass as a free one.
    EXPECT_TRUE(movie.IsFolderNameUsed(""));
}

TEST(ModelMovie, LibrarySymbolsGetCountedIdsAndUniqueNames)
{
    CMovieModel movie;
    // The raw pointer is kept to look at the element after the movie has taken it over.
    auto* first = new CElementInst;
    first->AddRef(CElementRef::MovieClip, 3);
    EXPECT_EQ(movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(first)), 1);
    EXPECT_EQ(first->m_itemName, "Symbol 1");
    auto* second = new CElementInst;
    // Clashes with "Symbol 1" apart from case, so the movie replaces it with the default name for
    // id 2.
    second->m_itemName = "SYMBOL 1";
    second->AddRef(CElementRef::Graphic, 4);
    EXPECT_EQ(movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(second)), 2);
    EXPECT_EQ(second->m_itemName, "Symbol 2");
    EXPECT_EQ(movie.FindLibrarySymbol(2), second);
    // Looks up a symbol by the kind and id of what it refers to, not by its own id. GetItemName
    // and SetItemName below take the same pair: graphic 4 leads to the second symbol.
    EXPECT_EQ(movie.FindLibrarySymbolByRef(CElementRef::MovieClip, 3), first);
    EXPECT_EQ(movie.GetItemName(CElementRef::Graphic, 4), "Symbol 2");
    EXPECT_TRUE(movie.SetItemName(CElementRef::Graphic, 4, "Tree"));
    EXPECT_FALSE(movie.SetItemName(CElementRef::Shape, 4, "Tree"));
    // A lookup that finds nothing gives an empty name.
    EXPECT_EQ(movie.GetItemName(9, 4), "");
    EXPECT_EQ(movie.DeleteLibrarySymbol(1), 1);
    // The second call finds no symbol with this id any more and returns 0.
    EXPECT_EQ(movie.DeleteLibrarySymbol(1), 0);
}

TEST(ModelMovie, DeleteCurrentSceneKeepsTheLastAndChoosesANeighbour)
{
    CMovieModel movie;
    movie.NewScene("");
    // The last scene can't be deleted, so a movie that has a scene keeps one.
    EXPECT_FALSE(movie.DeleteCurrentScene());
    CTimelineModel* second = movie.NewScene("");
    movie.NewScene("");
    // The third scene is current and has none after it, so the one before it takes over as current
    // and as edit path.
    EXPECT_TRUE(movie.DeleteCurrentScene());
    EXPECT_EQ(movie.GetCurrentTimeline(), second);
    EXPECT_EQ(movie.GetEditPathHead(), second);
    EXPECT_EQ(movie.GetTimelineList(CTimelineModel::Scene)->GetCount(), 2);

    // Deleting the first scene makes the next one first and current.
    CTimelineModel* first = movie.GetTimelineList(CTimelineModel::Scene)->GetHead();
    // The current timeline and the edit path are set separately; both are moved so that they agree
    // before the deletion.
    movie.SetCurrentTimeline(first);
    movie.SetEditPath(first);
    EXPECT_TRUE(movie.DeleteCurrentScene());
    EXPECT_EQ(movie.GetTimelineList(CTimelineModel::Scene)->GetHead(), second);
    EXPECT_EQ(movie.GetCurrentTimeline(), second);
}

TEST(ModelMovie, DeletedTimelineLeavesNoDanglingPathOrCurrent)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    CTimelineModel* clip = movie.NewTimeline(CTimelineModel::MovieClip, "");
    movie.SetEditPath({scene, clip});
    movie.SetCurrentTimeline(clip);
    movie.DeleteTimeline(clip->m_id);
    // With its timeline gone, the current one becomes null instead of falling back to the scene,
    // while the edit path is cut back to the scene.
    EXPECT_EQ(movie.GetCurrentTimeline(), nullptr);
    EXPECT_EQ(movie.GetEditPathHead(), scene);
    EXPECT_EQ(movie.GetEditPathTail(), scene);
    EXPECT_EQ(scene->GetEditPathLink(), nullptr);
}

TEST(ModelMovie, AddedTimelinesAreListedByKindAndDetachedWhole)
{
    CMovieModel movie;
    auto clip = std::make_unique<CTimelineModel>();
    clip->m_kind = CTimelineModel::MovieClip;
    CTimelineModel* added = movie.AddTimeline(std::move(clip));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(movie.FindTimeline(CTimelineModel::MovieClip, added->m_id), added);
    std::unique_ptr<CTimelineModel> detached = movie.DetachTimeline(added->m_id);
    // Detaching hands back the same object, so added can still be read below for as long as
    // detached lives.
    EXPECT_EQ(detached.get(), added);
    EXPECT_EQ(movie.FindTimelineById(added->m_id), nullptr);
    EXPECT_EQ(movie.DetachTimeline(added->m_id), nullptr);

    // A kind without a list takes nothing in, and nothing is left behind.
    auto stray = std::make_unique<CTimelineModel>();
    stray->m_kind = -1;
    // The timeline was moved into the call, so a refusal leaves the caller with nothing to use or
    // free.
    EXPECT_EQ(movie.AddTimeline(std::move(stray)), nullptr);
}

TEST(ModelMovie, FolderTreeOperations)
{
    CMovieModel movie;
    CLibFolder* a = movie.AddFolder(movie.NewFolder());
    CLibFolder* b = movie.AddFolder(movie.NewFolder());
    CLibFolder* c = movie.AddFolder(movie.NewFolder());
    // Moved folders go to the end of the new parent's children. With c moved before b, the walk
    // below gives a, c, b and not the order of creation.
    movie.MoveFolder(c, a);
    movie.MoveFolder(b, a);
    EXPECT_EQ(b->GetParentId(), a->GetId());
    // Null starts the walk; it then visits a folder before its children and returns null after the
    // last one.
    EXPECT_EQ(movie.GetNextFolder(nullptr), a);
    EXPECT_EQ(movie.GetNextFolder(a), c);
    EXPECT_EQ(movie.GetNextFolder(c), b);
    EXPECT_EQ(movie.GetNextFolder(b), nullptr);
    // Three folders were added, so the root that holds them is not counted.
    EXPECT_EQ(movie.GetFolderCount(), 3);
    EXPECT_TRUE(movie.IsFolderNameUsedBelow(a, "folder 2"));
    // The search covers what lies below c, which is empty here; its sibling b, the real "Folder
    // 2", does not count.
    EXPECT_FALSE(movie.IsFolderNameUsedBelow(c, "Folder 2"));

    // A folder linked under a parent takes that parent's id.
    auto ownedD = movie.NewFolder();
    CLibFolder* d = ownedD.get();
    // The parent is set before AddFolder, which then files the folder under c and not under the
    // root.
    d->SetParent(c);
    movie.AddFolder(std::move(ownedD));
    EXPECT_EQ(d->GetParentId(), c->GetId());

    // Takes the whole subtree along: c, b and d go with a, and the four pointers must not be used
    // afterwards.
    movie.DeleteFolder(a);
    EXPECT_EQ(movie.GetFolderCount(), 0);
    // Ids are never given twice.
    EXPECT_EQ(movie.NewFolder()->GetId(), 5);
}

TEST(ModelMovie, CloneCopiesEverythingAndRebuildsThePath)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    CTimelineModel* clip = movie.NewTimeline(CTimelineModel::MovieClip, "Clip");
    movie.SetEditPath({scene, clip});
    movie.SetCurrentTimeline(clip);
    CLibFolder* folder = movie.AddFolder(movie.NewFolder());
    auto child = movie.NewFolder();
    child->SetParent(folder);
    movie.AddFolder(std::move(child));
    movie.GetFillStyles().AddSolid(0x123456, 50);
    movie.m_name = "Original";
    movie.m_movieNumber = 9;

    std::unique_ptr<CMovieModel> copy(movie.Clone());
    EXPECT_EQ(copy->m_name, "Original");
    EXPECT_EQ(copy->m_movieNumber, 9);
    EXPECT_EQ(copy->m_lastFolderId, 2);
    EXPECT_EQ(copy->GetFolderCount(), 2);
    // The second folder of the walk is the nested one, so this shows that the copy's tree has the
    // same shape.
    EXPECT_EQ(copy->GetNextFolder(copy->GetNextFolder(nullptr))->GetParent()->GetName(), "Folder 1");
    ASSERT_NE(copy->GetCurrentTimeline(), nullptr);
    // The copy must point to its own timelines; a pointer into the original would dangle once that
    // movie is gone.
    EXPECT_NE(copy->GetCurrentTimeline(), clip);
    EXPECT_EQ(copy->GetCurrentTimeline()->m_name, "Clip");
    EXPECT_EQ(copy->GetEditPathHead()->GetEditPathLink(), copy->GetCurrentTimeline());
    EXPECT_EQ(copy->GetFillStyles().GetCount(), 2);
    // The opacity of 50 percent is stored in the top byte as 0x32 (50), above the color 0x123456.
    // The style has id 2 because the table already held one.
    EXPECT_EQ(copy->GetFillStyles().Find(2)->m_color, 0x32123456);
}

TEST(ModelMovie, SceneStartFramesAndLabels)
{
    CMovieModel movie;
    CTimelineModel* first = movie.NewScene("One");
    CLayerModel* layer = first->GetLayers().GetHead();
    // Frame 3 a keyframe: only a keyframe's label names its frame.
    for (int n = 2; n <= 5; ++n)
        layer->AppendFrame(n == 3);
    // The layer now has five frames: the one it was made with and frames 2 to 5 appended above.
    layer->GetFrame(3)->m_label = "Loop";
    movie.NewScene("Two");
    EXPECT_EQ(movie.GetSceneStartFrame(0), 1);
    // Scenes play one after another, so the second starts after the first one's five frames, at 6.
    // The index counts from 0, and one past the end gives -1.
    EXPECT_EQ(movie.GetSceneStartFrame(1), 6);
    EXPECT_EQ(movie.GetSceneStartFrame(2), -1);
    EXPECT_EQ(movie.GetSceneStartFrameByName("two"), 6);
    EXPECT_EQ(movie.GetSceneStartFrameByName("three"), -1);
    // The first argument is a timeline id and not an index, so 1 is scene "One". Labels must match
    // in case, though scene names above need not.
    EXPECT_EQ(movie.FindFrameLabel(1, "Loop"), 3);
    EXPECT_EQ(movie.FindFrameLabel(1, "loop"), -1);
    EXPECT_EQ(movie.FindFrameLabel(3, "Loop"), -1);
}

TEST(ModelMovie, ItemIdsComeFromTheirCounters)
{
    CMovieModel movie;
    EXPECT_EQ(movie.AddShape(std::make_unique<CShapeModel>()), 1);
    EXPECT_EQ(movie.AddShape(std::make_unique<CShapeModel>()), 2);
    // Each kind of item has its own counter, so the first text gets 1 although two shapes exist.
    EXPECT_EQ(movie.AddText(std::make_unique<CTextField>()), 1);
    EXPECT_EQ(movie.AddBitmap(std::make_unique<CBitmapItem>()), 1);
    EXPECT_EQ(movie.AddBitmap(std::make_unique<CBitmapItem>()), 2);
    EXPECT_EQ(movie.AddSound(std::make_unique<CSoundItem>()), 1);
    EXPECT_EQ(movie.DeleteBitmap(1), 1);
    EXPECT_EQ(movie.DeleteBitmap(1), 0);
    // Id 2 is still in use and 1 was deleted, but the counter goes on to 3 and does not reuse 1.
    EXPECT_EQ(movie.AddBitmap(std::make_unique<CBitmapItem>()), 3);
    // Positions count from 0 and close up after a deletion: the list is now 2, 3, so id 3 is at
    // position 1. A position past the end gives 0.
    EXPECT_EQ(movie.GetBitmapIndex(3), 1);
    EXPECT_EQ(movie.GetBitmapIdAt(0), 2);
    EXPECT_EQ(movie.GetBitmapIdAt(2), 0);
    EXPECT_EQ(movie.DeleteText(1), 1);
    EXPECT_EQ(movie.DeleteSound(2), 0);
}

TEST(ModelMovie, StylesStayInTheirTables)
{
    CMovieModel movie;
    const int fill = movie.GetFillStyles().AddSolid(0x00FF00, 100);
    auto shape = std::make_unique<CShapeModel>();
    // Makes the shape a user of the new style, which is what turns the first answer below to
    // false.
    shape->m_fillStyleId = fill;
    movie.AddShape(std::move(shape));
    EXPECT_FALSE(movie.RemoveFillStyleIfUnused(fill));
    // True means here that the style is not in use; the entry with id 1 can still be found
    // afterwards.
    EXPECT_TRUE(movie.RemoveFillStyleIfUnused(1));
    EXPECT_NE(movie.GetFillStyles().Find(1), nullptr);
    EXPECT_TRUE(movie.RemoveLineStyleIfUnused(1));
    EXPECT_NE(movie.GetLineStyles().Find(1), nullptr);
}

TEST(ModelMovie, SetMoviePropertiesTellsWhetherAnythingChanged)
{
    CMovieModel movie;
    // These are the values a new movie starts with, so nothing changes and the answer is false.
    EXPECT_FALSE(movie.SetMovieProperties("", 400, 300, 12.0f, 0xFFFFFF));
    EXPECT_TRUE(movie.SetMovieProperties("a", 400, 300, 12.0f, 0xFFFFFF));
    // A change of case alone counts as a change of the movie's name, unlike in the checks for
    // taken names.
    EXPECT_TRUE(movie.SetMovieProperties("A", 400, 300, 12.0f, 0xFFFFFF));
    EXPECT_TRUE(movie.SetMovieProperties("A", 400, 300, 12.0f, 0));
}

} // namespace
