// Shapes and their fill and line styles in the description.

#include "BuilderFixtures.h"

#include "model/movie/BitmapItem.h"
#include "model/effects/EffectOutput.h"
#include "model/geometry/ShapeModel.h"
#include "swf/export/MovieBuilder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Checks how CMovieBuilder turns a shape of the model into a shape record with its points, style
// changes, and fill and line records. The tests put styles in the fixture's movie, give the shape
// their ids, add parts with edges, then call BuildShape and read the record back. The styles have
// to exist before BuildShape, which finds them by id. Positions go in as pixels and come out as
// twips, 20 to the pixel.
std::unique_ptr<CShapePart> PartFrom(double x, double y, bool filled)
{
    auto part = std::make_unique<CShapePart>();
    part->m_start = CPointD(x, y);
    part->m_filled = filled ? 1 : 0;
    return part;
}

std::vector<int> Kinds(const CShapeDesc& shape)
{
    std::vector<int> kinds;
    for (const CPathPointDesc& point : shape.m_points)
        kinds.push_back(point.m_kind);
    return kinds;
}

} // namespace

TEST_F(BuilderTest, PartsShareStyleRecordsAndPathsCloseOnlyWhenFilledAndOpen)
{
    CShapeModel shape;
    // The high byte is the opacity in percent: 0x32 is 50, and 50 * 255 / 100 truncates to the
    // alpha 127 checked below.
    shape.m_fillStyleId = SolidFill(0x32336699);
    shape.m_lineStyleId = Line(1.0f, 0x64102030);
    // A closed triangle, an open filled path, an unfilled path with a curve
    // and a move-to inside it.
    CShapePart* triangle = shape.AddPart(PartFrom(0, 0, true));
    triangle->AddEdge(CShapeEdge::NewLine(0, 0, 10, 0));
    triangle->AddEdge(CShapeEdge::NewLine(10, 0, 5, 8));
    triangle->AddEdge(CShapeEdge::NewLine(5, 8, 0, 0));
    CShapePart* open = shape.AddPart(PartFrom(20, 0, true));
    open->AddEdge(CShapeEdge::NewLine(20, 0, 30, 0));
    open->AddEdge(CShapeEdge::NewLine(30, 0, 30, 10));
    // Unfilled, so the builder leaves the path open although it ends away from its start.
    CShapePart* curve = shape.AddPart(PartFrom(40, 0, false));
    curve->AddEdge(CShapeEdge::NewCurve(45, -5, 50, 0));
    curve->AddEdge(CShapeEdge::NewMoveTo(60, 0));
    curve->AddEdge(CShapeEdge::NewLine(60, 0, 70, 0.55));

    CMovieBuilder builder(m_movie.get(), nullptr);
    const auto record = builder.BuildShape(shape, nullptr);
    // One record serves three parts: the styles belong to the shape, and the parts refer to them
    // by index.
    ASSERT_EQ(record->m_fillStyles.size(), 1u);
    ASSERT_EQ(record->m_lineStyles.size(), 1u);
    EXPECT_EQ(record->m_lineStyles[0].m_width, 20);
    EXPECT_EQ(record->m_lineStyles[0].m_red, 0x30);
    EXPECT_EQ(record->m_lineStyles[0].m_blue, 0x10);
    EXPECT_EQ(record->m_lineStyles[0].m_alpha, 255);
    EXPECT_EQ(record->m_fillStyles[0].m_alpha, 127);
    ASSERT_EQ(record->m_styleChanges.size(), 3u);
    for (const CStyleChangeDesc& change : record->m_styleChanges) {
        // Indices count from 1, and 0 means no style. The unfilled part names the fill as well, so
        // in the record only its missing closing point sets it apart.
        EXPECT_EQ(change.m_lineStyle, 1);
        EXPECT_EQ(change.m_fillStyle0, 0);
        EXPECT_EQ(change.m_fillStyle1, 1);
    }
    // Kind 1 is a move, 4 a curve's control point and 0 the end of a line or curve. Each part
    // opens with a move to its m_start, so the three parts begin at points 0, 4 and 8.
    const std::vector<int> expected = {1, 0, 0, 0,       // triangle: no closing point
                                       1, 0, 0, 0,       // open filled: closed back
                                       1, 4, 0, 1, 0};   // curve, move-to, line
    EXPECT_EQ(Kinds(*record), expected);
    EXPECT_EQ(record->m_points[0].m_styleChange, 1);
    EXPECT_EQ(record->m_points[4].m_styleChange, 2);
    EXPECT_EQ(record->m_points[8].m_styleChange, 3);
    EXPECT_EQ(record->m_points[7].m_x, 400);   // the closing point is the start
    // The move-to inside the third part brings no style change of its own; the one set at point 8
    // still holds.
    EXPECT_EQ(record->m_points[11].m_styleChange, 0);
    EXPECT_EQ(record->m_points[12].m_y, 11);   // 0.55 px truncated to twips
}

