// Glyph outlines as filled shapes: the parts, edges and fill slots of the
// outline builder, and the graphic symbol placed for one glyph of a text.

#include "EditingFixture.h"

#include "editing/OutlineElements.h"
#include "editing/ShapeBuilders.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextGlyph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint8_t M = kGlyphPointMove;
constexpr uint8_t L = kGlyphPointLine;
constexpr uint8_t LC = kGlyphPointLine | kGlyphPointClose;
constexpr uint8_t Q = kGlyphPointBezier;
constexpr uint8_t QC = kGlyphPointBezier | kGlyphPointClose;
constexpr int kFill = 7;

struct ContourPoint
{
    double x, y;
    uint8_t kind;
};

// A closed square contour from (x, y), clockwise on screen, or the other
// way round.
std::vector<ContourPoint> Square(double x, double y, double size, bool clockwise = true)
{
    if (clockwise)
        return {{x, y, M}, {x + size, y, L}, {x + size, y + size, L}, {x, y + size, L}, {x, y, LC}};
    return {{x, y, M}, {x, y + size, L}, {x + size, y + size, L}, {x + size, y, L}, {x, y, LC}};
}

std::vector<ContourPoint> Join(std::vector<std::vector<ContourPoint>> contours)
{
    std::vector<ContourPoint> all;
    for (const auto& c : contours)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

std::unique_ptr<CShapeModel> Build(const std::vector<ContourPoint>& outline)
{
    std::vector<CPointD> points;
    std::vector<uint8_t> kinds;
    for (const ContourPoint& p : outline) {
        points.emplace_back(p.x, p.y);
        kinds.push_back(p.kind);
    }
    return std::unique_ptr<CShapeModel>(BuildOutlineShape(CentredShapeBox(40, 40), 3, kFill, int(points.size()),
                                                          points.data(), kinds.data()));
}

// Each part's two fill slots, "first/second" with the fill as F, as
// "0/F 0/F".
std::string Slots(const CShapeModel& shape, int fill = kFill)
{
    std::string text;
    for (const CShapePart* part = shape.GetParts().GetHead(); part; part = part->GetNext()) {
        const auto slot = [fill](int id) { return id == fill ? std::string("F") : std::to_string(id); };
        text += (text.empty() ? "" : " ") + slot(part->m_reserved[0]) + "/" + slot(part->m_reserved[1]);
    }
    return text;
}

TEST(OutlineShape, EachContourIsAFilledPartWhoseSlotsFollowTheNesting)
{
    const struct
    {
        const char* name;
        std::vector<ContourPoint> outline;
        const char* fillSlots;
    } cases[] = {
        {"a square", Square(0, 0, 10), "0/F"},
        {"a square with a hole after it", Join({Square(0, 0, 30), Square(10, 10, 10, false)}), "0/F F/0"},
        {"a hole before its square", Join({Square(10, 10, 10, false), Square(0, 0, 30)}), "F/0 0/F"},
        {"two squares apart", Join({Square(0, 0, 10), Square(20, 0, 10)}), "0/F 0/F"},
        {"two squares that overlap", Join({Square(0, 0, 10), Square(5, 5, 10)}), "0/F 0/F"},
        // Only pairs are compared: the third part is the odd one out.
        {"a square with two holes", Join({Square(0, 0, 40), Square(5, 5, 10, false), Square(25, 25, 10, false)}),
         "0/F F/0 0/F"},
        // Compared at whole pixels, a sliver narrower than one would vanish
        // and pass for a hole.
        {"a thin sliver beside", Join({Square(0, 0, 30), {{40, 10, M}, {40.4, 10, L}, {40.4, 20, L}, {40, 10, LC}}}),
         "0/F 0/F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = Build(c.outline);
        EXPECT_EQ(Slots(*shape), c.fillSlots);
        EXPECT_EQ(shape->m_oneGroup, 1) << "the parts fill as one";
        EXPECT_EQ(shape->m_fillStyleId, kFill);
        EXPECT_EQ(shape->m_lineStyleId, 3);
        // Every point after its contour's start is the end of one edge.
        int edges = 0;
        for (const CShapePart* part = shape->GetParts().GetHead(); part; part = part->GetNext()) {
            EXPECT_TRUE(part->IsFilled());
            edges += part->GetEdges().GetCount();
        }
        EXPECT_EQ(edges + shape->GetParts().GetCount(), int(c.outline.size()));
    }
}

TEST(OutlineShape, PointKindsMakeLinesAndCurvesWithTheOutlinesOwnFlags)
{
    // A move, a level line, a quadratic control with its end, a closing
    // control (it ends on itself and takes the point after it), a line that
    // keeps its y but not its x, and a kind that draws nothing.
    const auto shape = Build({{0, 0, M},
                              {10, 0, L},
                              {15, 5, Q},
                              {10, 10, L},
                              {5, 12, QC},
                              {99, 99, L},
                              {0, 12, L},
                              {50, 50, 0},
                              {0, 0, LC}});
    ASSERT_EQ(shape->GetParts().GetCount(), 1);
    const CShapePart& part = *shape->GetParts().GetHead();
    std::vector<std::string> edges;
    for (const CShapeEdge* e = part.GetEdges().GetHead(); e; e = e->GetNext()) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %g,%g %g,%g axis %d vertical %d", e->IsStraight() ? "line" : "curve",
                      e->m_control.x, e->m_control.y, e->m_anchor.x, e->m_anchor.y, e->m_axisAligned, e->m_vertical);
        edges.push_back(text);
    }
    EXPECT_EQ(edges, (std::vector<std::string>{
                         "line 10,0 10,0 axis 0 vertical 0",
                         "curve 15,5 10,10 axis 1 vertical 0",
                         "curve 5,12 5,12 axis 1 vertical 0",
                         "line 0,12 0,12 axis 0 vertical 0",
                         "line 0,0 0,0 axis 1 vertical 1",
                     }));
}

