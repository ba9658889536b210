#include "ArchiveBytes.h"
#include "LayerBuilder.h"
#include "LayerInvariants.h"
#include "TestMovie.h"

#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

const CLayerModel* FolderOf(const CTimelineModel& timeline)
{
    return timeline.GetLayers().FindIf([](const CLayerModel& l) { return l.m_type == CLayerModel::Folder; });
}

class ModelTimelineArchive : public ModelWithCurrentMovie
{
protected:
    // A scene with a folder, a mask over a masked layer, a guide, tweens,
    // labels, scripts, a sound and a selection.
    CTimelineModel* MakeScene()
    {
        CTimelineModel* scene = m_movie->NewScene("Main");
        CLayerModel* bottom = scene->GetLayers().GetHead();
        BuildLayer(*bottom, "K..K.E", 2);
        bottom->CreateMotionTween(2);
        bottom->GetFrame(4)->m_label = "loop";
        bottom->GetFrame(4)->m_actions = "gotoAndPlay(1);";
        bottom->GetFrame(4)->m_sound.m_soundId = 2;
        bottom->GetFrame(4)->m_sound.m_envelope.push_back({1, 2, 3});
        bottom->GetFrame(4)->m_dirty = true;
        bottom->UpdateTweens();
        scene->InsertLayer("Mask", 1, true);
        scene->MakeCurrentLayerMask();
        scene->SetCurrentLayer(bottom->m_id);
        scene->MakeCurrentLayerMasked();
        scene->SetCurrentLayer(scene->GetLayers().GetHead()->m_id);
        scene->NewLayerFolder("Folder");
        scene->InsertLayer("Guide", 1, true)->m_noteLayer = true;
        scene->MakeCurrentLayerGuide();
        scene->m_initScript = "init";
        scene->SetViewTransform(1, 2, 3, 4, 2, 0);
        scene->AddSelection(std::make_unique<CSelEntry>(bottom->m_id, 4, bottom->GetFrame(4)->GetElements().GetHead()->m_elementId, true));
        return scene;
    }
};

TEST_F(ModelTimelineArchive, TimelinesRoundTripByteForByte)
{
    CTimelineModel* scene = MakeScene();
    const Bytes bytes = StoreBytes(*scene);
    CTimelineModel read;
    LoadBytes(read, bytes);
    EXPECT_EQ(StoreBytes(read), bytes);
    EXPECT_TRUE(read.IsSameHeader(*scene));
    ASSERT_EQ(read.GetLayers().GetCount(), 4);
    EXPECT_EQ(read.GetCurrentLayer(), read.FindLayer(scene->GetCurrentLayerId()));
    ASSERT_EQ(read.GetSelection().GetCount(), 1);
    EXPECT_TRUE(read.GetSelection().GetHead()->m_primary);
    EXPECT_EQ(read.GetSelection().GetHead()->m_kindBit, 0);
    for (const CLayerModel* layer = read.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        EXPECT_TRUE(LayerIsConsistent(*layer)) << layer->m_name.GetString();
        EXPECT_TRUE(layer->IsDisplayListEmpty());
        // Read layers belong to the timeline that read them.
        EXPECT_EQ(layer->GetTimeline(), &read);
    }
    // A copy writes the same bytes, except that it carries neither the
    // folder count nor the primary flag.
    std::unique_ptr<CTimelineModel> copy(scene->Clone());
    copy->m_folderCount = scene->m_folderCount;
    ASSERT_FALSE(copy->GetSelection().GetHead()->m_primary);
    copy->GetSelection().GetHead()->m_primary = true;
    EXPECT_EQ(StoreBytes(*copy), bytes);
}

TEST_F(ModelTimelineArchive, LayersAndFramesRoundTrip)
{
    CLayerModel* layer = MakeScene()->GetLayers().GetTail();
    const Bytes bytes = StoreBytes(*layer);
    CLayerModel read;
    LoadBytes(read, bytes);
    EXPECT_EQ(StoreBytes(read), bytes);
    EXPECT_EQ(Pattern(read), "K..K.E");
    EXPECT_TRUE(read.IsEqual(*layer));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(read.GetFrame(n)->m_number, n);
    EXPECT_EQ(read.GetFrame(4)->m_sound.m_envelope.size(), 1u);
}

TEST_F(ModelTimelineArchive, AVersionOneTimelineMakesItsFirstLayerCurrent)
{
    CTimelineModel* scene = MakeScene();
    scene->ClearSelection();
    Bytes bytes = StoreBytes(*scene);
    // Version 1 ends before the current layer id, the selected frame and the
    // selection count.
    bytes.resize(bytes.size() - 12);
    CTimelineModel read;
    LoadBytes(read, bytes, 1);
    EXPECT_EQ(read.GetCurrentLayer(), read.GetLayers().GetHead());
    EXPECT_EQ(read.GetCurrentLayerId(), read.GetLayers().GetHead()->m_id);
    EXPECT_EQ(read.GetSelectedFrame(), 1);
    EXPECT_TRUE(read.GetSelection().IsEmpty());
}

// A layer counter read below the timeline's layers gives new layers and
// folders ids that no layer has; one at the top of its range refuses them,
// named or not, with a message, instead of overflowing.
TEST_F(ModelTimelineArchive, LayerCountersReadFromAFileGiveNoIdInUse)
{
    CTimelineModel* scene = MakeScene();
    int highest = 0;
    for (const CLayerModel* layer = scene->GetLayers().GetHead(); layer; layer = layer->GetNext())
        highest = std::max(highest, layer->m_id);
    struct Case
    {
        int counter;
        bool refused;
    };
    for (const Case c : {Case{1, false}, Case{-7, false}, Case{INT_MAX, true}}) {
        SCOPED_TRACE(c.counter);
        scene->m_nextLayerId = c.counter;
        CTimelineModel read;
        LoadBytes(read, StoreBytes(*scene));
        // A folder goes beside a current layer that no guide or mask holds.
        read.SetCurrentLayer(FolderOf(read)->m_id);
        const CMessageBoxCapture boxes;
        const CLayerModel* folder = read.NewLayerFolder("Named folder");
        const CLayerModel* layer = read.InsertLayer("Named", 1, true);
        if (c.refused) {
            EXPECT_EQ(layer, nullptr);
            EXPECT_EQ(folder, nullptr);
            EXPECT_EQ(boxes.Texts().size(), 2u);
            continue;
        }
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->m_id, highest + 1);
        EXPECT_EQ(layer->m_id, highest + 2);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

} // namespace
