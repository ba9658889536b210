/*
 * Checks the commands that align, distribute, resize and restack selected elements, on boxes
 * placed in two layers of a scene. Most tests place boxes, select them, run one command and read
 * the result back by element id or as a string of letters. One test goes through the menu handler
 * instead and compares the journal, where the stage, the panes and the history recorder leave
 * their entries in order. Another aligns inside a tween, where the command has to turn a computed
 * frame into a keyframe.
 */
#include "LayerBuilder.h"
#include "StageShapes.h"

#include "editing/ArrangeCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/HistoryRecorder.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

class Arrange : public StageShapes
{
protected:
    // Writes into the fixture's journal, so pane refreshes line up in one sequence with redraws
    // and history steps.
    FakePanes m_panes{m_journal};
};

// The first box selected is the primary and stays put. For the horizontal centre, A's centre is 5,
// B's 30 and C's 52.5, so B moves by -25 and C by -47.5. For the bottom, the edges 10, 25 and 60
// give -15 and -50.
TEST_F(Arrange, AlignMovesEachBoxOntoThePrimaryOnesEdgeOrCentre)
{
    struct Case
    {
        int mode;
        double bx, by, cx, cy;   // translation each of the others gets
    };
    // Primary A (0,0)-(10,10); B (20,5)-(40,25); C (50,30)-(55,60).
    const Case cases[] = {
        {AlignLeft, -20, 0, -50, 0},           {AlignHorizontalCentre, -25, 0, -47.5, 0},
        {AlignRight, -30, 0, -45, 0},          {AlignTop, 0, -5, 0, -30},
        {AlignVerticalCentre, 0, -10, 0, -40}, {AlignBottom, 0, -15, 0, -50},
    };
    for (const Case& c : cases) {
        CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
        CElementInst* b = Box(m_bottom, 20, 5, 40, 25);
        CElementInst* other = Box(m_top, 50, 30, 55, 60);
        // One of the boxes lies in another layer, so every mode is also checked across layers.
        Select({a, b, other});
        AlignSelection(c.mode);
        EXPECT_EQ(Resolve(m_bottom, a->m_elementId)->m_translateX, 0) << c.mode;
        EXPECT_EQ(Resolve(m_bottom, a->m_elementId)->m_translateY, 0) << c.mode;
        EXPECT_DOUBLE_EQ(Resolve(m_bottom, b->m_elementId)->m_translateX, c.bx) << c.mode;
        EXPECT_DOUBLE_EQ(Resolve(m_bottom, b->m_elementId)->m_translateY, c.by) << c.mode;
        EXPECT_DOUBLE_EQ(Resolve(m_top, other->m_elementId)->m_translateX, c.cx) << c.mode;
        EXPECT_DOUBLE_EQ(Resolve(m_top, other->m_elementId)->m_translateY, c.cy) << c.mode;
        // Both layers are emptied so that the next mode starts from unmoved boxes.
        m_bottom->GetFrame(1)->DeleteElements();
        m_top->GetFrame(1)->DeleteElements();
    }
}

TEST_F(Arrange, TheHandlerRepaintsRefreshesThePanesThenRecordsAStepOnlyWhenSomethingMoved)
{
    // One box: aligning it with itself or bringing it to the front moves
    // nothing, so there is no step, yet the stage and panes still refresh.
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    Select({a});
    ASSERT_TRUE(RunArrangeCommand(32817));
    // The element panel comes up once; the mixer shows the box's styles.
    const Journal panes = {"transform.Enable", "selection.FromSelection3", "movie.FromMovie", "transform.Update",
                           "mixer.Line",       "mixer.Solid",              "mixer.Locate"};
    Journal expected = {"stage.Redraw+rebuild", "host.Notify 1/4007 mode 2"};
    expected.insert(expected.end(), panes.begin(), panes.end());
    // The whole journal is compared, so an added history step or a second refresh of a pane would
    // fail here.
    EXPECT_EQ(m_journal, expected);
    m_journal.clear();
    ASSERT_TRUE(RunArrangeCommand(32835));
    // Unlike the align, this command sends no host notification; the rest of the sequence is the
    // same.
    expected = {"stage.Redraw+rebuild"};
    expected.insert(expected.end(), panes.begin(), panes.end());
    EXPECT_EQ(m_journal, expected);
    EXPECT_FALSE(RunArrangeCommand(32822));

    // Two boxes: the align moves one and is one step, recorded last.
    CElementInst* b = Box(m_bottom, 20, 5, 40, 25);
    Select({a, b});
    m_journal.clear();
    ASSERT_TRUE(RunArrangeCommand(32817));
    // The step has to come last, after the redraw and the panes. The count shows that one command
    // makes one step.
    EXPECT_EQ(m_journal.back(), "AddHistory194");
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory194"), 1);
    // B's left edge goes from 20 to A's 0, as in the AlignLeft row of the table above.
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, b->m_elementId)->m_translateX, -20);
}

