// Frames copied, cut, pasted and dragged as blocks over several layers: a
// block shows its clip frame by frame, the frames outside the blocks a
// command was given show what they showed, nothing of a clip is dropped, and
// each command is one undo step that Undo and Redo give back.

#include "ArchiveBytes.h"
#include "EditingFixture.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/ClipboardCommands.h"
#include "editing/EditScope.h"
#include "editing/FrameClipboard.h"
#include "editing/FrameCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/ProjectHeader.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What each frame of a layer shows, frame 1 first: each element's shape (by
// its size, as a paste copies shapes) and position, topmost first ("-" for
// nothing).
using Shown = std::vector<std::string>;

Shown ShownBy(const CLayerModel& layer)
{
    Shown shown;
    for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext()) {
        std::string text;
        for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext()) {
            const CShapeModel* shape = GetCurrentMovie()->FindShape(e->GetFirstRef()->m_id);
            char item[80];
            std::snprintf(item, sizeof item, "%s%gx%g@%.2f", text.empty() ? "" : " ", shape ? shape->m_right : -1.0,
                          shape ? shape->m_bottom : -1.0, e->m_translateX);
            text += item;
        }
        shown.push_back(text.empty() ? "-" : text);
    }
    return shown;
}

// Frames first..last (1-based) of what a layer showed.
Shown Frames(const Shown& shown, int first, int last)
{
    return Shown(shown.begin() + (first - 1), shown.begin() + last);
}

Shown Joined(std::initializer_list<Shown> parts)
{
    Shown joined;
    for (const Shown& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

class FrameBlocks : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        GetWorkspace().ClearFramesClip();
        GetWorkspace().ClearMoveFramesClip();
        for (int row = 2; row <= 4; ++row)
            Scene().InsertLayer("", row, true);
        ASSERT_EQ(Layout().GetRows().size(), 4u);
    }
    void TearDown() override
    {
        GetWorkspace().ClearFramesClip();
        GetWorkspace().ClearMoveFramesClip();
        EditingFixture::TearDown();
    }
    static CTimelineModel& Scene() { return *GetCurrentTimeline(); }
    // The scene's own layout, following its layers.
    static CTimelineLayout& Layout()
    {
        Scene().GetLayout().Rebuild(&Scene());
        return Scene().GetLayout();
    }
    static CLayerModel& Row(int row) { return *Scene().FindLayer(Layout().GetRowLayerId(row)); }
    // The row's layer afresh: `length` frames, a keyframe at each key frame
    // holding one element at x = 10 * frame + 1000 * row, and a motion tween
    // from each frame of `tweens` to the next keyframe, whose element is a
    // copy of the tween's.
    static void Build(int row, int length, const std::vector<int>& keys, const std::vector<int>& tweens = {})
    {
        CLayerModel& layer = Row(row);
        layer.GetFrames().DeleteAll();
        layer.AppendFrame(true);
        std::string pattern(length, '.');
        for (int key : keys)
            pattern[key - 1] = 'K';
        BuildLayer(layer, pattern);
        for (int key : keys) {
            // A shape of its own, which a paste into the same movie reuses.
            CElementInst& element = *layer.GetFrame(key)->GetElements().GetHead();
            element.GetFirstRef()->m_id = GetCurrentMovie()->AddShape(MakeRectShape(0, 0, key, row, 0));
            element.m_translateX = 10.0 * key + 1000.0 * row;
        }
        for (int key : tweens) {
            CFrameModel* end = layer.GetFrame(key)->GetNextKeyFrame();
            const double x = end->GetElements().GetHead()->m_translateX;
            end->CopyElementsFrom(layer.GetFrame(key)->GetElements(), true);
            end->GetElements().GetHead()->m_translateX = x;
        }
        for (int key : tweens)
            layer.CreateMotionTween(key);
        layer.RebuildTweens();
        // Shapes of earlier layouts go: a paste reuses no equal one of them.
        DeleteUnusedShapes();
    }
    static std::vector<Shown> AllShown()
    {
        std::vector<Shown> shown;
        for (const CLayerModel* l = Scene().GetLayers().GetHead(); l; l = l->GetNext())
            shown.push_back(ShownBy(*l));
        return shown;
    }
    static std::vector<Bytes> LayerBytes()
    {
        std::vector<Bytes> bytes;
        for (CLayerModel* l = Scene().GetLayers().GetHead(); l; l = l->GetNext())
            bytes.push_back(StoreBytes(*l, ProjectDataVersion));
        return bytes;
    }
    // Every layer's in-between frames are what a fresh rebuild of its
    // spans makes.
    static void ExpectSpansBuilt()
    {
        for (const CLayerModel* l = Scene().GetLayers().GetHead(); l; l = l->GetNext()) {
            std::unique_ptr<CLayerModel> rebuilt = l->Clone();
            rebuilt->RebuildTweens();
            EXPECT_EQ(ShownBy(*rebuilt), ShownBy(*l)) << l->m_name.Str();
        }
    }
    static void Select(int firstRow, int lastRow, int first, int last)
    {
        Layout().ClearFrameSelection();
        Layout().AddFrameRange(0, firstRow, lastRow, first, last);
    }
    // Runs the road as one user action from a recorded state, then checks
    // that it was one undo step that Undo and Redo give back. The states are
    // read as the timeline's refresh leaves them: its layout marks the
    // current layer's valid tweens.
    void RunAsOneStep(const std::function<void()>& road)
    {
        AddHistory(UNDO_CAPTION_INSERT_LAYER);
        Layout();
        const std::vector<Bytes> before = LayerBytes();
        m_journal.clear();
        road();
        Layout();
        const std::vector<Bytes> after = LayerBytes();
        ASSERT_EQ(RecordedSteps().size(), 1u);
        ASSERT_TRUE(m_document->Undo(1));
        EXPECT_EQ(LayerBytes(), before) << "undone";
        ASSERT_TRUE(m_document->Redo(1));
        EXPECT_EQ(LayerBytes(), after) << "redone";
    }
};

