// The frame grid on the real widget over a movie document: cells selected
// with the mouse, selected frames dragged, the frame commands on the
// selection with their undo steps and update rules, and the shapes that
// the frame and layer commands free.

#include "FrameGridFixture.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "timeline/TimeLineView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

TEST_F(FrameGrid, CellsAreSelectedByDraggingExtendedWithShiftAndToggledWithCtrl)
{
    for (int row = 1; row <= 3; ++row)
        BuildLayer(*Row(row), "K.........");
    // A drag from an unselected cell selects the rectangle between the two cells: rows 1 to 2,
    // frames 2 to 4. The cell pressed, row 1 frame 2, becomes the anchor.
    Drag(1, 2, 2, 4);
    EXPECT_EQ(Blocks(Layout()), "1:2-4 2:2-4");
    EXPECT_EQ(GetCurrentLayer(), Row(1)) << "the pressed row's layer is current";
    EXPECT_EQ(GetCurrentFrame(), 4) << "the playhead follows the drag";

    Click(3, 6, Qt::ShiftModifier);
    EXPECT_EQ(Blocks(Layout()), "1:2-6 2:2-6 3:2-6") << "from the last selection's anchor";
    // Ctrl takes a selected cell out of its own row only: row 2 splits into frame 2 and frames 4
    // to 6, while rows 1 and 3 stay whole.
    Click(2, 3, Qt::ControlModifier);
    EXPECT_EQ(Blocks(Layout()), "1:2-6 2:2-2 2:4-6 3:2-6");

    // Frame 8 lies outside the selection, so a plain click replaces it instead of starting a drag
    // of the selected frames.
    Click(3, 8);
    EXPECT_EQ(Blocks(Layout()), "3:8-8");
    EXPECT_EQ(GetCurrentLayer(), Row(3));
    QTest::mouseClick(m_grid.get(), Qt::LeftButton, {}, QPoint(5, CTimeLineView::RulerBand + 19 * 5));
    EXPECT_EQ(Blocks(Layout()), "") << "a click below the rows clears the selection";
}

TEST_F(FrameGrid, ARightClickKeepsTheSelectionItLandsInAndElseSelectsItsCell)
{
    BuildLayer(*Row(1), "K.........");
    Drag(1, 2, 1, 5);
    // The handler is called directly with the cell's coordinates. The first cell lies within
    // frames 2 to 5 and leaves them selected; the second is on another row, and its layer becomes
    // current as well.
    m_grid->OnRButtonUp(Cell(1, 3).x(), Cell(1, 3).y());
    EXPECT_EQ(Blocks(Layout()), "1:2-5");
    m_grid->OnRButtonUp(Cell(2, 7).x(), Cell(2, 7).y());
    EXPECT_EQ(Blocks(Layout()), "2:7-7");
    EXPECT_EQ(GetCurrentLayer(), Row(2));
}

TEST_F(FrameGrid, CopyAndPasteFramesPasteAtTheSelectionAsOneUndoStep)
{
    BuildLayer(*Row(1), "K.K.");
    // Must follow the building of the layer, since the undo at the end returns to what is recorded
    // here.
    Baseline();
    Drag(1, 1, 1, 2);
    ASSERT_TRUE(Run(ID_TIMELINE_COPY_FRAMES));
    ASSERT_NE(GetWorkspace().GetFramesClip(), nullptr);
    // The layer has four frames, so cell 5 is the first one past its end and the two copied frames
    // are appended: "K.K." becomes "K.K.K.".
    Click(1, 5);
    // Selecting may write to the journal too; after this only the paste's own entries are left to
    // check.
    m_journal.clear();
    ASSERT_TRUE(Run(ID_TIMELINE_PASTE_FRAMES));
    EXPECT_EQ(Pattern(*Row(1)), "K.K.K.");
    EXPECT_EQ(m_journal.back(), "AddHistory242");
    UndoLastStep();
    EXPECT_EQ(Pattern(*Row(1)), "K.K.");
}

