// The layout's frame selection: how a rectangle of cells merges into the
// blocks or toggles them, and when the blocks form one rectangle.

#include "BlockText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives AddFrameRange, IsSelectionRectangular and Copy of a timeline layout and compares the
// result with expected blocks. The first two tests are tables in which each case fills a fresh
// CTimelineLayout, so no case depends on another. The merge table also shows what the mode numbers
// do: 0 and 1 join or add a range, 2 toggles it. The last test copies a selection made of one cell
// and one toggled range.
TEST(FrameSelection, ARangeMergesIntoOrTogglesTheFirstBlockOfItsRow)
{
    struct Range
    {
        // Both pairs may come in either order: frames 8 and 5 select 5-8, and rows 3 and 1 fill
        // rows 1 to 3.
        int mode, rowA, rowB, frameA, frameB;
    };
    struct Case
    {
        std::vector<Range> start;
        Range range;
        // Written as row:first-last, by row and then by frame, both ends included.
        const char* blocks;
    };
    const Range fiveToEight{0, 1, 1, 5, 8};
    const Case cases[] = {
        // Merging: overlapping and adjacent ranges join, others are added.
        {{}, {0, 1, 1, 8, 5}, "1:5-8"},
        {{fiveToEight}, {0, 1, 1, 7, 10}, "1:5-10"},
        {{fiveToEight}, {1, 1, 1, 9, 9}, "1:5-9"},
        {{fiveToEight}, {0, 1, 1, 10, 11}, "1:5-8 1:10-11"},
        {{fiveToEight}, {0, 1, 1, 5, 8}, "1:5-8"},
        {{}, {0, 3, 1, 2, 4}, "1:2-4 2:2-4 3:2-4"},
        // Toggling, each position of the range against the block 5..8.
        {{fiveToEight}, {2, 1, 1, 1, 3}, "1:1-3 1:5-8"},
        {{fiveToEight}, {2, 1, 1, 2, 4}, "1:2-8"},
        {{fiveToEight}, {2, 1, 1, 3, 6}, "1:3-4 1:7-8"},
        {{fiveToEight}, {2, 1, 1, 3, 8}, "1:3-4"},
        {{fiveToEight}, {2, 1, 1, 3, 10}, "1:3-4 1:9-10"},
        {{fiveToEight}, {2, 1, 1, 5, 6}, "1:7-8"},
        {{fiveToEight}, {2, 1, 1, 5, 10}, "1:9-10"},
        {{fiveToEight}, {2, 1, 1, 6, 7}, "1:5-5 1:8-8"},
        {{fiveToEight}, {2, 1, 1, 6, 8}, "1:5-5"},
        {{fiveToEight}, {2, 1, 1, 7, 10}, "1:5-6 1:9-10"},
        {{fiveToEight}, {2, 1, 1, 9, 10}, "1:5-10"},
        {{fiveToEight}, {2, 1, 1, 10, 11}, "1:5-8 1:10-11"},
        // Toggling away a block; the only selected range stays selected.
        {{fiveToEight, {0, 2, 2, 1, 1}}, {2, 1, 1, 5, 8}, "2:1-1"},
        {{fiveToEight}, {2, 1, 1, 5, 8}, "1:5-8"},
        // A row without a block gets the range.
        {{fiveToEight}, {2, 1, 2, 6, 6}, "1:5-5 1:7-8 2:6-6"},
    };
    for (const Case& c : cases) {
        CTimelineLayout layout;
        for (const Range& r : c.start)
            layout.AddFrameRange(r.mode, r.rowA, r.rowB, r.frameA, r.frameB);
        const Range& r = c.range;
        layout.AddFrameRange(r.mode, r.rowA, r.rowB, r.frameA, r.frameB);
        EXPECT_EQ(Blocks(layout), c.blocks) << "mode " << r.mode << " rows " << r.rowA << ".." << r.rowB
                                            << " frames " << r.frameA << ".." << r.frameB;
    }
}

TEST(FrameSelection, OnlyEqualRangesOnConsecutiveRowsFormARectangle)
{
    struct Case
    {
        std::vector<CFrameBlock> blocks;
        bool rectangular;
    };
    // A block lists its first frame, last frame and row. An empty selection is no rectangle, while
    // a single cell is one.
    const Case cases[] = {
        {{}, false},
        {{{3, 3, 2}}, true},
        {{{2, 4, 1}, {2, 4, 2}, {2, 4, 3}}, true},
        {{{2, 4, 1}, {2, 4, 3}}, false},
        {{{2, 4, 1}, {2, 5, 2}}, false},
        {{{2, 4, 1}, {6, 7, 1}}, false},
    };
    for (const Case& c : cases) {
        CTimelineLayout layout;
        // Mode 2 adds these blocks unchanged because none meets another in its row: 2-4 and 6-7
        // leave frame 5 free.
        for (const CFrameBlock& b : c.blocks)
            layout.AddFrameRange(2, b.row, b.row, b.firstFrame, b.lastFrame);
        EXPECT_EQ(layout.IsSelectionRectangular(), c.rectangular) << Blocks(layout);
    }
}

TEST(FrameSelection, ACopiedLayoutKeepsTheSelectionAndItsRectangles)
{
    CTimelineLayout layout;
    layout.SelectCell(2, 7);
    // The toggle adds a block on row 1 but leaves the anchor at the cell selected before it.
    layout.AddFrameRange(2, 1, 1, 3, 4);
    CTimelineLayout copy;
    copy.Copy(layout);
    EXPECT_EQ(Blocks(copy), "1:3-4 2:7-7");
    EXPECT_EQ(copy.m_lastSelectionRect.anchorFrame, 7);
    EXPECT_EQ(copy.m_lastSelectionRect.anchorRow, 2);
}

} // namespace