// A hairline goes out of width 0, as files hold it; a line turned off
// (width 0) does not.
TEST_F(BuilderTest, LinesTooThinForATwipAreLeftOutButHairlines)
{
    // Widths are cut to whole twips: 0.04 px is 0.8 twip, becomes 0 and gets no record, while 0.05
    // px is just one twip and stays. The index is the line style the path must name.
    const struct { float width; size_t records; uint16_t index; } cases[] = {
        {0.04f, 0, 0}, {0.0f, 0, 0}, {CLineStyle::HairlineWidth, 1, 1}, {0.05f, 1, 1}, {1.0f, 1, 1}, {2.5f, 1, 1}};
    for (const auto& c : cases) {
        CShapeModel shape;
        shape.m_lineStyleId = Line(c.width);
        shape.AddPart(PartFrom(0, 0, false))->AddEdge(CShapeEdge::NewLine(0, 0, 5, 5));
        CMovieBuilder builder(m_movie.get(), nullptr);
        const auto record = builder.BuildShape(shape, nullptr);
        // Has to end the test on a wrong count, because m_lineStyles[0] is read below.
        ASSERT_EQ(record->m_lineStyles.size(), c.records) << c.width;
        // The path is written even when its line is left out, and then names line style 0.
        EXPECT_EQ(record->m_styleChanges[0].m_lineStyle, c.index) << c.width;
        if (c.records) {
            EXPECT_EQ(record->m_lineStyles[0].m_width, uint16_t(c.width * 20)) << c.width;
        }
    }
}