TEST_F(FrameGrid, PastedFramesBringNoLabelTheTimelineAlreadyHas)
{
    BuildLayer(*Row(1), "K.K.");
    Row(1)->GetFrame(1)->m_label = "Intro";
    Row(1)->GetFrame(3)->m_label = "Loop";
    Baseline();
    // The copy takes all four frames, and with them both labels, "Intro" and "Loop".
    Drag(1, 1, 1, 4);
    ASSERT_TRUE(Run(ID_TIMELINE_COPY_FRAMES));
    // Renamed since the copy: "Loop" names no frame now.
    Row(1)->GetFrame(3)->m_label = "Outro";
    Click(1, 5);
    ASSERT_TRUE(Run(ID_TIMELINE_PASTE_FRAMES));
    EXPECT_EQ(Pattern(*Row(1)), "K.K.K.K.");
    // Labels are compared with the timeline as it is at the paste. Frame 1 still holds "Intro", so
    // its copy at frame 5 loses the label, while "Loop" has become free and stays on frame 7.
    EXPECT_STREQ(Row(1)->GetFrame(5)->m_label.GetString(), "");
    EXPECT_STREQ(Row(1)->GetFrame(7)->m_label.GetString(), "Loop");
    EXPECT_EQ(Scene()->FindFrameByLabel("Intro"), 1);
}

TEST_F(FrameGrid, CutFramesEmptiesTheRangeAsOneUndoStep)
{
    BuildLayer(*Row(1), "K.K.");
    Baseline();
    Drag(1, 3, 1, 4);
    m_journal.clear();
    ASSERT_TRUE(Run(ID_TIMELINE_CUT_FRAMES));
    // Cutting does not shorten the layer: frames 3 and 4 stay as a blank keyframe and the frame
    // that belongs to it.
    EXPECT_EQ(Pattern(*Row(1)), "K.E_");
    EXPECT_EQ(m_journal.back(), "AddHistory241");
    EXPECT_EQ(GetCurrentFrame(), 4);
    ASSERT_NE(GetWorkspace().GetFramesClip(), nullptr);
    UndoLastStep();
    EXPECT_EQ(Pattern(*Row(1)), "K.K.");
}

// The insert, convert and tween commands on a selection of row 1, each one
// undo step that an undo takes back; the playhead goes to the block's end.
TEST_F(FrameGrid, InsertConvertAndTweenCommandsChangeTheSelectedFramesAsOneUndoStep)
{
    // Each command starts from "K.K." with frames first to last of row 1 selected; pattern is the
    // row expected afterwards.
    struct Case
    {
        const char* name;
        UINT command;
        int first, last;
        const char* pattern;
        int caption;
        int tweenedKeyframe;   // 0: no tween expected
    };
    // Inserting over frames 2 and 3 adds two frames behind frame 2, so the second keyframe moves
    // from 3 to 5. A keyframe inserted on keyframe 3 alone goes to frame 4, but over a block
    // nothing is passed on: with frames 1 and 2 selected, 1 stays as it is and 2 becomes a
    // keyframe.
    const Case cases[] = {
        {"insert frame", ID_MOVIE_INSERT_FRAME, 2, 2, "K..K.", UNDO_CAPTION_INSERT_FRAME, 0},
        {"insert frames over a block", ID_MOVIE_INSERT_FRAME, 2, 3, "K...K.", UNDO_CAPTION_INSERT_FRAME, 0},
        {"keyframe on an in-between frame", ID_MOVIE_INSERT_KEYFRAME, 2, 2, "KKK.", UNDO_CAPTION_INSERT_KEYFRAME, 0},
        {"keyframe on a keyframe takes the next frame", ID_MOVIE_INSERT_KEYFRAME, 3, 3, "K.KK",
         UNDO_CAPTION_INSERT_KEYFRAME, 0},
        {"keyframes over a block, each frame", ID_MOVIE_INSERT_KEYFRAME, 1, 2, "KKK.", UNDO_CAPTION_INSERT_KEYFRAME, 0},
        {"blank keyframe", ID_MOVIE_INSERT_BLANK_KEYFRAME, 2, 2, "KEK.", UNDO_CAPTION_INSERT_BLANK_KEYFRAME, 0},
        {"convert to keyframe", ID_MOVIE_CONVERT_TO_KEYFRAME, 4, 4, "K.KK", UNDO_CAPTION_CONVERT_TO_KEYFRAME, 0},
        {"create motion tween", ID_MOVIE_CREATE_MOTION_TWEEN, 1, 2, "K.K.", UNDO_CAPTION_CREATE_MOTION_TWEEN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLayer(*Row(1), "K.K.");
        Baseline();
        Drag(1, c.first, 1, c.last);
        m_journal.clear();
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(Pattern(*Row(1)), c.pattern);
        // Taking the last entry of an empty journal would be undefined, so the case ends here if
        // nothing was recorded.
        ASSERT_FALSE(m_journal.empty());
        EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(c.caption));
        if (c.command != ID_MOVIE_CREATE_MOTION_TWEEN) {
            EXPECT_EQ(GetCurrentFrame(), c.last);
        }
        if (c.tweenedKeyframe) {
            EXPECT_NE(Row(1)->GetFrame(c.tweenedKeyframe)->m_tweenState, 0);
        }
        UndoLastStep();
        EXPECT_EQ(Pattern(*Row(1)), "K.K.");
        // A tween leaves the pattern at "K.K.", so the pattern alone could not show that the undo
        // took it back.
        EXPECT_EQ(Row(1)->GetFrame(1)->m_tweenState, 0);
    }
}

