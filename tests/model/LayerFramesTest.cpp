/*
 * Edits the frames of a single layer and checks the spans that result, the elements on them, and
 * the script, sound and tween settings that go with a keyframe. A test builds its layer from a
 * pattern, applies an edit and compares the new pattern; where content matters it also compares
 * element ids and the ids of the elements they were copied from. LayerIsConsistent then checks the
 * layer's invariants. The last test sends random edits through the same Apply function that the
 * table of expected spans uses.
 */
#include "LayerBuilder.h"
#include "LayerInvariants.h"
#include "TestMovie.h"

#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace {

class ModelLayerFrames : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        ModelWithCurrentMovie::SetUp();
        m_scene = m_movie->NewScene("");
        m_layer = m_scene->GetLayers().GetHead();
    }

    // A new first layer with one keyframe in place of every other layer.
    CLayerModel* FreshLayer()
    {
        // The new layer is put in before the old ones go, so the scene keeps at least one layer
        // throughout.
        CLayerModel* old = m_scene->GetLayers().GetHead();
        m_layer = m_scene->InsertLayer("", 1, true);
        // The new layer is the head of the list, so as long as more than one layer is left the
        // tail is an old one and may be deleted.
        while (m_scene->GetLayers().GetCount() > 1)
            m_scene->DeleteLayer(old->m_id), old = m_scene->GetLayers().GetTail();
        return m_layer;
    }

    // The ids of a frame's elements, in list order. The frame must exist.
    std::vector<int> Ids(int n) const
    {
        std::vector<int> ids;
        for (const CElementInst* e = m_layer->GetFrame(n)->GetElements().GetHead(); e; e = e->GetNext())
            ids.push_back(e->m_elementId);
        return ids;
    }
    // For copies, the ids of the elements they were first made from. Two frames with equal origins
    // hold partners, even though the ids of their own elements differ.
    std::vector<int> Origins(int n) const
    {
        std::vector<int> ids;
        for (const CElementInst* e = m_layer->GetFrame(n)->GetElements().GetHead(); e; e = e->GetNext())
            ids.push_back(e->m_sourceElementId);
        return ids;
    }

    CTimelineModel* m_scene = nullptr;
    CLayerModel* m_layer = nullptr;
};

TEST_F(ModelLayerFrames, InsertFrameOnAOneFrameLayerCopiesItsElements)
{
    BuildLayer(*m_layer, "K", 2);
    const std::vector<int> originals = Ids(1);
    // The new record goes in behind frame 1, so it is frame 2. Its elements are copies with ids of
    // their own that point back to the originals.
    CFrameModel* inserted = m_layer->InsertFrame(1);
    EXPECT_EQ(Pattern(*m_layer), "K.");
    EXPECT_EQ(inserted, m_layer->GetFrame(2));
    EXPECT_EQ(Origins(2), originals);
    EXPECT_NE(Ids(2), originals);
    EXPECT_TRUE(LayerIsConsistent(*m_layer));
}

// One row of the table: the pattern to start from, the edit by name, the frame counted from 1, and
// the pattern expected after it. For InsertFrames `mode` is the number of frames; the other
// inserts that take it get it as their second argument, and the remaining edits ignore it.
struct FrameEditCase
{
    const char* start;
    const char* operation;
    int n;
    int mode;
    const char* expected;
};

void Apply(CLayerModel& layer, const std::string& operation, int n, int mode)
{
    const std::map<std::string, std::function<void()>> operations = {
        {"InsertFrame", [&] { layer.InsertFrame(n); }},
        {"InsertFrames", [&] { layer.InsertFrames(n, mode); }},
        {"RemoveFrame", [&] { layer.RemoveFrame(n); }},
        {"InsertKeyFrame", [&] { layer.InsertKeyFrame(n, mode); }},
        {"InsertBlankKeyFrame", [&] { layer.InsertBlankKeyFrame(n, mode); }},
        {"ClearKeyFrame", [&] { layer.ClearKeyFrame(n); }},
        {"ConvertToKeyFrame", [&] { layer.ConvertToKeyFrame(n); }},
        {"ConvertToBlankKeyFrame", [&] { layer.ConvertToBlankKeyFrame(n); }},
        {"CreateMotionTween", [&] { layer.CreateMotionTween(n); }},
        {"RemoveMotionTween", [&] { layer.RemoveMotionTween(n); }},
    };
    // An unknown name makes at() throw, so a misspelt row fails instead of passing without an
    // edit.
    operations.at(operation)();
}

