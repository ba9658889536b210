/*
 * Checks the values of the transform pane in a round trip: select elements, measure them, change
 * some of the measured values and apply the request. Fields that still match the measurement cause
 * no change, and a request that changes nothing records no undo step. After an applied change the
 * tests find the elements again by id and select them again before measuring. The colour part of a
 * request is steered separately by its mode.
 */
#include "StageShapes.h"

#include "editing/TransformValues.h"
#include "model/movie/FrameModel.h"

#include <cmath>
#include <memory>

namespace {

constexpr double Pi = 3.14159265358979323846;

class TransformValues : public StageShapes
{
protected:
    CTransformValues Measure()
    {
        CTransformValues values;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed measurement
        // is reported and the defaults are returned.
        EXPECT_TRUE(MeasureSelection(m_scene->ResolveSelection().GetHead(), &values));
        return values;
    }
    // The measured values with changes, as the pane passes them.
    CTransformRequest Typed(void (*change)(CTransformValues&))
    {
        // The request starts from a fresh measurement, so only the fields touched by the callback
        // differ from the selection. The callback is a plain function pointer, so the lambdas
        // passed in cannot capture anything.
        CTransformRequest request;
        request.values = Measure();
        change(request.values);
        return request;
    }
    static void Turn(CElementInst* e, double degrees)
    {
        // The off-diagonal fields are relative to the scales: at 30 degrees 0.577 * 0.866 = 0.5,
        // the sine. The measured scale is then still 1. This form cannot express 90 degrees, where
        // the cosine is zero.
        const double t = std::tan(degrees * Pi / 180);
        e->m_matrixOn = 1;
        e->m_b = e->m_c = t;
        e->m_scaleX = e->m_scaleY = std::cos(degrees * Pi / 180);
    }
};

TEST_F(TransformValues, MeasureOneElementAndAUnion)
{
    CElementInst* box = Box(m_bottom, 10, 20, 50, 40);
    box->m_translateX = 5;
    Select({box});
    CTransformValues v = Measure();
    // For one element x and y are its translation, not the left edge of the box, which starts at
    // 10 in its own coordinates.
    EXPECT_DOUBLE_EQ(v.x, 5);
    EXPECT_DOUBLE_EQ(v.y, 0);
    EXPECT_NEAR(v.width, 40, 1e-9);
    EXPECT_NEAR(v.height, 20, 1e-9);
    EXPECT_DOUBLE_EQ(v.scaleX, 1);
    EXPECT_DOUBLE_EQ(v.angleX, 0);

    Turn(box, 30);
    // The fields were written directly, so the display item built for the previous measurement has
    // to be dropped before the element is measured again.
    box->InvalidateDisplayItem();
    Select({box});
    v = Measure();
    EXPECT_NEAR(v.angleX, 30, 1e-9);
    EXPECT_NEAR(v.angleY, 30, 1e-9);
    EXPECT_NEAR(v.scaleX, 1, 1e-9);
    EXPECT_NEAR(v.scaleY, 1, 1e-9);

    // A flip is not shown.
    box->m_matrixOn = 1;
    box->m_b = box->m_c = 0;
    box->m_scaleX = -1;
    box->m_scaleY = 1;
    box->InvalidateDisplayItem();
    Select({box});
    v = Measure();
    EXPECT_DOUBLE_EQ(v.scaleX, 1);
    EXPECT_DOUBLE_EQ(v.angleX, 0);

    // Matrix kind 0 uses only the scales: matrix fields left from an earlier
    // turn do not show.
    box->m_matrixOn = 0;
    box->m_b = box->m_c = 0.5;
    box->m_scaleX = 1;
    box->InvalidateDisplayItem();
    Select({box});
    v = Measure();
    EXPECT_DOUBLE_EQ(v.angleX, 0);
    EXPECT_DOUBLE_EQ(v.scaleX, 1);
    EXPECT_NEAR(v.width, 40, 1e-9);

    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 30, 5, 40, 25);
    b->m_colorEffectOn = 1;
    b->m_color.alphaMultiplier = 40;
    Select({b, a});
    // The first element selected is the primary one, and the colour values come from it: b has
    // alpha 40. Position and size cover both boxes, 0 to 40 across and 0 to 25 down.
    v = Measure();
    EXPECT_DOUBLE_EQ(v.x, 0);
    EXPECT_DOUBLE_EQ(v.y, 0);
    EXPECT_NEAR(v.width, 40, 1e-9);
    EXPECT_NEAR(v.height, 25, 1e-9);
    EXPECT_EQ(v.color.alphaMultiplier, 40);