TEST_F(BuilderTest, FillRecordsTakeTheirTypeColourAndMatrix)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const int bitmap = m_movie->AddBitmap(CreateBitmapItemFromImage(picture));
    // Unlike id 99 below, this id belongs to a bitmap of the movie, but one without pixels. Both
    // must end as solid fills.
    const int empty = m_movie->AddBitmap(std::make_unique<CBitmapItem>());
    const CGradientStop stops[] = {{0, 0x64FF0000}, {255, 0x320000FF}};

    struct Case
    {
        const char* name;
        int modelType;
        int color;
        // The sign picks the kind of bitmap fill: a negative id repeats the picture, a positive
        // one stretches it over the shape's box.
        int bitmapId;
        uint8_t type;
        float scaleX, skew0, skew1, scaleY;
        int translateX, translateY;
        uint8_t alpha;
    };
    // The shape: a 100 x 50 box, fill centre (50, 25), second point 100 px
    // right of it, radial radii 80 and 40, rotated 90 degrees.
    const int solid = CFillStyle::Solid;
    const int bitmapType = CFillStyle::Bitmap;
    // A gradient reaches 16384 units to each side of its centre. Linear: 100 px is 2000 twips, and
    // 2000 / 16384 = 0.1220703125. Radial: 1600 / 16384 and 800 / 16384, moved into the skews by
    // the quarter turn. Repeating bitmap: 20 twips a pixel, centred, so x is (50 - 40 / 2) * 20 =
    // 600. Clipped bitmap: 2000 twips over 40 pixels gives 50.
    const Case cases[] = {
        {"opaque solid", solid, 0x64000000, 0, kFillSolid, 1, 0, 0, 1, 0, 0, 255},
        {"half solid", solid, 0x32000000, 0, kFillSolid, 1, 0, 0, 1, 0, 0, 127},
        {"clear solid", solid, 0x00000000, 0, kFillSolid, 1, 0, 0, 1, 0, 0, 0},
        {"linear", CFillStyle::LinearGradient, 0, 0, kFillLinearGradient, 0.1220703125f, 0, 0, 0.1220703125f, 1000,
         500, 255},
        {"radial", CFillStyle::RadialGradient, 0, 0, kFillRadialGradient, 0, 0.09765625f, -0.048828125f, 0, 1000, 500,
         255},
        {"repeating bitmap", bitmapType, 0x64123456, -bitmap, kFillRepeatingBitmap, 20, 0, 0, 20, 600, 300, 255},
        {"clipped bitmap", bitmapType, 0x64123456, bitmap, kFillClippedBitmap, 50, 0, 0, 50, 0, 0, 255},
        {"missing bitmap", bitmapType, 0x64123456, 99, kFillSolid, 1, 0, 0, 1, 0, 0, 255},
        {"bitmap without pixels", bitmapType, 0x64123456, empty, kFillSolid, 1, 0, 0, 1, 0, 0, 255},
    };
    for (const Case& c : cases) {
        CShapeModel shape;
        shape.m_right = 100;
        shape.m_bottom = 50;
        shape.m_fillGeometry.centre = CPointD(50, 25);
        // The linear gradient takes its direction and length from this point and not from the
        // rotation, so its expected matrix has no skew.
        shape.m_fillGeometry.second = CPointD(150, 25);
        shape.m_fillGeometry.ellipseX[8] = 80;
        shape.m_fillGeometry.ellipseY[12] = 40;
        shape.m_fillGeometry.rotation = 15708;   // pi / 2 in 1/10000 radian
        auto style = std::make_unique<CFillStyle>();
        style->m_type = c.modelType;
        style->m_color = c.color;
        style->m_bitmapId = c.bitmapId;
        style->m_gradient.SetStops(2, stops);
        shape.m_fillStyleId = m_movie->GetFillStyles().Add(std::move(style));
        shape.AddPart(PartFrom(0, 0, true))->AddEdge(CShapeEdge::NewLine(0, 0, 100, 50));

        CMovieBuilder builder(m_movie.get(), nullptr);
        const auto record = builder.BuildShape(shape, nullptr);
        ASSERT_EQ(record->m_fillStyles.size(), 1u) << c.name;
        const CFillStyleDesc& fill = record->m_fillStyles[0];
        EXPECT_EQ(fill.m_fillType, c.type) << c.name;
        EXPECT_EQ(fill.m_alpha, c.alpha) << c.name;
        // Compared with a tolerance because 15708 / 10000 only comes near pi / 2: its cosine is
        // about -0.000004, not 0.
        EXPECT_NEAR(fill.m_matrix.m_scaleX, c.scaleX, 1e-4) << c.name;
        EXPECT_NEAR(fill.m_matrix.m_rotateSkew0, c.skew0, 1e-4) << c.name;
        EXPECT_NEAR(fill.m_matrix.m_rotateSkew1, c.skew1, 1e-4) << c.name;
        EXPECT_NEAR(fill.m_matrix.m_scaleY, c.scaleY, 1e-4) << c.name;
        EXPECT_EQ(fill.m_matrix.m_translateX, c.translateX) << c.name;
        EXPECT_EQ(fill.m_matrix.m_translateY, c.translateY) << c.name;
        const bool isBitmap = c.type == kFillRepeatingBitmap || c.type == kFillClippedBitmap;
        // The record holds the number the builder gave the picture, 1 for the first character of a
        // fresh builder, and not the movie's bitmap id.
        EXPECT_EQ(fill.m_bitmapId, isBitmap ? 1 : 0) << c.name;
        if (c.type == kFillLinearGradient || c.type == kFillRadialGradient) {
            ASSERT_EQ(fill.m_gradient.size(), 2u);
            EXPECT_EQ(fill.m_gradient[1].m_ratio, 255);
            EXPECT_EQ(fill.m_gradient[1].m_red, 255);   // COLORREF: red in the low byte
            EXPECT_EQ(fill.m_gradient[1].m_alpha, 127);
        }
        if (c.modelType == bitmapType && c.type == kFillSolid) {
            EXPECT_EQ(fill.m_red, 0x56) << c.name;   // the style's own colour
        }
    }
}

TEST_F(BuilderTest, EffectStylesAndShapesComeBeforeTheMovies)
{
    const int movieFill = SolidFill(0x64FF0000);
    CEffectOutput output;
    auto* effectFill = new CFillStyle;
    // The same id as the movie's fill, so it can be found in both places and the colour tells
    // which one was used.
    effectFill->m_id = movieFill;
    effectFill->m_type = CFillStyle::Solid;
    effectFill->m_color = 0x640000FF;
    output.GetFillStyles().Append(effectFill);
    CShapeModel shape;
    shape.m_fillStyleId = movieFill;
    shape.AddPart(PartFrom(0, 0, true))->AddEdge(CShapeEdge::NewLine(0, 0, 5, 5));

    CMovieBuilder builder(m_movie.get(), nullptr);
    // COLORREF colours: the movie's fill is blue, the effect's red.
    EXPECT_EQ(builder.BuildShape(shape, nullptr)->m_fillStyles[0].m_blue, 0xFF);
    // Builder and shape are the same as above and only the second argument differs, so the result
    // of the first call must not be reused for this id.
    const auto record = builder.BuildShape(shape, &output);
    EXPECT_EQ(record->m_fillStyles[0].m_red, 0xFF);
    EXPECT_EQ(record->m_fillStyles[0].m_blue, 0);
}