TEST_F(ModelLayerFrames, EditsGiveTheExpectedSpans)
{
    // InsertFrame past the end fills up to the frame asked for: "K." at 5 gives five frames.
    // InsertFrames past the end adds just its count: 2 at frame 9 of "K.K" gives "K.K..". With
    // mode 0 an insert on a keyframe moves on to the next frame: "K..K" at 1 turns plain frame 2
    // into a keyframe, while "KK" at 1 has no plain frame to turn and grows to "KKK". With mode 1
    // the frame named is meant, so "K..." at 1 stays as it is. Frame 0 changes nothing.
    const FrameEditCase cases[] = {
        {"K..K", "InsertFrame", 2, 0, "K...K"},
        {"K.", "InsertFrame", 5, 0, "K...."},
        {"KK", "InsertFrames", 2, 3, "K...K"},
        {"K.K", "InsertFrames", 9, 2, "K.K.."},
        {"K..K", "RemoveFrame", 1, 0, "K.K"},
        {"K..K", "RemoveFrame", 4, 0, "K.."},
        {"K..K.", "RemoveFrame", 4, 0, "K..K"},
        {"K..K", "RemoveFrame", 2, 0, "K.K"},
        {"K..K", "RemoveFrame", 9, 0, "K..K"},
        {"K", "RemoveFrame", 1, 0, ""},
        {"K..K", "InsertKeyFrame", 2, 0, "KK.K"},
        {"K..K", "InsertKeyFrame", 1, 0, "KK.K"},
        {"KK", "InsertKeyFrame", 1, 0, "KKK"},
        {"KK", "InsertKeyFrame", 2, 0, "KKK"},
        {"K", "InsertKeyFrame", 4, 0, "K..K"},
        {"K...", "InsertKeyFrame", 1, 1, "K..."},
        {"K...", "InsertKeyFrame", 3, 1, "K.K."},
        {"K...", "InsertKeyFrame", 0, 0, "K..."},
        {"K...", "InsertBlankKeyFrame", 2, 0, "KE__"},
        {"K...", "InsertBlankKeyFrame", 1, 0, "KE__"},
        {"KK", "InsertBlankKeyFrame", 1, 0, "KEK"},
        {"KK", "InsertBlankKeyFrame", 2, 0, "KKE"},
        {"K", "InsertBlankKeyFrame", 3, 0, "K.E"},
        {"K...", "InsertBlankKeyFrame", 3, 1, "K.E_"},
        {"K.K.", "ClearKeyFrame", 3, 0, "K..."},
        {"K.K.", "ClearKeyFrame", 1, 0, "E_K."},
        {"K.K.", "ClearKeyFrame", 2, 0, "K.K."},
        {"K...", "ConvertToKeyFrame", 3, 0, "K.K."},
        {"K", "ConvertToKeyFrame", 3, 0, "K.E"},
        {"K...", "ConvertToBlankKeyFrame", 2, 0, "KE__"},
        {"K.K.", "ConvertToBlankKeyFrame", 3, 0, "K.E_"},
    };
    for (const FrameEditCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.operation + " " + std::to_string(c.n));
        BuildLayer(*FreshLayer(), c.start);
        // Checks the start as well, so that a fault in building the layer is not taken for one of
        // the edit.
        ASSERT_EQ(Pattern(*m_layer), c.start);
        Apply(*m_layer, c.operation, c.n, c.mode);
        EXPECT_EQ(Pattern(*m_layer), c.expected);
        EXPECT_TRUE(LayerIsConsistent(*m_layer));
    }
}

