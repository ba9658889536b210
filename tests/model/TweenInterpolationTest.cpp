#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.141592653589793;

// The x and y axes of an element's linear map.
struct Axes
{
    double ux, uy, vx, vy;
};

Axes AxesOf(const CElementInst& e)
{
    return {e.m_a * e.m_scaleX, e.m_b * e.m_scaleX, -e.m_c * e.m_scaleY, e.m_d * e.m_scaleY};
}

} // namespace

class Tweens : public ModelTwoLayerScene
{
protected:
    // A tween over `frames` frames on the bottom layer: an element on frame 1
    // and its copy, made a keyframe, on the last frame. Returns the start
    // element; `End()` is its partner.
    CElementInst* MakeTween(int frames, int shapeId = 7)
    {
        m_layer = m_bottom;
        CElementInst* start = PlaceShape(*m_layer->GetFrame(1), shapeId);
        m_layer->InsertFrames(2, frames - 1);
        m_layer->ConvertToKeyFrame(frames);
        m_frames = frames;
        return start;
    }
    CElementInst* Start() const { return m_layer->GetFrame(1)->GetElements().GetHead(); }
    CElementInst* End() const { return m_layer->GetFrame(m_frames)->GetElements().GetHead(); }
    CElementInst* At(int frame) const { return m_layer->GetFrame(frame)->GetElements().GetHead(); }
    // Applies the settings to the start keyframe and rebuilds the tween.
    void Tween(const std::function<void(CFrameModel&)>& settings = {})
    {
        if (settings)
            settings(*m_layer->GetFrame(1));
        m_layer->CreateMotionTween(1);
    }

    // The top layer made a guide showing the path on frames 1 to 5
    // (keyframes 1 and 5), and the guide of the bottom one unless not
    // `guided`; returns the path on frame 1.
    CElementInst* MakeGuide(std::unique_ptr<CShapeModel> path, bool guided = true)
    {
        path->m_lineStyleId = m_movie->GetLineStyles().FindOrAdd(1.0f, 0, 100);
        CElementInst* shown = PlaceShape(*m_top->GetFrame(1), m_movie->AddShape(std::move(path)));
        m_top->InsertFrames(2, 4);
        m_top->ConvertToKeyFrame(5);
        m_scene->SetCurrentLayer(m_top->m_id);
        m_scene->MakeCurrentLayerGuide();
        m_scene->SetCurrentLayer(m_bottom->m_id);
        if (guided) {
            EXPECT_EQ(m_scene->MakeCurrentLayerGuided(), m_bottom);
        }
        return shown;
    }
    // The polyline (0, 0) -> (100, 0) -> (100, 60).
    static std::unique_ptr<CShapeModel> Corner()
    {
        auto polyline = std::make_unique<CShapeModel>();
        CShapePart* part = polyline->AddPart(std::make_unique<CShapePart>());
        part->m_start = CPointD(0, 0);
        part->AddEdge(CShapeEdge::NewLine(0, 0, 100, 0));
        part->AddEdge(CShapeEdge::NewLine(100, 0, 100, 60));
        return polyline;
    }
    // Snaps the element at (x, y) to the path on the guide's frame.
    void AttachToGuide(CElementInst* e, int frame, double x, double y) const
    {
        e->m_guideAttached = 1, e->m_guideLayerId = m_top->m_id, e->m_guideFrame = frame;
        e->m_guideElementId = m_top->GetFrame(frame)->GetElements().GetHead()->m_elementId;
        e->m_guidePointX = x, e->m_guidePointY = y;
        e->m_translateX = x, e->m_translateY = y;
    }

    // The tween of MakeTween(frames) snapped to the corner's start and end
    // (on the guide's frames 1 and 5), on a layer guided by it unless not
    // `guided`: with 5 frames, frame 3 lies at (80, 0) on the path, (50, 30)
    // on the straight line. Returns the path.
    CElementInst* TweenAlongTheCorner(bool guided = true, int frames = 5)
    {
        CElementInst* path = MakeGuide(Corner(), guided);
        MakeTween(frames);
        AttachToGuide(Start(), 1, 0, 0);
        AttachToGuide(End(), 5, 100, 60);
        Tween();
        return path;
    }

