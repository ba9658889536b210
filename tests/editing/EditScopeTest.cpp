/*
 * Checks how CEditScope turns edits of the current movie into view refreshes and undo steps. Code
 * inside a scope edits the model directly and reports it; the work waits until the outermost scope
 * closes, refreshers first and the history step last. The fixture's journal shows that order, and
 * the document's history index shows whether a step was added or merged. Expected widths count up
 * from the new document's 400.
 */
#include "EditingFixture.h"
#include "LayerBuilder.h"

#include "editing/ChangedFrames.h"
#include "editing/EditScope.h"

#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

namespace {

class EditScope : public EditingFixture
{
protected:
    // Looks the movie up on each call, so a read after Undo or Redo goes to the movie that is
    // current then.
    int& StageWidth() { return GetCurrentMovie()->m_stageWidth; }
    // One nudge-like action: widen the stage by one inside a merging scope.
    void Widen(const char* key = "nudge")
    {
        // Consecutive scopes with the same caption and key share one step; a scope without a key
        // gets a step of its own.
        CEditScope scope(UNDO_CAPTION_NEW_SCENE, key);
        ++StageWidth();
        scope.Changed(EditRefresh::Stage);
    }
};

TEST_F(EditScope, AChangeRecordsOneStepAfterItsRefreshers)
{
    const unsigned before = m_document->GetHistoryIndex();
    {
        CEditScope scope(UNDO_CAPTION_NEW_SCENE);
        StageWidth() = 555;
        scope.Changed(EditRefresh::Frames | EditRefresh::Scenes);
        // A refresher asked twice runs once.
        scope.Changed(EditRefresh::Stage);
        EXPECT_TRUE(m_journal.empty());
    }
    EXPECT_EQ(m_journal, (Journal{"stage.Redraw+rebuild", "layers.Refresh", "timeline.Refresh", "scene.Reload",
                                  "AddHistory" + std::to_string(UNDO_CAPTION_NEW_SCENE)}));
    EXPECT_EQ(m_document->GetHistoryIndex(), before + 1);
    EXPECT_TRUE(m_document->IsModified());
    ASSERT_TRUE(m_document->Undo(1));
    EXPECT_EQ(m_document->GetMovie()->m_stageWidth, 400);
}

TEST_F(EditScope, NothingChangedRecordsNothingButStillRefreshes)
{
    const unsigned before = m_document->GetHistoryIndex();
    {
        CEditScope scope(UNDO_CAPTION_NEW_SCENE);
        scope.Refresh(EditRefresh::Timeline);
    }
    // Comparing the whole journal also shows that no AddHistory entry was written.
    EXPECT_EQ(m_journal, (Journal{"timeline.Refresh"}));
    EXPECT_EQ(m_document->GetHistoryIndex(), before);
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(EditScope, AnInnerScopeFoldsIntoTheOuterOne)
{
    const unsigned before = m_document->GetHistoryIndex();
    {
        CEditScope outer(UNDO_CAPTION_NEW_SCENE);
        {
            CEditScope inner(UNDO_CAPTION_NEW_SCENE);
            StageWidth() = 500;
            inner.Changed(EditRefresh::Layers);
        }
        EXPECT_TRUE(m_journal.empty());
        EXPECT_TRUE(outer.HasChanged());
        EXPECT_EQ(CEditScope::Current(), &outer);
    }
    // The outer scope never calls Changed itself: it runs the refresh the inner one asked for and
    // records one step for both.
    EXPECT_EQ(m_journal, (Journal{"layers.Refresh", "AddHistory" + std::to_string(UNDO_CAPTION_NEW_SCENE)}));
    EXPECT_EQ(m_document->GetHistoryIndex(), before + 1);
    EXPECT_EQ(CEditScope::Current(), nullptr);
}

TEST_F(EditScope, TenNudgesAreOneStepThatUndoesThemAll)
{
    const unsigned before = m_document->GetHistoryIndex();
    // Each call opens and closes an outermost scope, so these are ten separate actions merged by
    // their key.
    for (int i = 0; i < 10; ++i)
        Widen();
    EXPECT_EQ(m_document->GetHistoryIndex(), before + 1);
    EXPECT_EQ(StageWidth(), 410);
    ASSERT_TRUE(m_document->Undo(1));
    EXPECT_EQ(GetCurrentMovie()->m_stageWidth, 400);
    ASSERT_TRUE(m_document->Redo(1));
    EXPECT_EQ(GetCurrentMovie()->m_stageWidth, 410);
}

TEST_F(EditScope, MergingStopsAtAnyOtherStepOrHistoryMove)
{
    const unsigned before = m_document->GetHistoryIndex();
    // Width and steps added from here: nudge 401 and 1, drag 402 and 2, merged drag 403 and 2,
    // keyless scope 404 and 3, last drag 405 and 4.
    Widen();
    Widen("drag");                 // another key
    EXPECT_EQ(m_document->GetHistoryIndex(), before + 2);
    Widen("drag");                 // merges with the drag
    {
        CEditScope scope(UNDO_CAPTION_NEW_SCENE);
        ++StageWidth();
        scope.Changed();
    }
    Widen("drag");                 // after another step: a step of its own
    EXPECT_EQ(m_document->GetHistoryIndex(), before + 4);
    ASSERT_TRUE(m_document->Undo(1));
    // The undo went back to width 404 and three steps, so a new step makes four again; a merge
    // would leave three.
    Widen("drag");                 // after an undo: a new step, not a merge into the undone one
    EXPECT_EQ(m_document->GetHistoryIndex(), before + 4);
    ASSERT_TRUE(m_document->Undo(1));
    EXPECT_EQ(GetCurrentMovie()->m_stageWidth, 404);
}

} // namespace

// An element changed where it stands, inside a scope nested in an action:
// the plain frames after its keyframe follow once, when the action ends.
TEST_F(EditScope, AnElementChangeReachesThePlainFramesWhenTheOutermostScopeCloses)
{
    CLayerModel* layer = GetCurrentLayer();
    BuildLayer(*layer, "K....");
    CElementInst* element = layer->GetFrame(1)->GetElements().GetHead();
    // Frame 5 is plain but holds its own copy of the keyframe's element, so a stale name can be
    // seen there.
    const CFrameModel* last = layer->GetFrame(5);
    {
        CEditScope outer(UNDO_CAPTION_INSTANCE_NAME);
        {
            CEditScope inner(UNDO_CAPTION_INSTANCE_NAME);
            element->m_instanceName = "ball1";
            // Neither scope gets a Changed call here, yet one step is recorded: this call reports
            // the change to the open scope.
            KeepChangedElement(*element);
        }
        EXPECT_EQ(last->GetElements().GetHead()->m_instanceName, "");
    }
    EXPECT_EQ(last->GetElements().GetHead()->m_instanceName, "ball1");
    EXPECT_EQ(layer->GetFrame(1)->GetSpan(), 5) << "the frames stay plain";
    EXPECT_EQ(Steps(UNDO_CAPTION_INSTANCE_NAME), 1);
}