// Frames 1-4 of a layer (keyframe 1, plain 2-4) pasted on its block 13-16,
// which holds keyframe 15: the block shows the clip frame by frame, not the
// keyframe the clip's plain frames fell on, and the frames after it show
// what they showed. A single cell is replaced and the rest inserted; a
// longer block loses the frames the clip does not fill; a block pasted over
// itself changes nothing.
TEST_F(FrameBlocks, APastedClipReplacesItsBlockFrameByFrameAndTheFramesAfterItShowWhatTheyShowed)
{
    const struct
    {
        const char* name;
        int copyFirst, copyLast, pasteFirst, pasteLast;
        const char* pattern;
    } cases[] = {
        {"on a block holding a keyframe", 1, 4, 13, 16, "K...........K...K..."},
        {"on a cell inside a span", 1, 4, 15, 15, "K...........K.K...K...."},
        {"on a longer block", 13, 14, 2, 6, "KK.K.....K.K....."},
        {"over itself", 13, 13, 13, 13, "K...........K.K....."},
        {"a block holding a keyframe over itself", 14, 17, 14, 17, "K...........KKK....."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1, 20, {1, 13, 15});
        const Shown before = ShownBy(Row(1));
        const std::vector<CFrameBlock> copied{{c.copyFirst, c.copyLast, 1}};
        ASSERT_TRUE(CopyFrames(Layout(), copied, false));
        ASSERT_TRUE(PasteFrames(Layout(), {{c.pasteFirst, c.pasteLast, 1}}, true, false, 0, 0));
        EXPECT_EQ(ShownBy(Row(1)), Joined({Frames(before, 1, c.pasteFirst - 1),
                                           Frames(before, c.copyFirst, c.copyLast),
                                           Frames(before, c.pasteLast + 1, 20)}));
        EXPECT_EQ(Pattern(Row(1)), c.pattern);
        ExpectSpansBuilt();
    }
}