TEST_F(ModelLayerFrames, RemovingFramesKeepsKeyframeContent)
{
    BuildLayer(*m_layer, "K..K..");
    const std::vector<int> fourth = Ids(4);
    // A keyframe followed by plain frames keeps its content; its span shrinks.
    m_layer->RemoveFrame(4);
    EXPECT_EQ(Pattern(*m_layer), "K..K.");
    EXPECT_EQ(Ids(4), fourth);
    // Frame 1 followed by a plain frame: that frame becomes the first
    // keyframe with the copies it held.
    const std::vector<int> second = Ids(2);
    m_layer->RemoveFrame(1);
    EXPECT_EQ(Pattern(*m_layer), "K.K.");
    // The ids are those frame 2 held before, so its copies moved up as they were and were not made
    // again.
    EXPECT_EQ(Ids(1), second);
    EXPECT_EQ(Origins(2), Origins(1));
    EXPECT_TRUE(LayerIsConsistent(*m_layer));
}

// Frames removed from a keyframe's span, its first among them or not, leave
// the keyframe's label, script, tween settings and sound on the frame that
// starts the span.
TEST_F(ModelLayerFrames, RemovingFramesOfASpanKeepsItsKeyframesSettings)
{
    struct Case
    {
        int first;
        int count;
        const char* after;
    };
    // Removing frame 1 of "K....K" twice gives "K..K", and each time the next plain frame has to
    // take over the settings. The last two cases leave the keyframe itself in place and only
    // shorten its span.
    for (const Case c : {Case{1, 1, "K...K"}, Case{1, 2, "K..K"}, Case{5, 1, "K...K"}, Case{2, 3, "K.K"}}) {
        SCOPED_TRACE(testing::Message() << c.count << " frames from " << c.first);
        FreshLayer();
        BuildLayer(*m_layer, "K....K");
        CFrameModel* key = m_layer->GetFrame(1);
        key->m_label = "intro";
        key->m_actions = "play();";
        key->m_sound.Set(3, CFrameSound::Start, 4, CFrameSound::FadeIn);
        key->m_moveEase = 40;
        m_layer->CreateMotionTween(1);
        // The number stays the same because later frames move down: three removals at 2 take away
        // what were frames 2, 3 and 4.
        for (int i = 0; i < c.count; ++i)
            m_layer->RemoveFrame(c.first);

        EXPECT_EQ(Pattern(*m_layer), c.after);
        const CFrameModel* start = m_layer->GetFrame(1);
        EXPECT_EQ(start->GetLabel(), CString("intro"));
        EXPECT_EQ(start->GetScript(), CString("play();"));
        EXPECT_EQ(start->GetSound().m_soundId, 3);
        EXPECT_EQ(start->GetSound().m_sync, CFrameSound::Start);
        EXPECT_EQ(start->GetSound().m_loops, 4);
        EXPECT_EQ(start->GetSound().m_effect, CFrameSound::FadeIn);
        EXPECT_TRUE(start->IsTweened());
        EXPECT_EQ(start->m_moveEase, 40);
        EXPECT_TRUE(LayerIsConsistent(*m_layer));
    }
}

TEST_F(ModelLayerFrames, InsertKeyframeOnAPlainFrameKeepsTheCopiesItHolds)
{
    BuildLayer(*m_layer, "K....");
    const std::vector<int> held = Ids(3);
    // Frame 3 is plain, so it becomes the keyframe itself and the layer keeps its five frames.
    m_layer->InsertKeyFrame(3, 0);
    EXPECT_EQ(Pattern(*m_layer), "K.K..");
    EXPECT_EQ(Ids(3), held);
    // Copies made from the new keyframe still pair with frame 1's element.
    EXPECT_EQ(Origins(4), Origins(3));
    EXPECT_TRUE(LayerIsConsistent(*m_layer));
}

