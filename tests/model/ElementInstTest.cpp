/*
 * Checks how a placed element is compared, turned into a matrix, built into contours, stored, and
 * searched for symbols. An element refers to its content by kind and id, so the tests that build
 * real shapes, texts or symbols first add them to the movie and then use the id they get back.
 * Building also writes to the element: BuildContours, directly or through GetDisplayItem, fills in
 * the bounds, corners and region groups that later checks read. Contours include the translation,
 * while bounds and corners leave it out.
 */
#include "ArchiveBytes.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "model/text/TextField.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An element with a single reference and default values elsewhere. The id is not looked up here,
// so it may name nothing, as 5 does in the comparison cases.
std::unique_ptr<CElementInst> NewElement(int kind, int id)
{
    auto element = std::make_unique<CElementInst>();
    element->AddRef(kind, id);
    return element;
}

} // namespace

// Adds a fill and a 3-pixel stroke to the two-layer scene, and keeps their ids for the shapes that
// AddBox makes.
class Elements : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the two styles below are added to the movie it sets
        // up.
        ModelTwoLayerScene::SetUp();
        m_fill = m_movie->GetFillStyles().AddSolid(0x0000FF, 100);
        m_line = m_movie->GetLineStyles().FindOrAdd(3.0f, 0, 100);
    }

    // A stroked box shape of the movie; returns its id.
    int AddBox(double l, double t, double r, double b, int lineStyleId = 0)
    {
        auto shape = MakeRectShape(l, t, r, b, m_fill);
        // Zero selects the fixture's own stroke, so a box without a stroke cannot be asked for
        // through this helper.
        shape->m_lineStyleId = lineStyleId ? lineStyleId : m_line;
        // The shape is handed over to the movie; callers keep just its id and refer to it through
        // that.
        return m_movie->AddShape(std::move(shape));
    }

    int m_fill = 0;
    int m_line = 0;
};

// Each case changes one aspect of a clone and compares. Transform numbers count as equal while
// they differ by less than 0.00001: b starts at 0, so setting it to 0.00001 already makes the
// elements unequal, while a d lowered by 0.000009 does not. Names, scripts and translation take no
// part, so equal elements are not interchangeable.
TEST(ElementCompare, EqualityIgnoresPlaceIdsAndItemButNotShapeOfTransform)
{
    struct Case
    {
        const char* what;
        std::function<void(CElementInst&)> change;
        bool equal;
    };
    // A case proves something only if its value differs from the default: the reserved value is
    // set to 0 because a new element holds 1. Note that m_effect is ignored, but the effect amount
    // inside m_color counts.
    const Case cases[] = {
        {"translation", [](CElementInst& e) { e.m_translateX += 50; }, true},
        {"ids", [](CElementInst& e) { e.m_elementId = 99, e.m_sourceElementId = 4; }, true},
        {"reference id", [](CElementInst& e) { e.GetRefs().GetHead()->m_id = 12; }, true},
        {"names and script", [](CElementInst& e) { e.m_instanceName = "x", e.m_instanceScript = "stop();"; }, true},
        {"registration point", [](CElementInst& e) { e.m_registrationY = 3; }, true},
        {"effect", [](CElementInst& e) { e.m_effect.m_kind = 2, e.m_effect.m_value = 1; }, true},
        {"scale x just below", [](CElementInst& e) { e.m_scaleX += 0.000009; }, true},
        {"scale x at tolerance", [](CElementInst& e) { e.m_scaleX += 0.00001; }, false},
        {"scale y", [](CElementInst& e) { e.m_scaleY -= 0.00002; }, false},
        {"a", [](CElementInst& e) { e.m_a += 0.00001; }, false},
        {"b", [](CElementInst& e) { e.m_b += 0.00001; }, false},
        {"c", [](CElementInst& e) { e.m_c -= 0.00001; }, false},
        {"d below", [](CElementInst& e) { e.m_d -= 0.000009; }, true},
        {"pivot y", [](CElementInst& e) { e.m_transformPointY = 0.5; }, false},
        {"matrix on", [](CElementInst& e) { e.m_matrixOn = 1; }, false},
        {"reserved flag", [](CElementInst& e) { e.m_reservedFlag = 1; }, false},
        {"reserved value", [](CElementInst& e) { e.m_reservedValue = 0; }, false},
        {"colour effect on", [](CElementInst& e) { e.m_colorEffectOn = 1; }, false},
        {"alpha offset", [](CElementInst& e) { e.m_color.alphaOffset = 1; }, false},
        {"effect amount", [](CElementInst& e) { e.m_color.effectAmount = 30; }, false},
        {"outline allowance", [](CElementInst& e) { e.m_outlineAllowance = 2; }, false},
        {"bounds", [](CElementInst& e) { e.m_boundsBottomRight.x = 1; }, false},
        {"kind", [](CElementInst& e) { e.GetRefs().GetHead()->m_kind = CElementRef::Graphic; }, false},
    };
    for (const Case& c : cases) {
        auto base = NewElement(CElementRef::MovieClip, 5);
        // Clone returns a raw pointer that the caller owns. Starting from a copy leaves the case's
        // change as the sole difference.
        std::unique_ptr<CElementInst> other(base->Clone());
        c.change(*other);
        EXPECT_EQ(base->IsEqual(*other), c.equal) << c.what;
        // Asked from the other side too, so a comparison that favours the object it is called on
        // shows up.
        EXPECT_EQ(other->IsEqual(*base), c.equal) << c.what;
    }
}

