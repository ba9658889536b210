#include "app/NavigableItemRef.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/document/Workspace.h"

#include <gtest/gtest.h>

namespace {

// A current movie with two scenes; the second has two layers of three
// frames and an element 12 on frame 2 of layer 5.
class NavigableItemRef : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_movie = new CMovieModel;
        GetWorkspace().AddMovie(m_movie);
        GetWorkspace().SetCurrentMovie(m_movie);
        m_first = m_movie->NewScene("");
        m_second = m_movie->NewScene("");
        m_layer = new CLayerModel;
        m_layer->m_id = 5;
        for (int i = 0; i < 3; ++i)
            m_layer->AppendFrame(true);
        m_second->GetLayers().Append(m_layer);
        auto* element = new CElementInst;
        element->m_elementId = 12;
        m_layer->GetFrame(2)->GetElements().Append(element);
        m_movie->SetCurrentTimeline(m_first);
    }
    void TearDown() override
    {
        GetWorkspace().RemoveMovie(m_movie);
        GetWorkspace().SetCurrentMovie(nullptr);
        delete m_movie;
    }

    CMovieModel* m_movie = nullptr;
    CTimelineModel* m_first = nullptr;
    CTimelineModel* m_second = nullptr;
    CLayerModel* m_layer = nullptr;
};

TEST_F(NavigableItemRef, GoesToTheElementAndSelectsIt)
{
    const CNavigableItemRef ref(CItemRef(m_movie, m_second, m_layer, m_layer->GetFrame(2),
                                         m_layer->GetFrame(2)->FindElement(12)));
    // A copy goes to the same place as the original.
    CNavigableItemRef copy(ref);
    EXPECT_NE(copy.SelectInMovie(), 0);
    EXPECT_EQ(m_movie->GetCurrentTimeline(), m_second);
    EXPECT_EQ(m_second->GetCurrentLayer(), m_layer);
    EXPECT_EQ(m_second->GetCurrentFrame(), 2);
    const CSelEntry* selected = m_second->GetSelection().GetHead();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_elementId, 12);
    EXPECT_EQ(selected->m_layerId, 5);
    EXPECT_EQ(selected->GetNext(), nullptr);
}

TEST_F(NavigableItemRef, MissingPartsFallBackOrChangeNothing)
{
    // Only a timeline: it becomes current, its first layer and frame, and
    // nothing is selected.
    CNavigableItemRef timelineOnly(CItemRef(m_movie, m_second, nullptr, nullptr, nullptr));
    EXPECT_NE(timelineOnly.SelectInMovie(), 0);
    EXPECT_EQ(m_movie->GetCurrentTimeline(), m_second);
    EXPECT_EQ(m_second->GetCurrentLayer(), m_second->GetLayers().GetHead());
    EXPECT_EQ(m_second->GetCurrentFrame(), 1);
    EXPECT_TRUE(m_second->GetSelection().IsEmpty());

    // A deleted timeline: 0 and the current timeline stays.
    CNavigableItemRef gone(CItemRef(m_movie, m_first, nullptr, nullptr, nullptr));
    m_movie->SetCurrentTimeline(m_second);
    m_movie->DetachTimeline(m_first->m_id);
    m_first = nullptr;
    EXPECT_EQ(gone.SelectInMovie(), 0);
    EXPECT_EQ(m_movie->GetCurrentTimeline(), m_second);
}

} // namespace
