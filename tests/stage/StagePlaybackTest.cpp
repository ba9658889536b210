// Playback on the stage's timer, Group, and opening a symbol from the stage,
// on a real view over a movie document; the timer's ticks are sent by hand.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/ToolCommands.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "stage/DrawView.h"
#include "support/PaintCounter.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimerEvent>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// No real tick arrives while a test runs.
constexpr int kNeverMs = 3600 * 1000;

class StageFixture : public StageViewFixture
{
protected:
    CTimelineModel* Scene(int index) const
    {
        return m_movie->GetTimelineList(CTimelineModel::Scene)->GetAt(index);
    }
    // Makes the scene's first layer longer by inserting the missing frames at position 2: a layer
    // of one frame and a count of 3 gives two new ones. The count must not be below the present
    // length. A failed ASSERT leaves this helper but not the test that called it.
    static void SetFrameCount(CTimelineModel* scene, int count)
    {
        CLayerModel* layer = scene->GetLayers().GetHead();
        layer->InsertFrames(2, count - layer->GetFrameCount());
        ASSERT_EQ(scene->GetFrameCount(), count);
    }
};

class StagePlayback : public StageFixture
{
protected:
    // Starts the timer with an interval of an hour, so the test's own ticks are what moves the
    // playhead, and sets the playing flag by hand since the play command is not used.
    void Play()
    {
        m_view->StartPlayTimer(kNeverMs);
        m_view->PaintState().m_playing = true;
    }
    void Tick(int timerId)
    {
        QTimerEvent event(timerId);
        // Delivered directly and not queued, so the view has dealt with the tick when this
        // returns.
        QApplication::sendEvent(m_view.get(), &event);
    }
    // The id is read at each call because every start of the timer may give another one, and after
    // a stop it is 0.
    void Tick() { Tick(m_view->GetPlayTimerId()); }
};

TEST_F(StagePlayback, EachTickShowsTheFrameAtThePlayheadAndMovesItOn)
{
    SetFrameCount(Scene(0), 3);
    Play();
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(GetCurrentTimeline()->GetCurrentFrame(), frame);
        // Set up before the tick, so that a paint the tick causes at once is not missed.
        WholePaintWatch paint(m_view.get());
        Tick();
        // Painting may wait for the event loop, so the loop is run until the paint is seen, for
        // five seconds at the longest.
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000)) << "frame " << frame << " is painted";
    }
    // Neither flag: the tick at the last frame stops there.
    EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), 3);
    EXPECT_FALSE(m_view->PaintState().m_playing);
    EXPECT_EQ(m_view->GetPlayTimerId(), 0);
}

TEST_F(StagePlayback, AnotherTimerLeavesThePlayheadAlone)
{
    SetFrameCount(Scene(0), 3);
    Play();
    // An id that is not the play timer's, as from another timer of the same view.
    Tick(m_view->GetPlayTimerId() + 1000);
    EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), 1);
    EXPECT_TRUE(m_view->PaintState().m_playing);
}

// The tick at a scene's last frame, by the movie's two flags.
TEST_F(StagePlayback, TheLastFrameLoopsGoesToTheNextSceneOrStops)
{
    // With both flags on, going through all scenes comes first: the end of scene 0 leads to scene
    // 1, and looping matters at the last scene, where it leads back to scene 0. Without looping,
    // the last scene stops on its own last frame, here frame 2.
    struct Case
    {
        bool loop, allScenes;
        int fromScene;
        bool playing;
        int toScene, toFrame;
    } cases[] = {
        {false, false, 0, false, 0, 3}, {true, false, 0, true, 0, 1}, {false, true, 0, true, 1, 1},
        {false, true, 1, false, 1, 2},  {true, true, 1, true, 0, 1},  {true, true, 0, true, 1, 1},
    };
    m_movie->NewScene("");
    SetFrameCount(Scene(0), 3);
    SetFrameCount(Scene(1), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " all " << c.allScenes << " from " << c.fromScene);
        CTimelineModel* from = Scene(c.fromScene);
        // The current timeline and the edit path are set together, since playback moves both and
        // the round before may have left them at another scene.
        m_movie->SetCurrentTimeline(from);
        m_movie->SetEditPath(from);
        // The playhead starts on the last frame, so one tick is enough to reach the decision at
        // the end.
        from->SetCurrentFrame(from->GetFrameCount());
        m_movie->m_loopPlayback = c.loop;
        m_movie->m_playAllScenes = c.allScenes;
        Play();
        Tick();
        EXPECT_EQ(m_view->PaintState().m_playing, c.playing);
        EXPECT_EQ(GetCurrentTimeline(), Scene(c.toScene));
        EXPECT_EQ(m_movie->GetEditPathHead(), GetCurrentTimeline()) << "the path starts at the scene shown";
        EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), c.toFrame);
        // Most rounds end while still playing. Stopping here lets the next one start its timer
        // afresh.
        m_view->StopPlayback();
    }
}