    // Frame 3 of the bottom layer stands at (x, y), in its stored frames as
    // in a rebuild of its tweens.
    void ExpectThirdFrameAt(double x, double y)
    {
        EXPECT_NEAR(At(3)->m_translateX, x, 1e-9);
        EXPECT_NEAR(At(3)->m_translateY, y, 1e-9);
        m_bottom->RebuildTweens();
        EXPECT_NEAR(At(3)->m_translateX, x, 1e-9);
        EXPECT_NEAR(At(3)->m_translateY, y, 1e-9);
    }

    // A new movie and scene for the next case of a table.
    void Fresh()
    {
        TearDown();
        SetUp();
    }

    CLayerModel* m_layer = nullptr;
    int m_frames = 0;
};

TEST_F(Tweens, PositionsFollowTheEase)
{
    struct Case
    {
        int ease;
        double x[3];
    };
    const Case cases[] = {{0, {25, 50, 75}}, {100, {6.25, 25, 56.25}}, {-100, {43.75, 75, 93.75}}};
    for (const Case& c : cases) {
        Fresh();
        MakeTween(5);
        End()->m_translateX = 100;
        End()->m_translateY = -40;
        Tween([&](CFrameModel& k) { k.m_moveEase = c.ease; });
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(At(2 + i)->m_translateX, c.x[i]) << "ease " << c.ease << " frame " << 2 + i;
            EXPECT_DOUBLE_EQ(At(2 + i)->m_translateY, -40 * c.x[i] / 100) << "ease " << c.ease;
        }
    }
}

TEST_F(Tweens, AKeyframeInsertedInATweenKeepsTheInBetweenState)
{
    MakeTween(5);
    End()->m_translateX = 100;
    Tween();
    m_layer->InsertKeyFrame(3, 0);
    ASSERT_TRUE(m_layer->GetFrame(3)->IsKeyFrame());
    EXPECT_DOUBLE_EQ(At(3)->m_translateX, 50);
    // The new keyframe tweens on towards the last one.
    EXPECT_DOUBLE_EQ(At(4)->m_translateX, 75);
}

TEST_F(Tweens, MoveModeNoneKeepsTheStartPosition)
{
    MakeTween(4);
    End()->m_translateX = 90;
    Tween([](CFrameModel& k) { k.m_moveMode = 0; });
    EXPECT_EQ(At(2)->m_translateX, 0);
    EXPECT_EQ(At(3)->m_translateX, 0);
}

TEST_F(Tweens, ExtraTurnsGoClockwiseOrCounterClockwise)
{
    // From 0° to 0° with one extra turn over 5 frames: a quarter turn per
    // frame. The y axis of the stage points down, so clockwise takes the x
    // axis from (1, 0) to (0, 1) first.
    struct Case
    {
        int mode;
        double quarterUy, threeQuarterUy;
    };
    for (const Case& c : {Case{2, 1, -1}, Case{3, -1, 1}}) {
        Fresh();
        MakeTween(5);
        Tween([&](CFrameModel& k) { k.m_rotateMode = c.mode, k.m_rotations = 1; });
        const Axes quarter = AxesOf(*At(2)), half = AxesOf(*At(3)), threeQuarter = AxesOf(*At(4));
        EXPECT_NEAR(quarter.ux, 0, 1e-9) << c.mode;
        EXPECT_NEAR(quarter.uy, c.quarterUy, 1e-9) << c.mode;
        EXPECT_NEAR(quarter.vx, -c.quarterUy, 1e-9) << c.mode;
        EXPECT_NEAR(half.ux, -1, 1e-9) << c.mode;
        EXPECT_NEAR(half.vy, -1, 1e-9) << c.mode;
        EXPECT_NEAR(threeQuarter.uy, c.threeQuarterUy, 1e-9) << c.mode;
        EXPECT_EQ(At(3)->m_matrixOn, 1);
    }
}