TEST(ElementCompare, ElementsWithoutReferencesMatchNothing)
{
    // A file may hold such an element: every test that looks at the first
    // reference must answer instead of reading through a null pointer.
    CElementInst empty, other;
    auto shown = NewElement(CElementRef::Shape, 1);
    // Two empty elements do not match each other either: a missing first reference means no match,
    // not equality.
    EXPECT_FALSE(empty.IsEqual(other));
    EXPECT_FALSE(empty.IsEqual(*shown));
    EXPECT_FALSE(shown->IsEqual(empty));
    EXPECT_FALSE(empty.IsSameReference(other));
    EXPECT_FALSE(shown->IsSameReference(empty));
    // Zeros for kind and id must not pass as the description of a missing reference.
    EXPECT_FALSE(empty.RefersTo(0, 0));
    EXPECT_FALSE(empty.IsShape());
    CMovieModel movie;
    EXPECT_FALSE(empty.UsesSymbol(0, 0, movie));
}

// The x scale multiplies a and b, the y scale multiplies c and d, and c changes sign. With scales
// 2 and 3, b = 0.25 gives 2 × 0.25 = 0.5, and c = 0.75 gives −(3 × 0.75) = −2.25. The arguments
// are subtracted from the translation, so (10, 20) with (1, 2) gives (9, 18).
TEST(ElementSwfMatrix, ScalesFoldIntoTheCoefficients)
{
    CElementInst fresh;
    const CSwfMatrix m = fresh.GetSwfMatrix(3, 4);
    EXPECT_EQ(m.scaleX, 1);
    EXPECT_EQ(m.scaleY, 1);
    EXPECT_EQ(m.rotateSkew0, 0);
    EXPECT_EQ(m.rotateSkew1, 0);
    EXPECT_EQ(m.translateX, -3);
    EXPECT_EQ(m.translateY, -4);

    CElementInst turned;
    turned.m_scaleX = 2, turned.m_scaleY = 3;
    // The matrix flag is left alone here, yet these coefficients must reach the result.
    turned.m_a = 0.5, turned.m_b = 0.25, turned.m_c = 0.75, turned.m_d = 0.125;
    turned.m_translateX = 10, turned.m_translateY = 20;
    const CSwfMatrix t = turned.GetSwfMatrix(1, 2);
    EXPECT_DOUBLE_EQ(t.scaleX, 1.0);
    EXPECT_DOUBLE_EQ(t.scaleY, 0.375);
    EXPECT_DOUBLE_EQ(t.rotateSkew0, 0.5);
    EXPECT_DOUBLE_EQ(t.rotateSkew1, -2.25);
    EXPECT_DOUBLE_EQ(t.translateX, 9);
    EXPECT_DOUBLE_EQ(t.translateY, 18);
}

