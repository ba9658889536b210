// Mask layers in the export, read back from the written file: players clip
// with every object that carries a clip depth, the lower one clipping the
// upper too, so each frame of a mask goes out as one clipping object over
// exactly the objects its layers show; and where the mask shows nothing the
// stage hides those layers, so the export hides them too.

#include "BuilderFixtures.h"
#include "SwfFrames.h"

#include "swf/export/MovieBuilder.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

class MaskExportTest : public BuilderTest
{
protected:
    // From the top: a normal layer, the mask, two layers it masks and a
    // normal layer, each with a rectangle on frame 1 (the mask's left
    // empty).
    void SetUp() override
    {
        BuilderTest::SetUp();
        m_movie->m_compressMovie = 0;
        m_scene->GetLayers().DeleteAll();
        m_fill = SolidFill(0x640000FF);
        m_masked.clear();
        Place(*AddLayer(*m_scene, "top").GetFrame(1), CElementRef::Shape, Rect(0, 0, 10, 10, m_fill));
        m_mask = &AddLayer(*m_scene, "mask", CLayerModel::Mask);
        for (const char* name : {"masked", "masked too"}) {
            CLayerModel& masked = AddLayer(*m_scene, name, CLayerModel::Masked);
            masked.m_maskId = m_mask->m_id;
            Place(*masked.GetFrame(1), CElementRef::Shape, Rect(0, 0, 300, 200, m_fill));
            m_masked.push_back(&masked);
        }
        Place(*AddLayer(*m_scene, "bottom").GetFrame(1), CElementRef::Shape, Rect(0, 0, 20, 20, m_fill));
    }

    // Two rectangles apart, on the mask's frame.
    void PlaceTwoShapes(CFrameModel& frame)
    {
        Place(frame, CElementRef::Shape, Rect(10, 10, 40, 40, m_fill));
        Place(frame, CElementRef::Shape, Rect(100, 10, 130, 40, m_fill));
    }

    // A group of one rectangle at (x, y).
    CElementInst* PlaceGroup(CFrameModel& frame, double x, double y)
    {
        CTimelineModel* group = Symbol(CTimelineModel::Group, "group");
        Place(FirstFrame(*group), CElementRef::Shape, Rect(0, 0, 30, 30, m_fill));
        return Place(frame, CElementRef::Group, group->m_id, x, y);
    }

    // A movie clip of one empty keyframe.
    CTimelineModel* EmptyClip() { return Symbol(CTimelineModel::MovieClip, "empty"); }

    // Every layer frames long.
    void Lengthen(int frames)
    {
        for (CLayerModel* layer = m_scene->GetLayers().GetHead(); layer; layer = layer->GetNext())
            layer->InsertFrames(2, frames - layer->GetFrameCount());
    }

    std::vector<uint8_t> Export()
    {
        CMovieBuilder builder(m_movie.get(), nullptr);
        builder.BuildMovie();
        const std::string path = MakeTestFolder() + "/masks.swf";
        EXPECT_EQ(builder.WriteSwf(path.c_str()), 1);
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    int m_fill = 0;
    CLayerModel* m_mask = nullptr;
    std::vector<CLayerModel*> m_masked;
};

} // namespace

