/*
 * Runs the editing commands for frames, scenes, the edit path, layers, symbols and library items
 * against a movie set up by the fixture, and checks what they leave behind. The commands take
 * their target from shared editing state (current movie, timeline, layer, playhead and selection),
 * so each test sets that state up before the call. Results are read from the model, from captured
 * message boxes and from m_journal, an ordered log of view refreshes and recorded history steps.
 * The journal keeps growing, so tests that compare it whole or by position clear it after setup
 * where the setup itself would write to it. Undo puts a new movie in place, so later checks look
 * things up again by id.
 */
#include "EditingFixture.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/EditPathCommands.h"
#include "editing/FrameCommands.h"
#include "editing/ItemNavigation.h"
#include "editing/LayerFolderCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/MovieProperties.h"
#include "editing/PlayheadCommands.h"
#include "editing/SceneCommands.h"
#include "editing/SymbolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/FillStyle.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Adds short ways to reach the current objects and to build content. The helpers work on the model
// or call one command each; checking is left to the tests.
class FrameSceneCommands : public EditingFixture
{
protected:
    // These three ask for the current object at every call. Once a command has opened a symbol or
    // another scene, Scene() and Layer() belong to that timeline, so a test that needs the earlier
    // one keeps its pointer or id first.
    CMovieModel* Movie() const { return GetCurrentMovie(); }
    CTimelineModel* Scene() const { return GetCurrentTimeline(); }
    CLayerModel* Layer() const { return GetCurrentLayer(); }

    // A rectangle shape of the movie placed on the record at (x, y).
    CElementInst* PlaceRect(CFrameModel& record, double l, double t, double r, double b, double x = 0, double y = 0)
    {
        // The rectangle is in the shape's own coordinates and x, y move the instance. A rectangle
        // 0, 0, 20, 20 placed at (300, 300) therefore covers (300, 300) to (320, 320) on the
        // stage. The movie owns the shape and the element refers to it by id.
        const int shapeId = Movie()->AddShape(MakeRectShape(l, t, r, b, 0));
        CElementInst* element = PlaceShape(record, shapeId);
        element->m_translateX = x;
        element->m_translateY = y;
        return element;
    }
    void Select(const CElementInst& element)
    {
        // The entry addresses the element by layer, frame and element id. It is added to what is
        // already selected, so two calls select two elements, and a test that wants a single one
        // clears the selection first.
        Scene()->AddSelection(std::make_unique<CSelEntry>(element.m_layerId, element.m_frameNumber, element.m_elementId, true));
    }
    // Undoes the last step through the frame's road and returns the new
    // current movie.
    CMovieModel* UndoLastStep()
    {
        // Goes back exactly one step. Element, layer and timeline pointers taken before this call
        // belong to the movie that was replaced, so callers compare plain values or search the
        // returned movie by id.
        UndoAndRefresh(m_document.get(), 1);
        return GetCurrentMovie();
    }
    int LibraryCount() const { return Movie()->GetLibrarySymbols().GetCount(); }
    // A symbol of the kind made of one rectangle; its library id.
    int MakeSymbol(int kind, const CString& name)
    {
        // The rectangle is scaffolding: it is placed on frame 1 of the current layer, converted,
        // and removed again. The current layer must have a frame 1 for this to work.
        CElementInst* element = PlaceRect(*Layer()->GetFrame(1), 0, 0, 10, 10);
        // Three parallel arrays, one entry per element, name the content directly, so the helper
        // needs no selection and leaves the present one alone.
        const int ids[] = {element->m_layerId}, frames[] = {1}, elements[] = {element->m_elementId};
        double cx = 0, cy = 0;
        const int id = ConvertSelectionToSymbol(kind, name, ids, frames, elements, 1, &cx, &cy);
        // Conversion leaves the source elements where they were, so the frame has to be emptied
        // here. This drops everything on frame 1, not just the rectangle: content a test needs
        // there must be placed after MakeSymbol, while other frames keep theirs.
        Layer()->GetFrame(1)->GetElements().DeleteAll();
        return id;
    }
    CTimelineModel* SymbolTimeline(int libraryId) const
    {
        // A library id names the library entry, not the timeline. The entry's first reference
        // holds the timeline id, so the lookup takes two steps, and an id without an entry gives
        // null.
        const CElementInst* entry = Movie()->FindLibrarySymbol(libraryId);
        return entry ? Movie()->FindTimelineById(entry->GetFirstRef()->m_id) : nullptr;
    }
};

// ---- Keyframes and frame sounds ----

TEST_F(FrameSceneCommands, MakeKeyFrameInsideATweenRebuildsTheTweenUpToIt)
{
    CLayerModel* layer = Layer();
    CElementInst* start = PlaceRect(*layer->GetFrame(1), 0, 0, 10, 10);
    // Five frames after the first make the layer six frames long. With x going from 0 at frame 1
    // to 50 at frame 6 the tween moves 10 per frame, hence 30 at frame 4.
    layer->InsertFrames(2, 5);
    layer->ConvertToKeyFrame(6);
    layer->GetFrame(6)->GetElements().GetHead()->m_translateX = 50;
    layer->CreateMotionTween(1);
    ASSERT_DOUBLE_EQ(layer->GetFrame(4)->GetElements().GetHead()->m_translateX, 30);

    // The in-between state at frame 3 moved; the new keyframe keeps it and
    // the tween from frame 1 is rebuilt to end there.
    layer->GetFrame(3)->GetElements().GetHead()->m_translateX = 30;
    MakeKeyFrameAt(layer->m_id, 3);
    EXPECT_EQ(Pattern(*layer), "K.K..K");
    // The rebuilt tween runs from x = 0 at frame 1 to x = 30 at frame 3, so frame 2 lies halfway
    // at 15. Before the change it was at 10, which shows that the span was recomputed.
    EXPECT_DOUBLE_EQ(layer->GetFrame(2)->GetElements().GetHead()->m_translateX, 15);
    // The start keyframe keeps the very same element object; the rebuild replaces only what lies
    // after it.
    EXPECT_EQ(start, layer->GetFrame(1)->GetElements().GetHead());
    // A frame past the end of the layer and a layer id that does not exist are both ignored: the
    // pattern below stays as it was.
    MakeKeyFrameAt(layer->m_id, 99);
    MakeKeyFrameAt(layer->m_id + 50, 2);
    EXPECT_EQ(Pattern(*layer), "K.K..K");
}

TEST_F(FrameSceneCommands, EnsureKeyFrameAtPlayheadOnlyChangesInBetweenFrames)
{
    // In these patterns K is a keyframe and a dot is a plain frame that continues the span before
    // it.
    BuildLayer(*Layer(), "K...");
    SetCurrentFrame(1);
    // On a keyframe the call hands back that frame and changes nothing. On a plain frame it first
    // splits the span there, and with no frame under the playhead it returns null, so callers have
    // to check the result.
    EXPECT_EQ(EnsureKeyFrameAtPlayhead(Layer()->m_id), Layer()->GetFrame(1));
    EXPECT_EQ(Pattern(*Layer()), "K...");
    SetCurrentFrame(3);
    EXPECT_EQ(EnsureKeyFrameAtPlayhead(Layer()->m_id), Layer()->GetFrame(3));
    EXPECT_EQ(Pattern(*Layer()), "K.K.");
    SetCurrentFrame(9);
    EXPECT_EQ(EnsureKeyFrameAtPlayhead(Layer()->m_id), nullptr);
}