TEST_F(FrameGrid, RemoveMotionTweenTakesTheTweenOffAndAFolderRowChangesNothing)
{
    BuildLayer(*Row(1), "K.K.");
    // Made on the layer itself and before the baseline, so that removing it is the only step under
    // test.
    Row(1)->CreateMotionTween(1);
    Baseline();
    Drag(1, 1, 1, 2);
    m_journal.clear();
    ASSERT_TRUE(Run(ID_MOVIE_REMOVE_MOTION_TWEEN));
    EXPECT_EQ(Row(1)->GetFrame(1)->m_tweenState, 0);
    EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(UNDO_CAPTION_REMOVE_MOTION_TWEEN));

    Row(2)->m_type = CLayerModel::Folder;
    Click(2, 1);
    m_journal.clear();
    // The commands' results are ignored: whether or not a folder's row accepts them, what counts
    // is that no step is recorded.
    for (UINT command : {ID_MOVIE_INSERT_FRAME, ID_MOVIE_INSERT_KEYFRAME, ID_MOVIE_INSERT_BLANK_KEYFRAME,
                         ID_MOVIE_CONVERT_TO_KEYFRAME, ID_MOVIE_CREATE_MOTION_TWEEN})
        Run(command);
    EXPECT_EQ(RecordedSteps().size(), 0u) << "no step without a frame changed";
}

TEST_F(FrameGrid, DraggedFramesMoveAsOneUndoStepAndOntoAFolderRowAreRefused)
{
    BuildLayer(*Row(1), "K.K.");
    Baseline();
    // The first drag starts on an unselected cell and only selects frames 3 and 4. The second one
    // presses inside that selection and therefore moves the frames.
    Drag(1, 3, 1, 4);
    m_journal.clear();
    Drag(1, 3, 1, 6);
    EXPECT_EQ(m_journal.back(), "AddHistory246");
    // Pressed on frame 3 and released on 6, the block moves by three frames, from 3-4 to 6-7.
    EXPECT_EQ(Blocks(Layout()), "1:6-7") << "the selection follows the frames";
    ASSERT_NE(Row(1)->GetFrame(6), nullptr);
    EXPECT_TRUE(Row(1)->GetFrame(6)->IsKeyFrame());
    // The element count shows that the keyframe took its content along and is not just a blank one
    // at the new place.
    EXPECT_EQ(Row(1)->GetFrame(6)->GetElementCount(), 1);
    UndoLastStep();
    EXPECT_EQ(Pattern(*Row(1)), "K.K.");

    Row(2)->m_type = CLayerModel::Folder;
    const std::string before = Pattern(*Row(1));
    // The undo left nothing selected, so the frames must be selected again before they can be
    // dragged.
    Drag(1, 3, 1, 4);
    // Has to be in place before the drop, which reports its refusal in a message box.
    CMessageBoxCapture boxes;
    m_journal.clear();
    Drag(1, 3, 2, 3);
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{"Operation Can't be Excuted!"});
    EXPECT_EQ(Pattern(*Row(1)), before);
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory246"), 0);
}

