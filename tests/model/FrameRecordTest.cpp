/*
 * Checks the record of one timeline frame alone, then frames inside a movie and a layer. The plain
 * tests build a CFrameModel directly and cover its defaults, stored bytes, equality and element
 * kind masks. The fixture tests use the current movie to add elements against its library, walk
 * keyframe spans along a layer and copy records.
 */
#include "ArchiveBytes.h"
#include "LayerBuilder.h"
#include "TestMovie.h"

#include "model/movie/FrameModel.h"

#include <gtest/gtest.h>

namespace {

using ModelFrameRecord = ModelWithCurrentMovie;

TEST(ModelFrameRecordPlain, ANewRecordIsAPlainFrameWithAutoTweens)
{
    CFrameModel frame;
    EXPECT_FALSE(frame.IsKeyFrame());
    EXPECT_TRUE(frame.IsEmpty());
    EXPECT_FALSE(frame.IsTweened());
    EXPECT_EQ(std::vector<int>({frame.m_moveMode, frame.m_rotateMode, frame.m_scaleMode, frame.m_colorMode}),
              std::vector<int>(4, 1));
    EXPECT_EQ(std::vector<int>({frame.m_moveEase, frame.m_rotateEase, frame.m_scaleEase, frame.m_colorEase,
                                frame.m_rotations, frame.m_sound.m_soundId}),
              std::vector<int>(6, 0));
}

// Bytes of a keyframe: number 2, keyframe, tween 1, layer 3, not dirty,
// label "a", no script, the nine tween settings, no sound, no element.
TEST(ModelFrameRecordPlain, RecordBytesMatchTheHandWorkedLayout)
{
    // The integers are little-endian, so F6 FF FF FF is -10 (0xFFFFFFF6). The keyframe flag takes
    // four bytes while the tween state and the dirty flag take one each; the whole record comes to
    // 77 bytes.
    const Bytes expected = ParseHexFixture(R"(
        02 00 00 00  01 00 00 00  01  03 00 00 00  00   # number, keyframe, tween, layer, dirty
        01 61  00                                        # label "a", actions ""
        01 00 00 00  F6 FF FF FF  02 00 00 00  00*4      # move mode, ease -10, rotate CW, ease
        05 00 00 00  01 00 00 00  00*4                   # rotations 5, scale mode, ease
        01 00 00 00  00*4                                # colour mode, ease
        00*8 01 00 00 00 00*4  00*4                      # frame sound: id, sync, loops 1, effect; no envelope
        00*4                                             # no element
    )");
    CFrameModel frame;
    frame.m_number = 2;
    frame.m_keyframe = 1;
    frame.m_tweenState = 1;
    frame.m_layerId = 3;
    frame.m_label = "a";
    frame.m_moveEase = -10;
    frame.m_rotateMode = 2;
    frame.m_rotations = 5;
    EXPECT_EQ(StoreBytes(frame), expected);
    CFrameModel read;
    // Loading into a fresh record and storing it again checks the reader without naming fields: an
    // ease of -10 that was not read would come back as the default 0.
    LoadBytes(read, expected);
    EXPECT_EQ(StoreBytes(read), expected);
}

TEST(ModelFrameRecordPlain, EqualityLooksAtKeyframeSettingsAndElementCounts)
{
    CFrameModel key;
    key.m_keyframe = 1;
    // The lambdas capture nothing, so they convert to plain function pointers. The sound is the
    // one change here that leaves two keyframes equal.
    const struct
    {
        const char* what;
        void (*change)(CFrameModel&);
        bool equal;
    } cases[] = {
        {"sound", [](CFrameModel& f) { f.m_sound.m_soundId = 4; }, true},
        {"tween", [](CFrameModel& f) { f.m_tweenState = 1; }, false},
        {"label", [](CFrameModel& f) { f.m_label = "x"; }, false},
        {"script", [](CFrameModel& f) { f.m_actions = "x"; }, false},
        {"ease", [](CFrameModel& f) { f.m_colorEase = 5; }, false},
        {"plain", [](CFrameModel& f) { f.m_keyframe = 0; }, false},
        {"elements", [](CFrameModel& f) { f.GetElements().Append(new CElementInst); }, false},
    };
    for (const auto& c : cases) {
        // A new clone for each case keeps one change from leaking into the next.
        std::unique_ptr<CFrameModel> other(key.Clone());
        c.change(*other);
        EXPECT_EQ(key.IsEqual(*other), c.equal) << c.what;
    }
    // Neither record is a keyframe, so their different labels do not count.
    CFrameModel plain, labelled;
    labelled.m_label = "other";
    EXPECT_TRUE(plain.IsEqual(labelled));
}

TEST(ModelFrameRecordPlain, KindBits)
{
    CFrameModel frame;
    // Kinds and bits pair by index: kind 2 gives 16, kind 8 gives 128, and kinds 5 to 7 give no
    // bit.
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int bits[] = {1, 16, 32, 64, 0, 0, 0, 128};
    for (int i = 0; i < 8; ++i) {
        auto* e = frame.GetElements().Append(new CElementInst);
        // The elements pile up in one frame, so the mask has to pick its element by id, here 10 to
        // 17.
        e->m_elementId = 10 + i;
        e->AddRef(kinds[i], 1);
        EXPECT_EQ(frame.GetElementKindMask(10 + i), bits[i]) << kinds[i];
    }
    EXPECT_EQ(frame.GetElementKindMask(99), 0);
}

TEST_F(ModelFrameRecord, AddingPutsTheElementOnTopWithANewId)
{
    CElementInst* symbol = new CElementInst;
    symbol->AddRef(CElementRef::Graphic, 7);
    symbol->m_itemName = "Tree";
    // The movie takes ownership; the element added below refers to the same symbol 7 and gets its
    // name from it.
    m_movie->AddLibrarySymbol(std::unique_ptr<CElementInst>(symbol));

    CFrameModel frame;
    frame.m_number = 4;
    frame.m_layerId = 2;
    CElementInst* shape = PlaceShape(frame, 1);
    auto made = std::make_unique<CElementInst>();
    made->AddRef(CElementRef::Graphic, 7);
    const CElementInst* tree = frame.AddElement(std::move(made));
    EXPECT_EQ(frame.GetElements().GetHead(), tree);
    EXPECT_EQ(tree->m_itemName, "Tree");
    EXPECT_EQ(shape->m_itemName, "");
    EXPECT_NE(tree->m_elementId, shape->m_elementId);
    EXPECT_EQ(tree->m_frameNumber, 4);
    EXPECT_EQ(tree->m_layerId, 2);
    EXPECT_TRUE(frame.m_dirty);
}

TEST_F(ModelFrameRecord, SpansAndNextKeyframes)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CLayerModel* layer = scene->GetLayers().GetHead();
    // Frames count from 1, so the keyframes are 1 and 5 of seven frames. The first span covers
    // frames 1 to 4, the second 5 to 7.
    BuildLayer(*layer, "K...K..");
    EXPECT_EQ(layer->GetFrame(1)->GetSpan(), 4);
    EXPECT_EQ(layer->GetFrame(5)->GetSpan(), 3);
    EXPECT_EQ(layer->GetFrame(2)->GetNextKeyFrame(), layer->GetFrame(5));
    EXPECT_EQ(layer->GetFrame(6)->GetNextKeyFrame(), nullptr);
    EXPECT_EQ(layer->GetFrame(3)->CountFramesFrom(), 5);
    EXPECT_EQ(layer->GetPrevKeyFrame(layer->GetFrame(5)), layer->GetFrame(1));
    // Null stands for the position after the end, so the frame before it is the last one.
    EXPECT_EQ(layer->GetPrevFrame(nullptr), layer->GetFrame(7));
    EXPECT_EQ(layer->GetPrevFrame(layer->GetFrame(1)), nullptr);
}

TEST_F(ModelFrameRecord, CopyingIntoARecordKeepsItsLayerAndItsPlace)
{
    CFrameModel source;
    source.m_keyframe = 1;
    source.m_layerId = 5;
    source.m_label = "go";
    PlaceShape(source, 3);
    CFrameModel target;
    target.m_layerId = 9;
    PlaceShape(target, 4);
    PlaceShape(target, 5);
    // The copy replaces the two elements of the target with the one of the source, and that
    // element keeps its id. Clone differs in that it takes the layer id along.
    source.CopyTo(target);
    EXPECT_EQ(target.m_layerId, 9);
    EXPECT_EQ(target.m_label, "go");
    ASSERT_EQ(target.GetElementCount(), 1);
    EXPECT_EQ(target.GetElements().GetHead()->m_elementId, source.GetElements().GetHead()->m_elementId);
    std::unique_ptr<CFrameModel> fresh = source.Clone();
    EXPECT_EQ(fresh->m_layerId, 5);

    // A listed record stays linked to the records after it.
    CLayerModel layer;
    CFrameModel* first = layer.AppendFrame(true);
    CFrameModel* second = layer.AppendFrame(false);
    source.CopyTo(*first);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(layer.GetFrameCount(), 2);
}

} // namespace