TEST_F(StagePlayback, ASymbolBeingEditedLoopsOnItsOwnTimeline)
{
    // With a second scene and both flags on, a scene at its end would move on to the next. The
    // symbol must stay, which shows that the flag for all scenes is not applied to it.
    m_movie->NewScene("");
    CTimelineModel* symbol = m_movie->NewTimeline(CTimelineModel::Graphic, "Spinner");
    m_movie->SetEditPath({Scene(0), symbol});
    m_movie->SetCurrentTimeline(symbol);
    m_movie->m_loopPlayback = true;
    m_movie->m_playAllScenes = true;
    Play();
    Tick();
    EXPECT_EQ(GetCurrentTimeline(), symbol);
    EXPECT_EQ(symbol->GetCurrentFrame(), 1);
    EXPECT_TRUE(m_view->PaintState().m_playing);
}

// Two boxes on the scene's first layer, both selected.
class StageSymbols : public StageFixture
{
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_layer = GetCurrentTimeline()->GetLayers().GetHead();
        // The boxes span 100 to 150 and 200 to 250 across, both 100 to 150 down, so they don't
        // touch and a click can hit one of them.
        for (double left : {100.0, 200.0}) {
            auto shape = MakeRectShape(left, 100, left + 50, 150, m_movie->GetFillStyles().AddSolid(0x123456, 100));
            CElementInst* box = PlaceShape(*m_layer->GetFrame(1), m_movie->AddShape(std::move(shape)));
            GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(m_layer->m_id, 1, box->m_elementId, true));
        }
        m_journal.clear();
    }
    int ElementCount(int frame = 1) const { return m_layer->GetFrame(frame)->GetElementCount(); }

    // Kept as a bare pointer from SetUp. That holds as long as no test here undoes, since an undo
    // puts another movie in the document.
    CLayerModel* m_layer = nullptr;
};

TEST_F(StageSymbols, GroupPutsOneSelectedInstanceWhereTheSelectionWas)
{
    ASSERT_TRUE(m_view->OnCmdMsg(ID_MOVIE_GROUP, nullptr));
    ASSERT_EQ(ElementCount(), 1);
    const CElementInst* group = m_layer->GetFrame(1)->GetElements().GetHead();
    EXPECT_EQ(group->GetFirstRef()->m_kind, CElementRef::Group);
    const CSelEntry* selection = GetSelectionList();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->m_elementId, group->m_elementId);
    EXPECT_EQ(selection->GetNext(), nullptr);
    // A group's element names a timeline of its own, and the two boxes now lie on that timeline's
    // first frame.
    const CTimelineModel* symbol = m_movie->FindTimelineById(group->GetFirstRef()->m_id);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetLayers().GetHead()->GetFrame(1)->GetElementCount(), 2);
    // The step is the last thing in the journal, so nothing is reported after it that the step
    // would not contain.
    EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(UNDO_CAPTION_GROUP));
    EXPECT_EQ(Steps(UNDO_CAPTION_GROUP), 1);
}

