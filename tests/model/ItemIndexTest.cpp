// The item index of a movie against a walk of the whole movie, after each
// way its structure can change once the index was read, and after the
// copies that an edit of a shared shape makes.

#include "LayerBuilder.h"
#include "TestMovie.h"

#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using Frames = std::set<const CFrameModel*>;

// Calls visit(frame, key) for every reference of every element of the movie.
template <class Visit>
void ForEachShowing(const CMovieModel& movie, Visit visit)
{
    movie.ForEachTimeline([&](const CTimelineModel& timeline) {
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
                for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
                    for (const CElementRef* r = e->GetRefs().GetHead(); r; r = r->GetNext())
                        visit(frame, CItemIndex::Key(r->m_kind, r->m_id));
        return false;
    });
}

// Every frame of the movie whose elements show the item, by a walk.
Frames Walked(const CMovieModel& movie, uint64_t key)
{
    Frames frames;
    ForEachShowing(movie, [&](const CFrameModel* frame, uint64_t shown) {
        if (shown == key)
            frames.insert(frame);
    });
    return frames;
}

Frames Indexed(const CMovieModel& movie, uint64_t key)
{
    Frames frames;
    for (const CItemIndex::CFrameItems* f : ItemIndexOf(movie).FramesShowing({key}))
        frames.insert(f->frame);
    return frames;
}

// Every item that some element of the movie shows.
std::set<uint64_t> Shown(const CMovieModel& movie)
{
    std::set<uint64_t> keys;
    ForEachShowing(movie, [&](const CFrameModel*, uint64_t key) { keys.insert(key); });
    return keys;
}

struct Change
{
    const char* name;
    std::function<void()> apply;
};

} // namespace

// A scene of two layers: three keyframes of two shapes each, the middle
// one with plain frames after it, and one keyframe of one shape.
class ItemIndex : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        ModelWithCurrentMovie::SetUp();
        m_scene = m_movie->NewScene("");
        m_layer = m_scene->GetLayers().GetHead();
        BuildLayer(*m_layer, "KK..K", 2);
        CLayerModel* top = m_scene->InsertLayer("", 1, true);
        BuildLayer(*top, "K", 1);
    }
    CElementInst* ElementAt(int frame) const { return m_layer->GetFrame(frame)->GetElements().GetHead(); }
    void ExpectIndexAsWalked(const std::set<uint64_t>& also) const
    {
        std::set<uint64_t> keys = Shown(*m_movie);
        keys.insert(also.begin(), also.end());
        for (uint64_t key : keys)
            EXPECT_EQ(Indexed(*m_movie, key), Walked(*m_movie, key)) << "item " << (key >> 32) << "," << uint32_t(key);
    }

    CTimelineModel* m_scene = nullptr;
    CLayerModel* m_layer = nullptr;
};

TEST_F(ItemIndex, FollowsEveryChangeOfStructureMadeAfterItWasRead)
{
    const int newShape = m_movie->AddShape(std::make_unique<CShapeModel>());
    const Change changes[] = {
        {"a reference pointed at another shape", [&] { ElementAt(1)->GetFirstRef()->m_id = newShape; }},
        {"a reference of another kind", [&] { ElementAt(1)->GetFirstRef()->m_kind = CElementRef::Graphic; }},
        {"a reference's id taken from another reference",
         [&] { ElementAt(1)->GetFirstRef()->m_id = ElementAt(5)->GetFirstRef()->m_id; }},
        {"an element copied onto a frame", [&] { m_layer->GetFrame(5)->AddElement(ElementAt(1)->Clone()); }},
        {"an element taken off a frame",
         [&] { std::unique_ptr<CElementInst> gone = m_layer->GetFrame(1)->GetElements().Detach(ElementAt(1)); }},
        {"a reference added to an element",
         [&] { ElementAt(5)->AddRef(CElementRef::Shape, newShape); }},
        {"a keyframe inserted in a span", [&] { m_layer->InsertKeyFrame(3, 0); }},
        {"a keyframe cleared", [&] { m_layer->ClearKeyFrame(5); }},
        {"the frames after the first deleted", [&] { m_layer->GetFrames().DeleteAfter(m_layer->GetFrames().GetHead()); }},
        {"a layer added with a shape",
         [&] { PlaceShape(*m_scene->InsertLayer("", 2, true)->GetFrames().GetHead(), newShape); }},
        {"a layer deleted", [&] { m_scene->DeleteLayer(m_layer->m_id); }},
        {"a scene copied", [&] { m_movie->AddTimeline(m_scene->Clone()); }},
        {"the scene deleted", [&] { m_movie->DeleteTimeline(m_scene->m_id); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TearDown();
        SetUp();
        const std::set<uint64_t> before = Shown(*m_movie);
        ExpectIndexAsWalked({});
        change.apply();
        ExpectIndexAsWalked(before);
    }
}

// An edit of a shape that two keyframes share copies it for the other one;
// the index, which the copy reads again only where it retargeted, stays as
// a walk finds the movie.
TEST_F(ItemIndex, StaysTrueThroughTheCopiesOfAnEdit)
{
    // The second keyframe's first element and its copy show a real shape.
    const int shared = m_movie->AddShape(std::make_unique<CShapeModel>());
    for (const CFrameModel* f = m_layer->GetFrame(2); f != m_layer->GetFrame(5); f = f->GetNext())
        f->GetElements().GetHead()->GetFirstRef()->m_id = shared;
    m_layer->InsertKeyFrame(4, 0);
    ASSERT_EQ(ElementAt(4)->GetFirstRef()->m_id, shared);
    ExpectIndexAsWalked({});

    EXPECT_EQ(OwnItemToEdit(*m_movie, *ElementAt(4), CElementRef::Shape, shared), shared);
    EXPECT_NE(ElementAt(2)->GetFirstRef()->m_id, shared) << "the keyframe before takes a copy";
    ExpectIndexAsWalked({});
}