TEST_F(Tweens, ScalesAndAnglesBetweenDifferentMatrices)
{
    // The start's matrix holds a scale of 2 in a and d: the in-betweens keep
    // it, and the end turns the element by 90° and doubles it again.
    MakeTween(3);
    for (CElementInst* e : {Start(), End()}) {
        e->m_matrixOn = 1;
        e->m_a = e->m_d = 2;
    }
    End()->m_a = End()->m_d = 0;
    End()->m_b = 4, End()->m_c = 4;
    Tween();
    const Axes mid = AxesOf(*At(2));
    // Half way: 45° and length 3 on both axes.
    const double h = 3 * std::sqrt(0.5);
    EXPECT_NEAR(mid.ux, h, 1e-9);
    EXPECT_NEAR(mid.uy, h, 1e-9);
    EXPECT_NEAR(mid.vx, -h, 1e-9);
    EXPECT_NEAR(mid.vy, h, 1e-9);

    // With scale None the lengths stay the start's while the angle moves.
    Fresh();
    MakeTween(3);
    for (CElementInst* e : {Start(), End()})
        e->m_matrixOn = 1, e->m_a = e->m_d = 2;
    End()->m_a = End()->m_d = 0;
    End()->m_b = 4, End()->m_c = 4;
    Tween([](CFrameModel& k) { k.m_scaleMode = 0; });
    const Axes kept = AxesOf(*At(2));
    EXPECT_NEAR(std::hypot(kept.ux, kept.uy), 2, 1e-9);
    EXPECT_NEAR(kept.ux, kept.uy, 1e-9);
}

TEST_F(Tweens, APivotAboveTheOriginStaysOnItsPath)
{
    // A half turn about the pivot (0, −10): the pivot stays where it is on
    // every in-between frame, also though its y is negative.
    MakeTween(5);
    for (CElementInst* e : {Start(), End()})
        e->m_transformPointY = -10;
    CElementInst* end = End();
    end->m_matrixOn = 1;
    end->m_a = end->m_d = -1;
    end->m_translateY = -20;
    Tween();
    for (int frame = 2; frame <= 4; ++frame) {
        const CPointD pivot = At(frame)->MapPoint(0, -10);
        EXPECT_NEAR(pivot.x, 0, 1e-9) << frame;
        EXPECT_NEAR(pivot.y, -10, 1e-9) << frame;
    }
}

TEST_F(Tweens, ColourEffectsMoveWithTheColourEase)
{
    MakeTween(3);
    End()->m_colorEffectOn = 1;
    End()->m_color.alphaMultiplier = 0;
    End()->m_color.redOffset = -255;
    Tween();
    const CElementInst* mid = At(2);
    EXPECT_EQ(mid->m_colorEffectOn, 1);
    EXPECT_EQ(mid->m_color.alphaMultiplier, 50);
    // −127.5 truncates toward zero.
    EXPECT_EQ(mid->m_color.redOffset, -127);
    EXPECT_EQ(mid->m_color.greenMultiplier, 100);
}

TEST_F(Tweens, PartnersAreCopiesOrTheSameItemAtTheSamePosition)
{
    struct Case
    {
        const char* what;
        int endKind, endId;
        bool moves;
    };
    const Case cases[] = {
        {"same shape made independently", CElementRef::Shape, 5, true},
        {"a symbol with the shape's id", CElementRef::Graphic, 5, false},
        {"another shape", CElementRef::Shape, 6, false},
    };
    for (const Case& c : cases) {
        Fresh();
        PlaceShape(*m_bottom->GetFrame(1), 5);
        m_bottom->InsertFrames(2, 2);
        m_bottom->ConvertToBlankKeyFrame(4);
        auto other = std::make_unique<CElementInst>();
        other->AddRef(c.endKind, c.endId);
        other->m_translateX = 30;
        m_bottom->GetFrame(4)->AddElement(std::move(other));
        m_bottom->CreateMotionTween(1);
        EXPECT_DOUBLE_EQ(m_bottom->GetFrame(2)->GetElements().GetHead()->m_translateX, c.moves ? 10 : 0) << c.what;
    }
}

