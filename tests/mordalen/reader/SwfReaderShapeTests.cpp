/*
 * Writes shape tags bit by bit, has them read as small movies, and compares the resulting
 * description with points and styles worked out by hand. The helpers emit single shape records and
 * keep no state of their own, so a test must write header, style arrays, bit counts and records in
 * the format's order and pass index widths that match the counts it wrote. The reading tests cover
 * outlines, added style arrays, gradient and bitmap fills, line styles, a cut-off ending and edge
 * widths. The last two look at memory instead: which arrays live in an arena and whether copies
 * survive it.
 */
#include "SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <memory_resource>
#include <vector>

namespace {

// As signed fields, 12 bits hold -2048 to 2047.
constexpr int kBits = 12;   // wide enough for every coordinate below

// Writes a style change record. A negative index leaves both the flag and the field out, so the
// style stays as it was, while 0 is written and means no style. The widths must equal the bit
// counts last written after the style arrays. newStyles only sets the flag; the caller writes the
// arrays afterwards. With nothing set, the six bits would all be zero and read as the closing
// record.
void StyleChange(CSwfBuffer& s, bool move, int32_t x, int32_t y, int fill0, int fill1, int line, int fillBits = 2,
                 int lineBits = 2, bool newStyles = false)
{
    uint32_t flags = (newStyles ? 0x10 : 0) | (line >= 0 ? 0x08 : 0) | (fill1 >= 0 ? 0x04 : 0)
        | (fill0 >= 0 ? 0x02 : 0) | (move ? 0x01 : 0);
    s.WriteBits(0, 1);
    s.WriteBits(flags, 5);
    if (move) {
        // The move carries its own field width. Its coordinates are absolute within the shape,
        // unlike the deltas of the edges.
        s.WriteBits(kBits, 5);
        s.WriteSignedBits(x, kBits);
        s.WriteSignedBits(y, kBits);
    }
    if (fill0 >= 0)
        s.WriteBits(static_cast<uint32_t>(fill0), fillBits);
    if (fill1 >= 0)
        s.WriteBits(static_cast<uint32_t>(fill1), fillBits);
    if (line >= 0)
        s.WriteBits(static_cast<uint32_t>(line), lineBits);
}

// Writes an edge record of the straight kind with both deltas, relative to the current point.
void Line(CSwfBuffer& s, int32_t dx, int32_t dy)
{
    s.WriteBits(1, 1);
    s.WriteBits(1, 1);
    // Edge widths are stored less 2, so 12 is written as 10.
    s.WriteBits(kBits - 2, 4);
    s.WriteBits(1, 1);   // general line
    s.WriteSignedBits(dx, kBits);
    s.WriteSignedBits(dy, kBits);
}

// The control point is relative to the current point and the end point is relative to the control
// point. From (120, 90), the deltas 10, 10, 10, -10 give the control (130, 100) and the end (140,
// 90).
void Curve(CSwfBuffer& s, int32_t cx, int32_t cy, int32_t ax, int32_t ay)
{
    s.WriteBits(1, 1);
    s.WriteBits(0, 1);
    s.WriteBits(kBits - 2, 4);
    s.WriteSignedBits(cx, kBits);
    s.WriteSignedBits(cy, kBits);
    s.WriteSignedBits(ax, kBits);
    s.WriteSignedBits(ay, kBits);
}

void EndShape(CSwfBuffer& s)
{
    // A zero type bit and five clear flags close the records; the flush then pads the last byte.
    s.WriteBits(0, 6);
    s.FlushBits();
}

// An alpha below 0 writes a plain RGB colour, as DefineShape and DefineShape2 have it.
// DefineShape3 and later need the fourth byte, and leaving it out would shift everything behind
// it.
void SolidFill(CSwfBuffer& s, uint8_t r, uint8_t g, uint8_t b, int alpha = -1)
{
    s.WriteU8(0x00);
    s.WriteU8(r);
    s.WriteU8(g);
    s.WriteU8(b);
    if (alpha >= 0)
        s.WriteU8(static_cast<uint32_t>(alpha));
}

// The expected points in the edge width test have a fifth value, which is not compared here.
void ExpectPoint(const CPathPointDesc& p, int32_t x, int32_t y, int styleChange, int kind)
{
    EXPECT_EQ(p.m_x, x);
    EXPECT_EQ(p.m_y, y);
    EXPECT_EQ(p.m_styleChange, styleChange);
    EXPECT_EQ(p.m_kind, kind);
}

} // namespace