TEST_F(FrameSceneCommands, MarkCurrentTweenDirtyRebuildsTheTweenHoldingThePlayhead)
{
    CLayerModel* layer = Layer();
    PlaceRect(*layer->GetFrame(1), 0, 0, 10, 10);
    layer->InsertFrames(2, 4);
    layer->ConvertToKeyFrame(5);
    // The tween covers frames 1 to 5 with x from 0 to 40, which puts frame 3 at 20. When the end
    // is later set to 80 the copies still hold the old values until the tween is rebuilt; the
    // midpoint then becomes 40.
    layer->GetFrame(5)->GetElements().GetHead()->m_translateX = 40;
    layer->CreateMotionTween(1);
    // The end moved behind the tween's back; the mark brings the copies along.
    layer->GetFrame(5)->GetElements().GetHead()->m_translateX = 80;
    SetCurrentFrame(3);
    EXPECT_EQ(MarkCurrentTweenDirty(), layer->GetFrame(3));
    EXPECT_DOUBLE_EQ(layer->GetFrame(3)->GetElements().GetHead()->m_translateX, 40);
    SetCurrentFrame(9);
    // Frame 9 is past the end of the five-frame layer, so there is no tween to mark and the result
    // is null.
    EXPECT_EQ(MarkCurrentTweenDirty(), nullptr);
}

TEST_F(FrameSceneCommands, FrameSoundGoesToTheOwningKeyframeOrIsRefused)
{
    // E starts a span of its own just as K does, so the spans are frames 1 to 3 and frames 4 to 5.
    // A playhead at 5 therefore belongs to the keyframe at 4.
    BuildLayer(*Layer(), "K..E.");
    // The sound id is 0 but sync, loops and effect are already set. The checks after the loop use
    // them to prove that setting a sound replaces the id and keeps the other settings.
    Layer()->GetFrame(1)->m_sound.Set(0, CFrameSound::Stream, 3, CFrameSound::FadeIn);
    CMessageBoxCapture boxes;
    // Each case gives a playhead and the keyframe expected to receive the sound. The sound id is
    // ten times the playhead, so ids 30, 50 and 40 tell the cases apart; the last overwrites the
    // 50 on frame 4, which is why the check sits inside the loop.
    struct Case
    {
        int playhead;
        int keyframe;
    } cases[] = {{3, 1}, {5, 4}, {4, 4}};
    for (const Case& c : cases) {
        SetCurrentFrame(c.playhead);
        SetFrameSound(c.playhead * 10);
        EXPECT_EQ(Layer()->GetFrame(c.keyframe)->m_sound.m_soundId, c.playhead * 10) << c.playhead;
    }
    const CFrameSound& sound = Layer()->GetFrame(1)->m_sound;
    EXPECT_EQ(sound.m_sync, CFrameSound::Stream);
    EXPECT_EQ(sound.m_loops, 3);
    EXPECT_EQ(sound.m_effect, CFrameSound::FadeIn);
    EXPECT_TRUE(boxes.Requests().empty());

    // The layer has five frames, so frame 8 has no owning keyframe. The command reports this in a
    // message box, which the capture made earlier in the test receives.
    SetCurrentFrame(8);
    SetFrameSound(99);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              "There is no current frame to draw into. Please insert a frame or some frames first.");
    EXPECT_EQ(boxes.Requests()[0].type, MB_ICONERROR);
}

// ---- Snap to the motion guide ----

TEST_F(FrameSceneCommands, SnapToMotionGuideFindsTheFootWithinElevenPixels)
{
    // The guided layer points to its guide by layer id, and both layers need their type set. The
    // snap gets only a point, so everything else it needs comes from the state prepared here,
    // including the selected rectangle on the guided layer.
    CLayerModel* guided = Layer();
    CLayerModel* guide = Scene()->InsertLayer("guide", 1, false);
    guide->m_type = CLayerModel::Guide;
    guided->m_type = CLayerModel::Guided;
    guided->m_guideId = guide->m_id;
    // A triangle whose slanted side runs from (0, 0) to (200, 200).
    auto triangle = std::make_unique<CShapeModel>();
    triangle->AddPart(MakePolygonPart({{0, 0}, {200, 200}, {0, 200}}));
    CElementInst* path = PlaceShape(*guide->GetFrame(1), Movie()->AddShape(std::move(triangle)));
    Select(*PlaceRect(*guided->GetFrame(1), 0, 0, 10, 10));
    // View pixels equal stage pixels.
    Scene()->SetViewTransform(0, 0, 0, 0, 1, 0);
    // The display lists are built for the frame being shown before the snap is asked for. The same
    // is done again further down after the playhead moves to frame 3.
    Scene()->BuildDisplayLists(1, false);

    double x = 0, y = 0;
    int layerId = 0, frame = 0, elementId = 0;
    // 9 px along each axis is 12.7 px from the side, 7 px is 9.9 px.
    EXPECT_FALSE(SnapToMotionGuide(109, 91, &x, &y, &layerId, &frame, &elementId));
    ASSERT_TRUE(SnapToMotionGuide(107, 93, &x, &y, &layerId, &frame, &elementId));
    // The slanted side lies on y = x, so the foot of a perpendicular has both coordinates at the
    // mean of the point's: (107 + 93) / 2 = 100.
    EXPECT_NEAR(x, 100, 1e-6);
    EXPECT_NEAR(y, 100, 1e-6);
    EXPECT_EQ(layerId, guide->m_id);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(elementId, path->m_elementId);

    // On a plain frame of the guide the foot lies on a copy of the path,
    // which the next rebuild of the span replaces: the snap names the path
    // the copy was made from.
    guide->InsertFrames(2, 2);
    Scene()->SetCurrentFrame(3);
    Scene()->BuildDisplayLists(3, false);
    ASSERT_TRUE(SnapToMotionGuide(107, 93, &x, &y, &layerId, &frame, &elementId));
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(elementId, path->m_elementId);

    // Without a guide layer there is nothing to snap to.
    guided->m_guideId = 0;
    // The point (100, 100) lies exactly on the path, so the refusal can come only from the missing
    // guide and not from the distance.
    EXPECT_FALSE(SnapToMotionGuide(100, 100, &x, &y, &layerId, &frame, &elementId));
}

// ---- Playhead ----

TEST_F(FrameSceneCommands, GoToLastFrameTakesTheLongestLayer)
{
    // Each string is one K followed by dots, giving layers of 10, 25 and 3 frames. The longest is
    // neither the first nor the last one built, so a command that looked at just one end of the
    // build order would give another number.
    BuildLayer(*Layer(), std::string(10, '.').replace(0, 1, "K"));
    BuildLayer(*Scene()->InsertLayer("", 1, true), std::string(25, '.').replace(0, 1, "K"));
    BuildLayer(*Scene()->InsertLayer("", 1, true), "K..");
    EXPECT_EQ(GoToLastFrame(), 25);
    EXPECT_EQ(GetCurrentFrame(), 25);
    EXPECT_EQ(GoToFirstFrame(), 1);
}