TEST_F(StageSymbols, AGroupThatCannotBePlacedKeepsTheArtwork)
{
    // The playhead stands past the end of the boxes' layer, on a longer
    // current layer: the instance has nowhere to go on the boxes' layer,
    // while the selected boxes still resolve on frame 1.
    CTimelineModel* scene = GetCurrentTimeline();
    CLayerModel* longLayer = scene->InsertLayer("", 1, true);
    // Two frames inserted at position 2 make three, while the boxes' layer keeps its single frame.
    // Frame 3 therefore exists on the current layer but not on the layer of the boxes.
    longLayer->InsertFrames(2, 2);
    ASSERT_EQ(longLayer->GetFrameCount(), 3);
    ASSERT_EQ(m_layer->GetFrameCount(), 1);
    scene->SetCurrentFrame(3);
    scene->SetCurrentLayer(longLayer->m_id);
    ASSERT_EQ(GetCurrentLayer(), longLayer);
    const int groupsBefore = m_movie->GetTimelineList(CTimelineModel::Group)->GetCount();

    // Has to exist before the command runs, so that the message is collected here and doesn't wait
    // for someone to close it.
    CMessageBoxCapture boxes;
    m_view->OnModifyGroup();
    EXPECT_EQ(boxes.Texts(),
              std::vector<CString>{"There is no current frame to draw into. Please insert a frame or some frames first."});
    // The group symbol is made before the view finds that it can't be placed, so it stays in the
    // library and is recorded, while the boxes are not removed.
    ASSERT_GT(m_movie->GetTimelineList(CTimelineModel::Group)->GetCount(), groupsBefore) << "the group was made";
    EXPECT_EQ(ElementCount(), 2) << "the boxes stay";
    for (int frame = 1; frame <= 3; ++frame)
        EXPECT_EQ(longLayer->GetFrame(frame)->GetElementCount(), 0) << "nothing on the current layer";
    EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(UNDO_CAPTION_GROUP)) << "the new library entry";
}

TEST_F(StageSymbols, DoubleClickOpensTheGroupAndThePathLeadsBack)
{
    m_view->OnModifyGroup();
    CTimelineModel* scene = GetCurrentTimeline();
    const CElementInst* group = m_layer->GetFrame(1)->GetElements().GetHead();
    ASSERT_NE(group, nullptr);
    const int symbolId = group->GetFirstRef()->m_id;
    SelectTool(ToolTransform, 0, true, false);
    SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
    // Draws with the new viewport, so that what the view shows lies where the click is going to
    // land.
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    m_journal.clear();

    // Client (22, 22) is stage (100, 100): the first box's middle.
    const QPoint p(22 + 25, 22 + 25);

    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The button being let go no longer counts as held, so a release carries no buttons, while
        // the press and the double click carry the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }
    ASSERT_EQ(GetCurrentTimeline()->m_id, symbolId);
    // The path now runs from the scene to the group: its head is where one came from and its tail
    // is what is shown.
    EXPECT_EQ(m_movie->GetEditPathHead(), scene);
    EXPECT_EQ(m_movie->GetEditPathTail(), GetCurrentTimeline());
    EXPECT_EQ(Steps(UNDO_CAPTION_SHOW_TIMELINE), 1);

    // Goes back by the level's name, which shortens the path to the scene again.
    GoToEditPathLevel(scene->m_name);
    EXPECT_EQ(GetCurrentTimeline(), scene);
    EXPECT_EQ(m_movie->GetEditPathTail(), scene);
}

TEST_F(StageSymbols, EditOpensTheSelectedInstanceOnly)
{
    // The view handles the command and returns true even when it opens nothing, so the timeline
    // and the journal have to be checked as well.
    ASSERT_TRUE(m_view->OnCmdMsg(ID_MOVIE_EDIT_SYMBOL, nullptr));
    EXPECT_EQ(GetCurrentTimeline(), Scene(0)) << "two entries selected: nothing opens";
    EXPECT_EQ(Steps(UNDO_CAPTION_SHOW_TIMELINE), 0);

    // Grouping leaves the new group as the one selected entry, which is what the same command
    // needs in order to open something.
    m_view->OnModifyGroup();
    const int symbolId = m_layer->GetFrame(1)->GetElements().GetHead()->GetFirstRef()->m_id;
    ASSERT_TRUE(m_view->OnCmdMsg(ID_MOVIE_EDIT_SYMBOL, nullptr));
    EXPECT_EQ(GetCurrentTimeline()->m_id, symbolId);
    EXPECT_EQ(Steps(UNDO_CAPTION_SHOW_TIMELINE), 1);
}

} // namespace