TEST(OutlineShape, AClosingControlNeverSwallowsTheNextContour)
{
    const auto shape = Build({{0, 0, M}, {10, 0, L}, {5, 10, QC}, {20, 0, M}, {30, 0, L}, {25, 10, LC}});
    ASSERT_EQ(shape->GetParts().GetCount(), 2);
    EXPECT_EQ(shape->GetParts().GetHead()->GetNext()->m_start.x, 20);
}

// One glyph of a text, as the text keeps it: outline points relative to the
// glyph's origin (its position plus its outline offsets).
class OutlineElement : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_movie = m_document->GetMovie();
        m_glyph = std::make_unique<CTextGlyph>("Liberation Sans", 20);
        m_glyph->m_character[0] = 'o';
        m_glyph->m_color = 0x3366CC;
        m_glyph->m_x = 5;
        m_glyph->m_y = 7;
        m_glyph->m_offsetX = 1;
        m_glyph->m_offsetY = 2;
        // A 10 by 12 box from (0, 0) with a hole.
        const std::vector<ContourPoint> outline = Join({Square(0, 0, 10), Square(3, 3, 4, false)});
        for (const ContourPoint& p : outline) {
            m_glyph->m_quadPoints.emplace_back(p.x, p.y);
            m_glyph->m_quadKinds.push_back(p.kind);
        }
        m_glyph->m_quadPoints[2].y = m_glyph->m_quadPoints[3].y = 12;
    }
    CFrameModel* Frame() const
    {
        return m_movie->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    }
    // The shape inside the graphic symbol the element shows; null for none.
    const CShapeModel* GraphicShape(const CElementInst& element) const
    {
        const CTimelineModel* symbol = m_movie->FindTimeline(CTimelineModel::Graphic, element.GetFirstRef()->m_id);
        const CLayerModel* layer = symbol ? symbol->GetLayers().GetHead() : nullptr;
        const CFrameModel* frame = layer ? layer->GetFrame(1) : nullptr;
        const CElementInst* content = frame ? frame->GetElements().GetHead() : nullptr;
        return content && content->GetKind() == CElementRef::Shape ? m_movie->FindShape(content->GetFirstRef()->m_id)
                                                                    : nullptr;
    }
    int Counts() const
    {
        return m_movie->GetShapes().GetCount() * 10000 + m_movie->GetLibrarySymbols().GetCount() * 100
            + Frame()->GetElementCount();
    }

    CMovieModel* m_movie = nullptr;
    std::unique_ptr<CTextGlyph> m_glyph;
    CElementInst m_text;
};

TEST_F(OutlineElement, GlyphsWithoutOutlineMakeNothing)
{
    const int before = Counts();
    CTextGlyph breakGlyph("Liberation Sans", 20);
    breakGlyph.m_glyphKind = CTextGlyph::ParagraphBreak;
    breakGlyph.m_character[0] = CTextGlyph::ParagraphBreakChar;
    breakGlyph.m_quadPoints = m_glyph->m_quadPoints;
    breakGlyph.m_quadKinds = m_glyph->m_quadKinds;
    CTextGlyph space("Liberation Sans", 20);
    space.m_character[0] = ' ';
    space.m_quadPoints = m_glyph->m_quadPoints;
    space.m_quadKinds = m_glyph->m_quadKinds;
    CTextGlyph empty("Liberation Sans", 20);
    empty.m_character[0] = 'x';
    for (const CTextGlyph* g : {&breakGlyph, &space, &empty})
        EXPECT_EQ(AddOutlineElement(*g, m_text, 0, 0, *Frame()), nullptr) << g->m_character[0];
    EXPECT_EQ(Counts(), before) << "nothing stored, nothing placed";
}

