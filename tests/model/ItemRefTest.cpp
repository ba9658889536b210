/*
 * Builds small movies by hand and checks that a reference to a place in a movie leads back to the
 * timeline, layer, frame and element it was made from. The reference looks its target up again on
 * each call instead of keeping the objects, so it gives null once a target is gone and works again
 * when an equal one returns. The later tests let the movie's usage searches fill such references
 * and follow a bitmap from a fill to the graphic that shows it.
 */
#include "model/movie/ItemRef.h"
#include "model/movie/MovieModel.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelItemRef, ResolvesEachStepAndFailsCleanly)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    CLayerModel* layer = scene->GetLayers().GetHead();
    CFrameModel* frame = layer->GetFrame(1);
    auto* element = new CElementInst;
    element->m_elementId = 12;
    frame->GetElements().Append(element);

    CItemRef full(&movie, scene, layer, frame, element);
    EXPECT_EQ(full.GetTimeline(), scene);
    EXPECT_EQ(full.GetLayer(), layer);
    EXPECT_EQ(full.GetFrame(), frame);
    EXPECT_EQ(full.GetElement(), element);

    CItemRef timelineOnly(&movie, scene, nullptr, nullptr, nullptr);
    EXPECT_EQ(timelineOnly.GetTimeline(), scene);
    EXPECT_EQ(timelineOnly.GetLayer(), nullptr);
    EXPECT_EQ(timelineOnly.GetFrame(), nullptr);
    EXPECT_EQ(timelineOnly.GetElement(), nullptr);

    // The other four pointers are valid here, yet without a movie nothing resolves, because there
    // is nothing to look the ids up in.
    CItemRef noMovie(nullptr, scene, layer, frame, element);
    EXPECT_EQ(noMovie.GetTimeline(), nullptr);
    EXPECT_EQ(noMovie.GetElement(), nullptr);
    EXPECT_EQ(CItemRef().GetTimeline(), nullptr);

    // Set with a null timeline keeps the stored one.
    CItemRef copy = full;
    // The null frame does overwrite the stored one, unlike the null timeline.
    copy.Set(&movie, nullptr, layer, nullptr, nullptr);
    EXPECT_EQ(copy.GetTimeline(), scene);
    EXPECT_EQ(copy.GetFrame(), nullptr);
}

TEST(ModelItemRef, SurvivesTheReplacementOfWhatItNames)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    auto* second = new CLayerModel;
    second->m_id = 5;
    second->AppendFrame(true);
    scene->GetLayers().Append(second);
    CItemRef ref(&movie, scene, second, second->GetFrame(1), nullptr);
    ASSERT_EQ(ref.GetFrame(), second->GetFrame(1));

    // Unlink only takes the layer off the list, so the caller has to delete it. `second` must not
    // be used again until it is assigned below.
    delete scene->GetLayers().Unlink(second);
    EXPECT_EQ(ref.GetLayer(), nullptr);
    EXPECT_EQ(ref.GetFrame(), nullptr);

    // A new object with the same id (as after an undo) resolves again.
    auto* restored = second = new CLayerModel;
    // The id 5 is what ties the new layer to the old reference; its address plays no part.
    restored->m_id = 5;
    restored->AppendFrame(true);
    scene->GetLayers().Append(restored);
    EXPECT_EQ(ref.GetLayer(), restored);
    EXPECT_EQ(ref.GetFrame(), restored->GetFrame(1));
}

TEST(ModelItemRef, UsageSearchesFillReferences)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    CTimelineModel* clip = movie.NewTimeline(CTimelineModel::MovieClip, "");
    CLayerModel* layer = scene->GetLayers().GetHead();
    layer->AppendFrame(true);
    for (int frame = 1; frame <= 2; ++frame) {
        auto* element = new CElementInst;
        // The elements get the ids 21 and 22, so the checks below can tell the hit on frame 1 from
        // the one on frame 2.
        element->m_elementId = 20 + frame;
        element->AddRef(CElementRef::MovieClip, clip->m_id);
        layer->GetFrame(frame)->GetElements().Append(element);
    }
    layer->GetFrame(2)->m_sound.m_soundId = 4;

    CItemRef found;
    EXPECT_NE(movie.FindSymbolInstance(CElementRef::MovieClip, clip->m_id, &found), 0);
    EXPECT_EQ(found.GetMovie(), &movie);
    EXPECT_EQ(found.GetElementId(), 21);
    EXPECT_EQ(found.GetTimeline(), scene);
    // The kind counts as well as the id: the same id asked for as a graphic finds nothing.
    EXPECT_EQ(movie.FindSymbolInstance(CElementRef::Graphic, clip->m_id, &found), 0);

    std::vector<CItemRef> refs;
    EXPECT_EQ(movie.CollectSymbolInstances(CElementRef::MovieClip, clip->m_id, refs), 2);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[1].GetElement()->m_elementId, 22);

    CItemRef sound;
    EXPECT_NE(movie.FindSoundUse(4, &sound), 0);
    EXPECT_EQ(sound.GetFrameNumber(), 2);
    // The result counts this search alone. The vector came in with two entries, so the new one is
    // read from its back.
    EXPECT_EQ(movie.CollectSoundFrames(4, refs), 1);
    EXPECT_EQ(refs.back().GetFrame(), layer->GetFrame(2));

    // Note layers are left out of the searches.
    layer->m_noteLayer = true;
    // The null output pointer asks only whether there is a use. Both elements are still on the
    // layer, so the flag alone turns the answer to 0.
    EXPECT_EQ(movie.FindSymbolInstance(CElementRef::MovieClip, clip->m_id, nullptr), 0);
}

TEST(ModelItemRef, BitmapUsesThroughShapeFills)
{
    CMovieModel movie;
    movie.NewScene("");
    CTimelineModel* graphic = movie.NewTimeline(CTimelineModel::Graphic, "");
    auto shape = std::make_unique<CShapeModel>();
    // The fill is given -3 while the searches ask for 3: a bitmap's id goes into the fill with its
    // sign turned.
    shape->m_fillStyleId = movie.GetFillStyles().AddBitmap(-3);
    const int shapeId = movie.AddShape(std::move(shape));
    auto* element = new CElementInst;
    element->AddRef(CElementRef::Shape, shapeId);
    graphic->GetLayers().GetHead()->GetFrame(1)->GetElements().Append(element);

    int found = 0;
    EXPECT_EQ(movie.FindShapeUsingBitmap(3, &found), 1);
    EXPECT_EQ(found, shapeId);
    // Two steps lead here: the bitmap is in the shape's fill, and the graphic holds an element
    // that refers to the shape.
    EXPECT_TRUE(movie.FindGraphicUsingBitmap(3, &found));
    EXPECT_EQ(found, graphic->m_id);
    std::vector<int> ids;
    EXPECT_EQ(movie.CollectGraphicsUsingBitmap(3, ids), 1);
    EXPECT_EQ(movie.FindShapeUsingBitmap(4, &found), 0);
}

} // namespace