TEST_F(Arrange, AlignOnAnInBetweenFrameMakesItAKeyframeThatKeepsTheMove)
{
    // A motion tween over frames 1-4 of the bottom layer; the top layer holds
    // its box over the same frames.
    BuildLayer(*m_bottom, "K..K", 0);
    BuildLayer(*m_top, "K...", 0);
    Box(m_bottom, 0, 0, 10, 10, 1);
    Box(m_bottom, 30, 0, 40, 10, 4);
    Box(m_top, 100, 100, 110, 110, 1);
    m_bottom->GetFrame(1)->m_tweenState = 2;
    // This fills the frames between the keyframes; before it, frame 2 has no copy of the box to
    // select.
    m_bottom->UpdateTweens();
    m_top->UpdateTweens();
    const CElementInst* copy = m_bottom->GetFrame(2)->GetElements().GetHead();
    ASSERT_NE(copy, nullptr);
    // The id is kept instead of the pointer, because the copy may be replaced when the frame
    // becomes a keyframe or the tween is rebuilt.
    const int moved = copy->m_elementId;
    GoToFrame(2);
    m_scene->ClearSelection();
    // The top layer's box, at y 100, is the one aligned to, so the in-between copy has to move
    // down from y 0.
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_top->m_id, 2, m_top->GetFrame(2)->GetElements().GetHead()->m_elementId, true));
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 2, moved, false));
    AlignSelection(AlignTop);
    // Frame 2 has become a keyframe, while frame 3 is still computed.
    EXPECT_EQ(Pattern(*m_bottom), "KK.K");
    // A later rebuild of the tweens keeps what the command did.
    m_bottom->GetFrame(1)->m_dirty = true;
    m_bottom->UpdateTweens();
    const CElementInst* after = m_bottom->GetFrame(2)->FindElement(moved);
    ASSERT_NE(after, nullptr);
    EXPECT_DOUBLE_EQ(after->m_translateY, 100);
}

TEST_F(Arrange, DistributeSpacesTheInnerCentresEvenly)
{
    CElementInst* a = Box(m_bottom, -5, 0, 5, 10);    // centre 0
    CElementInst* b = Box(m_bottom, 5, 0, 15, 10);    // centre 10
    CElementInst* c = Box(m_bottom, 35, 0, 45, 10);   // centre 40
    // Selected out of order on purpose: the command has to go by position, with a and c as the
    // outer ones, and not by the order of selection.
    Select({b, a, c});
    DistributeSelection(DistributeHorizontally);
    EXPECT_EQ(Resolve(m_bottom, a->m_elementId)->m_translateX, 0);
    // Halfway between the centres 0 and 40 is 20, so the box at centre 10 moves by 10.
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, b->m_elementId)->m_translateX, 10);
    EXPECT_EQ(Resolve(m_bottom, c->m_elementId)->m_translateX, 0);
    // Two elements have nothing between them.
    Select({a, c});
    DistributeSelection(DistributeHorizontally);
    EXPECT_EQ(Resolve(m_bottom, a->m_elementId)->m_translateX, 0);
    EXPECT_EQ(Resolve(m_bottom, c->m_elementId)->m_translateX, 0);
}