TEST_F(Elements, StrokesWidenWithTheTransform)
{
    struct Case
    {
        double sx, sy, a, b, c, d;
        uint8_t matrixOn;
        float width;
    };
    // With both scales at 2 and a plain matrix, k = sqrt((2² + 2²) / 2) = 2, so the 3-pixel stroke
    // becomes 6. Coefficients a = d = 2 with scales of 1 give the same k. For the quarter turn
    // both sums are 1, so k = 1.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 1, 0, 3.0f},
        {2, 2, 1, 0, 0, 1, 0, 6.0f},
        // A quarter turn keeps the width; k = sqrt(((a·sx − c·sy)² + (b·sx + d·sy)²) / 2).
        {1, 1, 0, 1, -1, 0, 1, 3.0f},
        // The stored numbers count even while the matrix is off.
        {1, 1, 2, 0, 0, 2, 0, 6.0f},
    };
    // One shape serves all rows. Widening must therefore happen on the built contours: if it
    // changed the movie's stroke, the third row would start from 6 pixels instead of 3.
    const int shape = AddBox(0, 0, 10, 10);
    for (const Case& c : cases) {
        auto element = NewElement(CElementRef::Shape, shape);
        element->m_scaleX = c.sx, element->m_scaleY = c.sy;
        element->m_a = c.a, element->m_b = c.b, element->m_c = c.c, element->m_d = c.d;
        element->m_matrixOn = c.matrixOn;
        CModelList<CPathContour> contours;
        int allowance = 0;
        // A null result would leave no head contour to read on the next line, so the test stops
        // here.
        ASSERT_NE(element->BuildContours(contours, &allowance), nullptr);
        EXPECT_FLOAT_EQ(contours.GetHead()->m_line.m_width, c.width) << c.sx << " " << c.a;
    }
}

TEST_F(Elements, ContoursFollowScaleMatrixAndTranslation)
{
    // Scale x 2, a quarter turn (x' = −y, y' = x), then the translation.
    auto element = NewElement(CElementRef::Shape, AddBox(1, 2, 5, 4));
    element->m_scaleX = 2;
    element->m_matrixOn = 1;
    element->m_a = 0, element->m_b = 1, element->m_c = 1, element->m_d = 0;
    element->m_translateX = 100, element->m_translateY = 50;
    // The pivot sits on the box's first corner, so it must land on the same stage point as the
    // start of the contour, (98, 52).
    element->m_transformPointX = 1, element->m_transformPointY = 2;
    element->m_colorEffectOn = 1;
    element->m_color.alphaMultiplier = 40;
    // This call builds the contours and fills the element's bounds and corners, so it has to come
    // before the checks on them.
    const std::shared_ptr<CDisplayItem>& item = element->GetDisplayItem();
    const CPathContour* c = item->GetFirstContour();
    ASSERT_NE(c, nullptr);
    // (1, 2) → (2, 2) → (−2, 2) → (98, 52).
    EXPECT_DOUBLE_EQ(c->m_segments.GetHead()->m_view.start.x, 98);
    EXPECT_DOUBLE_EQ(c->m_segments.GetHead()->m_view.start.y, 52);
    // The colour effect travels with each contour as a transform in its chain; the head contour is
    // checked for it here.
    ASSERT_NE(c->GetColorXforms(), nullptr);
    EXPECT_EQ(c->GetColorXforms()->alphaMultiplier, 40);
    // Bounds stay untransformed; the corners carry the transform.
    EXPECT_EQ(element->m_boundsTopLeft.x, 1);
    EXPECT_EQ(element->m_boundsBottomRight.y, 4);
    // The corners run top left, top right, bottom right, bottom left, with scale and matrix
    // applied but no translation. For the second, (5, 2) → (10, 2) → (−2, 10).
    const double cornerX[4] = {-2, -2, -4, -4}, cornerY[4] = {2, 10, 10, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(element->m_cornerX[i], cornerX[i]) << i;
        EXPECT_DOUBLE_EQ(element->m_cornerY[i], cornerY[i]) << i;
    }
    // The item's box is the extent of those four corners, so it too lacks the translation: x from
    // −4 to −2, y from 2 to 10.
    EXPECT_DOUBLE_EQ(item->m_boxLeft, -4);
    EXPECT_DOUBLE_EQ(item->m_boxBottom, 10);
    // The pivot in stage pixels: (1, 2) → (2, 2) → (−2, 2) → (98, 52).
    EXPECT_DOUBLE_EQ(item->m_pivotX, 98);
    EXPECT_DOUBLE_EQ(item->m_pivotY, 52);
    EXPECT_EQ(item->m_matrixOn, 1);
    EXPECT_EQ(item->m_scaleX, 2);
}

