// Which elements a write through one element of a shared shape leaves as
// they were.

#include "LayerBuilder.h"
#include "TestMovie.h"

#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ItemToEdit = ModelTwoLayerScene;

} // namespace

// Elements of plain frames that follow no keyframe element, as only a
// damaged file holds them, are each a side of their own.
TEST_F(ItemToEdit, PlainFrameElementsThatFollowNoKeyframeElementAreEachTheirOwnSide)
{
    const int shared = m_movie->AddShape(std::make_unique<CShapeModel>());
    BuildLayer(*m_bottom, "E_");
    BuildLayer(*m_top, "E_");
    CElementInst* edited = PlaceShape(*m_bottom->GetFrame(2), shared);
    const CElementInst* other = PlaceShape(*m_top->GetFrame(2), shared);

    EXPECT_EQ(OwnItemToEdit(*m_movie, *edited, CElementRef::Shape, shared), shared);
    EXPECT_EQ(edited->GetFirstRef()->m_id, shared);
    EXPECT_NE(other->GetFirstRef()->m_id, shared) << "the other takes a copy";
    EXPECT_NE(m_movie->FindShape(other->GetFirstRef()->m_id), nullptr);
}