    CTransformValues untouched;
    untouched.x = 77;
    EXPECT_FALSE(MeasureSelection(nullptr, &untouched));
    // Without a selection the call fails and leaves the caller's values alone.
    EXPECT_EQ(untouched.x, 77);
}

TEST_F(TransformValues, OneElementTypedValuesTable)
{
    struct Case
    {
        const char* what;
        void (*type)(CTransformValues&);
        bool linkAngles;
        bool changes;
        // Expected results: translation, scales, off-diagonal value and matrix kind. Doubling the
        // width about a pivot at x = 20 would carry that point to 40, so the translation becomes
        // -20 to hold it in place. An x angle of 45 gives scale cos 45 = 0.707 and b = tan 45 = 1.
        double tx, sx, sy, b;
        int kind;
        double pivotX = 0;
    };
    // A 20 x 10 box with its registration point at the origin, and its
    // transformation point too unless the case moves it.
    const Case cases[] = {
        {"x", [](CTransformValues& v) { v.x += 5; }, false, true, 5, 1, 1, 0, 0},
        {"below the step", [](CTransformValues& v) { v.x += 0.1; v.width += 0.19; }, false, false, 0, 1, 1, 0, 0},
        {"x before width", [](CTransformValues& v) { v.x += 5; v.width = 40; }, false, true, 5, 1, 1, 0, 0},
        {"width", [](CTransformValues& v) { v.width = 40; }, false, true, 0, 2, 1, 0, 1},
        // The transformation point on the right edge stays where it is.
        {"width about the pivot", [](CTransformValues& v) { v.width = 40; }, false, true, -20, 2, 1, 0, 1, 20},
        {"height", [](CTransformValues& v) { v.height = 5; }, false, true, 0, 1, 0.5, 0, 1},
        {"scale", [](CTransformValues& v) { v.scaleX = 3; }, false, true, 0, 3, 1, 0, 0},
        {"x axis angle", [](CTransformValues& v) { v.angleX = 45; }, false, true, 0, std::sqrt(0.5), 1, 1, 1},
        {"both at 90, linked", [](CTransformValues& v) { v.angleX = 90; }, true, true, 0, -1, 1, 1, 4},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty frame, so no scale or translation carries over from the
        // row before.
        m_bottom->GetFrame(1)->DeleteElements();
        CElementInst* box = Box(m_bottom, 0, 0, 20, 10);
        box->m_transformPointX = c.pivotX;
        const int id = box->m_elementId;
        Select({box});
        // Where a row changes both x and width, only x takes effect and the scale stays 1. Changes
        // of 0.1 in x and 0.19 in width are too small to count and leave the element alone.
        CTransformRequest request = Typed(c.type);
        request.anglesLinked = c.linkAngles;
        m_journal.clear();
        EXPECT_EQ(ApplyTransformValues(request), c.changes) << c.what;
        // An applied change logs two entries, and the undo step is the second. A request without
        // effect logs none.
        EXPECT_EQ(m_journal.size(), c.changes ? 2u : 0u) << c.what;
        if (c.changes) {
            EXPECT_EQ(m_journal.back(), "AddHistory194") << c.what;
        }
        const CElementInst* e = Resolve(m_bottom, id);
        EXPECT_NEAR(e->m_translateX, c.tx, 1e-9) << c.what;
        EXPECT_EQ(int(e->m_matrixOn), c.kind) << c.what;
        // At 90 degrees the cosine is zero and the tangent unbounded, so the turn is stored
        // directly in the matrix fields. The scales do not describe it, and the row's sx of -1 is
        // skipped by the continue below.
        if (c.kind == 4) {
            EXPECT_EQ(e->m_a, 0) << c.what;
            EXPECT_EQ(e->m_d, 0) << c.what;
            EXPECT_EQ(e->m_b, 1) << c.what;
            continue;
        }
        EXPECT_NEAR(e->m_scaleX, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(e->m_scaleY, c.sy, 1e-9) << c.what;
        EXPECT_NEAR(e->m_b, c.b, 1e-9) << c.what;
    }
}

TEST_F(TransformValues, ATurnedElementTakesATypedAxisAngleAsASkew)
{
    CElementInst* box = Box(m_bottom, 0, 0, 20, 10);
    Turn(box, 30);
    const int id = box->m_elementId;
    Select({box});
    // The element is turned by 30 degrees on both axes. Only the x angle is typed, so the y axis
    // stays at 30 and the result is a skew.
    CTransformRequest request = Typed([](CTransformValues& v) { v.angleX = 45; });
    ASSERT_TRUE(ApplyTransformValues(request));
    // Selecting again builds the display items from the changed element, which the next
    // measurement relies on.
    Select({Resolve(m_bottom, id)});
    const CTransformValues after = Measure();
    EXPECT_NEAR(after.angleX, 45, 1e-9);
    EXPECT_NEAR(after.angleY, 30, 1e-9);
    EXPECT_NEAR(after.scaleX, 1, 1e-9);
}

TEST_F(TransformValues, ASizeTypedAgainstAMeasuredZeroLeavesThatAxis)
{
    CElementInst* line = Box(m_bottom, 0, 0, 0, 50);
    const int id = line->m_elementId;
    Select({line});
    const CTransformValues measured = Measure();
    // The rest of the test rests on this zero: a scale of 10 / 0 does not exist, so the typed
    // width has to be ignored.
    ASSERT_EQ(measured.width, 0);
    CTransformRequest request = Typed([](CTransformValues& v) { v.width = 10; });
    m_journal.clear();
    EXPECT_FALSE(ApplyTransformValues(request));
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(Resolve(m_bottom, id)->m_scaleX, 1);
    // The other axis still takes its typed size.
    request = Typed([](CTransformValues& v) {
        v.width = 10;
        v.height = 100;
    });
    EXPECT_TRUE(ApplyTransformValues(request));
    const CElementInst* e = Resolve(m_bottom, id);
    // The height goes from 50 to 100, a factor of 2, even though the same request holds a width
    // that cannot be applied.
    EXPECT_NEAR(e->m_scaleY, 2, 1e-9);
    // A division by the zero width would show up here as an infinity or a NaN.
    EXPECT_TRUE(std::isfinite(e->m_scaleX));
    EXPECT_TRUE(std::isfinite(e->m_translateX));
}

TEST_F(TransformValues, AnEntryThatDoesNotResolveStopsTheWholeChange)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_bottom, 20, 0, 30, 10);
    const int idA = a->m_elementId;
    Select({a, b});
    // The request is built while both elements still resolve, because measuring needs them.
    CTransformRequest request = Typed([](CTransformValues& v) { v.x += 7; });
    // The second element leaves its record while its item is still shown.
    std::unique_ptr<CElementInst> gone(m_bottom->GetFrame(1)->GetElements().Unlink(b));
    m_journal.clear();
    EXPECT_FALSE(ApplyTransformValues(request));
    EXPECT_TRUE(m_journal.empty());
    // The first element still resolves, but it must not move either: the change applies to the
    // whole selection or to nothing.
    EXPECT_EQ(Resolve(m_bottom, idA)->m_translateX, 0);
    EXPECT_EQ(gone->m_translateX, 0);
}