// Frames 5-12 of three layers (one holding keyframe 10, whose span runs to
// 29; one a keyframe 8 tweened to 14; one the middle of a tween from 4 to
// 20) copied and pasted, cut and pasted, or dragged, to later frames, a row
// down, or both: each target frame shows what its source frame showed, the
// tweened frames moving as they did (the clip's first and last frames
// become keyframes where they were in-between frames), and every frame
// outside the source and the target shows what it showed, but for those a
// drag along the rows releases: the frames it passes over and those after
// a moved keyframe show the keyframe before the block. Each is one step.
TEST_F(FrameBlocks, BlocksOfSeveralLayersLandWholeAndChangeNoFrameOutsideTheBlocks)
{
    const auto dragged = [](int rows, int frames) {
        return [rows, frames] {
            CEditScope scope(UNDO_CAPTION_MOVE_FRAMES);
            if (MoveFrames(Layout(), {{5, 12, 1}, {5, 12, 2}, {5, 12, 3}}, rows, frames))
                scope.Changed();
        };
    };
    const auto taken = [](bool cut) {
        return [cut] {
            Select(1, 3, 5, 12);
            if (cut)
                CutSelectedFrames(&Layout());
            else
                CopySelectedFrames(&Layout());
        };
    };
    const auto pasted = [](int rows, int frames) {
        return [=] {
            Select(1 + rows, 3 + rows, 5 + frames, 12 + frames);
            PasteOverSelectedFrames(&Layout());
        };
    };
    const std::function<void()> none = [] {};
    const struct
    {
        const char* name;
        std::function<void()> prepare, road;
        int rows, frames;
        // The source frames show what the road leaves there, unchecked.
        bool sourceEmptied;
        // Frames {row, first, last} that show what frame 4 showed.
        std::vector<std::array<int, 3>> released = {};
    } roads[] = {
        {"dragged 20 frames on", none, dragged(0, 20), 0, 20, true, {{1, 13, 24}, {2, 13, 13}}},
        {"dragged a row down", none, dragged(1, 0), 1, 0, true},
        {"dragged a row down and 20 frames on", none, dragged(1, 20), 1, 20, true},
        {"dragged 3 frames on, over its own frames", none, dragged(0, 3), 0, 3, true},
        {"copied, pasted 20 frames on", taken(false), pasted(0, 20), 0, 20, false},
        {"copied, pasted a row down", taken(false), pasted(1, 0), 1, 0, false},
        {"cut, pasted 20 frames on", taken(true), pasted(0, 20), 0, 20, true},
        {"cut, pasted a row down and 20 frames on", taken(true), pasted(1, 20), 1, 20, true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        GetWorkspace().ClearFramesClip();
        Build(1, 40, {1, 10, 30});
        Build(2, 40, {1, 8, 14}, {8});
        Build(3, 40, {1, 4, 20}, {4});
        Build(4, 40, {1, 20});
        const std::vector<Shown> before = AllShown();
        road.prepare();
        RunAsOneStep(road.road);
        const std::vector<Shown> after = AllShown();
        for (int row = 1; row <= 4; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            ASSERT_EQ(after[row - 1].size(), 40u);
            const bool source = row <= 3, target = row - road.rows >= 1 && row - road.rows <= 3;
            for (int frame = 1; frame <= 40; ++frame) {
                const int from = frame - road.frames;
                const bool released = std::any_of(road.released.begin(), road.released.end(), [&](const auto& r) {
                    return r[0] == row && r[1] <= frame && frame <= r[2];
                });
                if (released) {
                    EXPECT_EQ(after[row - 1][frame - 1], before[row - 1][3]) << "frame " << frame;
                } else if (target && from >= 5 && from <= 12) {
                    EXPECT_EQ(after[row - 1][frame - 1], before[row - road.rows - 1][from - 1]) << "frame " << frame;
                } else if (!(source && road.sourceEmptied && frame >= 5 && frame <= 12)) {
                    EXPECT_EQ(after[row - 1][frame - 1], before[row - 1][frame - 1]) << "frame " << frame;
                }
            }
        }
        // The middle of the tween lands between keyframes of its own.
        const int tweenRow = 3 + road.rows;
        EXPECT_TRUE(Row(tweenRow).GetFrame(5 + road.frames)->IsKeyFrame());
        EXPECT_TRUE(Row(tweenRow).GetFrame(12 + road.frames)->IsKeyFrame());
        EXPECT_TRUE(Row(tweenRow).GetFrame(5 + road.frames)->IsTweened());
        ExpectSpansBuilt();
    }
}

// Paste Frames on one cell, of frames 5-8 copied or cut from three layers:
// the first layer's frames replace the cell and the rest are inserted, the
// other layers' go the same way on the layers shown below, in order (a
// folder's row takes none), and where the rows run out new layers are made
// at the end as Insert Layer makes them there. The current layer stays.
TEST_F(FrameBlocks, APasteOnOneCellPutsEveryLayerOfTheClipOnTheRowsBelow)
{
    const struct
    {
        const char* name;
        bool cut;
        int row;
        // Rows made a folder before the paste.
        int folderRow;
        // The rows the three layer clips land on, and how many layers were
        // made.
        std::vector<int> rows;
        int made;
    } cases[] = {
        {"copied, pasted on the second row", false, 2, 0, {2, 3, 4}, 0},
        {"cut, pasted on the third row", true, 3, 0, {3, 4, 5}, 1},
        {"copied, pasted on the last row", false, 4, 0, {4, 5, 6}, 2},
        {"cut, pasted above a folder's row", true, 2, 3, {2, 4, 5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetWorkspace().ClearFramesClip();
        for (CLayerModel* l = Scene().GetLayers().GetHead(); l; l = l->GetNext())
            l->m_type = CLayerModel::Normal;
        while (Scene().GetLayers().GetCount() > 4)
            Scene().DeleteLayer(Scene().GetLayers().GetTail()->m_id);
        for (int row = 1; row <= 4; ++row)
            Build(row, 30, {1, 6, 20});
        const std::vector<Shown> before = AllShown();
        Select(1, 3, 5, 8);
        if (c.cut)
            CutSelectedFrames(&Layout());
        else
            CopySelectedFrames(&Layout());
        const std::vector<Shown> cutOrCopied = AllShown();
        if (c.folderRow)
            Row(c.folderRow).m_type = CLayerModel::Folder;
        Scene().SetCurrentLayer(Row(1).m_id);
        Select(c.row, c.row, 20, 20);
        RunAsOneStep([] { PasteOverSelectedFrames(&Layout()); });

        ASSERT_EQ(Scene().GetLayers().GetCount(), 4 + c.made);
        EXPECT_EQ(Scene().GetCurrentLayer(), &Row(1));
        for (int i = 0; i < c.made; ++i) {
            // Named by its id, as Insert Layer names a layer.
            const CLayerModel& made = Row(5 + i);
            EXPECT_EQ(made.m_name.Str(), "Layer " + std::to_string(made.m_id));
            EXPECT_EQ(made.m_type, CLayerModel::Normal);
            EXPECT_EQ(made.m_parentId, 0);
        }
        for (int i = 0; i < 3; ++i) {
            const int row = c.rows[size_t(i)];
            SCOPED_TRACE("clip " + std::to_string(i + 1) + " on row " + std::to_string(row));
            const Shown was = row <= 4 ? cutOrCopied[size_t(row - 1)] : Shown(30, "-");
            EXPECT_EQ(ShownBy(Row(row)),
                      Joined({Frames(was, 1, 19), Frames(before[size_t(i)], 5, 8), Frames(was, 21, 30)}));
        }
        ExpectSpansBuilt();
    }
}

} // namespace