TEST_F(MaskExportTest, EachMaskFrameClipsAsTheStageMasks)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"two shapes", [this] { PlaceTwoShapes(*m_mask->GetFrame(1)); }},
        {"a group and a shape",
         [this] {
             PlaceGroup(*m_mask->GetFrame(1), 150, 50);
             Place(*m_mask->GetFrame(1), CElementRef::Shape, Rect(10, 10, 40, 40, m_fill));
         }},
        {"a graphic of two shapes apart",
         [this] {
             CTimelineModel* graphic = Symbol(CTimelineModel::Graphic, "graphic");
             Place(FirstFrame(*graphic), CElementRef::Shape, Rect(0, 0, 30, 30, m_fill));
             Place(FirstFrame(*graphic), CElementRef::Shape, Rect(0, 0, 30, 30, m_fill), 100, 0);
             Place(*m_mask->GetFrame(1), CElementRef::Graphic, graphic->m_id, 10, 10);
         }},
        {"one shape, then a blank keyframe, then two shapes",
         [this] {
             Place(*m_mask->GetFrame(1), CElementRef::Shape, Rect(10, 10, 40, 40, m_fill));
             Lengthen(8);
             m_mask->ConvertToBlankKeyFrame(3);
             m_mask->ConvertToBlankKeyFrame(6);
             PlaceTwoShapes(*m_mask->GetFrame(6));
             m_mask->RebuildTweens();
         }},
        {"a mask that ends before its layers",
         [this] {
             PlaceTwoShapes(*m_mask->GetFrame(1));
             Lengthen(3);
             m_masked[1]->InsertFrames(2, 3);
         }},
        {"an empty mask", [] {}},
    };
    for (const auto& c : cases) {
        SetUp();
        c.arrange();
        const std::vector<std::vector<StageMask>> masks = StageMasks(*m_movie);
        ASSERT_FALSE(masks.empty()) << c.name;
        EXPECT_EQ(SwfMaskFaults(Export(), masks), std::vector<std::string>{}) << c.name;
    }
}

// A tween of two groups on the mask: the one clipping object is replaced
// at each frame, moving as the groups do, and the frames after the tween
// keep the last one.
TEST_F(MaskExportTest, ATweenedMaskMovesItsOneClippingObjectEachFrame)
{
    CFrameModel& first = *m_mask->GetFrame(1);
    PlaceGroup(first, 10, 10);
    PlaceGroup(first, 100, 10);
    Lengthen(7);
    m_mask->ConvertToKeyFrame(5);
    for (CElementInst* element = m_mask->GetFrame(5)->GetElements().GetHead(); element; element = element->GetNext())
        element->m_translateY += 80;
    m_mask->CreateMotionTween(1);
    ASSERT_TRUE(m_mask->GetFrame(3)->IsTweened());

    const std::vector<uint8_t> swf = Export();
    EXPECT_EQ(SwfMaskFaults(swf, StageMasks(*m_movie)), std::vector<std::string>{});
    const std::vector<std::string> shown = ShownSwfFrames(swf, 7);
    ASSERT_EQ(shown.size(), 7u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_NE(shown[i], shown[i - 1]) << "frame " << i + 1;
    EXPECT_EQ(shown[5], shown[4]);
    EXPECT_EQ(shown[6], shown[4]);
}

// Inside a symbol too: every mask record of every sprite places one object
// at each of its frames.
TEST_F(MaskExportTest, AMaskInsideAClipPlacesOneObjectAFrame)
{
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "clip");
    clip->GetLayers().DeleteAll();
    CLayerModel& mask = AddLayer(*clip, "mask", CLayerModel::Mask);
    CLayerModel& masked = AddLayer(*clip, "masked", CLayerModel::Masked);
    masked.m_maskId = mask.m_id;
    PlaceTwoShapes(*mask.GetFrame(1));
    Place(*masked.GetFrame(1), CElementRef::Shape, Rect(0, 0, 300, 200, m_fill));
    masked.InsertFrames(2, 3);
    Place(*m_masked[0]->GetFrame(1), CElementRef::MovieClip, clip->m_id);

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    int masks = 0;
    for (const auto& character : movie.m_header->m_dictionary) {
        if (!character->IsSprite())
            continue;
        for (const auto& layer : static_cast<const CSpriteDesc&>(*character).m_layers) {
            if (layer->m_flags != kLayerMask)
                continue;
            ++masks;
            EXPECT_EQ(layer->m_frameCount, 4);
            ASSERT_EQ(layer->m_frames.size(), 2u);
            for (const CFrameDesc& frame : layer->m_frames)
                EXPECT_EQ(frame.m_places.size(), 1u) << "frame " << frame.m_frameNumber;
        }
    }
    EXPECT_EQ(masks, 1);
}