TEST_F(TransformValues, SeveralElementsMoveTogetherAndScaleAboutTheUnionsCentre)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 30, 0, 40, 10);
    const int idA = a->m_elementId, idB = b->m_elementId;
    Select({a, b});
    // For several elements x is the left edge of their union. Typing 10 over 0 moves both by 10
    // and keeps the gap between them.
    ASSERT_TRUE(ApplyTransformValues(Typed([](CTransformValues& v) { v.x = 10; })));
    EXPECT_NEAR(Resolve(m_bottom, idA)->m_translateX, 10, 1e-9);
    EXPECT_NEAR(Resolve(m_top, idB)->m_translateX, 10, 1e-9);

    Select({Resolve(m_bottom, idA), Resolve(m_top, idB)});
    ASSERT_TRUE(ApplyTransformValues(Typed([](CTransformValues& v) { v.scaleX = 2; })));
    Select({Resolve(m_bottom, idA), Resolve(m_top, idB)});
    const CTransformValues after = Measure();
    // The union 10..50 doubles about its centre 30.
    EXPECT_NEAR(after.x, -10, 1e-9);
    // The width grows from 40 to 80, 40 units to either side of the centre. Only the x scale was
    // typed, so the height stays at 10.
    EXPECT_NEAR(after.width, 80, 1e-9);
    EXPECT_NEAR(after.height, 10, 1e-9);
}