TEST_F(Tweens, ASameItemPlacedAtTheStartTakesNoPartnerFromATweenedElement)
{
    // One shape tweened 1 -> 5 -> 9, from x 0 to 100 to 200.
    const CElementInst* moving = MakeTween(5);
    End()->m_translateX = 100;
    Tween();
    m_layer->InsertFrames(6, 4);
    m_layer->ConvertToKeyFrame(9);
    At(9)->m_translateX = 200;
    m_layer->CreateMotionTween(5);
    ASSERT_DOUBLE_EQ(At(7)->m_translateX, 150);

    // The same shape placed elsewhere at the start, below the tweened one:
    // it stands where it is, and both tweens still move the first.
    PlaceShape(*m_layer->GetFrame(1), 7)->m_translateX = -50;
    m_layer->UpdateTweens();
    const CElementInst* copy = m_layer->GetFrame(3)->GetElements().FindIf(
        [&](const CElementInst& e) { return e.m_sourceElementId == moving->m_elementId; });
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->m_translateX, 50);
    EXPECT_DOUBLE_EQ(At(7)->m_translateX, 150);
}

TEST_F(Tweens, AnElementTakenFromAnInBetweenLeavesTheTweensAfterItsNextKeyframe)
{
    // Two elements of one shape: the first tweened 1 -> 5 -> 9, from x 0 to
    // 100 to 200, the second standing at y 50.
    m_layer = m_bottom;
    PlaceShape(*m_layer->GetFrame(1), 7);
    PlaceShape(*m_layer->GetFrame(1), 7);
    At(1)->GetNext()->m_translateY = 50;
    m_layer->InsertFrames(2, 8);
    m_layer->ConvertToKeyFrame(5);
    m_layer->ConvertToKeyFrame(9);
    At(5)->m_translateX = 100;
    At(9)->m_translateX = 200;
    m_layer->CreateMotionTween(1);
    m_layer->CreateMotionTween(5);
    ASSERT_DOUBLE_EQ(At(7)->m_translateX, 150);

    // The first taken from frame 3, made a keyframe: the second, now first
    // there, does not take over its place in the tweens after frame 5.
    m_layer->ConvertToKeyFrame(3);
    CFrameModel* three = m_layer->GetFrame(3);
    three->GetElements().Detach(three->GetElements().GetHead());
    three->m_dirty = true;
    m_layer->UpdateTweens();
    EXPECT_DOUBLE_EQ(At(7)->m_translateX, 150);
    EXPECT_DOUBLE_EQ(At(7)->GetNext()->m_translateY, 50);
    // The second goes on standing from frame 3 to 5.
    EXPECT_DOUBLE_EQ(At(4)->m_translateY, 50);
    EXPECT_DOUBLE_EQ(At(4)->m_translateX, 0);
}

TEST_F(Tweens, ANewElementInPlaceOfATweenedOneLeavesTheTweenAfterTheNextKeyframe)
{
    // One shape tweened 1 -> 5 -> 9, from x 0 to 100 to 200; keyframe 9
    // also holds another shape in front, so that pairing by position cannot
    // pair frame 5's element with frame 9's again.
    m_layer = m_bottom;
    PlaceShape(*m_layer->GetFrame(1), 7);
    m_layer->InsertFrames(2, 8);
    m_layer->ConvertToKeyFrame(5);
    m_layer->ConvertToKeyFrame(9);
    At(5)->m_translateX = 100;
    At(9)->m_translateX = 200;
    PlaceShape(*m_layer->GetFrame(9), 8);
    m_layer->CreateMotionTween(1);
    m_layer->CreateMotionTween(5);
    ASSERT_DOUBLE_EQ(At(7)->m_translateX, 150);

    // Frame 1's element replaced by a new one of the same shape: the new one
    // tweens to frame 5, and frame 5's still tweens to frame 9.
    CFrameModel* one = m_layer->GetFrame(1);
    one->GetElements().Detach(one->GetElements().GetHead());
    PlaceShape(*one, 7);
    one->m_dirty = true;
    m_layer->UpdateTweens();
    EXPECT_DOUBLE_EQ(At(3)->m_translateX, 50);
    EXPECT_DOUBLE_EQ(At(7)->m_translateX, 150);
}