// Clips and groups that draw nothing, however deep, mask as a frame of
// nothing: players take such a clip for no mask at all, where the stage
// hides what the mask masks. Beside an object that draws they are left out.
TEST_F(MaskExportTest, AFrameOfObjectsThatDrawNothingHidesWhatItMasks)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        bool drawsNothing;
    } cases[] = {
        {"an instance of an empty clip",
         [this] { Place(*m_mask->GetFrame(1), CElementRef::MovieClip, EmptyClip()->m_id); }, true},
        {"a group whose content was deleted",
         [this] {
             CElementInst* group = PlaceGroup(*m_mask->GetFrame(1), 10, 10);
             FirstFrame(*m_movie->FindTimeline(CTimelineModel::Group, group->GetFirstRef()->m_id)).DeleteElements();
         },
         true},
        {"an empty clip inside a clip",
         [this] {
             CTimelineModel* outer = Symbol(CTimelineModel::MovieClip, "outer");
             Place(FirstFrame(*outer), CElementRef::MovieClip, EmptyClip()->m_id);
             Place(*m_mask->GetFrame(1), CElementRef::MovieClip, outer->m_id, 10, 10);
         },
         true},
        {"two empty clips",
         [this] {
             const int empty = EmptyClip()->m_id;
             Place(*m_mask->GetFrame(1), CElementRef::MovieClip, empty);
             Place(*m_mask->GetFrame(1), CElementRef::MovieClip, empty, 50, 0);
         },
         true},
        {"a clip that draws",
         [this] {
             CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "drawn");
             Place(FirstFrame(*clip), CElementRef::Shape, Rect(0, 0, 30, 30, m_fill));
             Place(*m_mask->GetFrame(1), CElementRef::MovieClip, clip->m_id, 10, 10);
         },
         false},
        {"a group that draws beside an empty clip",
         [this] {
             PlaceGroup(*m_mask->GetFrame(1), 10, 10);
             Place(*m_mask->GetFrame(1), CElementRef::MovieClip, EmptyClip()->m_id);
         },
         false},
    };
    for (const auto& c : cases) {
        SetUp();
        c.arrange();
        std::vector<std::vector<StageMask>> masks = StageMasks(*m_movie);
        ASSERT_EQ(masks.size(), 1u) << c.name;
        ASSERT_EQ(masks[0].size(), 1u) << c.name;
        // Set by the case, so that the export is held to what each case
        // draws and not only to what the stage's count finds.
        masks[0][0].empty = c.drawsNothing;
        EXPECT_EQ(SwfMaskFaults(Export(), masks), std::vector<std::string>{}) << c.name;
    }
}

// An empty clip that a script may draw into stays the mask as it is: one
// named, one with handlers of its own, one that runs a script.
TEST_F(MaskExportTest, AnEmptyClipThatScriptsMayReachStaysTheMask)
{
    const struct
    {
        const char* name;
        std::function<void(CTimelineModel&, CElementInst&)> arrange;
    } cases[] = {
        {"named", [](CTimelineModel&, CElementInst& clip) { clip.m_instanceName = "holder"; }},
        {"with handlers",
         [](CTimelineModel&, CElementInst& clip) {
             clip.m_instanceScript = "onClipEvent (load) {\n    this.lineTo(10, 10);\n}\n";
         }},
        {"running a frame script",
         [](CTimelineModel& timeline, CElementInst&) { FirstFrame(timeline).m_actions = "this.lineTo(10, 10);"; }},
    };
    for (const auto& c : cases) {
        SetUp();
        CTimelineModel* clip = EmptyClip();
        c.arrange(*clip, *Place(*m_mask->GetFrame(1), CElementRef::MovieClip, clip->m_id));
        CMovieBuilder builder(m_movie.get(), nullptr);
        const CMovieDesc& movie = *builder.BuildMovie();
        // Lowest first: the bottom layer, then the mask before what it masks.
        const CLayerDesc& mask = *movie.m_scenes.at(0)->m_layers.at(1);
        ASSERT_EQ(mask.m_flags, kLayerMask) << c.name;
        const std::pmr::vector<CPlaceDesc>& places = mask.m_frames.at(0).m_places;
        ASSERT_EQ(places.size(), 1u) << c.name;
        EXPECT_NE(places[0].m_characterId, 0) << c.name;
        EXPECT_EQ(places[0].m_characterId, builder.DefineMovieClip(clip->m_id, 0)) << c.name;
    }
}