TEST(SwfReaderShape, OutlineBecomesAbsolutePointsWithFullStyleTriples)
{
    CSwfBuffer s;
    s.WriteU16(7);
    s.WriteRect(0, 400, 0, 400);
    s.WriteU8(1);
    SolidFill(s, 10, 20, 30);
    s.WriteU8(1);
    s.WriteU16(40);
    s.WriteU8(1);
    s.WriteU8(2);
    s.WriteU8(3);
    // Two bits for fill indexes and two for line indexes, the widths StyleChange assumes by
    // default.
    s.WriteBits(2, 4);
    s.WriteBits(2, 4);
    // Sets fill 0 and the line but leaves fill 1 unmentioned, so the first triple must fill that
    // place with 0.
    StyleChange(s, true, 20, 40, 1, -1, 1);
    Line(s, 100, 50);
    Curve(s, 10, 10, 10, -10);
    StyleChange(s, false, 0, 0, -1, -1, 0);   // the line stops, the fill goes on
    Line(s, -120, 0);
    StyleChange(s, true, 300, 300, -1, -1, -1);   // a move alone changes no style
    Line(s, 0, 5);
    EndShape(s);

    auto movie = ReadTagFile(3, {{kTagDefineShape, s}});
    ASSERT_TRUE(movie);
    const CShapeDesc& shape = CharacterAt<CShapeDesc>(*movie, 0, kShapeCharacter);

    ASSERT_EQ(shape.m_fillStyles.size(), 1u);
    EXPECT_EQ(shape.m_fillStyles[0].m_fillType, kFillSolid);
    EXPECT_EQ(shape.m_fillStyles[0].m_red, 10);
    EXPECT_EQ(shape.m_fillStyles[0].m_blue, 30);
    // DefineShape stores no alpha, so the colours must come out opaque.
    EXPECT_EQ(shape.m_fillStyles[0].m_alpha, 255);
    // A solid fill has no matrix in the tag, yet its description is expected to hold the identity
    // with its derived values.
    EXPECT_FLOAT_EQ(shape.m_fillStyles[0].m_matrix.m_scaleX, 1.0f);
    EXPECT_DOUBLE_EQ(shape.m_fillStyles[0].m_matrix.m_scaleFactorY, 1.0);
    EXPECT_DOUBLE_EQ(shape.m_fillStyles[0].m_matrix.m_angleY, 0.0);
    ASSERT_EQ(shape.m_lineStyles.size(), 1u);
    EXPECT_EQ(shape.m_lineStyles[0].m_width, 40);
    EXPECT_EQ(shape.m_lineStyles[0].m_green, 2);
    EXPECT_EQ(shape.m_lineStyles[0].m_alpha, 255);

    // Three style change records give only two entries, because the last one just moves. The
    // second entry is a full triple: the line becomes 0 and fill 1 is carried over from the first.
    ASSERT_EQ(shape.m_styleChanges.size(), 2u);
    EXPECT_EQ(shape.m_styleChanges[0].m_lineStyle, 1);
    EXPECT_EQ(shape.m_styleChanges[0].m_fillStyle0, 1);
    EXPECT_EQ(shape.m_styleChanges[0].m_fillStyle1, 0);
    EXPECT_EQ(shape.m_styleChanges[1].m_lineStyle, 0);
    EXPECT_EQ(shape.m_styleChanges[1].m_fillStyle0, 1);

    // A point's style change is an index counted from 1 into that list, with 0 for none.
    ASSERT_EQ(shape.m_points.size(), 8u);
    ExpectPoint(shape.m_points[0], 20, 40, 1, kPointMoveTo);
    ExpectPoint(shape.m_points[1], 120, 90, 0, kPointLineTo);
    ExpectPoint(shape.m_points[2], 130, 100, 0, kPointControl);
    ExpectPoint(shape.m_points[3], 140, 90, 0, kPointLineTo);
    // The style change without a move still adds a point: a move to the current position (140,
    // 90), which carries the new style index.
    ExpectPoint(shape.m_points[4], 140, 90, 2, kPointMoveTo);
    ExpectPoint(shape.m_points[5], 20, 90, 0, kPointLineTo);
    ExpectPoint(shape.m_points[6], 300, 300, 0, kPointMoveTo);
    ExpectPoint(shape.m_points[7], 300, 305, 0, kPointLineTo);
}