TEST_F(Elements, TwoShapesJoinTheirBoundsAndThePlaceholdersStayPut)
{
    const int thin = m_movie->GetLineStyles().FindOrAdd(1.0f, 0, 100);
    auto element = NewElement(CElementRef::Shape, AddBox(0, 0, 10, 10));
    // A second reference on the same element, not a second element. Its box reaches further left
    // and down, but not up or right, so the joined bounds need edges from both shapes.
    element->AddRef(CElementRef::Shape, AddBox(-5, 2, 8, 30, thin));
    element->m_translateX = 7;
    CModelList<CPathContour> contours;
    int allowance = 0;
    element->BuildContours(contours, &allowance);
    EXPECT_EQ(contours.GetCount(), 2);
    // The translation of 7 does not show: −5 and 10 are the shapes' own coordinates.
    EXPECT_EQ(element->m_boundsTopLeft.x, -5);
    EXPECT_EQ(element->m_boundsTopLeft.y, 0);
    EXPECT_EQ(element->m_boundsBottomRight.x, 10);
    EXPECT_EQ(element->m_boundsBottomRight.y, 30);
    // The second shape moved a bound last, so its 1-pixel stroke counts.
    EXPECT_EQ(allowance, 1);
    EXPECT_EQ(element->GetRegionGroups().size(), 2u);

    auto bitmap = NewElement(CElementRef::Bitmap, 4);
    // A translation and a scale are set so that the zero bounds below say something: neither may
    // move or stretch the placeholder's bounds.
    bitmap->m_translateX = 20, bitmap->m_scaleX = 3;
    CModelList<CPathContour> placeholder;
    bitmap->BuildContours(placeholder, &allowance);
    ASSERT_EQ(placeholder.GetCount(), 1);
    EXPECT_EQ(placeholder.GetHead()->m_kind, CElementRef::Bitmap);
    EXPECT_EQ(placeholder.GetHead()->m_id, 4);
    EXPECT_TRUE(bitmap->m_boundsTopLeft.IsEqual(CPointD()));
    EXPECT_TRUE(bitmap->m_boundsBottomRight.IsEqual(CPointD()));
    EXPECT_TRUE(bitmap->GetRegionGroups().empty());
}

TEST_F(Elements, ASymbolShownInsideItselfEndsTheBuild)
{
    CTimelineModel* a = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    CTimelineModel* b = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    // The bounds are measured from the registration point. With it at the origin, the box's right
    // edge of 4 comes out as 4.
    a->m_registrationX = a->m_registrationY = 0;
    PlaceShape(*a->GetLayers().GetHead()->GetFrame(1), AddBox(0, 0, 4, 4));
    a->GetLayers().GetHead()->GetFrame(1)->AddElement(NewElement(CElementRef::Graphic, b->m_id));
    // This closes the circle: a shows b and b shows a. The build has to notice a symbol that is
    // already being built, or it would recurse until the stack runs out.
    b->GetLayers().GetHead()->GetFrame(1)->AddElement(NewElement(CElementRef::Graphic, a->m_id));
    auto instance = NewElement(CElementRef::Graphic, a->m_id);
    const std::shared_ptr<CDisplayItem>& item = instance->GetDisplayItem();
    EXPECT_GE(item->m_contours.GetCount(), 1);
    EXPECT_EQ(instance->m_boundsBottomRight.x, 4);
}

TEST(ElementRecord, MatchesTheHandMadeRecord)
{
    auto element = NewElement(CElementRef::Shape, 7);
    element->m_layerId = 2, element->m_frameNumber = 1, element->m_elementId = 3;
    element->m_instanceName = "a";
    element->m_matrixOn = 1;
    element->m_scaleX = 2;
    element->m_translateX = 10;
    // Marked valid to show that the mark does not survive loading: the element read back must
    // report its display as not valid.
    element->SetDisplayValid();
    const Bytes fixture = ReadHexFixture(TestDataPath("model/element_record.hex"));
    // The whole record is compared, so the defaults of fields not set above are pinned along with
    // the order and size of the fields. Changing any of them breaks this check.
    EXPECT_EQ(StoreBytes(*element), fixture);

    CElementInst read;
    LoadBytes(read, fixture);
    EXPECT_FALSE(read.IsDisplayValid());
    EXPECT_EQ(read.m_instanceName, "a");
    EXPECT_EQ(read.m_scaleX, 2);
    // The point was not set above, so −1 is the value that stands for no guide; DetachGuide goes
    // back to it.
    EXPECT_EQ(read.m_guidePointY, -1.0);
    EXPECT_TRUE(read.RefersTo(CElementRef::Shape, 7));
    EXPECT_TRUE(read.m_effect.IsEqual(CEffectSettings()));
    EXPECT_EQ(read.m_reservedValue, 1);
}