// A drop lands whole or is refused. While the frames are dragged the cursor
// shows whether they may land; a refused drop changes nothing, records no
// step and says so. A selection over a folder's row moves the frames of the
// layer rows in it.
TEST_F(FrameGrid, DroppedFramesLandWholeOrTheDropIsRefusedAsItIsDragged)
{
    // The move is the distance from the cell pressed to the cell released on, applied to the whole
    // selection. The cell pressed may be any one in the selection, so the release cell is not
    // necessarily where its first row lands.
    struct Case
    {
        const char* name;
        int folderRow;
        // The selection, the cell pressed and the cell released on.
        int firstRow, lastRow, first, last;
        int fromRow, fromFrame, toRow, toFrame;
        bool refused;
        const char* patterns;
    };
    // With rows 2 and 3 selected, a move one row down would put them on rows 3 and 4. Row 3 could
    // take its frames, but there is no row 4, so neither row moves. In the last case frame 8 is
    // released on frame 3: the keyframe lands on 3 and the layer keeps its ten frames.
    const Case cases[] = {
        {"a layer's row onto a folder's", 2, 1, 1, 8, 9, 1, 8, 2, 8, true, "K......K.. K......K.."},
        {"two rows, the lower one below the last row", 0, 2, 3, 8, 9, 2, 8, 3, 8, true,
         "K......K.. K......K.. K......K.."},
        {"two rows, held by the lower one, let go below the rows", 0, 2, 3, 8, 9, 3, 8, 5, 8, true,
         "K......K.. K......K.. K......K.."},
        {"the last row let go below the rows", 0, 3, 3, 8, 9, 3, 8, 4, 9, true, "K......K.. K......K.. K......K.."},
        // Along its row: the keyframe moves, and the frames it passed over
        // and those that followed it belong to the keyframe before them.
        {"a folder's row with the layer below, 5 frames left", 1, 1, 2, 8, 9, 2, 8, 2, 3, false,
         "K.K....... K......K.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int row = 1; row <= 3; ++row) {
            // The last case may have left a folder or moved frames behind, so each row becomes a
            // normal layer with one keyframe again before its pattern is built.
            Row(row)->m_type = CLayerModel::Normal;
            Row(row)->GetFrames().DeleteAll();
            Row(row)->AppendFrame(true);
            BuildLayer(*Row(row), "K......K..");
        }
        if (c.folderRow)
            Row(c.folderRow)->m_type = CLayerModel::Folder;
        // The folder's row is left out, so the text has two patterns when the case has a folder
        // and three when it has none.
        const auto patterns = [&] {
            std::string text;
            for (int row = 1; row <= 3; ++row)
                if (row != c.folderRow)
                    text += (text.empty() ? "" : " ") + Pattern(*Row(row));
            return text;
        };
        const std::string before = patterns();
        Baseline();
        // A selection of its own: a press on the last case's would drag it.
        Click(1, 1);
        Drag(c.firstRow, c.first, c.lastRow, c.last);
        CMessageBoxCapture boxes;
        m_journal.clear();
        // Press, move and release are sent one by one, because the cursor has to be read while the
        // button is still down.
        QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, Cell(c.fromRow, c.fromFrame));
        QTest::mouseMove(m_grid.get(), Cell(c.toRow, c.toFrame));
        EXPECT_EQ(m_grid->cursor().shape(), c.refused ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
        QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, Cell(c.toRow, c.toFrame));
        EXPECT_EQ(patterns(), c.patterns);
        EXPECT_EQ(Steps(UNDO_CAPTION_MOVE_FRAMES), c.refused ? 0 : 1);
        EXPECT_EQ(boxes.Texts().size(), c.refused ? 1u : 0u);
        // A refused drop has recorded no step, so there is nothing of its own to undo.
        if (c.refused)
            continue;
        UndoLastStep();
        EXPECT_EQ(patterns(), before);
    }
}