TEST(SwfReaderShape, NewStyleArraysAreAppendedAndIndexedAfterTheEarlierOnes)
{
    CSwfBuffer s;
    s.WriteU16(1);
    s.WriteRect(0, 100, 0, 100);
    s.WriteU8(1);
    SolidFill(s, 255, 0, 0);
    s.WriteU8(0);
    s.WriteBits(2, 4);
    // No line styles yet, so line indexes take no bits; the calls below pass a line width of 0 to
    // match.
    s.WriteBits(0, 4);
    StyleChange(s, true, 0, 0, -1, 1, -1, 2, 0);
    Line(s, 100, 0);
    // New arrays: two fills, one line; the record's indexes, written with the
    // old bit counts, already use them.
    StyleChange(s, false, 0, 0, -1, 2, -1, 2, 0, true);
    // The style arrays start on a byte boundary, so the bits of the record before them must be
    // padded first.
    s.FlushBits();
    s.WriteU8(2);
    SolidFill(s, 0, 255, 0);
    SolidFill(s, 0, 0, 255);
    s.WriteU8(1);
    s.WriteU16(20);
    s.WriteU8(9);
    s.WriteU8(9);
    s.WriteU8(9);
    // New bit counts follow the new arrays and hold from the next record on: fills keep 2 bits,
    // lines now take 1.
    s.WriteBits(2, 4);
    s.WriteBits(1, 4);
    Line(s, 0, 100);
    StyleChange(s, false, 0, 0, 3, -1, 1, 2, 1);   // fill 3 does not exist
    Line(s, -100, 0);
    EndShape(s);

    auto movie = ReadTagFile(6, {{kTagDefineShape2, s}});
    ASSERT_TRUE(movie);
    const CShapeDesc& shape = CharacterAt<CShapeDesc>(*movie, 0, kShapeCharacter);
    // One earlier fill plus two new ones; the blue one comes last.
    ASSERT_EQ(shape.m_fillStyles.size(), 3u);
    EXPECT_EQ(shape.m_fillStyles[2].m_blue, 255);
    ASSERT_EQ(shape.m_lineStyles.size(), 1u);
    ASSERT_EQ(shape.m_styleChanges.size(), 3u);
    EXPECT_EQ(shape.m_styleChanges[0].m_fillStyle1, 1);
    // Fill 2 of the new arrays is fill 3 of the shape; the line is cleared.
    EXPECT_EQ(shape.m_styleChanges[1].m_fillStyle1, 3);
    EXPECT_EQ(shape.m_styleChanges[1].m_lineStyle, 0);
    // Index 3 is beyond the two fills of the new arrays and reads as no fill, while fill 1 keeps
    // its 3 from the record before.
    EXPECT_EQ(shape.m_styleChanges[2].m_fillStyle0, 0);
    EXPECT_EQ(shape.m_styleChanges[2].m_fillStyle1, 3);
    EXPECT_EQ(shape.m_styleChanges[2].m_lineStyle, 1);
}