TEST_F(Tweens, AKeyframeInsertedPastTheLayersEndEndsTheTweenBeforeIt)
{
    // One full turn clockwise set on the layer's last keyframe, a tween
    // with nothing after it yet; a keyframe inserted past the layer's end
    // gives it an end: frame 3 is half way round.
    m_layer = m_bottom;
    PlaceShape(*m_layer->GetFrame(1), 7);
    m_layer->GetFrame(1)->m_rotateMode = 2;
    m_layer->GetFrame(1)->m_rotations = 1;
    m_layer->CreateMotionTween(1);
    m_layer->InsertKeyFrame(5, 0);
    ASSERT_EQ(Pattern(*m_layer), "K...K");
    EXPECT_NEAR(At(3)->m_scaleX, -1, 1e-9);
}

TEST_F(Tweens, ElementsFollowAClosedGuideTheShortWayRound)
{
    // A circle of radius 100 about (200, 200) on the guide layer, starting
    // at its left point and running over the top; the element goes from the
    // left point to the bottom point: a quarter turn backwards, not three
    // quarters forwards.
    CPointD points[16];
    ComputeEllipseControlPoints(200, 200, 100, 100, points);
    auto circle = std::make_unique<CShapeModel>();
    auto* part = circle->AddPart(std::make_unique<CShapePart>());
    part->m_start = points[0];
    for (int i = 1; i < 16; i += 2)
        part->AddEdge(CShapeEdge::NewCurve(points[i].x, points[i].y, points[(i + 1) % 16].x, points[(i + 1) % 16].y));
    CElementInst* path = MakeGuide(std::move(circle));
    CElementInst* start = MakeTween(5, 9);
    AttachToGuide(start, 1, 100, 200);
    AttachToGuide(End(), 5, 200, 300);
    ASSERT_EQ(start->m_guideElementId, path->m_elementId);
    // The guide is found on the layer's own timeline, not the one being
    // edited.
    m_movie->SetCurrentTimeline(m_movie->NewTimeline(CTimelineModel::Graphic, ""));
    Tween();
    const CElementInst* mid = At(3);
    const double d = 100 * std::sqrt(0.5);
    EXPECT_NEAR(mid->m_translateX, 200 - d, 0.5);
    EXPECT_NEAR(mid->m_translateY, 200 + d, 0.5);
    EXPECT_NEAR(mid->m_guidePointX, mid->m_translateX, 1e-9);
    // Every in-between lies on the circle, on the lower-left quarter.
    for (int frame = 2; frame <= 4; ++frame) {
        const CElementInst* e = At(frame);
        EXPECT_NEAR(std::hypot(e->m_translateX - 200, e->m_translateY - 200), 100, 0.5) << frame;
        EXPECT_LE(e->m_translateX, 200) << frame;
        EXPECT_GE(e->m_translateY, 200) << frame;
    }
    EXPECT_LT(At(2)->m_translateY, At(4)->m_translateY);

    // Both snap points at the same place on different guide frames: the
    // element stays there instead of the walk running forever.
    End()->m_guidePointX = 100, End()->m_guidePointY = 200;
    m_bottom->GetFrame(1)->m_dirty = true;
    m_bottom->UpdateTweens();
    EXPECT_NEAR(At(3)->m_translateX, 100, 1e-6);
    EXPECT_NEAR(At(3)->m_translateY, 200, 1e-6);
}