TEST_F(FrameSceneCommands, StepsStopAtTheEndsButStillClearAndRefresh)
{
    BuildLayer(*Layer(), "K..");
    struct Case
    {
        int (*move)();
        int from;
        int to;
    } cases[] = {{StepForward, 3, 3}, {StepBackward, 1, 1}, {StepForward, 1, 2}, {StepBackward, 3, 2}};
    for (const Case& c : cases) {
        SetCurrentFrame(c.from);
        // A selected frame is set before each move so that the -1 afterwards is known to come from
        // the move, including the two cases where the playhead is already at an end and stays put.
        SetSelectedFrame(2);
        m_journal.clear();
        EXPECT_EQ(c.move(), c.to);
        EXPECT_EQ(Scene()->GetSelectedFrame(), -1);
        // The whole journal is compared, so the order of the three refreshes is fixed too, and no
        // history step may appear: the bare moves record nothing.
        EXPECT_EQ(m_journal, (Journal{"stage.Redraw+rebuild", "layers.Refresh", "timeline.Refresh"}));
    }
}

TEST_F(FrameSceneCommands, APlayheadCommandIsOneStepOnlyWhenThePlayheadMoved)
{
    // Three frames make 1 and 3 the ends. The first four cases ask for a move that cannot happen,
    // the last two for one that can.
    BuildLayer(*Layer(), "K..");
    struct Case
    {
        int (*move)();
        int from;
        bool step;
    } cases[] = {{GoToFirstFrame, 1, false}, {StepForward, 3, false}, {GoToLastFrame, 3, false},
                 {StepBackward, 1, false}, {StepForward, 1, true},   {GoToLastFrame, 1, true}};
    for (const Case& c : cases) {
        SetCurrentFrame(c.from);
        m_journal.clear();
        const unsigned before = m_document->GetHistoryIndex();
        // The wrapper records the step, not the move itself. When the playhead did not move, the
        // views are still refreshed, so the last journal entry is the timeline's refresh instead
        // of the history entry.
        RunPlayheadCommand(c.move);
        EXPECT_EQ(m_document->GetHistoryIndex(), before + (c.step ? 1 : 0)) << c.from;
        EXPECT_EQ(m_journal.back(), c.step ? "AddHistory234" : "timeline.Refresh") << c.from;
    }
}

TEST_F(FrameSceneCommands, TheTimelineScrollsToFollowThePlayhead)
{
    BuildLayer(*Layer(), std::string(40, '.').replace(0, 1, "K"));
    CTimelineLayout& layout = Scene()->GetLayout();
    layout.m_cellWidth = 8;
    layout.SetFrameArea(0, 0, 160, 100); // 20 cells
    // An area 160 wide with cells of 8 shows 20 frames, so at the start frames 1 to 20 are visible
    // and 19 is the last but one.
    SetCurrentFrame(19);
    m_journal.clear();
    StepForward();
    // Stepping to frame 20 already scrolls by one although that cell was visible: the view keeps
    // one cell free after the playhead, so it now shows frames 2 to 21. The scroll bars are
    // updated before the other refreshes.
    EXPECT_EQ(layout.m_firstVisibleFrame, 2);
    EXPECT_EQ(m_journal.front(), "timeline.UpdateScrollBars");
    m_journal.clear();
    StepBackward();
    // Back at frame 19 the playhead is still well inside frames 2 to 21, so the first visible
    // frame does not follow it back.
    EXPECT_EQ(layout.m_firstVisibleFrame, 2);
    EXPECT_EQ(m_journal.front(), "stage.Redraw+rebuild");
    GoToFirstFrame();
    EXPECT_EQ(layout.m_firstVisibleFrame, 1);
    GoToLastFrame();
    // The same spare cell applies at the end: for frame 40 the view shows 22 to 41, and 40 - 20 +
    // 2 = 22.
    EXPECT_EQ(layout.m_firstVisibleFrame, 22);
}

TEST_F(FrameSceneCommands, PlaybackTogglesInvertTheMovieFlags)
{
    EXPECT_EQ(ToggleLoopPlayback(), Movie());
    EXPECT_TRUE(Movie()->m_loopPlayback);
    ToggleLoopPlayback();
    EXPECT_FALSE(Movie()->m_loopPlayback);
    TogglePlayAllScenes();
    EXPECT_TRUE(Movie()->m_playAllScenes);
    // This comes last because Movie() has nothing to return afterwards. Without a current movie
    // the toggles give null and a step gives frame 0, which is not a valid frame number since
    // frames start at 1.
    GetWorkspace().SetCurrentMovie(nullptr);
    EXPECT_EQ(ToggleLoopPlayback(), nullptr);
    EXPECT_EQ(TogglePlayAllScenes(), nullptr);
    EXPECT_EQ(StepForward(), 0);
}

// ---- Scenes ----

TEST_F(FrameSceneCommands, DuplicatedScenesTakeNumberedCopyNames)
{
    const CString first = Scene()->m_name;
    PlaceRect(*Layer()->GetFrame(1), 0, 0, 10, 10);
    CString name;
    // The name goes out through the first argument and the copy becomes the current scene, alone
    // on the edit path.
    DuplicateScene(&name, first);
    EXPECT_EQ(name, first + " copy");
    EXPECT_EQ(Scene()->m_name, name);
    EXPECT_EQ(Movie()->GetEditPathHead(), Scene());
    EXPECT_EQ(Scene()->GetEditPathLink(), nullptr);
    EXPECT_EQ(Layer()->GetFrame(1)->GetElementCount(), 1);
    // The plain copy name is taken by now, so a number is added, starting at 1. The suffix goes
    // onto the full name of the source, so a copy of "X copy" becomes "X copy copy" and not the
    // next number of X.
    DuplicateScene(&name, first);
    EXPECT_EQ(name, first + " copy 1");
    DuplicateScene(&name, first + " copy");
    EXPECT_EQ(name, first + " copy copy");
    // An unknown name makes no scene and empties the output string, which still held the previous
    // result. The count below is therefore the original and three copies.
    DuplicateScene(&name, "no such scene");
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(Movie()->GetTimelineList(CTimelineModel::Scene)->GetCount(), 4);
}

TEST_F(FrameSceneCommands, RenamingTheSceneWhileASymbolIsEditedRenamesTheScene)
{
    CTimelineModel* scene = Scene();
    const CString old = scene->m_name;
    CMessageBoxCapture boxes;
    // The scene's own present name counts as taken, so renaming a scene to what it is already
    // called is refused with a message.
    EXPECT_FALSE(RenameCurrentScene(scene->m_id, old));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], old + " already exist!");

    const int id = MakeSymbol(CElementRef::Graphic, "Ball");
    // The symbol is now the current timeline, so the rename has to find its scene by the id passed
    // in. The symbol's unchanged name shows that the current timeline was not touched.
    CTimelineModel* symbol = OpenTimeline(SymbolTimeline(id)->m_id, true, false);
    ASSERT_EQ(Scene(), symbol);
    EXPECT_TRUE(RenameCurrentScene(scene->m_id, "Intro"));
    EXPECT_EQ(scene->m_name, "Intro");
    EXPECT_EQ(symbol->m_name, "Ball");
    // Names compare exactly: another case is another name.
    EXPECT_TRUE(RenameCurrentScene(scene->m_id, "intro"));
    EXPECT_EQ(scene->m_name, "intro");
}