TEST_F(ModelLayerFrames, ClearingALaterKeyframeShowsTheEarlierContentAgain)
{
    BuildLayer(*m_layer, "K...K.");
    CFrameModel* fifth = m_layer->GetFrame(5);
    fifth->m_label = "end";
    fifth->m_actions = "stop();";
    fifth->m_sound.m_soundId = 3;
    m_layer->ClearKeyFrame(5);
    EXPECT_EQ(Pattern(*m_layer), "K.....");
    // Frame 5 is a plain frame of the first span now, so its elements are copies of frame 1's and
    // its own former element is gone.
    EXPECT_EQ(Origins(5), Ids(1));
    // The record keeps its label and sound; its script is the span's now.
    EXPECT_EQ(fifth->m_label, "end");
    EXPECT_EQ(fifth->m_sound.m_soundId, 3);
    EXPECT_EQ(fifth->m_actions, "");
    EXPECT_TRUE(LayerIsConsistent(*m_layer));
}

TEST_F(ModelLayerFrames, SpansCarryTheKeyframeScriptAndTween)
{
    BuildLayer(*m_layer, "K..K");
    m_layer->GetFrame(1)->m_actions = "play();";
    // Frame 2 is a plain frame; the tween still applies to the whole span, its keyframe included.
    // The script written to frame 1 before shows up on frame 3 as well.
    m_layer->CreateMotionTween(2);
    EXPECT_EQ(m_layer->GetFrame(1)->m_tweenState, 1);
    EXPECT_EQ(m_layer->GetFrame(3)->m_tweenState, 1);
    EXPECT_EQ(m_layer->GetFrame(3)->m_actions, "play();");
    // Removing works from a plain frame too and clears the state of the other frames in the span.
    m_layer->RemoveMotionTween(3);
    EXPECT_EQ(m_layer->GetFrame(2)->m_tweenState, 0);
    EXPECT_TRUE(LayerIsConsistent(*m_layer));
}

TEST_F(ModelLayerFrames, TweenTowardsAnEmptyKeyframeStaysBroken)
{
    BuildLayer(*m_layer, "K..E");
    // Starts from the state for a valid tween, so that the 1 expected below shows the state was
    // set anew and not left over.
    m_layer->GetFrame(1)->m_tweenState = 2;
    m_layer->CreateMotionTween(1);
    EXPECT_EQ(m_layer->GetFrame(1)->m_tweenState, 1);
    EXPECT_EQ(m_layer->GetFrame(2)->m_tweenState, 1);
    EXPECT_TRUE(LayerIsConsistent(*m_layer));
}

// The layout marks a tween valid (2) when the end keyframe holds a partner
// of a start element: a copy of it, not an element made independently.
TEST_F(ModelLayerFrames, LayoutMarksTweensWhoseEndHoldsAPartner)
{
    const struct
    {
        const char* start;
        bool convertEnd;
        int expected;
    } cases[] = {{"K...", true, 2}, {"K..K", false, 1}};
    // In the first case frame 4 becomes a keyframe with the copies it held, so it has a partner of
    // frame 1's element and the state is 2. In the second, the builder placed a separate element
    // on frame 4, so there is no partner and the state stays 1.
    for (const auto& c : cases) {
        BuildLayer(*FreshLayer(), c.start);
        if (c.convertEnd)
            m_layer->InsertKeyFrame(4, 0);
        m_layer->CreateMotionTween(1);
        m_scene->GetLayout().Rebuild(m_scene);
        EXPECT_EQ(m_layer->GetFrame(1)->m_tweenState, c.expected) << c.start;
        EXPECT_EQ(m_layer->GetFrame(3)->m_tweenState, c.expected) << c.start;
        EXPECT_TRUE(LayerIsConsistent(*m_layer));
    }
}

TEST_F(ModelLayerFrames, EditsClearTheSelectionOfTheirOwnTimeline)
{
    BuildLayer(*m_layer, "K..");
    CTimelineModel* other = m_movie->NewScene("");
    // The second scene is current while the edit is made in the first. Clearing the current
    // timeline's selection instead of the layer's own would fail both checks below.
    ASSERT_EQ(m_movie->GetCurrentTimeline(), other);
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_layer->m_id, 1, 1, true));
    other->AddSelection(std::make_unique<CSelEntry>(other->GetLayers().GetHead()->m_id, 1, 1, true));
    m_layer->RemoveFrame(2);
    EXPECT_TRUE(m_scene->GetSelection().IsEmpty());
    EXPECT_EQ(other->GetSelection().GetCount(), 1);
}