TEST_F(Tweens, AnOpenGuideIsWalkedBackwardsOrLeftForAStraightLine)
{
    // Walked from its far end to its start, the corner is 160 pixels in
    // four steps.
    MakeGuide(Corner());
    MakeTween(5);
    AttachToGuide(Start(), 1, 100, 60);
    AttachToGuide(End(), 5, 0, 0);
    Tween();
    const CPointD expected[3] = {{100, 20}, {80, 0}, {40, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(At(2 + i)->m_translateX, expected[i].x, 1e-9) << 2 + i;
        EXPECT_NEAR(At(2 + i)->m_translateY, expected[i].y, 1e-9) << 2 + i;
    }

    // A snap point off the path: the element moves in a straight line.
    End()->m_guidePointX = 50, End()->m_guidePointY = 30;
    End()->m_translateX = 0, End()->m_translateY = 0;
    m_layer->GetFrame(1)->m_dirty = true;
    m_layer->UpdateTweens();
    EXPECT_NEAR(At(3)->m_translateX, 50, 1e-9);
    EXPECT_NEAR(At(3)->m_translateY, 30, 1e-9);
}

TEST_F(Tweens, AnAttachmentToAPlainFrameOfTheGuideOutlivesTheGuidesRebuild)
{
    const CElementInst* path = MakeGuide(Corner());
    MakeTween(5);
    AttachToGuide(Start(), 1, 0, 0);
    // Snapped on the guide's plain frame 3, the end names the path its copy
    // there was made from.
    AttachToGuide(End(), 3, 100, 60);
    End()->m_guideElementId = path->m_elementId;
    Tween();
    EXPECT_NEAR(At(3)->m_translateX, 80, 1e-9);
    EXPECT_NEAR(At(3)->m_translateY, 0, 1e-9);

    // The guide's span built again gives its copies new ids; the guided
    // layer is tweened again along the same path.
    const int copyId = m_top->GetFrame(3)->GetElements().GetHead()->m_elementId;
    m_top->GetFrame(1)->m_dirty = true;
    m_top->UpdateTweens();
    ASSERT_NE(m_top->GetFrame(3)->GetElements().GetHead()->m_elementId, copyId);
    EXPECT_NEAR(At(3)->m_translateX, 80, 1e-9);
    EXPECT_NEAR(At(3)->m_translateY, 0, 1e-9);
}

TEST_F(Tweens, AGuidedLayerMadeAGuideLetsGoOfItsPath)
{
    MakeGuide(Corner());
    MakeTween(5);
    AttachToGuide(Start(), 1, 100, 60);
    AttachToGuide(End(), 5, 0, 0);
    Tween();
    ASSERT_NEAR(At(3)->m_translateX, 80, 1e-9);

    // Its tween runs straight again, and an edit of the old guide leaves it
    // so.
    m_scene->SetCurrentLayer(m_bottom->m_id);
    ASSERT_EQ(m_scene->MakeCurrentLayerGuide(), m_bottom);
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_FALSE(At(frame)->IsGuideAttached()) << frame;
    m_top->GetFrame(1)->m_dirty = true;
    m_top->UpdateTweens();
    EXPECT_NEAR(At(3)->m_translateX, 50, 1e-9);
    EXPECT_NEAR(At(3)->m_translateY, 30, 1e-9);
}

// The end snapped to the guide's keyframe 5, which shows the path where
// keyframe 1 does: where that keyframe's path is gone, the end stands on the
// path shown at frame 5 that its snap point lies on, and walks straight only
// where none does.
TEST_F(Tweens, AnEndWhosePathIsGoneStandsOnThePathShownAtItsGuideFrame)
{
    struct Road
    {
        const char* name;
        std::function<void()> apply;
        double x, y;
    };
    const Road roads[] = {
        {"the guide's keyframe 5 cleared", [this] { m_top->ClearKeyFrame(5); }, 80, 0},
        {"the guide's keyframe 5 showing a copy of the path in its place",
         [this] {
             CFrameModel* five = m_top->GetFrame(5);
             std::unique_ptr<CElementInst> copy = five->GetElements().GetHead()->Clone();
             five->DeleteElements();
             five->AddElement(std::move(copy));
             m_top->UpdateTweens();
         },
         80, 0},
        {"the guide's keyframe 5 made blank", [this] { m_top->ConvertToBlankKeyFrame(5); }, 50, 30},
        // The start's path is there, moved off its snap point.
        {"the guide's keyframe 1 showing the path moved off the start's snap point",
         [this] {
             CElementInst* path = m_top->GetFrame(1)->GetElements().GetHead();
             path->m_translateY += 20;
             path->InvalidateDisplayItem();
             m_top->GetFrame(1)->m_dirty = true;
             m_top->UpdateTweens();
         },
         50, 30},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Fresh();
        TweenAlongTheCorner();
        ASSERT_NEAR(At(3)->m_translateX, 80, 1e-9);
        road.apply();
        ExpectThirdFrameAt(road.x, road.y);
    }
}

// A keyframe made of an in-between where an edit left the guide another
// path, one that is no copy of the path walked, stays on the path walked:
// the tween after it walks on to the end's copy of that path.
TEST_F(Tweens, AKeyframeMadeWhereTheGuideShowsAnotherPathWalksOnAfterIt)
{
    TweenAlongTheCorner();
    m_top->ConvertToKeyFrame(3);
    CFrameModel* three = m_top->GetFrame(3);
    three->DeleteElements();
    std::unique_ptr<CShapeModel> other = Corner();
    other->m_lineStyleId = m_movie->GetLineStyles().FindOrAdd(1.0f, 0, 100);
    PlaceShape(*three, m_movie->AddShape(std::move(other)));
    three->m_dirty = true;
    m_top->UpdateTweens();
    ASSERT_NEAR(At(3)->m_translateX, 80, 1e-9);
    m_bottom->ConvertToKeyFrame(3);
    EXPECT_EQ(At(3)->m_guideFrame, 1);
    // Halfway from (80, 0) to (100, 60) along the corner; (90, 30) straight.
    EXPECT_NEAR(At(4)->m_translateX, 100, 1e-9);
    EXPECT_NEAR(At(4)->m_translateY, 20, 1e-9);
    m_bottom->RebuildTweens();
    EXPECT_NEAR(At(4)->m_translateY, 20, 1e-9);
}

// A keyframe made of an in-between past the guide's end stands on the
// guide's last frame, so the tweens on both sides of it walk on as the
// one tween did.
TEST_F(Tweens, AKeyframeMadePastTheGuidesEndWalksOnBothSides)
{
    TweenAlongTheCorner(true, 9);
    // 20 pixels along the corner a frame.
    ASSERT_NEAR(At(7)->m_translateX, 100, 1e-9);
    ASSERT_NEAR(At(7)->m_translateY, 20, 1e-9);
    m_bottom->ConvertToKeyFrame(7);
    EXPECT_EQ(At(7)->m_guideFrame, 5);
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "rebuilt" : "stored");
        if (rebuilt)
            m_bottom->RebuildTweens();
        // (50, 10) on the straight way.
        EXPECT_NEAR(At(4)->m_translateX, 60, 1e-9);
        EXPECT_NEAR(At(4)->m_translateY, 0, 1e-9);
        EXPECT_NEAR(At(8)->m_translateX, 100, 1e-9);
        EXPECT_NEAR(At(8)->m_translateY, 40, 1e-9);
    }
}