TEST_F(OutlineElement, TheGlyphBecomesAGraphicWhereItShowedInTheTransformedText)
{
    // Scaled, then turned a quarter clockwise (y downwards), then moved.
    m_text.m_scaleX = 2;
    m_text.m_scaleY = 0.5;
    m_text.m_matrixOn = 1;
    m_text.m_a = 0, m_text.m_b = 1, m_text.m_c = 1, m_text.m_d = 0;
    m_text.m_translateX = 100;
    m_text.m_translateY = 200;
    CElementInst* placed = AddOutlineElement(*m_glyph, m_text, m_text.m_translateX, m_text.m_translateY, *Frame());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetKind(), CElementRef::Graphic);
    EXPECT_EQ(Frame()->GetElements().GetHead(), placed);
    // The glyph's centre in the text is (5 + 1 + 5, 7 + 2 + 6) = (11, 15):
    // scaled (22, 7.5), turned (-7.5, 22), moved.
    EXPECT_DOUBLE_EQ(placed->m_translateX, 92.5);
    EXPECT_DOUBLE_EQ(placed->m_translateY, 222);
    EXPECT_EQ(placed->m_matrixOn, 1);
    EXPECT_EQ(placed->m_scaleX, 2);
    EXPECT_EQ(placed->m_scaleY, 0.5);
    EXPECT_EQ(placed->m_c, 1);

    // The symbol holds the outline centred on its registration point, in the
    // glyph's opaque colour with a hairline of it.
    const CTimelineModel* symbol = m_movie->FindTimeline(CTimelineModel::Graphic, placed->GetFirstRef()->m_id);
    ASSERT_NE(symbol, nullptr);
    const CElementInst* content = symbol->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetKind(), CElementRef::Shape);
    EXPECT_EQ(content->m_translateX, 2000);
    EXPECT_EQ(content->m_translateY, 2000);
    const CShapeModel* shape = m_movie->FindShape(content->GetFirstRef()->m_id);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_left, -5);
    EXPECT_EQ(shape->m_top, -6);
    EXPECT_TRUE(shape->GetParts().GetHead()->m_start.IsEqual(CPointD(-5, -6)));
    EXPECT_EQ(Slots(*shape, shape->m_fillStyleId), "0/F F/0") << "the hole";
    const CFillStyle* fill = m_movie->GetFillStyles().Find(shape->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_type, CFillStyle::Solid);
    EXPECT_EQ(fill->m_color & 0xFFFFFF, 0x3366CC);
    const CLineStyle* line = m_movie->GetLineStyles().Find(shape->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_width, 0);
    EXPECT_EQ(line->m_color & 0xFFFFFF, 0x3366CC);
}

// A hairline of the glyph's colour (as an imported movie holds one) is not
// the outline's line: the glyph keeps no line, and its letters no outline.
TEST_F(OutlineElement, AHairlineOfTheGlyphsColourIsNotItsLine)
{
    const int hairline = m_movie->GetLineStyles().Add(CLineStyle::HairlineWidth, 0x3366CC, 100);
    const CElementInst* placed = AddOutlineElement(*m_glyph, m_text, 0, 0, *Frame());
    ASSERT_NE(placed, nullptr);
    const CShapeModel* shape = GraphicShape(*placed);
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(shape->m_lineStyleId, hairline);
    const CLineStyle* line = m_movie->GetLineStyles().Find(shape->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_width, 0);
    EXPECT_EQ(line->m_color, 0x643366CC);
}

// Sub- and superscript glyphs show at half size: the graphic is halved, the
// text's own glyph keeps its points for its other instances and for undo.
TEST_F(OutlineElement, ASubscriptGlyphIsHalvedInItsGraphicOnly)
{
    for (int position : {CTextGlyph::Subscript, CTextGlyph::Superscript}) {
        SCOPED_TRACE(position);
        m_glyph->m_charPosition = position;
        const std::vector<CPointD> kept = m_glyph->m_quadPoints;
        CElementInst* placed = AddOutlineElement(*m_glyph, m_text, 0, 0, *Frame());
        ASSERT_NE(placed, nullptr);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(m_glyph->m_quadPoints[i].IsEqual(kept[i])) << i;
        // Halved about the glyph's origin: centre (1 + 2.5, 2 + 3) moved by
        // the position (5, 7).
        EXPECT_DOUBLE_EQ(placed->m_translateX, 8.5);
        EXPECT_DOUBLE_EQ(placed->m_translateY, 12);
        const CShapeModel* shape = GraphicShape(*placed);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->m_right - shape->m_left, 5);
        EXPECT_EQ(shape->m_bottom - shape->m_top, 6);
    }
}

} // namespace
