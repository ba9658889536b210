// The layout's rules without a window: rows around a collapsed folder, what
// a point hits, row scrolling, the grid's keys at their edges, the scroll
// thumb, tween marking and ranges against several blocks of a row.

#include "BlockText.h"
#include "editing/EditingFixture.h"
#include "model/LayerBuilder.h"

#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows: 1 a layer, 2 a collapsed folder hiding rows 3 and 4, 5 a layer.
class TimelineLayout : public EditingFixture
{
protected:
    // The setup adds four layers to the one the scene starts with, giving five rows.
    void SetUp() override
    {
        EditingFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            Scene()->InsertLayer("", 1, true);
        // Row() finds a layer through the ids the layout holds per row, so the layout has to know
        // the five rows before any of them is fetched. It is rebuilt again at the end, once the
        // folder flags and the frame area have changed.
        Layout().Rebuild(Scene());
        for (int row : {1, 5})
            BuildLayer(*Row(row), "K.........");
        Row(2)->m_type = CLayerModel::Folder;
        Row(2)->m_collapsed = true;
        // Collapsing the folder is not relied on to hide its rows; the test sets both flags by
        // hand.
        Row(3)->m_hidden = Row(4)->m_hidden = true;
        Layout().SetFrameArea(0, 0, 160, 100); // 20 cells, 4 row lines
        Layout().Rebuild(Scene());
    }

    static CTimelineModel* Scene() { return GetCurrentTimeline(); }
    static CTimelineLayout& Layout() { return Scene()->GetLayout(); }
    // Rows count from 1 and hidden rows keep their numbers, so Row(5) is the last layer even
    // though it is drawn on the third line.
    static CLayerModel* Row(int row) { return Scene()->FindLayer(Layout().GetRowLayerId(row)); }
};

TEST_F(TimelineLayout, RowsInsideACollapsedFolderTakeNoLineAndAreNeverHit)
{
    EXPECT_EQ(Layout().GetShownRows(), (std::vector<int>{1, 2, 5}));
    struct Case
    {
        int y, row;
    };
    // Each row line is 19 pixels high and the first starts at y 23: 23..41, 42..60 and 61..79. A
    // point above them gives 0, and one below gives 6, one past the last row, however far down it
    // is.
    for (const Case& c : {Case{10, 0}, Case{23, 1}, Case{41, 1}, Case{42, 2}, Case{60, 2}, Case{61, 5}, Case{79, 5},
                          Case{80, 6}, Case{400, 6}})
        EXPECT_EQ(Layout().RowFromY(c.y), c.row) << "y " << c.y;
    int top = 0, bottom = 0;
    EXPECT_TRUE(Layout().GetRowSpan(5, &top, &bottom));
    EXPECT_EQ(top, 61);
    EXPECT_EQ(bottom, 79);
    EXPECT_FALSE(Layout().GetRowSpan(7, &top, &bottom)) << "past the last row";
    EXPECT_EQ(top, 79 + 19);

    // Scrolled by a row, the first line is row 2 and row 1 lies above the band.
    Layout().ScrollRows(1);
    // The lines are laid out anew after the scroll, before points are tested: y 23 now meets row
    // 2, and y 42 meets row 5.
    Layout().LayoutRows();
    EXPECT_EQ(Layout().m_firstVisibleRow, 2);
    EXPECT_EQ(Layout().RowFromY(23), 2);
    EXPECT_EQ(Layout().RowFromY(42), 5);
}