TEST_F(TransformValues, ColourModesWriteOnlyTheirChannels)
{
    CElementInst* clip = Box(m_bottom, 0, 0, 10, 10);
    // These alpha values have to survive the tint, which is why they differ from the zeros sent in
    // the request below.
    clip->m_color.alphaMultiplier = 50;
    clip->m_color.alphaOffset = 3;
    const int id = clip->m_elementId;
    Select({clip});
    // The transform values are left as measured, so any change that follows comes from the colour
    // mode alone.
    CTransformRequest request = Typed([](CTransformValues&) {});
    request.colorMode = CTransformRequest::ColorTint;
    request.redMultiplier = request.greenMultiplier = request.blueMultiplier = 60;
    request.redOffset = 102;
    request.greenOffset = request.blueOffset = 0;
    request.alphaMultiplier = request.alphaOffset = 0;
    ASSERT_TRUE(ApplyTransformValues(request));
    const CElementInst* e = Resolve(m_bottom, id);
    EXPECT_EQ(e->m_colorEffectOn, 1);
    // The amount of the tint is what the multipliers leave over: 100 - 60 = 40.
    EXPECT_EQ(e->m_color.effectAmount, 40);
    EXPECT_EQ(e->m_color.redOffset, 102);
    EXPECT_EQ(e->m_color.alphaMultiplier, 50);
    EXPECT_EQ(e->m_color.alphaOffset, 3);
    // The same again changes nothing and records nothing.
    Select({Resolve(m_bottom, id)});
    m_journal.clear();
    // The colour already matches the request, so the call returns false and adds no undo step.
    EXPECT_FALSE(ApplyTransformValues(request));
    EXPECT_TRUE(m_journal.empty());
    // Alpha keeps the tint's channels.
    request.colorMode = CTransformRequest::ColorAlpha;
    request.alphaMultiplier = 20;
    Select({Resolve(m_bottom, id)});
    ASSERT_TRUE(ApplyTransformValues(request));
    e = Resolve(m_bottom, id);
    EXPECT_EQ(e->m_color.alphaMultiplier, 20);
    // The request still holds the tint's values, but in alpha mode only the alpha channel is taken
    // from it.
    EXPECT_EQ(e->m_color.redMultiplier, 60);
    // None resets everything.
    request.colorMode = CTransformRequest::ColorNone;
    Select({Resolve(m_bottom, id)});
    ASSERT_TRUE(ApplyTransformValues(request));
    e = Resolve(m_bottom, id);
    EXPECT_EQ(e->m_colorEffectOn, 0);
    // Alpha returns to the neutral 100, not to the 50 the element had before the first change.
    EXPECT_EQ(e->m_color.alphaMultiplier, 100);
    EXPECT_EQ(e->m_color.effectAmount, 0);
}

} // namespace
