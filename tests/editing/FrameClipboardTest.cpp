// Copy, paste and cut of timeline frames over a real movie: what a block
// copies, how a paste replaces the target range, and what a cut leaves.

#include "EditingFixture.h"
#include "LayerBuilder.h"

#include "editing/FrameClipboard.h"
#include "editing/FrameCommands.h"
#include "model/clipboard/ClipContents.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class FrameClipboard : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        GetWorkspace().ClearFramesClip();
        CTimelineModel* scene = GetCurrentTimeline();
        m_source = scene->GetLayers().GetHead();
        m_target = scene->InsertLayer("", 1, true);
        ASSERT_NE(m_source, m_target);
    }
    void TearDown() override
    {
        GetWorkspace().ClearFramesClip();
        EditingFixture::TearDown();
    }
    // The layout row that shows the layer.
    int RowOf(const CLayerModel* layer)
    {
        m_layout.Rebuild(GetCurrentTimeline());
        for (int row = 1; row <= int(m_layout.GetRows().size()); ++row)
            if (m_layout.GetRowLayerId(row) == layer->m_id)
                return row;
        return -1;
    }
    bool Copy(const CLayerModel* layer, int first, int last)
    {
        return CopyFrames(m_layout, {{first, last, RowOf(layer)}}, false);
    }
    bool Paste(const CLayerModel* layer, int first, int last, bool firstIsKey = true)
    {
        return PasteFrames(m_layout, {{first, last, RowOf(layer)}}, firstIsKey, false, 0, 0);
    }
    const CFrameModel* ClipRecord(int index) const
    {
        return GetWorkspace().GetFramesClip()->GetLayers().GetHead()->GetFrames().GetAt(index);
    }

    CTimelineLayout m_layout;
    CLayerModel* m_source = nullptr;
    CLayerModel* m_target = nullptr;
};

TEST_F(FrameClipboard, CopyTakesEveryFrameOfTheBlockAndEmptyRecordsPastTheLayersEnd)
{
    BuildLayer(*m_source, "KK");
    ASSERT_TRUE(Copy(m_source, 4, 2)) << "the frame fields may come in either order";
    const CModelList<CFrameModel>& frames = GetWorkspace().GetFramesClip()->GetLayers().GetHead()->GetFrames();
    ASSERT_EQ(frames.GetCount(), 3);
    EXPECT_TRUE(frames.GetAt(0)->HasContent());
    EXPECT_TRUE(frames.GetAt(1)->IsEmpty() && !frames.GetAt(1)->IsKeyFrame());
    EXPECT_TRUE(frames.GetAt(2)->IsEmpty() && !frames.GetAt(2)->IsKeyFrame());
}

TEST_F(FrameClipboard, ACopyThatFindsNoLayerKeepsTheClipboardItHeld)
{
    BuildLayer(*m_source, "K");
    ASSERT_TRUE(Copy(m_source, 1, 1));
    const CFramesClip* held = GetWorkspace().GetFramesClip();
    EXPECT_FALSE(CopyFrames(m_layout, {{1, 1, 99}}, false));
    EXPECT_EQ(GetWorkspace().GetFramesClip(), held);
}

TEST_F(FrameClipboard, PasteReplacesTheTargetRangeWithTheClip)
{
    struct Case
    {
        int first, last;
        const char* result;
    };
    // A clip of three (key, plain, key) into five frames removes the two
    // left over; into two it overwrites two and inserts the third.
    for (const Case& c : {Case{2, 6, "KK.K.."}, Case{2, 3, "KK.K....."}}) {
        SCOPED_TRACE(c.result);
        BuildLayer(*m_source, "K.K");
        m_target->GetFrames().DeleteAll();
        m_target->AppendFrame(true);
        BuildLayer(*m_target, "K.......");
        ASSERT_TRUE(Copy(m_source, 1, 3));
        ASSERT_TRUE(Paste(m_target, c.first, c.last));
        EXPECT_EQ(Pattern(*m_target), c.result);
        m_source->GetFrames().DeleteAll();
        m_source->AppendFrame(true);
    }
}

TEST_F(FrameClipboard, ALeftOverKeyframeLeavesWithItsRangeAndTheFramesAfterItKeepTheirContent)
{
    BuildLayer(*m_source, "K");
    BuildLayer(*m_target, "K..K....");
    m_target->GetFrame(4)->m_label = "replaced";
    ASSERT_TRUE(Copy(m_source, 1, 1));
    ASSERT_TRUE(Paste(m_target, 2, 5));
    // Frames 3 to 5 left; frame 6, shown by the keyframe that left, is now
    // frame 3 and a keyframe of its own.
    EXPECT_EQ(Pattern(*m_target), "KKK..");
    for (const CFrameModel* f = m_target->GetFrames().GetHead(); f; f = f->GetNext())
        EXPECT_NE(f->m_label, "replaced") << "frame " << f->m_number;
    EXPECT_EQ(m_target->GetFrame(3)->GetElements().GetHead()->GetFirstRef()->m_id, 400)
        << "the content that frame 6 showed";
}