TEST(SwfReaderShape, GradientAndBitmapFillsKeepTheirMatricesAndStops)
{

    // All these factors are exact in 16.16 fixed point, so they must come back without rounding.
    CMatrixDesc gradientMatrix;
    gradientMatrix.m_scaleX = 0.5f;
    gradientMatrix.m_scaleY = 0.25f;
    gradientMatrix.m_rotateSkew0 = 0.5f;
    gradientMatrix.m_rotateSkew1 = -0.25f;
    gradientMatrix.m_translateX = 2000;
    gradientMatrix.m_translateY = -400;

    CSwfBuffer s;
    s.WriteU16(31);
    s.WriteRect(0, 100, 0, 100);
    // Five fills: two gradients, two bitmaps and one solid colour. The order of the bytes below
    // gives the indexes checked later.
    s.WriteU8(5);
    s.WriteU8(0x10);
    s.WriteMatrix(gradientMatrix);
    s.WriteU8(0x52);          // reflect, linear RGB, two stops
    // Each stop is a ratio and an RGBA colour, five bytes in all: red with alpha 128 at 0, blue
    // with alpha 64 at 255.
    const uint8_t stops[] = {0, 255, 0, 0, 128, 255, 0, 0, 255, 64};
    s.WriteBytes(stops, sizeof stops);
    s.WriteU8(0x13);          // focal radial
    s.WriteIdentityMatrix();
    // One stop with the default spread and interpolation, taken from the first five bytes of the
    // same table.
    s.WriteU8(0x01);
    s.WriteBytes(stops, 5);
    // An 8.8 fixed point number, here 0.5. It must be consumed, or the next fill would start two
    // bytes early.
    s.WriteU16(0x0080);       // focal point
    s.WriteU8(0x42);          // repeating, not smoothed
    s.WriteU16(30);
    CMatrixDesc bitmapMatrix;
    bitmapMatrix.m_scaleX = bitmapMatrix.m_scaleY = 20.0f;
    s.WriteMatrix(bitmapMatrix);
    s.WriteU8(0x43);          // clipped, not smoothed, of an unknown bitmap
    s.WriteU16(99);
    s.WriteIdentityMatrix();
    SolidFill(s, 1, 2, 3, 77);
    s.WriteU8(0);
    // No records but the closing one follow, so neither index needs bits.
    s.WriteBits(0, 4);
    s.WriteBits(0, 4);
    EndShape(s);

    // A 1 × 1 lossless bitmap with the file id 30 comes first.
    auto movie = ReadTagFile(8, {{kTagDefineBitsLossless, LosslessBitmap(30, 5, 1, 1, 0, {0, 0, 0, 0})},
                                 {kTagDefineShape3, s}});
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->m_header->m_dictionary.size(), 2u);
    const CShapeDesc& shape = CharacterAt<CShapeDesc>(*movie, 1, kShapeCharacter);
    ASSERT_EQ(shape.m_fillStyles.size(), 5u);

    const CFillStyleDesc& linear = shape.m_fillStyles[0];
    EXPECT_EQ(linear.m_fillType, kFillLinearGradient);
    // Byte 0x52 splits into spread 1, interpolation 1 and the stop count 2.
    EXPECT_EQ(linear.m_gradientMode1, 1);
    EXPECT_EQ(linear.m_gradientMode2, 1);
    ASSERT_EQ(linear.m_gradient.size(), 2u);
    EXPECT_EQ(linear.m_gradient[1].m_ratio, 255);
    EXPECT_EQ(linear.m_gradient[1].m_alpha, 64);
    EXPECT_EQ(linear.m_gradient[0].m_alpha, 128);
    EXPECT_FLOAT_EQ(linear.m_matrix.m_scaleX, 0.5f);
    EXPECT_FLOAT_EQ(linear.m_matrix.m_scaleY, 0.25f);
    EXPECT_FLOAT_EQ(linear.m_matrix.m_rotateSkew0, 0.5f);
    EXPECT_FLOAT_EQ(linear.m_matrix.m_rotateSkew1, -0.25f);
    EXPECT_EQ(linear.m_matrix.m_translateX, 2000);
    EXPECT_EQ(linear.m_matrix.m_translateY, -400);
    // The x axis of the matrix is (0.5, 0.5): its angle is 45 degrees and its length the root of
    // 0.25 + 0.25, about 0.707.
    EXPECT_NEAR(linear.m_matrix.m_angleX, 45.0, 1e-9);
    EXPECT_NEAR(linear.m_matrix.m_scaleFactorX, std::sqrt(0.5), 1e-9);

    // The focal gradient is described as an ordinary radial one.
    EXPECT_EQ(shape.m_fillStyles[1].m_fillType, kFillRadialGradient);
    EXPECT_EQ(shape.m_fillStyles[1].m_gradient.size(), 1u);
    EXPECT_EQ(shape.m_fillStyles[2].m_fillType, kFillRepeatingBitmap);
    // The bitmap has id 30 in the movie but is the first dictionary entry, so the fill refers to
    // 1.
    EXPECT_EQ(shape.m_fillStyles[2].m_bitmapId, 1);   // the bitmap's dictionary id
    EXPECT_FLOAT_EQ(shape.m_fillStyles[2].m_matrix.m_scaleX, 20.0f);
    // The unknown bitmap's fill fills nothing.
    EXPECT_EQ(shape.m_fillStyles[3].m_fillType, kFillSolid);
    EXPECT_EQ(shape.m_fillStyles[3].m_alpha, 0);
    EXPECT_EQ(shape.m_fillStyles[3].m_bitmapId, 0);
    EXPECT_EQ(shape.m_fillStyles[4].m_alpha, 77);
}

