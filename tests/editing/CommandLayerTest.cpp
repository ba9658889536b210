/*
 * Checks that the command layer's free functions reach the current views and the registered panes
 * in the expected order, and that undo steps land in the right document. The fixture's fakes write
 * their calls into m_journal, which a test then compares whole, by index or by position. Current
 * views, panes, active document, current movie and notifier are state shared by these functions,
 * so a test that points one of them at a local object resets it before that object goes out of
 * scope. Where setup itself causes refreshes, the journal is cleared before the call under test.
 */
#include "EditingFixture.h"

#include "editing/PlayheadCommands.h"

#include "model/document/CurrentMovie.h"
#include "model/document/HistoryFile.h"
#include "model/document/HistoryRecorder.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Document.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "support/TestData.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Adds journal lookups and one complete edit to the shared fixture, so the history tests start
// from a step that was made and recorded in the same way.
class CommandLayer : public EditingFixture
{
protected:
    static int Count(const Journal& journal, const std::string& entry)
    {
        // Counts exact matches; "stage.Redraw" does not count "stage.Redraw+rebuild", because the
        // flags are part of the entry.
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    static int Position(const Journal& journal, const std::string& entry)
    {
        // Gives the index of the first match, so an entry logged several times is placed by its
        // earliest occurrence. An absent entry gives -1.
        auto found = std::find(journal.begin(), journal.end(), entry);
        return found == journal.end() ? -1 : static_cast<int>(found - journal.begin());
    }
    // One step through the edit road: a new scene, cached displays dropped,
    // views repainted, panes refreshed, the step recorded last.
    void NewSceneThroughTheRoad()
    {
        // The model changes before the refreshes, so that what they draw already contains the new
        // scene.
        GetCurrentMovie()->NewScene(CString());
        InvalidateCurrentTimeline();
        RedrawLayers();
        RedrawTimeline();
        RedrawStage(true);
        RefreshScenePanel();
        UpdateMoviesBar(0);
        AddHistory(UNDO_CAPTION_NEW_SCENE);
    }
};

TEST_F(CommandLayer, EachRefresherReachesItsOwnView)
{
    RedrawStage(false);
    RedrawStage(true);
    RedrawStageAll(true);
    RedrawTimeline();
    RedrawLayers();
    RedrawCurrentFrameCell();
    // FakeStage resets its flags after each Redraw, so the three stage entries show what each call
    // asked for by itself: nothing extra, a rebuilt display, then rebuild and background together.
    EXPECT_EQ(m_journal, (Journal{"stage.Redraw", "stage.Redraw+rebuild", "stage.Redraw+rebuild+background",
                                  "timeline.Refresh", "layers.Refresh", "timeline.PaintCurrentCell"}));
    EXPECT_TRUE(m_stage.PaintState().m_needsRepaint);
    m_journal.clear();
    // This call only leaves a request in the paint state: background mode 3 is set, no Redraw
    // follows, and the mode is still there to read because no Redraw has consumed it.
    SetStageFullRepaint();
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(m_stage.PaintState().m_backgroundMode, 3);
}

TEST_F(CommandLayer, PaneRefreshersReachTheRegisteredPanes)
{
    RefreshLibraryPane();
    RefreshMovieExplorer();
    RebuildMovieExplorer();
    RefreshScenePanel();
    RefreshColorMixerFromSelection();
    RefreshColorMixerBitmaps();
    RefreshColorMixerForMovie();
    // The digit in "selection.FromSelection3" below is the context kind cast to int, so the entry
    // also proves which kind was passed on.
    SetActionContext(ActionContextKind::Stage);
    UpdateMoviePropertiesPane();
    EnableTransformPane(true);
    // Without a selection the mixer shows the current styles; a movie
    // without bitmaps turns it to a solid fill; the movie panel shows and
    // the Transform pane is disabled.
    EXPECT_EQ(m_journal, (Journal{"library.SetMovie", "explorer.Rebuild", "explorer.Save", "explorer.Rebuild",
                                  "explorer.Restore", "scene.Reload", "mixer.Line", "mixer.Solid", "mixer.Locate",
                                  "mixer.ActiveWell", "mixer.ControlStates", "mixer.Line", "mixer.Solid",
                                  "mixer.Locate", "mixer.Grid", "movie.FromMovie", "transform.Disable",
                                  "selection.FromSelection3", "movie.FromMovie", "transform.Update", "mixer.Line",
                                  "mixer.Solid", "mixer.Locate", "movie.FromMovie", "transform.Enable"}));
    // The journal tells that SetMovie ran but not with which movie, hence the separate check of
    // the stored pointer.
    EXPECT_EQ(m_panes.library.m_movie, m_document->GetMovie());
}

TEST_F(CommandLayer, WithoutViewsOrPanesNothingIsReached)
{
    // Null views and an empty pane set are legal states; the calls below must return without
    // touching a fake, and the fakes are still alive to log it if one does.
    SetCurrentViews(nullptr, nullptr, nullptr);
    SetEditingPanes({});
    RedrawStage(true);
    RedrawStageAll(true);
    SetStageFullRepaint();
    RedrawTimeline();
    RedrawLayers();
    RedrawCurrentFrameCell();
    RefreshAllViews();
    RefreshSceneViews();
    UpdateMoviesBar(1);
    // Undo is asked for on a document to which this test added no step, so it also covers a
    // request with nothing of the test's own to take back.
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(CommandLayer, TheEditRoadRecordsTheStepLastWithItsCaption)
{
    NewSceneThroughTheRoad();
    ASSERT_FALSE(m_journal.empty());
    EXPECT_EQ(m_journal.back(), "AddHistory219");
    EXPECT_LT(Position(m_journal, "stage.Redraw+rebuild"), Position(m_journal, "AddHistory219"));
    EXPECT_LT(Position(m_journal, "scene.Reload"), Position(m_journal, "AddHistory219"));
    // A new document already holds one step, its starting state, so one edit makes the size 2.
    ASSERT_EQ(m_document->GetHistory().size(), 2u);
    EXPECT_EQ(m_document->GetHistory().back()->GetCaption(), "New Scene");
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(CommandLayer, AMoveInTheHistoryReloadsTheActionsPane)
{
    // The scripts come back with the step, under a target that may look the
    // same to the pane.
    static std::vector<bool> reloads;
    // The lambda captures nothing and can reach the vector only because it is static. Static data
    // outlives one run of the test, so it is emptied first.
    reloads.clear();
    SetActionContextNotifier([](bool reload) { reloads.push_back(reload); });
    NewSceneThroughTheRoad();
    // Undo comes first, since redo needs a step that was taken back.
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        reloads.clear();
        if (redo)
            RedoAndRefresh(m_document.get(), 1);
        else
            UndoAndRefresh(m_document.get(), 1);
        ASSERT_FALSE(reloads.empty());
        // Several notifications may arrive during one move; the last one decides what the pane
        // ends up with.
        EXPECT_TRUE(reloads.back());
    }
    // The notifier is shared by later tests, so it is taken out again.
    SetActionContextNotifier(nullptr);
}

TEST_F(CommandLayer, TheStepGoesToTheDocumentOfTheMovieThatChanged)
{
    // Another movie document is active (as the framework sees it), while a
    // pane changed the current movie: the step and the modified flag go to
    // the current movie's document.
    auto other = NewDocument();
    SetActiveDocument(other.get());
    // Set after the other document exists, so that active document and current movie point to
    // different documents when the edit starts.
    GetWorkspace().SetCurrentMovie(m_document->GetMovie());
    NewSceneThroughTheRoad();
    EXPECT_EQ(m_document->GetHistory().size(), 2u);
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(other->GetHistory().size(), 1u);
    EXPECT_FALSE(other->IsModified());
    // The other document is destroyed at the end of this scope, and the active pointer must not
    // outlive it.
    SetActiveDocument(nullptr);
}

TEST_F(CommandLayer, AScriptDocumentActiveStillMarksTheMovieModified)
{
    CDocument script;
    // A plain CDocument has no movie, so the step cannot be filed by looking at the active
    // document alone.
    SetActiveDocument(&script);
    NewSceneThroughTheRoad();
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(m_document->GetHistory().size(), 2u);
    EXPECT_FALSE(script.IsModified());
    SetActiveDocument(nullptr);
}

TEST_F(CommandLayer, UndoByStepsRefreshesEveryViewAndPane)
{
    for (int i = 0; i < 3; ++i)
        NewSceneThroughTheRoad();
    const int scenesAfter = GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetCount();
    m_journal.clear();
    // Three edits give the indexes 0 to 3; two steps back from 3 lead to index 1, with two scenes
    // fewer.
    UndoAndRefresh(m_document.get(), 2);
    EXPECT_EQ(m_document->GetHistoryIndex(), 1u);
    // Undo brings back an earlier state of the movie, so the current movie has to be the one the
    // document holds afterwards.
    EXPECT_EQ(GetCurrentMovie(), m_document->GetMovie());
    EXPECT_EQ(GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetCount(), scenesAfter - 2);
    // Undo refresh: scroll bars, layers and timeline, then the stage in full.
    EXPECT_EQ(m_journal, (Journal{"timeline.UpdateScrollBars", "layers.Refresh", "timeline.Refresh",
                                  "stage.Redraw+rebuild+background", "explorer.Save", "explorer.Rebuild",
                                  "explorer.Restore", "library.SetMovie", "scene.Reload", "mixer.ActiveWell",
                                  "mixer.ControlStates", "transform.Disable", "selection.FromSelection3",
                                  "movie.FromMovie", "transform.Update", "mixer.Line", "mixer.Solid",
                                  "mixer.Locate"}));
    EXPECT_FALSE(m_stage.PaintState().m_fitted);
    EXPECT_EQ(m_panes.library.m_movie, m_document->GetMovie());
}

TEST_F(CommandLayer, RedoRepaintsTheStageBeforeTheRows)
{
    for (int i = 0; i < 3; ++i)
        NewSceneThroughTheRoad();
    UndoAndRefresh(m_document.get(), 3);
    m_journal.clear();
    RedoAndRefresh(m_document.get(), 3);
    EXPECT_EQ(m_document->GetHistoryIndex(), 3u);
    // Stops the test here if the journal is too short, since the indexing below is unchecked.
    ASSERT_GE(m_journal.size(), 4u);
    EXPECT_EQ(m_journal[0], "timeline.UpdateScrollBars");
    // Undo repaints the stage after the layers and the timeline; redo does it before them.
    EXPECT_EQ(m_journal[1], "stage.Redraw+rebuild+background");
    EXPECT_EQ(m_journal[2], "layers.Refresh");
    EXPECT_EQ(m_journal[3], "timeline.Refresh");
    EXPECT_EQ(Count(m_journal, "library.SetMovie"), 1);
    EXPECT_EQ(Count(m_journal, "movie.FromMovie"), 1);
}

TEST_F(CommandLayer, WithoutATimelineViewUndoRefreshesNothing)
{
    NewSceneThroughTheRoad();
    // Stage and layers stay current and the panes stay registered, so the empty journal shows that
    // the missing timeline alone stops the whole refresh.
    SetCurrentViews(&m_stage, nullptr, &m_layers);
    m_journal.clear();
    UndoAndRefresh(m_document.get(), 1);
    // The history itself still moves, from step 1 back to the starting state.
    EXPECT_EQ(m_document->GetHistoryIndex(), 0u);
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(CommandLayer, ForgettingAFramesViewsLeavesOtherFramesViews)
{
    // A journal of their own keeps entries of the second set out of m_journal.
    Journal other;
    FakeStage stage2(other, "stage2");
    FakeTimeline timeline2(other, "timeline2");
    FakeLayers layers2(other, "layers2");
    // The frame that owns other views closes: the current ones stay.
    ForgetCurrentViews(&stage2, &timeline2, &layers2);
    EXPECT_EQ(GetCurrentStageView(), &m_stage);
    // The frame of the current views closes: all three become null.
    ForgetCurrentViews(&m_stage, &m_timeline, &m_layers);
    EXPECT_EQ(GetCurrentStageView(), nullptr);
    EXPECT_EQ(GetCurrentTimelineView(), nullptr);
    EXPECT_EQ(GetCurrentLayerView(), nullptr);
    // With the views forgotten, a redraw has no target, although the fakes still exist.
    RedrawStage(true);
    RedrawTimeline();
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(CommandLayer, PlayheadMovesRefreshStageLayersAndTimeline)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    ASSERT_NE(timeline, nullptr);
    GoToLastFrame();
    EXPECT_EQ(m_journal, (Journal{"stage.Redraw+rebuild", "layers.Refresh", "timeline.Refresh"}));
}

TEST_F(CommandLayer, AccessorsWithoutAMovieGiveNothing)
{
    // Without a movie the accessors report null, false or 0 instead of following a null pointer,
    // which lets callers ask without checking first.
    GetWorkspace().SetCurrentMovie(nullptr);
    int width = 0, height = 0;
    EXPECT_EQ(GetSelectionList(), nullptr);
    EXPECT_EQ(GetPrimarySelectedElement(), nullptr);
    EXPECT_EQ(GetSelectedText(), nullptr);
    EXPECT_EQ(GetFrameRecord(true), nullptr);
    EXPECT_FALSE(HasFrameAtPlayhead());
    EXPECT_EQ(GetActiveKeyFrame(), nullptr);
    EXPECT_EQ(GetActiveKeyFrameOrLast(), nullptr);
    EXPECT_EQ(GetTimelineLayout(), nullptr);
    EXPECT_FALSE(GetMovieSize(&width, &height));
    EXPECT_EQ(GetMovieWidth(), 0);
    EXPECT_FALSE(SetCurrentViewport(0, 0, 0, 0, 1, 22));
    EXPECT_FALSE(HasCurrentViewport());
    EXPECT_EQ(SetSelectedFrame(1), 0);
}

TEST_F(CommandLayer, TheCaptionIdsNameTheCaptionLibrarysTable)
{
    EXPECT_EQ(UNDO_CAPTION_FIRST, 191);
    EXPECT_EQ(UNDO_CAPTION_LAST, 254);
    EXPECT_EQ(UNDO_CAPTION_MOVE_PLAYHEAD, 234);
    EXPECT_EQ(CHistoryFile(UNDO_CAPTION_MOVE_PLAYHEAD, m_document->GetMovie()).GetCaption(), "Move Playhead");
    // Walks the 64 ids from 191 to 254, both ends included, so a gap in the caption table fails
    // with the id printed.
    for (int id = UNDO_CAPTION_FIRST; id <= UNDO_CAPTION_LAST; ++id)
        EXPECT_FALSE(CHistoryFile(id, m_document->GetMovie()).GetCaption().IsEmpty()) << id;
}

} // namespace