TEST_F(FrameClipboard, KeyframeContentPastedOverAnInBetweenFrameStaysAsAKeyframe)
{
    BuildLayer(*m_source, "KK");
    BuildLayer(*m_target, "K...");
    ASSERT_TRUE(Copy(m_source, 2, 2));
    ASSERT_TRUE(Paste(m_target, 3, 3, false));
    EXPECT_EQ(Pattern(*m_target), "K.K.");
    EXPECT_EQ(m_target->GetFrame(3)->GetElementCount(), 1) << "the tween rebuild kept the pasted content";
}

TEST_F(FrameClipboard, PastingWithTheFirstAsKeyLeavesTheClipboardAsCopied)
{
    BuildLayer(*m_source, "K..");
    BuildLayer(*m_target, "K...");
    ASSERT_TRUE(Copy(m_source, 2, 3));
    ASSERT_TRUE(Paste(m_target, 3, 4));
    EXPECT_EQ(Pattern(*m_target), "K.K.");
    EXPECT_FALSE(ClipRecord(0)->IsKeyFrame());
    // Again the first record is written as a keyframe; the in-between
    // record leaves the keyframe at frame 3 as it was.
    ASSERT_TRUE(Paste(m_target, 2, 3));
    EXPECT_EQ(Pattern(*m_target), "KKK.");
    EXPECT_FALSE(ClipRecord(0)->IsKeyFrame());
}

TEST_F(FrameClipboard, PastedElementsTakeNewIds)
{
    BuildLayer(*m_source, "K", 2);
    ASSERT_TRUE(Copy(m_source, 1, 1));
    ASSERT_TRUE(Paste(m_target, 1, 1));
    ASSERT_TRUE(Paste(m_target, 2, 2));
    std::set<int> ids;
    int count = 0;
    for (const CLayerModel* layer : {m_source, m_target})
        for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
            if (f->IsKeyFrame())
                for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext(), ++count)
                    ids.insert(e->m_elementId);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(int(ids.size()), count);
}

TEST_F(FrameClipboard, CutLeavesTheRangeAsAnEmptyKeyframeAndInBetweenFrames)
{
    BuildLayer(*m_source, "K.......");
    ASSERT_TRUE(CutFrames(m_layout, {{5, 8, RowOf(m_source)}}));
    EXPECT_EQ(Pattern(*m_source), "K...E___");
    EXPECT_EQ(GetWorkspace().GetFramesClip()->GetLayers().GetHead()->GetFrames().GetCount(), 4);
}

TEST_F(FrameClipboard, MovingFramesEmptiesTheSourceAndKeepsFrameOneAKeyframe)
{
    BuildLayer(*m_source, "K.K.");
    ASSERT_TRUE(MoveFrames(m_layout, {{1, 2, RowOf(m_source)}}, 0, 4));
    EXPECT_EQ(Pattern(*m_source), "E_K.K.");
    EXPECT_EQ(GetWorkspace().GetFramesClip(), nullptr) << "the frames clipboard is not touched";
}

// The grid's frame commands need no timeline view: on the current timeline's
// layout each is one undo step with its caption, and a missing layout or a
// folder's row changes nothing.
TEST_F(FrameClipboard, TheFrameCommandsRunOnTheLayoutWithoutAViewEachOneStep)
{
    struct Case
    {
        const char* name;
        void (*command)(CTimelineLayout*);
        int first, last;
        const char* pattern;
        int caption;
    };
    const Case cases[] = {
        {"insert keyframe", InsertKeyframeAtSelection, 2, 2, "KKK.", UNDO_CAPTION_INSERT_KEYFRAME},
        {"clear keyframe", ClearSelectedKeyframes, 3, 3, "K...", UNDO_CAPTION_CLEAR_KEYFRAME},
        {"remove frames, the frame after them keeps what it shows", RemoveSelectedFrames, 2, 3, "KK",
         UNDO_CAPTION_REMOVE_FRAMES},
        {"cut frames", CutSelectedFrames, 3, 4, "K.E_", UNDO_CAPTION_CUT_FRAMES},
    };
    CTimelineModel* scene = GetCurrentTimeline();
    CTimelineLayout& layout = scene->GetLayout();
    CLayerModel* layer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer = scene->InsertLayer("", 1, true);
        BuildLayer(*layer, "K.K.");
        layout.Rebuild(scene);
        layout.ClearFrameSelection();
        layout.AddFrameRange(0, RowOf(layer), RowOf(layer), c.first, c.last);
        m_journal.clear();
        c.command(nullptr);
        EXPECT_TRUE(RecordedSteps().empty()) << "no layout, no step";
        c.command(&layout);
        EXPECT_EQ(Pattern(*layer), c.pattern);
        EXPECT_EQ(RecordedSteps(), std::vector<std::string>{"AddHistory" + std::to_string(c.caption)});
    }

    // What the cut took is pasted back over the same frames.
    ASSERT_TRUE(CanPasteFrames());
    m_journal.clear();
    PasteOverSelectedFrames(&layout);
    EXPECT_EQ(Pattern(*layer), "K.K.");
    EXPECT_EQ(RecordedSteps(), std::vector<std::string>{"AddHistory" + std::to_string(UNDO_CAPTION_PASTE_FRAMES)});

    layer->m_type = CLayerModel::Folder;
    m_journal.clear();
    InsertFrameAtSelection(&layout);
    CreateSelectionMotionTweens(&layout);
    EXPECT_TRUE(RecordedSteps().empty()) << "a folder's row takes no frames";
}

} // namespace