TEST(ElementRecord, EveryFieldSurvivesACloneAndARoundTrip)
{
    auto element = NewElement(CElementRef::MovieClip, 9);
    // A shape held by the reference itself instead of the movie. It has a part and a curve, so
    // cloning and storing must follow the whole chain.
    auto privateShape = std::make_unique<CShapeModel>();
    privateShape->AddPart(std::make_unique<CShapePart>())->AddEdge(CShapeEdge::NewCurve(1, 2, 3, 4));
    element->AddRef(CElementRef::Shape, 2)->m_privateShape = std::move(privateShape);
    element->m_reservedNumber = 11, element->m_instanceScript = "onClipEvent(load){}";
    element->m_sourceElementId = 8, element->m_guideAttached = 1, element->m_guideLayerId = 4;
    element->m_guideFrame = 6, element->m_guideElementId = 12, element->m_guidePointX = 3.5;
    element->m_itemName = "Clip", element->m_reservedFlag = 1, element->m_scaleY = 0.5, element->m_c = -0.25;
    element->m_registrationX = 7, element->m_transformPointY = -10, element->m_colorEffectOn = 1;
    element->m_color.blueOffset = -30, element->m_color.effectAmount = 45, element->m_reservedValue = 0;
    element->m_cornerY[2] = 8.5, element->m_boundsTopLeft = CPointD(-1, -2), element->m_outlineAllowance = 3;
    element->m_linkage.Set(CLinkageInfo::Export, "id", "", "Cls", 1);
    element->m_effect = CEffectSettings(3, 1);
    element->m_effect.m_p7 = 2.5f;
    // The gradient hangs on an owning pointer, so Clone has to copy what it points to, not the
    // pointer.
    element->m_effect.m_gradient = std::make_unique<CGradientDef>();
    const CGradientStop stops[] = {{0, 0x64000000}, {255, 0x64FFFFFF}};
    element->m_effect.m_gradient->SetStops(2, stops);

    // Stored bytes are the yardstick because IsEqual ignores much of what is set above, such as
    // the script, the ids and the registration point.
    const Bytes bytes = StoreBytes(*element);
    std::unique_ptr<CElementInst> clone(element->Clone());
    EXPECT_EQ(StoreBytes(*clone), bytes);
    CElementInst read;
    LoadBytes(read, bytes);
    EXPECT_EQ(StoreBytes(read), bytes);
    EXPECT_TRUE(read.IsEqual(*element));
    EXPECT_TRUE(read.m_effect.IsEqual(element->m_effect));
    ASSERT_EQ(read.GetRefs().GetCount(), 2);
    EXPECT_NE(read.GetRefs().GetTail()->m_privateShape, nullptr);

    CElementInst none;
    none.m_elementId = 5;
    // The shortest record bounds the element counts a reader accepts.
    const Bytes shortest = StoreBytes(none);
    // The element has no references and its texts are left at their defaults. A new field in the
    // record lengthens it, and MinRecordBytes must then change too.
    EXPECT_EQ(shortest.size(), CElementInst::MinRecordBytes);
    CElementInst readNone;
    LoadBytes(readNone, shortest);
    EXPECT_TRUE(readNone.GetRefs().IsEmpty());
    EXPECT_EQ(readNone.m_elementId, 5);
}

// DetachGuide must clear the attachment and its ids, put the point back to −1, and mark the
// display as not valid so that it is built anew. The ids are checked as a sum: 3 + 5 + 8 = 16
// before, 0 after.
TEST(ElementGuide, DetachingForgetsTheGuideAndTheDisplay)
{
    CElementInst element;
    element.m_guideAttached = 1, element.m_guideLayerId = 3, element.m_guideFrame = 5, element.m_guideElementId = 8;
    element.m_guidePointX = element.m_guidePointY = 12;
    element.SetDisplayValid();
    element.DetachGuide();
    EXPECT_FALSE(element.IsGuideAttached());
    EXPECT_EQ(element.m_guideLayerId + element.m_guideFrame + element.m_guideElementId, 0);
    EXPECT_EQ(element.m_guidePointX, -1.0);
    EXPECT_EQ(element.m_guidePointY, -1.0);
    EXPECT_FALSE(element.IsDisplayValid());
}