TEST_F(FrameGrid, TheDragCursorShowsWhereAPressDragsTheSelectedFrames)
{
    BuildLayer(*Row(1), "K.........");
    Drag(1, 2, 2, 4);
    // Sends a move with no button held and returns the cursor it leaves: what the user sees before
    // pressing.
    const auto cursorAt = [this](QPoint point) {
        QMouseEvent hover(QEvent::MouseMove, point, m_grid->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(m_grid.get(), &hover);
        return m_grid->cursor().shape();
    };
    EXPECT_EQ(cursorAt(Cell(1, 3)), Qt::DragMoveCursor);
    EXPECT_EQ(cursorAt(Cell(2, 4)), Qt::DragMoveCursor) << "any row of the rectangle drags it";
    // Row 1 frame 6 is outside by its frame, and row 3 frame 3 by its row.
    EXPECT_EQ(cursorAt(Cell(1, 6)), Qt::ArrowCursor);
    EXPECT_EQ(cursorAt(Cell(3, 3)), Qt::ArrowCursor);
    // This adds row 3 with frame 3 alone, while rows 1 and 2 have frames 2 to 4. Cell 1, 3 is
    // still selected, but the rows no longer share one range.
    Click(3, 3, Qt::ControlModifier);
    EXPECT_EQ(cursorAt(Cell(1, 3)), Qt::ArrowCursor) << "a selection of no one rectangle does not drag";
}

TEST_F(FrameGrid, FramesDraggedPastTheBottomOrTheTopScrollTheRowsAndLandOnTheRowsScrolledTo)
{
    // Twelve rows, of which the grid shows eight whole.
    for (int i = 0; i < 9; ++i)
        Scene()->InsertLayer("", 1, true);
    BuildLayer(*Row(1), "K.K.");
    Click(1, 3);
    // A height just above the bottom strip, under the last row that is shown whole.
    const int below = m_grid->height() - CTimeLineView::BottomStrip - 2;
    QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, Cell(1, 3));
    // Each move there scrolls one row, so two of them take the first visible row from 1 to 3. Rows
    // 3 to 10 are then the eight shown whole, and the drop lands on row 10.
    for (int step = 0; step < 2; ++step)
        QTest::mouseMove(m_grid.get(), QPoint(Cell(1, 3).x(), below + step));
    EXPECT_EQ(Layout().m_firstVisibleRow, 3);
    QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, QPoint(Cell(1, 3).x(), below + 1));
    // A layer may have no frame 3, hence the test for null. The element count tells the moved
    // keyframe from a blank one.
    const auto keyframeAt3 = [this](int row) {
        const CFrameModel* frame = Row(row)->GetFrame(3);
        return frame && frame->IsKeyFrame() && frame->GetElementCount() == 1;
    };
    EXPECT_TRUE(keyframeAt3(10)) << "the last whole row shown under the mouse";
    EXPECT_EQ(Blocks(Layout()), "10:3-3");

    // The drop left row 10 selected, so this press drags the same frame back up.
    QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, Cell(10, 3));
    // Only two rows are scrolled away but three moves are sent: the scrolling ends at row 1 and
    // does not go past it.
    for (int step = 0; step < 3; ++step)
        QTest::mouseMove(m_grid.get(), QPoint(Cell(10, 3).x(), 5 + step));
    EXPECT_EQ(Layout().m_firstVisibleRow, 1);
    QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, QPoint(Cell(10, 3).x(), 7));
    EXPECT_TRUE(keyframeAt3(1));
    EXPECT_FALSE(keyframeAt3(10));
}

TEST_F(FrameGrid, TheFrameMenuOffersEachCommandByItsUpdateRule)
{
    BuildLayer(*Row(1), "K.K.");
    BuildLayer(*Row(2), "K.");
    // The items shown, each "1" or "0" for enabled.
    auto menu = [this] {
        // The menu owns its actions and goes at the end of the call, so texts and states are
        // copied out. The ampersands that mark shortcut letters are removed, to let the names
        // below match.
        std::unique_ptr<QMenu> popup(m_grid->CreateFrameMenu());
        std::map<std::string, char> items;
        for (const QAction* action : popup->actions())
            if (!action->isSeparator())
                items[action->text().remove('&').toStdString()] = action->isEnabled() ? '1' : '0';
        return items;
    };
    // Gives one character per name in the order asked: "1" enabled, "0" disabled, "-" not in the
    // menu.
    auto states = [&menu](std::initializer_list<const char*> names) {
        const auto items = menu();
        std::string text;
        for (const char* name : names)
            text += items.count(name) ? items.at(name) : '-';
        return text;
    };
    const std::initializer_list<const char*> names = {"Remove Frames",  "Clear Keyframe",      "Cut Frames",
                                                      "Copy Frames",    "Paste Frames",        "Create Motion Tween",
                                                      "Remove Motion Tween"};
    Layout().ClearFrameSelection();
    // The first five characters are the frame and clip commands, the last two the tween commands.
    // With nothing selected neither tween command is listed.
    EXPECT_EQ(states(names), "00000--") << "nothing selected";
    Click(1, 3);
    // Paste stays disabled because the clip was emptied in the setup and nothing has been copied
    // yet.
    EXPECT_EQ(states(names), "11110" "1-") << "a keyframe cell";
    Click(1, 4);
    EXPECT_EQ(states(names), "10110" "1-") << "an in-between cell";
    Click(1, 8);
    EXPECT_EQ(states(names), "00000--") << "past the layer's end";
    Drag(1, 1, 2, 2);
    EXPECT_EQ(states(names), "11110" "1-") << "a rectangle over two rows";
    // Takes frame 2 out of row 2, leaving frames 1 to 2 on row 1 and frame 1 on row 2. Cut and
    // copy need one rectangle and are disabled; remove and clear are not.
    Click(2, 2, Qt::ControlModifier);
    EXPECT_EQ(states(names), "11000" "1-") << "two rows of different ranges are no rectangle";
    Row(1)->CreateMotionTween(1);
    Click(1, 1);
    ASSERT_TRUE(Run(ID_TIMELINE_COPY_FRAMES));
    // The copy enables Paste Frames, and on a tweened frame the menu lists Remove Motion Tween in
    // place of Create Motion Tween.
    EXPECT_EQ(states(names), "11111" "-1") << "copied frames; a tweened frame";
}