// The roads that change which guide a layer follows, other than a release
// from it (which lets go of the snaps): the layer walks only its own
// guide's paths, in its stored frames as in a rebuild.
TEST_F(Tweens, ALayerWalksOnlyTheGuideItFollowsNow)
{
    CMessageBoxCapture boxes;
    struct Road
    {
        const char* name;
        bool startsGuided;
        std::function<void()> apply;
        double x, y;
    };
    const Road roads[] = {
        {"a guided layer added above it made a guide, which it follows now", true,
         [this] {
             m_scene->SetCurrentLayer(m_bottom->m_id);
             CLayerModel* middle = m_scene->InsertLayer("", 0, false);
             m_scene->SetCurrentLayer(middle->m_id);
             ASSERT_EQ(m_scene->MakeCurrentLayerGuide(), middle);
             ASSERT_EQ(m_bottom->m_guideId, middle->m_id);
         },
         50, 30},
        {"the first-row folder holding it and its guide deleted", true,
         [this] {
             m_scene->SetCurrentLayer(m_top->m_id);
             CLayerModel* folder = m_scene->NewLayerFolder("");
             for (CLayerModel* l = folder->GetNext(); l; l = l->GetNext())
                 l->m_parentId = folder->m_id, l->m_depth = 1;
             m_scene->DeleteLayer(folder->m_id);
             ASSERT_EQ(m_scene->GetLayers().GetHead(), m_bottom);
         },
         50, 30},
        {"a layer snapped to the guide's path made guided", false,
         [this] {
             m_scene->SetCurrentLayer(m_bottom->m_id);
             ASSERT_EQ(m_scene->MakeCurrentLayerGuided(), m_bottom);
         },
         80, 0},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Fresh();
        TweenAlongTheCorner(road.startsGuided);
        // A layer that follows no guide tweens straight.
        ASSERT_NEAR(At(3)->m_translateX, road.startsGuided ? 80 : 50, 1e-9);
        road.apply();
        ExpectThirdFrameAt(road.x, road.y);
    }
}