TEST_F(Elements, SymbolUseLooksThroughNestedSymbolsAndSurvivesEmptyElements)
{
    CTimelineModel* inner = m_movie->NewTimeline(CTimelineModel::MovieClip, "");
    CTimelineModel* outer = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    CFrameModel* outerFrame = outer->GetLayers().GetHead()->GetFrame(1);
    // An element without references, as a file may hold, on the way.
    outerFrame->GetElements().Append(new CElementInst);
    outerFrame->AddElement(NewElement(CElementRef::MovieClip, inner->m_id));
    // Gives the library one symbol, so that the lookup for an empty element further down has
    // something to compare with.
    m_movie->AddLibrarySymbol(NewElement(CElementRef::MovieClip, inner->m_id));

    auto instance = NewElement(CElementRef::Graphic, outer->m_id);
    // An instance counts as using the symbol it refers to directly; the next check has to go
    // through the frames of outer.
    EXPECT_TRUE(instance->UsesSymbol(CElementRef::Graphic, outer->m_id, *m_movie));
    EXPECT_TRUE(instance->UsesSymbol(CElementRef::MovieClip, inner->m_id, *m_movie));
    // The id matches but the kind does not: both are needed to name a symbol.
    EXPECT_FALSE(instance->UsesSymbol(CElementRef::Shape, inner->m_id, *m_movie));
    EXPECT_FALSE(NewElement(CElementRef::Shape, 1)->UsesSymbol(CElementRef::MovieClip, inner->m_id, *m_movie));

    CElementInst empty;
    EXPECT_EQ(m_movie->FindLibrarySymbolFor(empty), nullptr);
    // The frame does hold an element without references, but such elements match nothing, so it is
    // not found.
    EXPECT_FALSE(outer->ContainsElement(empty));
    EXPECT_TRUE(outer->ContainsSymbol(CElementRef::MovieClip, inner->m_id, *m_movie));
    // Its display item is empty, not a crash.
    EXPECT_TRUE(empty.GetDisplayItem()->m_contours.IsEmpty());
}

TEST_F(Elements, TextsDrawTheirGlyphsPlacedByTheElement)
{
    auto ownedText = std::make_unique<CTextField>();
    // Ownership moves to the movie below, so this plain pointer is kept for building the text's
    // own contours later.
    CTextField* text = ownedText.get();
    text->m_right = 30, text->m_bottom = 20;
    CTextGlyph* glyph = text->GetGlyphs().Append(new CTextGlyph("Sans", 12));
    glyph->m_character[0] = 'a';
    glyph->m_cubicPoints = {CPointD(2, 2), CPointD(8, 2), CPointD(8, 8), CPointD(2, 2)};
    // One kind for each point above, in the same order. The last point returns to the first and
    // carries the close flag, which makes the outline a triangle.
    glyph->m_cubicKinds = {kGlyphPointMove, kGlyphPointLine, kGlyphPointLine, kGlyphPointLine | kGlyphPointClose};
    auto element = NewElement(CElementRef::Text, m_movie->AddText(std::move(ownedText)));
    element->m_scaleX = 2;
    element->m_translateX = 100;
    element->m_colorEffectOn = 1;

    CModelList<CPathContour> glyphs;
    CModelList<CPathContour> placed;
    int allowance = 0;
    // The text's own contours serve as the reference, so the checks hold wherever the text puts
    // its glyphs: x must become 2x + 100, and y must stay.
    text->BuildContours(glyphs);
    ASSERT_NE(element->BuildContours(placed, &allowance), nullptr);
    ASSERT_EQ(placed.GetCount(), glyphs.GetCount());
    const CPathContour* c = placed.GetHead();
    EXPECT_EQ(c->m_kind, CPathContour::TextGlyph);
    const CPointD& from = glyphs.GetHead()->m_segments.GetHead()->m_view.start;
    EXPECT_DOUBLE_EQ(c->m_segments.GetHead()->m_view.start.x, 2 * from.x + 100);
    EXPECT_DOUBLE_EQ(c->m_segments.GetHead()->m_view.start.y, from.y);
    // Switching the colour effect on is enough to attach a transform, even with its values left at
    // their defaults.
    EXPECT_NE(c->GetColorXforms(), nullptr);
    EXPECT_EQ(element->m_boundsBottomRight.x, 30);
    EXPECT_EQ(element->m_boundsBottomRight.y, 20);
    // Corner 1 is the top right: the text's width of 30 times the x scale of 2, without the
    // translation of 100.
    EXPECT_EQ(element->m_cornerX[1], 60);
    EXPECT_EQ(element->GetRegionGroups().size(), 1u);
}