TEST_F(ModelLayerFrames, CopiesOfCopiesRememberTheFirstElement)
{
    BuildLayer(*m_layer, "K");
    CFrameModel copy;
    copy.m_number = 7;
    copy.m_layerId = 9;
    copy.CopyElementsFrom(m_layer->GetFrame(1)->GetElements(), true);
    // The second call adds to the elements of the first, which gives the count of 2. The flag
    // differs between the calls, but the origin recorded is the same.
    copy.CopyElementsFrom(m_layer->GetFrame(1)->GetElements(), false);
    ASSERT_EQ(copy.GetElementCount(), 2);
    const CElementInst* a = copy.GetElements().GetHead();
    const CElementInst* b = a->GetNext();
    EXPECT_NE(a->m_elementId, b->m_elementId);
    EXPECT_EQ(a->m_sourceElementId, Ids(1)[0]);
    EXPECT_EQ(b->m_sourceElementId, Ids(1)[0]);
    EXPECT_EQ(a->m_frameNumber, 7);
    EXPECT_EQ(a->m_layerId, 9);
    CFrameModel second;
    second.CopyElementsFrom(copy.GetElements(), true);
    // A copy of a copy names the element on frame 1 and not the copy it was made from, so partners
    // can be found by comparing a single id.
    EXPECT_EQ(second.GetElements().GetHead()->m_sourceElementId, Ids(1)[0]);
}

// Random edits, each followed by the layer's invariants; the seed makes a
// failure reproducible and the log names the edit that broke the layer.
TEST_F(ModelLayerFrames, RandomEditSequencesKeepTheLayerConsistent)
{
    // The random choice from 0 to 9 is an index into this list and 10 stands for placing an
    // element, so a new entry here means changing the range and that test too.
    const char* const operations[] = {"InsertFrame",       "InsertFrames",        "RemoveFrame",
                                      "InsertKeyFrame",    "InsertBlankKeyFrame", "ClearKeyFrame",
                                      "ConvertToKeyFrame", "ConvertToBlankKeyFrame", "CreateMotionTween",
                                      "RemoveMotionTween"};
    for (unsigned seed = 1; seed <= 25; ++seed) {
        std::mt19937 random(seed);
        BuildLayer(*FreshLayer(), "K..K", 2);
        std::ostringstream log;
        for (int step = 0; step < 150; ++step) {
            const int count = m_layer->GetFrameCount();
            // Reaches up to three frames past the end, so edits beyond the last frame are tried as
            // well. The range also stays valid when removals have left no frames: it is then 1 to
            // 3.
            const int n = std::uniform_int_distribution<int>(1, count + 3)(random);
            const int choice = std::uniform_int_distribution<int>(0, 10)(random);
            const int mode = std::uniform_int_distribution<int>(0, 1)(random);
            // The frame may lie past the end or be a plain one; then nothing is placed, though the
            // step is still logged.
            if (choice == 10) {
                // Content changes on a keyframe mark it dirty.
                if (CFrameModel* record = m_layer->GetFrame(n); record && record->IsKeyFrame()) {
                    PlaceShape(*record, step);
                    // Placing an element does not go through the edits in Apply, so the plain
                    // frames are brought up to date here before the invariants are checked.
                    m_layer->UpdateTweens();
                }
                log << "place " << n << "; ";
            } else {
                // For InsertFrames the mode is a count, so 0 or 1 becomes 1 or 2 frames. The log
                // shows the mode as drawn: "InsertFrames 3 0" means one frame inserted at 3.
                Apply(*m_layer, operations[choice], n, operations[choice] == std::string("InsertFrames") ? 1 + mode : mode);
                log << operations[choice] << " " << n << " " << mode << "; ";
            }
            // Stops at the first edit that breaks the layer, so the last entry of the log is the
            // one to look at.
            ASSERT_TRUE(LayerIsConsistent(*m_layer)) << "seed " << seed << ": " << log.str();
        }
    }
}

} // namespace