TEST_F(FrameSceneCommands, SwitchingScenesMakesTheSceneAloneOnThePath)
{
    CTimelineModel* first = Scene();
    CTimelineModel* second = InsertScene();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Scene(), second);
    // Inserting the second scene writes to the journal as well, so it is cleared to leave just the
    // switch for the exact comparison below.
    m_journal.clear();
    EXPECT_TRUE(SwitchToScene(first->m_id));
    EXPECT_EQ(Scene(), first);
    EXPECT_EQ(Movie()->GetEditPathHead(), first);
    EXPECT_EQ(Movie()->GetEditPathTail(), first);
    // The panes show the scene (nothing selected: the movie panel) before
    // the views repaint it; then the explorer and the Scene pane follow and
    // the step is recorded.
    EXPECT_EQ(m_journal, (Journal{"transform.Disable", "selection.FromSelection0", "movie.FromMovie",
                                  "transform.Update", "mixer.Line", "mixer.Solid", "mixer.Locate", "layers.Refresh",
                                  "timeline.Refresh", "stage.Redraw+rebuild+background", "explorer.Save",
                                  "explorer.Rebuild", "explorer.Restore", "scene.Reload", "AddHistory225"}));
    // No scene has the id 0. The call fails and leaves the current scene as it was.
    EXPECT_FALSE(SwitchToScene(0));
    EXPECT_EQ(Scene(), first);
}

TEST_F(FrameSceneCommands, RemovingTheOnlySceneLeavesIt)
{
    CTimelineModel* only = Scene();
    EXPECT_FALSE(RemoveCurrentScene(only->m_id));
    EXPECT_EQ(Scene(), only);
    // The refusal happens before any view is refreshed or step recorded, so the journal stays
    // empty.
    EXPECT_TRUE(m_journal.empty());
    CTimelineModel* second = InsertScene();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(RemoveCurrentScene(second->m_id));
    EXPECT_EQ(Scene(), only);
    EXPECT_EQ(Movie()->GetTimelineList(CTimelineModel::Scene)->GetCount(), 1);
}

// The scene commands of the panes name their scene by id, whichever scene
// is current, and record one step each.
TEST_F(FrameSceneCommands, SceneCommandsActOnTheSceneTheyNameWithOneStepEach)
{
    // Walks the movie's own scene list, so the result shows the stored order and not which scene
    // is current.
    auto names = [this] {
        std::vector<std::string> all;
        for (const CTimelineModel* s = Movie()->GetTimelineList(CTimelineModel::Scene)->GetHead(); s; s = s->GetNext())
            all.push_back(s->m_name.GetString());
        return all;
    };
    // Counts the steps with one caption since the test began. The journal is not cleared in this
    // test, so the expected numbers add up from block to block.
    auto steps = [this](int caption) {
        return std::count(m_journal.begin(), m_journal.end(), "AddHistory" + std::to_string(caption));
    };
    CTimelineModel* first = Scene();
    const CTimelineModel* added = InsertScene();
    // Position 0 puts this scene ahead of the first one, while the call without a position put its
    // scene after it. The list is now: inserted, first, second.
    const CTimelineModel* before = InsertScene(0);
    ASSERT_TRUE(added && before);
    // The commands name scenes by id, and scenes are removed further down, so ids are kept for the
    // checks after that.
    const int second = added->m_id;
    const int inserted = before->m_id;
    EXPECT_EQ(steps(UNDO_CAPTION_NEW_SCENE), 2);
    EXPECT_EQ(Scene()->m_id, inserted);
    const std::vector<std::string> start = names();
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[1], first->m_name.GetString());

    // Moving reorders the movie's own list: the export's scene order.
    EXPECT_TRUE(MoveScene(inserted, 2));
    EXPECT_EQ(names(), (std::vector<std::string>{start[1], start[2], start[0]}));
    // Two scenes of one frame each now come before it, so its first frame is the third of the
    // whole movie.
    EXPECT_EQ(Movie()->GetSceneStartFrameByName(start[0].c_str()), 3);
    // The scene is already at position 2, so nothing changes, the call returns false and no second
    // step is counted.
    EXPECT_FALSE(MoveScene(inserted, 2));
    EXPECT_EQ(steps(UNDO_CAPTION_MOVE_SCENE), 1);

    // Rename and remove a scene that is not current.
    SwitchToScene(second);
    CMessageBoxCapture boxes;
    EXPECT_FALSE(RenameCurrentScene(first->m_id, start[2].c_str()));
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(RenameCurrentScene(first->m_id, "Intro"));
    EXPECT_EQ(Scene()->m_id, second);
    EXPECT_TRUE(RemoveCurrentScene(first->m_id));
    EXPECT_EQ(names(), (std::vector<std::string>{start[2], start[0]}));
    // The scene that took its place became current.
    EXPECT_EQ(Scene()->m_id, second);
    EXPECT_TRUE(RemoveCurrentScene(inserted));
    // After two removals this is the one scene left and it may not go. Refused calls record
    // nothing, so there are two removal steps, and one rename step in spite of two attempts.
    EXPECT_FALSE(RemoveCurrentScene(second));
    EXPECT_EQ(steps(UNDO_CAPTION_REMOVE_SCENE), 2);
    EXPECT_EQ(steps(UNDO_CAPTION_RENAME_SCENE), 1);

    // Going to a scene records a step even when it is current; the movies
    // bar's menu switches without one.
    EXPECT_TRUE(SwitchToScene(second));
    EXPECT_EQ(steps(UNDO_CAPTION_GO_TO_SCENE), 2);
    const int copy = DuplicateSceneById(second);
    EXPECT_NE(copy, 0);
    // The copy is added at the end of the list and named after its source, the scene that started
    // out third.
    EXPECT_EQ(names().back(), start[2] + " copy");
    EXPECT_TRUE(SwitchToScene(second, false));
    EXPECT_EQ(Scene()->m_id, second);
    EXPECT_EQ(steps(UNDO_CAPTION_GO_TO_SCENE), 2);
}

TEST_F(FrameSceneCommands, MoviePropertiesRecordTheirStepWithOrWithoutAStage)
{
    // The width is kept as a number because the undo below replaces the movie it was read from.
    const int width = Movie()->m_stageWidth;
    EXPECT_TRUE(SetMovieProperties("Movie", 640, 480, 24.0f, 0x00FF00));
    EXPECT_EQ(m_journal,
              (Journal{"stage.Redraw+rebuild+background", "timeline.Refresh", "movie.FromMovie", "AddHistory243"}));
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(UndoLastStep()->m_stageWidth, width);

    // No stage view: the movie changes all the same, so the step is taken.
    SetCurrentViews(nullptr, nullptr, nullptr);
    // The flag is reset so that the later check proves this second change set it again, with no
    // views present to do so.
    m_document->SetModifiedFlag(false);
    m_journal.clear();
    EXPECT_TRUE(SetMovieProperties("Movie", 800, 600, 30.0f, 0));
    EXPECT_EQ(m_journal, (Journal{"movie.FromMovie", "AddHistory243"}));
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(Movie()->m_stageWidth, 800);
    m_journal.clear();
    // The same values once more: the movie panel is refreshed, but the call returns false and no
    // step is recorded.
    EXPECT_FALSE(SetMovieProperties("Movie", 800, 600, 30.0f, 0));
    EXPECT_EQ(m_journal, (Journal{"movie.FromMovie"}));
}