TEST_F(TimelineLayout, AFrameHitTestReportsTheCellAndWhetherARowWasUnderThePoint)
{
    struct Case
    {
        int x, y;
        bool rowRequired;
        bool hit;
        int row, frame;
        bool onRow;
    };
    // A cell is 160 / 20 = 8 pixels wide, so x 17 falls in frame 3 and x 9 in frame 2.
    const Case cases[] = {
        {17, 50, true, true, 2, 3, true},
        {17, 85, false, true, 5, 3, false},  // below the last row: the last row
        {17, 85, true, false, 0, 0, false},  // unless a row is required
        {9, 5, false, true, 1, 2, false},    // the ruler: the first visible row
        {9, 5, true, false, 0, 0, false},
        {170, 50, false, false, 0, 0, false}, // right of the frame area
    };
    for (const Case& c : cases) {
        int row = 0, frame = 0;
        // onRow works both ways: it goes in as the demand for a row and comes out telling whether
        // one lay under the point.
        bool onRow = c.rowRequired;
        ASSERT_EQ(Layout().HitTestFrame(c.x, c.y, false, &row, &frame, &onRow), c.hit) << c.x << "," << c.y;
        if (!c.hit)
            continue;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(frame, c.frame) << c.x << "," << c.y;
        EXPECT_EQ(onRow, c.onRow) << c.x << "," << c.y;
        // A hit records the selected frame even when it is not asked to make the cell current.
        EXPECT_EQ(Layout().m_selectedFrame, c.frame);
    }
    // Made current, the playhead stops at the timeline's last frame.
    int row = 0, frame = 0;
    bool onRow = true;
    // x 150 is cell 19, which is reported as hit, but the layers hold 10 frames, so the current
    // frame becomes 10.
    ASSERT_TRUE(Layout().HitTestFrame(150, 30, true, &row, &frame, &onRow));
    EXPECT_EQ(frame, 19);
    EXPECT_EQ(Layout().m_currentRow, 1);
    EXPECT_EQ(Layout().m_currentFrame, 10);
}

TEST_F(TimelineLayout, RowScrollingSkipsHiddenRowsAndStopsAtBothEnds)
{
    struct Step
    {
        int delta, first;
    };
    // The steps build on each other: from row 2 one step down lands on row 5, past the hidden 3
    // and 4.
    for (const Step& s : {Step{-1, 1}, Step{1, 2}, Step{1, 5}, Step{1, 5}, Step{-1, 2}, Step{-9, 1}, Step{9, 5}}) {
        Layout().ScrollRows(s.delta);
        EXPECT_EQ(Layout().m_firstVisibleRow, s.first) << "after " << s.delta;
    }
}

TEST_F(TimelineLayout, FrameKeysMoveTheBlocksButNeverPastFrameOneAndScrollThemIntoView)
{
    using Key = CTimelineLayout::FrameKey;
    Layout().AddFrameRange(0, 1, 1, 2, 3);
    Layout().m_selectedFrame = 2;
    // The result tells whether the view scrolled, not whether the blocks moved: this press moves
    // them from 2-3 to 1-2 and still returns false.
    EXPECT_FALSE(Layout().OnFrameKey(Key::Left));
    EXPECT_EQ(Blocks(Layout()), "1:1-2");
    EXPECT_FALSE(Layout().OnFrameKey(Key::Left)) << "a block at frame 1 holds every block";
    EXPECT_EQ(Blocks(Layout()), "1:1-2");
    EXPECT_EQ(Layout().m_selectedFrame, 1);
    // Seventeen steps take 1-2 to 18-19, one short of the last visible cell, 20. The next step
    // reaches it and scrolls the view by one frame.
    for (int i = 0; i < 17; ++i)
        Layout().OnFrameKey(Key::Right);
    EXPECT_EQ(Blocks(Layout()), "1:18-19");
    EXPECT_EQ(Layout().m_firstVisibleFrame, 1);
    EXPECT_TRUE(Layout().OnFrameKey(Key::Right)) << "the block's end reaches the last cell";
    EXPECT_EQ(Layout().m_firstVisibleFrame, 2);

    // Frame 50 lies right of the view, so the first frame becomes 32 and 50 lands in the last cell
    // but one. Frame 3 then lies left of the view and becomes the first frame itself.
    Layout().m_currentFrame = 50;
    EXPECT_TRUE(Layout().OnFrameKey(Key::Space));
    EXPECT_EQ(Layout().m_firstVisibleFrame, 50 - 20 + 2);
    Layout().m_currentFrame = 3;
    EXPECT_TRUE(Layout().OnFrameKey(Key::Space));
    EXPECT_EQ(Layout().m_firstVisibleFrame, 3);
}

