#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/geometry/ElementMeasure.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ElementMeasure : public ModelWithCurrentMovie
{
protected:
    static std::unique_ptr<CElementInst> NewElement(int kind, int id, double x = 0, double y = 0)
    {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(kind, id);
        element->m_translateX = x;
        element->m_translateY = y;
        return element;
    }
    // A w by h rectangle shape of the movie, centred on its origin.
    int Rect(double w, double h) { return m_movie->AddShape(MakeRectShape(-w / 2, -h / 2, w / 2, h / 2, 0)); }
    CTimelineModel* Symbol(int kind) { return m_movie->NewTimeline(kind, ""); }
    static CElementInst* Place(CTimelineModel& timeline, std::unique_ptr<CElementInst> element, int layer = 0)
    {
        CLayerModel* target = timeline.GetLayers().GetHead();
        while (layer-- > 0)
            target = target->GetNext() ? target->GetNext() : timeline.InsertLayer("", 1, true);
        return target->GetFrame(1)->AddElement(std::move(element));
    }
    static std::pair<double, double> Measure(CElementInst& element)
    {
        double width = -1, height = -1;
        MeasureElement(element, &width, &height);
        return {width, height};
    }
    // Where the element's box lies around its position: left, top.
    static std::pair<double, double> MeasureBoxCorner(CElementInst& element)
    {
        double left = 0, top = 0, width = 0, height = 0;
        MeasureElementBox(element, &left, &top, &width, &height);
        return {left, top};
    }
};

TEST_F(ElementMeasure, ShapesTextsAndOtherKinds)
{
    std::unique_ptr<CElementInst> shape(NewElement(CElementRef::Shape, Rect(30, 20), 7, 9));
    EXPECT_EQ(Measure(*shape), std::make_pair(30.0, 20.0));
    // Corners carry the element's own scales.
    shape->m_scaleX = 2;
    shape->InvalidateDisplayItem();
    EXPECT_EQ(Measure(*shape), std::make_pair(60.0, 20.0));

    auto field = std::make_unique<CTextField>();
    field->m_right = 40;
    field->m_bottom = 10;
    std::unique_ptr<CElementInst> text(NewElement(CElementRef::Text, m_movie->AddText(std::move(field))));
    EXPECT_EQ(Measure(*text), std::make_pair(40.0, 10.0));

    std::unique_ptr<CElementInst> sound(NewElement(CElementRef::Sound, 1));
    EXPECT_EQ(Measure(*sound), std::make_pair(0.0, 0.0));
    std::unique_ptr<CElementInst> missing(NewElement(CElementRef::MovieClip, 999));
    EXPECT_EQ(Measure(*missing), std::make_pair(0.0, 0.0));
    std::unique_ptr<CElementInst> empty(NewElement(CElementRef::Graphic, Symbol(CTimelineModel::Graphic)->m_id));
    EXPECT_EQ(Measure(*empty), std::make_pair(0.0, 0.0));
}

TEST_F(ElementMeasure, SymbolsJoinTheirFirstFramesElementsAroundTheirPositions)
{
    // A graphic of one shape measures as the shape, and lies around its
    // registration point (2000, 2000) as the shape lies around it.
    CTimelineModel* graphic = Symbol(CTimelineModel::Graphic);
    Place(*graphic, NewElement(CElementRef::Shape, Rect(30, 20), 2010, 2000));
    std::unique_ptr<CElementInst> instance(NewElement(CElementRef::Graphic, graphic->m_id));
    EXPECT_EQ(Measure(*instance), std::make_pair(30.0, 20.0));
    EXPECT_EQ(MeasureBoxCorner(*instance), std::make_pair(-5.0, -10.0));

    // A clip of that graphic 100 right of its own registration point and,
    // on another layer, a 10 x 60 shape 50 left of it: from -55 to 125
    // across, -30 to 30 down. Frame 2 is not looked at.
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip);
    Place(*clip, NewElement(CElementRef::Graphic, graphic->m_id, 2100, 2000));
    Place(*clip, NewElement(CElementRef::Shape, Rect(10, 60), 1950, 2000), 1);
    CLayerModel* layer = clip->GetLayers().GetHead();
    layer->InsertBlankKeyFrame(2, 0);
    layer->GetFrame(2)->AddElement(NewElement(CElementRef::Shape, Rect(500, 500), 2000, 2000));
    std::unique_ptr<CElementInst> outer(NewElement(CElementRef::MovieClip, clip->m_id));
    EXPECT_EQ(Measure(*outer), std::make_pair(180.0, 60.0));
    EXPECT_EQ(MeasureBoxCorner(*outer), std::make_pair(-55.0, -30.0));
}

TEST_F(ElementMeasure, ASymbolInsideItselfAddsNothingAndEndsTheSearch)
{
    // A holds a 30 x 20 shape and itself; B and C hold each other.
    CTimelineModel* a = Symbol(CTimelineModel::Graphic);
    Place(*a, NewElement(CElementRef::Shape, Rect(30, 20)));
    Place(*a, NewElement(CElementRef::Graphic, a->m_id, 500, 0));
    std::unique_ptr<CElementInst> self(NewElement(CElementRef::Graphic, a->m_id));
    EXPECT_EQ(Measure(*self), std::make_pair(30.0, 20.0));

    CTimelineModel* b = Symbol(CTimelineModel::MovieClip);
    CTimelineModel* c = Symbol(CTimelineModel::Button);
    Place(*b, NewElement(CElementRef::Button, c->m_id, 0, 0));
    Place(*c, NewElement(CElementRef::Shape, Rect(8, 4), 0, 0));
    Place(*c, NewElement(CElementRef::MovieClip, b->m_id, 100, 0));
    std::unique_ptr<CElementInst> mutual(NewElement(CElementRef::MovieClip, b->m_id));
    EXPECT_EQ(Measure(*mutual), std::make_pair(8.0, 4.0));
}

TEST_F(ElementMeasure, SymbolsPlacedManyTimesAreMeasuredOnce)
{
    // 40 levels, each holding the next twice, 10 left and right of its
    // registration point (2000, 2000): the search would visit 2^40
    // instances if each were measured anew.
    constexpr int levels = 40;
    CTimelineModel* next = Symbol(CTimelineModel::Graphic);
    Place(*next, NewElement(CElementRef::Shape, Rect(30, 20), 2000, 2000));
    for (int i = 1; i < levels; ++i) {
        CTimelineModel* level = Symbol(CTimelineModel::Graphic);
        Place(*level, NewElement(CElementRef::Graphic, next->m_id, 1990, 2000));
        Place(*level, NewElement(CElementRef::Graphic, next->m_id, 2010, 2000));
        next = level;
    }
    std::unique_ptr<CElementInst> top(NewElement(CElementRef::Graphic, next->m_id));
    EXPECT_EQ(Measure(*top), std::make_pair(30.0 + 20 * (levels - 1), 20.0));
}

} // namespace