// ---- Edit path and navigation ----

TEST_F(FrameSceneCommands, EditInPlaceAndBackAlongThePath)
{
    CTimelineModel* scene = Scene();
    const int outer = MakeSymbol(CElementRef::MovieClip, "Outer");
    CElementInst* instance = PlaceLibraryItem(outer, 50, 50, false);
    ASSERT_NE(instance, nullptr);
    Select(*instance);
    // Opens the symbol of the selected instance as a new level after the scene, so the path now
    // runs from scene to symbol. The current timeline is the tail of the path.
    CTimelineModel* symbol = EditSymbolInPlace();
    ASSERT_EQ(symbol, SymbolTimeline(outer));
    EXPECT_EQ(Scene(), symbol);
    EXPECT_EQ(Movie()->GetEditPathHead(), scene);
    EXPECT_EQ(Movie()->GetEditPathTail(), symbol);
    EXPECT_TRUE(symbol->GetSelection().IsEmpty());

    // Levels are found by name. A name that is not on the path changes nothing; a name that is
    // makes that level current and cuts off the levels after it.
    GoToEditPathLevel("not on the path");
    EXPECT_EQ(Scene(), symbol);
    GoToEditPathLevel(scene->m_name);
    EXPECT_EQ(Scene(), scene);
    EXPECT_EQ(Movie()->GetEditPathTail(), scene);
    EXPECT_EQ(scene->GetEditPathLink(), nullptr);

    // A shape has no symbol to open.
    Select(*PlaceRect(*Layer()->GetFrame(1), 0, 0, 5, 5));
    // The instance selected earlier may still be in the scene's selection, so it is cleared to
    // leave one selected element. The check relies on the new rectangle being at the head of the
    // frame's list, before the instance.
    ClearSelection();
    Select(*Layer()->GetFrame(1)->GetElements().GetHead());
    EXPECT_EQ(EditSymbolInPlace(), nullptr);
}

TEST_F(FrameSceneCommands, ExplorerNavigationOpensTheNamedPlace)
{
    CTimelineModel* scene = Scene();
    BuildLayer(*Layer(), "K.K");
    const int layerId = Layer()->m_id;
    // The element is taken from frame 3 because MakeSymbol, called next, empties frame 1 of this
    // layer.
    const int elementId = Layer()->GetFrame(3)->GetElements().GetHead()->m_elementId;
    const int id = MakeSymbol(CElementRef::Graphic, "G");
    CTimelineModel* symbol = SymbolTimeline(id);

    EXPECT_TRUE(NavigateToTimeline(symbol->m_id));
    EXPECT_EQ(Scene(), symbol);
    EXPECT_EQ(Movie()->GetEditPathHead(), scene);
    // The timeline is already open, so there is nothing to do and the result is false.
    EXPECT_FALSE(NavigateToTimeline(symbol->m_id));

    // The element does not exist. The symbol staying current shows that a bad address does not
    // leave the user halfway, in the scene but without the element.
    EXPECT_FALSE(NavigateToElement(scene->m_id, layerId, 3, elementId + 100));
    EXPECT_EQ(Scene(), symbol);
    // A full address opens the scene, moves the playhead to the frame and makes the element the
    // single selected one. The shorter calls after it stop at the frame or the layer.
    EXPECT_TRUE(NavigateToElement(scene->m_id, layerId, 3, elementId));
    EXPECT_EQ(Scene(), scene);
    EXPECT_EQ(GetCurrentFrame(), 3);
    ASSERT_EQ(scene->GetSelection().GetCount(), 1);
    EXPECT_EQ(scene->GetSelection().GetHead()->m_elementId, elementId);
    EXPECT_TRUE(NavigateToFrame(scene->m_id, layerId, 2));
    EXPECT_EQ(GetCurrentFrame(), 2);
    EXPECT_FALSE(NavigateToLayer(scene->m_id, layerId + 40));
}

TEST_F(FrameSceneCommands, GoToItemRefOpensTheAddressedElement)
{
    CTimelineModel* scene = Scene();
    const int id = MakeSymbol(CElementRef::Graphic, "Holder");
    CTimelineModel* symbol = SymbolTimeline(id);
    CLayerModel* layer = symbol->GetLayers().GetHead();
    BuildLayer(*layer, "K.K");
    const int elementId = layer->GetFrame(3)->GetElements().GetHead()->m_elementId;
    m_journal.clear();
    EXPECT_EQ(GoToItemRef(CTimelineModel::Graphic, symbol->m_id, layer->m_id, 3, elementId), 1);
    EXPECT_EQ(Scene(), symbol);
    EXPECT_EQ(Movie()->GetEditPathHead(), scene);
    EXPECT_EQ(Movie()->GetEditPathTail(), symbol);
    EXPECT_EQ(GetCurrentFrame(), 3);
    ASSERT_EQ(symbol->GetSelection().GetCount(), 1);
    EXPECT_EQ(symbol->GetSelection().GetHead()->m_elementId, elementId);
    // The stage repaints the place, then the panes show the selected element.
    const auto repaint = std::find(m_journal.begin(), m_journal.end(), "stage.Redraw+rebuild+background");
    ASSERT_NE(repaint, m_journal.end());
    // The search starts at the repaint, so a panel update written earlier in the journal would not
    // satisfy it. This is what checks the order of the two.
    EXPECT_NE(std::find(repaint, m_journal.end(), "selection.FromSelection0"), m_journal.end());

    // An absent layer: the first layer's first frame, nothing selected.
    EXPECT_EQ(GoToItemRef(CTimelineModel::Scene, scene->m_id, 77, 3, elementId), 1);
    EXPECT_EQ(Scene(), scene);
    EXPECT_EQ(Movie()->GetEditPathTail(), scene);
    EXPECT_EQ(GetCurrentFrame(), 1);
    EXPECT_TRUE(scene->GetSelection().IsEmpty());
    // The symbol exists but is a graphic, not a movie clip. Kind and id have to match together;
    // otherwise the result is 0 and the current timeline stays.
    EXPECT_EQ(GoToItemRef(CTimelineModel::MovieClip, symbol->m_id, 0, 1, 0), 0);
    EXPECT_EQ(Scene(), scene);
}

// ---- Layers ----