TEST(SwfReaderShape, Shape4LineStylesTakeTheColourOfTheirFill)
{
    CSwfBuffer s;
    s.WriteU16(2);
    s.WriteRect(0, 100, 0, 100);
    // DefineShape4 has a second rectangle, the bounds without the strokes, and then a byte of
    // flags.
    s.WriteRect(0, 90, 0, 90);
    s.WriteU8(0);
    s.WriteU8(0);             // no fills
    s.WriteU8(2);
    s.WriteU16(60);
    s.WriteBits(0, 2);
    s.WriteBits(2, 2);        // miter join
    s.WriteBits(1, 1);        // has fill
    // The remaining flags, which complete 16 bits together with the cap, the join and the fill
    // bit.
    s.WriteBits(0, 11);
    // Present only because the join is a miter: an 8.8 fixed point number, here 3.0.
    s.WriteU16(3 << 8);       // miter limit
    // With the fill bit set, a whole fill style takes the place of the line's RGBA colour. The
    // description is expected to keep that fill's colour.
    SolidFill(s, 5, 6, 7, 200);
    s.WriteU16(30);
    // All flags clear, so neither a miter limit nor a fill follows, just the four colour bytes.
    s.WriteBits(0, 16);
    const uint8_t rgba[] = {9, 8, 7, 6};
    s.WriteBytes(rgba, 4);
    s.WriteBits(0, 4);
    s.WriteBits(2, 4);
    StyleChange(s, true, 0, 0, -1, -1, 2, 0, 2);
    Line(s, 50, 50);
    EndShape(s);
    auto movie = ReadTagFile(8, {{kTagDefineShape4, s}});
    ASSERT_TRUE(movie);
    const CShapeDesc& shape = CharacterAt<CShapeDesc>(*movie, 0, kShapeCharacter);
    ASSERT_EQ(shape.m_lineStyles.size(), 2u);
    EXPECT_EQ(shape.m_lineStyles[0].m_width, 60);
    EXPECT_EQ(shape.m_lineStyles[0].m_red, 5);
    EXPECT_EQ(shape.m_lineStyles[0].m_alpha, 200);
    EXPECT_EQ(shape.m_lineStyles[1].m_red, 9);
    EXPECT_EQ(shape.m_lineStyles[1].m_alpha, 6);
    ASSERT_EQ(shape.m_styleChanges.size(), 1u);
    EXPECT_EQ(shape.m_styleChanges[0].m_lineStyle, 2);
}