TEST_F(TimelineLayout, TheScrollThumbFollowsTheFirstFrameAndStaysAtItsStartWhenEveryFrameFits)
{
    // The range is 600 frames with 20 in view, which leaves 580 to scroll. An offset of 290 is
    // half of that, so the thumb stands at 300 of 600, and 300 leads back to frame 291.
    Layout().m_firstVisibleFrame = 1 + 290;
    EXPECT_EQ(Layout().HorizontalThumb(0, 600), 600 * 290 / 580);
    EXPECT_EQ(Layout().FrameFromThumb(300, 0, 600), 291);
    // A frame area as wide as the whole range: nothing to scroll, no
    // division by the empty span.
    Layout().SetFrameArea(0, 0, 8 * 600, 100);
    EXPECT_EQ(Layout().HorizontalThumb(0, 600), 0);
    EXPECT_EQ(Layout().FrameFromThumb(300, 0, 600), 1);
    Layout().OnFrameKey(CTimelineLayout::FrameKey::Right);
}

TEST_F(TimelineLayout, ATweenIsValidOnlyWhileItsEndKeyframeContinuesAnElement)
{
    CLayerModel& layer = *Row(1);
    layer.InsertKeyFrame(6, 0); // continues the elements of frame 1
    layer.CreateMotionTween(1);
    CTimelineLayout::MarkTweenSpans(&layer);
    // State 2 marks the frames of a valid tween and 1 those of a broken one; the end keyframe
    // itself stays at 0.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(layer.GetFrame(n)->m_tweenState, 2) << n;
    EXPECT_EQ(layer.GetFrame(6)->m_tweenState, 0);

    CLayerModel& other = *Row(3);
    BuildLayer(other, "K....K....");
    other.CreateMotionTween(1);
    CTimelineLayout::MarkTweenSpans(&other);
    EXPECT_EQ(other.GetFrame(3)->m_tweenState, 1) << "the end keyframe holds other elements";
}

TEST_F(TimelineLayout, ARangeMeetsEveryBlockOfItsRowAndAFolderRowTakesTheRowsItHides)
{
    struct Range
    {
        int mode, frameA, frameB;
    };
    struct Case
    {
        Range range;
        const char* blocks;
    };
    // The row holds 2..3 and 6..8.
    const Case cases[] = {
        {{2, 6, 8}, "1:2-3"},
        {{2, 1, 9}, "1:1-1 1:4-5 1:9-9"},
        {{2, 3, 7}, "1:2-2 1:4-5 1:8-8"},
        {{2, 4, 5}, "1:2-8"},
        {{0, 3, 6}, "1:2-8"},
        {{0, 7, 12}, "1:2-3 1:6-12"},
        {{1, 10, 11}, "1:2-3 1:6-8 1:10-11"},
    };
    for (const Case& c : cases) {
        // Every case starts again from the same two blocks, so no result depends on the case
        // before it.
        Layout().ClearFrameSelection();
        Layout().AddFrameRange(0, 1, 1, 2, 3);
        Layout().AddFrameRange(0, 1, 1, 6, 8);
        Layout().AddFrameRange(c.range.mode, 1, 1, c.range.frameA, c.range.frameB);
        EXPECT_EQ(Blocks(Layout()), c.blocks) << c.range.mode << " " << c.range.frameA << ".." << c.range.frameB;
    }
    Layout().ClearFrameSelection();
    Layout().AddFrameRange(0, 2, 2, 4, 5);
    EXPECT_EQ(Blocks(Layout()), "2:4-5 3:4-5 4:4-5");
}

} // namespace