TEST_F(FrameSceneCommands, TheShowAndLockColumnsToggleRowsAndTheHeaderAll)
{
    Scene()->InsertLayer("", 1, true);
    CTimelineLayout& layout = Scene()->GetLayout();
    layout.Rebuild(Scene());
    layout.m_rowHeight = 20;
    // The rows are laid out by hand: the header ends at y = 23 and the two rows end at 43 and 63.
    // A click at y = 10 is then in the header and one at y = 30 in the first row. The right edge
    // of 200 is where the lock column ends.
    int bottom = 23;
    for (const auto& row : layout.GetRows()) {
        row->right = 200;
        bottom += 20;
        row->bottom = bottom;
    }
    CLayerModel* first = Scene()->FindLayer(layout.GetRowLayerId(1));
    int state = 0;
    // Show column: x in [162, 180]; lock column: x in [181, 200].
    ASSERT_TRUE(HitTestLayerEyeColumn(170, 30, &state));
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(first->IsVisible());
    // One layer is hidden at this point, so the header shows all of them and reports 1. With all
    // of them visible the next click hides them and reports 0.
    EXPECT_TRUE(HitTestLayerEyeColumn(170, 10, &state));
    EXPECT_EQ(state, 1);
    for (const CLayerModel* l = Scene()->GetLayers().GetHead(); l; l = l->GetNext())
        EXPECT_TRUE(l->IsVisible());
    EXPECT_TRUE(HitTestLayerEyeColumn(170, 10, &state));
    EXPECT_EQ(state, 0);
    EXPECT_FALSE(first->IsVisible());

    ASSERT_TRUE(HitTestLayerLockColumn(190, 30, &state));
    EXPECT_FALSE(first->IsEditable());
    EXPECT_TRUE(HitTestLayerLockColumn(190, 10, &state));
    // For the lock column 1 means locked, so the layers can no longer be edited, whereas 1 in the
    // show column means visible.
    EXPECT_EQ(state, 1);
    EXPECT_FALSE(Scene()->GetLayers().GetHead()->IsEditable());
    // Misses return false: x = 100 is left of both columns, and y = 200 is below the last row.
    EXPECT_FALSE(HitTestLayerEyeColumn(100, 30, &state));
    EXPECT_FALSE(HitTestLayerLockColumn(190, 200, &state));
}

TEST_F(FrameSceneCommands, NamedLayersRefuseATakenName)
{
    CMessageBoxCapture boxes;
    const int id = InsertNamedLayer("Sky", 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scene()->FindLayer(id)->m_name, "Sky");
    // A name already taken in the timeline gives -1 and one message, and no layer id to work with.
    EXPECT_EQ(InsertNamedLayer("Sky", 1), -1);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    ToggleCurrentLayerNote();
    EXPECT_TRUE(Layer()->IsNoteLayer());
}

// ---- Symbols ----

TEST_F(FrameSceneCommands, ConvertToSymbolCentresTheSelectionHighestLayerFirst)
{
    CLayerModel* bottom = Layer();
    CLayerModel* top = Scene()->InsertLayer("", 1, true);
    CElementInst* low = PlaceRect(*bottom->GetFrame(1), 0, 0, 100, 50, 100, 100);
    CElementInst* high = PlaceRect(*top->GetFrame(1), 0, 0, 20, 20, 300, 300);
    // A display item built before the element moved is stale; the box is the
    // element's present one.
    low->GetDisplayItem();
    low->m_translateX = 0;
    low->m_translateY = 0;
    low->InvalidateDisplayItem();
    Select(*low);
    Select(*high);
    const int before = LibraryCount();
    double cx = 0, cy = 0;
    const int id = ConvertToSymbol(CElementRef::Graphic, "Pair", &cx, &cy);
    ASSERT_GT(id, 0);
    EXPECT_EQ(LibraryCount(), before + 1);
    // Union of (0,0)-(100,50) and (300,300)-(320,320).
    EXPECT_DOUBLE_EQ(cx, 160);
    EXPECT_DOUBLE_EQ(cy, 160);
    CTimelineModel* symbol = SymbolTimeline(id);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_name, "Pair");
    EXPECT_EQ(symbol->m_kind, CTimelineModel::Graphic);
    const CFrameModel* frame = symbol->GetLayers().GetHead()->GetFrame(1);
    ASSERT_EQ(frame->GetElementCount(), 2);
    const CElementInst* first = frame->GetElements().GetHead();
    // The element from the upper layer comes first in the symbol's single frame, which keeps the
    // stacking of the two layers.
    EXPECT_TRUE(first->RefersTo(CElementRef::Shape, high->GetFirstRef()->m_id));
    // Inside the symbol positions are relative to the centre and shifted by the registration point
    // at 2000: 300 - 160 + 2000 = 2140 for the upper element, and 0 - 160 + 2000 = 1840 for the
    // lower one.
    EXPECT_DOUBLE_EQ(first->m_translateX, 300 - 160 + 2000);
    EXPECT_DOUBLE_EQ(first->GetNext()->m_translateY, 0 - 160 + 2000);
    EXPECT_DOUBLE_EQ(symbol->m_registrationX, 2000);
    // The selection stays where it was.
    EXPECT_EQ(bottom->GetFrame(1)->GetElementCount(), 1);
    EXPECT_EQ(top->GetFrame(1)->GetElementCount(), 1);
}

TEST_F(FrameSceneCommands, AGroupWithTheContentOfAnotherReusesIt)
{
    CElementInst* element = PlaceRect(*Layer()->GetFrame(1), 0, 0, 10, 10, 5, 5);
    Select(*element);
    double cx = 0, cy = 0;
    const int first = ConvertToSymbol(CElementRef::Group, "", &cx, &cy);
    const int count = LibraryCount();
    const int timelines = Movie()->GetTimelineList(CTimelineModel::Group)->GetCount();
    // The element is still selected after the first call, so this converts the same content again.
    // A group with equal content is found and its library id returned, without a new library entry
    // or timeline.
    EXPECT_EQ(ConvertToSymbol(CElementRef::Group, "", &cx, &cy), first);
    EXPECT_EQ(LibraryCount(), count);
    EXPECT_EQ(Movie()->GetTimelineList(CTimelineModel::Group)->GetCount(), timelines);
    ClearSelection();
    // With nothing selected there is nothing to convert, and the result is -1, not 0.
    EXPECT_EQ(ConvertToSymbol(CElementRef::Graphic, "", &cx, &cy), -1);
}

TEST_F(FrameSceneCommands, CreateSymbolOpensItAfterTheScene)
{
    CTimelineModel* scene = Scene();
    CreateSymbol(CElementRef::MovieClip, "Clip");
    CTimelineModel* symbol = Scene();
    EXPECT_EQ(symbol->m_kind, CTimelineModel::MovieClip);
    EXPECT_EQ(symbol->m_name, "Clip");
    EXPECT_EQ(Movie()->GetEditPathHead(), scene);
    // The scene stays at the head of the path and links to the new symbol, so going back a level
    // leads to the scene.
    EXPECT_EQ(scene->GetEditPathLink(), symbol);
    const CElementInst* entry = Movie()->GetLibrarySymbols().GetTail();
    EXPECT_TRUE(entry->RefersTo(CElementRef::MovieClip, symbol->m_id));
    // The library shows the symbol, then the one step is recorded.
    ASSERT_GE(m_journal.size(), 2u);
    EXPECT_EQ(m_journal[m_journal.size() - 2], "library.SetMovie");
    EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(UNDO_CAPTION_NEW_SYMBOL));
}