TEST(SwfReaderShape, RecordsThatEndWithTheTagNeedNoClosingRecord)
{
    CSwfBuffer s = SquareShape(3, 100, 1, 2, 3, 4);
    std::vector<uint8_t> body = s.Bytes();
    body.pop_back();   // the byte that holds the closing record's last bits
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, body);
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    // The start point and the four sides of the square must all survive the cut.
    EXPECT_EQ(CharacterAt<CShapeDesc>(*movie, 0, kShapeCharacter).m_points.size(), 5u);
}

// Every edge width from the narrowest (2 bits) to the widest (17 bits), with
// the extremes of each width, in each edge form.
TEST(SwfReaderShape, EdgesOfEveryWidthReadBackExactly)
{
    struct CEdge
    {
        int bits;
        int kind;   // 0 general line, 1 horizontal, 2 vertical, 3 curve
        // Which deltas count depends on the kind: two for a general line, one for a horizontal or
        // vertical line, four for a curve. The rest stay 0.
        int32_t d[4];
    };
    std::vector<CEdge> edges;
    // The 4-bit width field holds 0 to 15, which stands for 2 to 17 bits. The extremes run from -2
    // and 1 at 2 bits to -65536 and 65535 at 17.
    for (int bits = 2; bits <= 17; ++bits) {
        const int32_t low = -(1 << (bits - 1));
        const int32_t high = (1 << (bits - 1)) - 1;
        // Since high plus low is -1, the edges of one width nearly cancel: each round moves the
        // point by only (-3, -2), so positions do not build up.
        edges.push_back({bits, 0, {high, low}});
        edges.push_back({bits, 1, {low}});
        edges.push_back({bits, 2, {high}});
        edges.push_back({bits, 3, {low, high, high, low}});
        // Small values in wide fields check the sign extension: -1 must fill every bit. They also
        // fit the narrowest width, -2 to 1.
        edges.push_back({bits, 3, {-1, 1, 0, -1}});
    }
    CSwfBuffer s;
    s.WriteU16(1);
    s.WriteRect(0, 400, 0, 400);
    s.WriteU8(0);
    s.WriteU8(0);
    s.WriteBits(0, 4);
    s.WriteBits(0, 4);
    StyleChange(s, true, 0, 0, -1, -1, -1);
    // Collects the points the reader should give, starting with the move to the origin.
    std::vector<CPathPointDesc> expected{{0, 0, 0, kPointMoveTo, 0}};
    int32_t x = 0, y = 0;
    for (const CEdge& edge : edges) {
        s.WriteBits(1, 1);
        s.WriteBits(edge.kind == 3 ? 0 : 1, 1);
        s.WriteBits(static_cast<uint32_t>(edge.bits - 2), 4);
        if (edge.kind == 3) {
            for (int32_t d : edge.d)
                s.WriteSignedBits(d, edge.bits);
            // The additions inside the initialisers move x and y on, so the end point below starts
            // from the control point.
            expected.push_back({x += edge.d[0], y += edge.d[1], 0, kPointControl, 0});
            expected.push_back({x += edge.d[2], y += edge.d[3], 0, kPointLineTo, 0});
            continue;
        }
        // A set bit means both deltas follow. Otherwise one more bit tells vertical from
        // horizontal, and a single delta comes after it.
        s.WriteBits(edge.kind == 0 ? 1 : 0, 1);
        if (edge.kind != 0)
            s.WriteBits(edge.kind == 2 ? 1 : 0, 1);
        s.WriteSignedBits(edge.d[0], edge.bits);
        if (edge.kind == 0)
            s.WriteSignedBits(edge.d[1], edge.bits);
        if (edge.kind == 0)
            expected.push_back({x += edge.d[0], y += edge.d[1], 0, kPointLineTo, 0});
        else if (edge.kind == 1)
            expected.push_back({x += edge.d[0], y, 0, kPointLineTo, 0});
        else
            expected.push_back({x, y += edge.d[0], 0, kPointLineTo, 0});
    }
    EndShape(s);

    auto movie = ReadTagFile(6, {{kTagDefineShape3, s}});
    ASSERT_TRUE(movie);
    const CShapeDesc& shape = CharacterAt<CShapeDesc>(*movie, 0, kShapeCharacter);
    ASSERT_EQ(shape.m_points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Adds the point's index to any failure reported inside ExpectPoint.
        SCOPED_TRACE(i);
        ExpectPoint(shape.m_points[i], expected[i].m_x, expected[i].m_y, expected[i].m_styleChange,
                    expected[i].m_kind);
    }
}