TEST_F(Tweens, AnEditOfAGuideMovesNoLayerThatFollowsAnotherOne)
{
    CElementInst* path = TweenAlongTheCorner();
    m_scene->SetCurrentLayer(m_bottom->m_id);
    CLayerModel* middle = m_scene->InsertLayer("", 0, false);
    m_scene->SetCurrentLayer(middle->m_id);
    ASSERT_EQ(m_scene->MakeCurrentLayerGuide(), middle);

    path->m_translateY += 20;
    path->InvalidateDisplayItem();
    m_top->GetFrame(1)->m_dirty = true;
    m_top->UpdateTweens();
    const double x = At(3)->m_translateX, y = At(3)->m_translateY;
    m_bottom->RebuildTweens();
    EXPECT_NEAR(At(3)->m_translateX, x, 1e-9);
    EXPECT_NEAR(At(3)->m_translateY, y, 1e-9);
}

// A pasted layer's elements follow no guide: its tweens run straight in its
// stored frames as in a rebuild, wherever it lands.
TEST_F(Tweens, APastedGuidedLayerTweensAsItsRebuildDoes)
{
    struct Place
    {
        const char* name;
        bool belowTheGuide;
        int type;
    };
    const Place places[] = {
        {"below the guide", true, CLayerModel::Guided},
        {"above the guide", false, CLayerModel::Normal},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        Fresh();
        TweenAlongTheCorner();
        ASSERT_NEAR(At(3)->m_translateX, 80, 1e-9);
        m_scene->SetCurrentLayer(m_bottom->m_id);
        ASSERT_EQ(m_scene->CopyCurrentLayer(), 1);
        m_scene->SetCurrentLayer(place.belowTheGuide ? m_bottom->m_id : m_top->m_id);
        ASSERT_TRUE(m_scene->PasteLayer());
        m_layer = m_scene->GetCurrentLayer();
        ASSERT_EQ(m_layer->m_type, place.type);
        EXPECT_NEAR(At(3)->m_translateX, 50, 1e-9);
        EXPECT_NEAR(At(3)->m_translateY, 30, 1e-9);
        m_layer->RebuildTweens();
        EXPECT_NEAR(At(3)->m_translateX, 50, 1e-9);
        EXPECT_NEAR(At(3)->m_translateY, 30, 1e-9);
        GetWorkspace().ClearLayerClip();
    }
}