TEST_F(FrameSceneCommands, DuplicateSymbolGivesTheInstanceACopy)
{
    const int id = MakeSymbol(CElementRef::Graphic, "Star");
    CElementInst* instance = PlaceLibraryItem(id, 10, 10, false);
    Select(*instance);
    DuplicateSelectedSymbol(CElementRef::MovieClip, "Star clip");
    // Read back from the frame instead of through the earlier pointer, so the check is about what
    // the frame now holds. The selected instance refers to the copy under its new kind, while the
    // original symbol stays in the library.
    const CElementInst* placed = Layer()->GetFrame(1)->GetElements().GetHead();
    EXPECT_EQ(placed->GetKind(), CElementRef::MovieClip);
    EXPECT_EQ(placed->m_itemName, "Star clip");
    const CTimelineModel* copy = Movie()->FindTimeline(CTimelineModel::MovieClip, placed->GetFirstRef()->m_id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_name, "Star clip");
    EXPECT_NE(SymbolTimeline(id), nullptr);
    EXPECT_EQ(Movie()->FindLibrarySymbolByRef(CElementRef::MovieClip, copy->m_id)->m_itemName, "Star clip");
}

// ---- Library items ----

TEST_F(FrameSceneCommands, ASymbolInUseIsNotDeleted)
{
    const int inner = MakeSymbol(CElementRef::Graphic, "Inner");
    const int outer = MakeSymbol(CElementRef::Graphic, "Outer");
    // The one instance of Inner is inside Outer.
    OpenTimeline(SymbolTimeline(outer)->m_id, true, false);
    // With Outer open the instance goes into Outer's timeline and the scene holds none. The
    // refusal therefore shows that the search for uses covers the timelines of other symbols as
    // well.
    ASSERT_NE(PlaceLibraryItem(inner, 0, 0, false), nullptr);
    CMessageBoxCapture boxes;
    EXPECT_FALSE(DeleteLibraryItem(inner, CElementRef::Graphic));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              "Can not delete this symbol 'Inner', because it is used in the movie or other symbols in the library.");
    EXPECT_EQ(boxes.Requests()[0].caption, "Delete Symbol");
    EXPECT_NE(SymbolTimeline(inner), nullptr);
}

TEST_F(FrameSceneCommands, DeletingTheEditedSymbolReturnsToTheLevelBefore)
{
    CTimelineModel* scene = Scene();
    const int id = MakeSymbol(CElementRef::Graphic, "Gone");
    // The symbol is made the current timeline on purpose: deleting it has to move editing back to
    // the scene and take the symbol off the path, or the current timeline would be one that is
    // gone.
    EditLibrarySymbol(id, CElementRef::Graphic);
    ASSERT_EQ(Scene(), SymbolTimeline(id));
    EXPECT_TRUE(DeleteLibraryItem(id, CElementRef::Graphic));
    EXPECT_EQ(Scene(), scene);
    EXPECT_EQ(Movie()->GetEditPathTail(), scene);
    EXPECT_EQ(Movie()->FindLibrarySymbol(id), nullptr);
    EXPECT_EQ(Movie()->GetTimelineList(CTimelineModel::Graphic)->GetCount(), 0);
}

TEST_F(FrameSceneCommands, DeletingASoundClearsItFromEveryKeyframe)
{
    BuildLayer(*Layer(), "K.K");
    auto sound = std::make_unique<CSoundItem>();
    sound->m_name = "Beep";
    const int soundId = AddSoundToMovie(std::move(sound));
    // The two keyframes use the sound with different settings. Frame 3 already has the sync value
    // Event, so it is frame 1, set to Start, that shows the whole sound being reset and not just
    // its id.
    Layer()->GetFrame(1)->m_sound.Set(soundId, CFrameSound::Start, 2, 0);
    Layer()->GetFrame(3)->m_sound.Set(soundId, CFrameSound::Event, 1, 0);
    EXPECT_TRUE(DeleteLibraryItem(soundId, CElementRef::Sound));
    EXPECT_EQ(FindSound(soundId), nullptr);
    EXPECT_TRUE(Layer()->GetFrame(1)->m_sound.IsEmpty());
    EXPECT_EQ(Layer()->GetFrame(1)->m_sound.m_sync, CFrameSound::Event);
    EXPECT_TRUE(Layer()->GetFrame(3)->m_sound.IsEmpty());
}

TEST_F(FrameSceneCommands, ABitmapFilledByAPartIsStillInUse)
{
    auto bitmap = std::make_unique<CBitmapItem>();
    bitmap->m_name = "Brick";
    const int bitmapId = Movie()->AddBitmap(std::move(bitmap));
    // The shape's own fill is a solid colour, and just its first part is switched to the bitmap
    // fill. The shape is not placed on any frame either, so being in the movie is enough for the
    // bitmap to count as used.
    auto shape = MakeRectShape(0, 0, 10, 10, Movie()->GetFillStyles().AddSolid(0xFF, 100));
    shape->GetParts().GetHead()->m_fillStyleId = Movie()->GetFillStyles().AddBitmap(bitmapId);
    Movie()->AddShape(std::move(shape));
    CMessageBoxCapture boxes;
    EXPECT_FALSE(DeleteLibraryItem(bitmapId, CElementRef::Bitmap));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Can not delete image 'Brick', because it is used by other symbol(s) as fill style.");
    EXPECT_NE(Movie()->FindBitmap(bitmapId), nullptr);
}

TEST_F(FrameSceneCommands, DeletingABitmapChangesOnlyTheFillsThatUsedIt)
{
    auto kept = std::make_unique<CBitmapItem>();
    const int keptId = Movie()->AddBitmap(std::move(kept));
    const int goneId = Movie()->AddBitmap(std::make_unique<CBitmapItem>());
    CElementInst* element = PlaceRect(*Layer()->GetFrame(1), 0, 0, 10, 10);
    const int fillStyle = Movie()->FindShape(element->GetFirstRef()->m_id)->m_fillStyleId;
    // The element is selected so that a change of the current fill would reach it if the command
    // applied it to the selection. Its fill style id is compared at the start and at the end to
    // prove that it does not.
    Select(*element);
    CWorkspace& workspace = GetWorkspace();
    workspace.m_fillType = CFillStyle::Solid;
    workspace.m_fillColor = 0x123456;
    // The current fill is solid, so deleting an unrelated bitmap must leave both its type and its
    // colour alone.
    EXPECT_TRUE(DeleteLibraryItem(goneId, CElementRef::Bitmap));
    EXPECT_EQ(workspace.m_fillType, CFillStyle::Solid);
    EXPECT_EQ(workspace.m_fillColor, 0x123456u);
    EXPECT_EQ(Movie()->FindShape(element->GetFirstRef()->m_id)->m_fillStyleId, fillStyle);

    // A current fill of the deleted bitmap moves to the bitmap left, then
    // to a solid fill of its own colour.
    const int nextId = Movie()->AddBitmap(std::make_unique<CBitmapItem>());
    workspace.m_fillType = CFillStyle::Bitmap;
    workspace.m_fillBitmapId = nextId;
    // One bitmap is left, so the current fill stays a bitmap fill and switches to that one.
    EXPECT_TRUE(DeleteLibraryItem(nextId, CElementRef::Bitmap));
    EXPECT_EQ(workspace.m_fillType, CFillStyle::Bitmap);
    EXPECT_EQ(workspace.m_fillBitmapId, keptId);
    EXPECT_TRUE(DeleteLibraryItem(keptId, CElementRef::Bitmap));
    // No bitmap is left now, so the fill turns solid. The colour set at the start was kept all the
    // while the type was bitmap, so it comes back unchanged.
    EXPECT_EQ(workspace.m_fillType, CFillStyle::Solid);
    EXPECT_EQ(workspace.m_fillColor, 0x123456u);
    EXPECT_EQ(Movie()->FindShape(element->GetFirstRef()->m_id)->m_fillStyleId, fillStyle);
}