TEST(SwfReaderShape, ACopyOfAShapeKeepsItsArraysAfterTheDescriptionGoes)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 10, 20, 30, 255));
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CShapeDesc& read = CharacterAt<CShapeDesc>(*movie, 0, kShapeCharacter);
    // Taken as a plain vector before the movie goes, since the reference to the read shape is not
    // valid afterwards.
    const std::vector<CPathPointDesc> points(read.m_points.begin(), read.m_points.end());
    ASSERT_FALSE(points.empty());
    const CShapeDesc copy = read;
    // From here on only the copy and the saved points may be used.
    movie.reset();

    // The read shape's style arrays went with the description's arena; the
    // copy's arrays are on the heap.
    EXPECT_EQ(copy.m_points.get_allocator().resource(), std::pmr::get_default_resource());
    EXPECT_EQ(copy.m_fillStyles.get_allocator().resource(), std::pmr::get_default_resource());
    // Sizes are asserted first, so the loop cannot run past the end of the copy.
    ASSERT_EQ(copy.m_points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(copy.m_points[i].m_x, points[i].m_x) << i;
        EXPECT_EQ(copy.m_points[i].m_y, points[i].m_y) << i;
        EXPECT_EQ(copy.m_points[i].m_kind, points[i].m_kind) << i;
    }
    ASSERT_EQ(copy.m_fillStyles.size(), 1u);
    EXPECT_EQ(copy.m_fillStyles[0].m_green, 20);
}

// A fill's gradient records take the storage of the array that holds the
// fill: a shape's fills keep them in the shape's arena, and a copy of the
// shape or of one fill takes the heap, so that it outlives the arena.
TEST(SwfReaderShape, GradientRecordsFollowTheStorageOfTheirFill)
{
    // Held by pointer so that the test can end the arena's life before the copies are checked.
    auto arena = std::make_unique<std::pmr::monotonic_buffer_resource>();
    auto shape = std::make_unique<CShapeDesc>(arena.get());
    CFillStyleDesc fill;
    fill.m_fillType = kFillLinearGradient;
    // Each record is a ratio followed by red, green, blue and alpha. The list starts out on the
    // default resource, as the fill belongs to no shape yet.
    fill.m_gradient = {{0, 1, 2, 3, 255}, {255, 4, 5, 6, 128}};
    // The second fill makes the array grow: the first moves within the arena.
    shape->m_fillStyles.push_back(fill);
    // Moving this fill into the array crosses from the heap to the arena, so its records need new
    // storage there and cannot simply be taken over.
    shape->m_fillStyles.push_back(std::move(fill));
    for (const CFillStyleDesc& held : shape->m_fillStyles)
        EXPECT_EQ(held.m_gradient.get_allocator().resource(), arena.get());
    const CShapeDesc copy = *shape;
    const CFillStyleDesc fillCopy = shape->m_fillStyles[1];
    // The shape goes first, because its arrays hand their storage back to the arena when they are
    // destroyed.
    shape.reset();
    arena.reset();

    ASSERT_EQ(copy.m_fillStyles.size(), 2u);
    // Covers both ways of copying, as part of a shape and as a single fill. The values are read
    // after the arena is gone, so records still pointing into it would be dangling.
    for (const CFillStyleDesc* copied : {&copy.m_fillStyles[0], &copy.m_fillStyles[1], &fillCopy}) {
        EXPECT_EQ(copied->m_gradient.get_allocator().resource(), std::pmr::get_default_resource());
        ASSERT_EQ(copied->m_gradient.size(), 2u);
        EXPECT_EQ(copied->m_gradient[0].m_red, 1);
        EXPECT_EQ(copied->m_gradient[1].m_blue, 6);
        EXPECT_EQ(copied->m_gradient[1].m_alpha, 128);
    }
}