// Each scale is the reference's size divided by the element's own: 40 / 10 = 4 across and 20 / 10
// = 2 down. The line has no height to divide by, so its vertical scale has to stay 1 while its
// width still grows fourfold.
TEST_F(Arrange, MatchSizeStretchesAboutTheRegistrationPointAndLeavesAFlatAxis)
{
    CElementInst* reference = Box(m_bottom, 0, 0, 40, 20);
    CElementInst* small = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* line = Box(m_top, 0, 50, 10, 50);   // no height
    Select({reference, small, line});
    MatchSelectionSize(MatchBoth);
    const CElementInst* stretched = Resolve(m_bottom, small->m_elementId);
    EXPECT_NEAR(stretched->m_scaleX, 4.0, 1e-9);
    EXPECT_NEAR(stretched->m_scaleY, 2.0, 1e-9);
    // Stretching about the registration point changes the scale alone and leaves the translation
    // at 0.
    EXPECT_NEAR(stretched->m_translateX, 0.0, 1e-9);
    const CElementInst* flat = Resolve(m_top, line->m_elementId);
    EXPECT_NEAR(flat->m_scaleX, 4.0, 1e-9);
    EXPECT_TRUE(std::isfinite(flat->m_scaleY));
    EXPECT_NEAR(flat->m_scaleY, 1.0, 1e-9);
    EXPECT_NEAR(Resolve(m_bottom, reference->m_elementId)->m_scaleX, 1.0, 1e-9);
}

// The selected elements come out as one block in their old order. Forward puts it just in front of
// the nearest unselected element ahead of the backmost selected one: in "aBcDe" that is c, ahead
// of D, which gives "aBDce". Backward mirrors this from the frontmost selected one: in "aBcD" the
// B has c behind it, which gives "acBD". With no such element the order stays as it is.
TEST_F(Arrange, StackingOrderTable)
{
    // Elements front to back by letter; upper case is selected.
    struct Case
    {
        const char* start;
        void (*command)();
        const char* result;
    };
    const Case cases[] = {
        {"aBcDe", BringSelectionForward, "aBDce"},
        {"ABc", BringSelectionForward, "ABc"},    // already in front: stays
        {"aBcD", SendSelectionBackward, "acBD"},
        {"aBC", SendSelectionBackward, "aBC"},    // already at the back: stays
        {"AbC", BringSelectionToFront, "ACb"},
        {"AbC", SendSelectionToBack, "bAC"},
        {"Abc", BringSelectionForward, "Abc"},    // one element, frontmost
        {"abC", SendSelectionBackward, "abC"},    // one element, backmost
        {"aBc", BringSelectionForward, "Bac"},
        {"aBc", SendSelectionBackward, "acB"},
    };
    for (const Case& c : cases) {
        // Elements of the previous row would otherwise take part in the stacking.
        m_bottom->GetFrame(1)->DeleteElements();
        std::map<int, char> names;
        std::vector<CElementInst*> selected;
        const std::string start = c.start;
        // Placing puts each new element in front: place from the back.
        for (auto letter = start.rbegin(); letter != start.rend(); ++letter) {
            CElementInst* element = Box(m_bottom, 0, 0, 10, 10);
            // The letters are tied to element ids, which still name the same boxes after the
            // restacking.
            names[element->m_elementId] = *letter;
            if (std::isupper(static_cast<unsigned char>(*letter)))
                selected.insert(selected.begin(), element);
        }
        // Makes sure the starting order was built as written, so a failure below is the command's
        // own.
        ASSERT_EQ(Order(m_bottom, names), start);
        Select(selected);
        c.command();
        EXPECT_EQ(Order(m_bottom, names), c.result) << c.start;
    }
}

TEST_F(Arrange, EachLayerIsRestackedOnceWhateverTheOrderOfItsEntries)
{
    CElementInst* back = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* middle = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* front = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* other = Box(m_top, 0, 0, 10, 10);
    // Later boxes lie in front, so the bottom layer starts as "aBc", front to back.
    const std::map<int, char> names{{back->m_elementId, 'c'}, {middle->m_elementId, 'B'}, {front->m_elementId, 'a'}};
    // Entries of the bottom layer on both sides of one of the top layer.
    Select({middle, other});
    // Enters the middle box again after the top layer's box, so the selection returns to a layer
    // it had already left.
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 1, middle->m_elementId, false));
    BringSelectionForward();
    // B passes a, its one neighbour in front, and c stays at the back.
    EXPECT_EQ(Order(m_bottom, names), "Bac");
}

} // namespace
