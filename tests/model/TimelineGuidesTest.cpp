#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

namespace {

int GuideCount(const CTimelineModel& timeline)
{
    return timeline.GetGuides().GetCount();
}

TEST(ModelTimelineGuides, AddingAndMovingGuides)
{
    CTimelineModel timeline;
    timeline.m_originX = 10.0;
    timeline.m_originY = 20.0;
    GuideLine* horizontal = timeline.AddGuide(0, 50);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(timeline.AddGuide(0, 50), horizontal);
    EXPECT_EQ(GuideCount(timeline), 1);
    // At or before the origin on its own axis: off the stage.
    EXPECT_EQ(timeline.AddGuide(0, 20), nullptr);
    EXPECT_EQ(timeline.AddGuide(10, 0), nullptr);
    GuideLine* vertical = timeline.AddGuide(30, 0);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(timeline.GetGuides().GetHead(), vertical);

    // Moving onto another guide leaves only the other one.
    GuideLine* second = timeline.AddGuide(0, 80);
    EXPECT_EQ(timeline.MoveGuide(0, 80, 0, 50), nullptr);
    EXPECT_EQ(GuideCount(timeline), 2);
    (void)second;
    // Moving to position 0 on its own axis removes it.
    EXPECT_EQ(timeline.MoveGuide(30, 0, 0, 0), nullptr);
    EXPECT_EQ(GuideCount(timeline), 1);
    // A plain move keeps the guide.
    EXPECT_EQ(timeline.MoveGuide(0, 50, 0, 60), horizontal);
    EXPECT_EQ(horizontal->y, 60);
    // Moving a guide that is not there adds one at the target.
    GuideLine* added = timeline.MoveGuide(99, 0, 40, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->x, 40);
    EXPECT_EQ(GuideCount(timeline), 2);
}

TEST(ModelTimelineGuides, CountListAndContainsElement)
{
    CMovieModel movie;
    CTimelineModel* first = movie.NewScene("");
    CTimelineModel* last = movie.NewScene("");
    EXPECT_EQ(first->CountList(), 2);
    EXPECT_EQ(last->CountList(), 1);

    auto* placed = new CElementInst;
    placed->AddRef(CElementRef::Bitmap, 1);
    placed->AddRef(CElementRef::Graphic, 6);
    last->GetLayers().GetHead()->GetFrame(1)->GetElements().Append(placed);
    CElementInst probe;
    probe.AddRef(CElementRef::Graphic, 6);
    EXPECT_TRUE(last->ContainsElement(probe));
    EXPECT_FALSE(first->ContainsElement(probe));
    CElementInst other;
    other.AddRef(CElementRef::Graphic, 7);
    EXPECT_FALSE(last->ContainsElement(other));
    EXPECT_FALSE(last->ContainsElement(CElementInst()));
}

} // namespace