TEST_F(FrameSceneCommands, RenamingASymbolRenamesItsInstancesAndIsAStep)
{
    const int id = MakeSymbol(CElementRef::Graphic, "Old");
    const int other = MakeSymbol(CElementRef::Graphic, "Other");
    PlaceLibraryItem(id, 0, 0, false);
    // Records the movie with the symbol and its instance in place. The undo below goes back one
    // step, so it has to find this state with the old name and the instance in it.
    AddHistory(UNDO_CAPTION_NEW_SYMBOL);
    m_journal.clear();
    // The new name already belongs to another symbol and is accepted all the same: library entries
    // are told apart by id. The name is stored in three places (library entry, timeline and placed
    // instance), and all three must change together.
    RenameLibraryItem(id, CElementRef::Graphic, "Other");
    EXPECT_EQ(m_journal.back(), "AddHistory236");
    EXPECT_EQ(Movie()->FindLibrarySymbol(id)->m_itemName, "Other");
    EXPECT_EQ(SymbolTimeline(id)->m_name, "Other");
    EXPECT_EQ(Layer()->GetFrame(1)->GetElements().GetHead()->m_itemName, "Other");
    EXPECT_EQ(Movie()->FindLibrarySymbol(other)->m_itemName, "Other");
    CMovieModel* restored = UndoLastStep();
    ASSERT_NE(restored->FindLibrarySymbol(id), nullptr);
    EXPECT_EQ(restored->FindLibrarySymbol(id)->m_itemName, "Old");
    EXPECT_EQ(restored->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead()->m_itemName,
              "Old");
}

TEST_F(FrameSceneCommands, PlacingOnAnInBetweenFrameMakesItAKeyframe)
{
    const int id = MakeSymbol(CElementRef::Graphic, "S");
    BuildLayer(*Layer(), "K...");
    SetCurrentFrame(3);
    CElementInst* placed = PlaceLibraryItem(id, 10, 20, false);
    ASSERT_NE(placed, nullptr);
    // Without snapping the item goes on exactly the playhead's frame, so the plain frame 3 is
    // split off as a keyframe first.
    EXPECT_EQ(Pattern(*Layer()), "K.K.");
    EXPECT_DOUBLE_EQ(placed->m_registrationX, 2000);
    // Snapping goes to the keyframe at or before the playhead.
    SetCurrentFrame(4);
    CElementInst* snapped = PlaceLibraryItem(id, 0, 0, true);
    ASSERT_NE(snapped, nullptr);
    // With the last argument true the item goes on the existing keyframe at 3 instead of making a
    // new one at 4. Where there is no frame at all the result is null.
    EXPECT_EQ(snapped->m_frameNumber, 3);
    SetCurrentFrame(9);
    EXPECT_EQ(PlaceLibraryItem(id, 0, 0, false), nullptr);
}

TEST_F(FrameSceneCommands, ASymbolDroppedIntoItselfIsRefused)
{
    const int id = MakeSymbol(CElementRef::MovieClip, "Self");
    OpenTimeline(SymbolTimeline(id)->m_id, true, false);
    SetCurrentViewport(0, 0, 0, 0, 1, 0);
    m_journal.clear();
    CMessageBoxCapture boxes;
    // The symbol being edited is the one dropped, which would make it contain itself. The drop
    // ends with the message: no refresh and no step, as the empty journal shows.
    PlaceLibraryItemOnStage(id, CElementRef::MovieClip, 10, 10);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Can not create instance of 'Self' inside itself.");
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(FrameSceneCommands, ADroppedSymbolIsPlacedSelectedAndUndoable)
{
    const int id = MakeSymbol(CElementRef::Graphic, "Drop");
    SetCurrentViewport(0, 0, 100, 50, 2, 22);
    // Records the state with the symbol in the library but not yet placed, which is what the
    // single undo below must return to.
    AddHistory(UNDO_CAPTION_NEW_SYMBOL);
    m_journal.clear();
    PlaceLibraryItemOnStage(id, CElementRef::Graphic, 222, 122);
    const CElementInst* placed = Layer()->GetFrame(1)->GetElements().GetHead();
    ASSERT_NE(placed, nullptr);
    // The drop point is in view pixels and the result in stage units. The expected values agree
    // with (222 - 22) / 2 + 100 = 200 and (122 - 22) / 2 + 50 = 100, using the numbers given to
    // the viewport.
    EXPECT_DOUBLE_EQ(placed->m_translateX, 200);
    EXPECT_DOUBLE_EQ(placed->m_translateY, 100);
    EXPECT_EQ(GetSelectionList()->m_elementId, placed->m_elementId);
    EXPECT_EQ(m_journal.back(), "AddHistory193");
    CMovieModel* restored = UndoLastStep();
    ASSERT_NE(restored->FindLibrarySymbol(id), nullptr);
    // The undo takes back the placing alone: the symbol is still in the library and the frame is
    // empty again.
    EXPECT_EQ(restored->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->GetElementCount(), 0);
}

TEST_F(FrameSceneCommands, ADroppedBitmapGoesToAKeyframeOrLeavesNoShape)
{
    BuildLayer(*Layer(), "K...");
    const int bitmapId = Movie()->AddBitmap(std::make_unique<CBitmapItem>());
    SetCurrentViewport(0, 0, 0, 0, 1, 0);
    SetCurrentFrame(3);
    // Counted after the layer is built, so that the difference below is just the shape made by the
    // drop.
    const int shapes = Movie()->GetShapes().GetCount();
    PlaceLibraryItemOnStage(bitmapId, CElementRef::Bitmap, 40, 30);
    EXPECT_EQ(Pattern(*Layer()), "K.K.");
    const CElementInst* placed = Layer()->GetFrame(3)->GetElements().GetHead();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(Movie()->FindShape(placed->GetFirstRef()->m_id)->UsesBitmap(bitmapId, *Movie()));
    // The picture has no outline, and the current line is back.
    EXPECT_EQ(Movie()->FindShape(placed->GetFirstRef()->m_id)->m_lineStyleId, 0);
    // The current line setting is shared workspace state. It has to be on again after the drop, or
    // the next shape drawn would lose its outline too.
    EXPECT_TRUE(GetWorkspace().m_lineOn);
    EXPECT_EQ(Movie()->GetShapes().GetCount(), shapes + 1);
    EXPECT_EQ(m_journal.back(), "AddHistory193");

    // No frame at the playhead: nothing placed, no shape left behind.
    SetCurrentFrame(9);
    m_journal.clear();
    PlaceLibraryItemOnStage(bitmapId, CElementRef::Bitmap, 40, 30);
    // A dropped bitmap needs a shape of its own to carry the fill. The count being the same as
    // after the first drop shows that the failed one leaves no unused shape in the movie.
    EXPECT_EQ(Movie()->GetShapes().GetCount(), shapes + 1);
    EXPECT_TRUE(RecordedSteps().empty());
}

} // namespace