// Every command that removes frames, keyframe content or layers frees the
// shapes that nothing shows any more, and keeps the others.
TEST_F(FrameGrid, FrameAndLayerCommandsFreeTheShapesNoKeyframeShows)
{
    // Each command gets both views, since the frame commands go to the grid and the layer commands
    // to the layer list.
    struct Case
    {
        const char* name;
        std::function<void(CTimeLineView&, CLayerView&)> run;
    };
    const Case cases[] = {
        {"Remove Frames", [](CTimeLineView& v, CLayerView&) { v.OnCmdMsg(ID_MOVIE_REMOVE_FRAMES, nullptr); }},
        {"Clear Keyframe", [](CTimeLineView& v, CLayerView&) { v.OnCmdMsg(ID_MOVIE_CLEAR_KEYFRAME, nullptr); }},
        {"Convert to Blank Keyframe",
         [](CTimeLineView& v, CLayerView&) { v.OnCmdMsg(ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, nullptr); }},
        {"Cut Frames", [](CTimeLineView& v, CLayerView&) { v.OnCmdMsg(ID_TIMELINE_CUT_FRAMES, nullptr); }},
        {"Delete Layer", [](CTimeLineView&, CLayerView& l) { l.OnCmdMsg(ID_LAYER_DELETE, nullptr); }},
        {"Cut Layer", [](CTimeLineView&, CLayerView& l) { l.OnCmdMsg(ID_LAYER_CUT, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up again in every case: the layer commands take the layer out and the undo brings
        // one back, so a pointer from an earlier case could be stale.
        CLayerModel* layer = Row(1);
        layer->GetFrames().DeleteAll();
        layer->AppendFrame(true);
        // The keyframes are built blank, so the shapes placed below are all that this layer shows.
        BuildLayer(*layer, "E.E.");
        const int shared = ShowNewShape(*layer->GetFrame(1));
        // The shared shape is also on row 2, which no command touches, so it must survive even
        // when the whole of row 1 goes. The other shape is on frame 3 alone.
        PlaceShape(*Row(2)->GetFrame(1), shared);
        const int own = ShowNewShape(*layer->GetFrame(3));
        layer->UpdateTweens();
        Baseline();
        // The block of frames 3 and 4 on the layer's row, which is current
        // and the only selected row.
        Drag(1, 3, 1, 4);
        m_journal.clear();
        c.run(*m_grid, *m_layerView);
        EXPECT_EQ(Movie()->FindShape(own), nullptr);
        EXPECT_NE(Movie()->FindShape(shared), nullptr);
        // Freeing the shape belongs to the command's own step and does not add a second one.
        EXPECT_EQ(RecordedSteps().size(), 1u);
        UndoLastStep();
        // Deleting or cutting the layer left two; a failed undo ends the test here, before the
        // next case builds on a missing row.
        ASSERT_EQ(Scene()->GetLayers().GetCount(), 3);
        ASSERT_NE(Movie()->FindShape(own), nullptr) << "the undo brought the shape back";
    }
}

} // namespace
