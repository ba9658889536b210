#include "ImportFixtures.h"

#include "model/document/Workspace.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "support/TestData.h"
#include "swf/import/SwfShapeWalk.h"
#include "tests/model/ArchiveBytes.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

CFillStyleDesc SolidDesc(uint8_t red, uint8_t green, uint8_t blue)
{
    CFillStyleDesc fill;
    fill.m_red = red;
    fill.m_green = green;
    fill.m_blue = blue;
    return fill;
}

std::unique_ptr<CMovieDesc> MovieWith(std::unique_ptr<CCharacterDesc> character)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_scenes.push_back(std::make_unique<CSpriteDesc>());
    if (character)
        movie->m_header->m_dictionary.push_back(std::move(character));
    return movie;
}

std::vector<std::pair<int, int>> SegmentEnds(const CImportPath& path)
{
    std::vector<std::pair<int, int>> ends;
    for (const CImportSegment& s : path.segments)
        ends.emplace_back(s.kind == CImportSegment::MoveTo ? -1000 - s.x / 20 : s.x / 20, s.y / 20);
    return ends;
}

using Ends = std::vector<std::pair<int, int>>;

} // namespace

TEST(SwfShapeWalk, FillOnTheRightRunsBackwardsAsOneClosedPart)
{
    CShapeBuilder b;
    const int fill = b.Fill(SolidDesc(255, 0, 0));
    b.Select(0, 0, 0, 0, static_cast<uint16_t>(fill)).Rect(0, 0, 10, 10);
    const auto groups = WalkSwfShape(b.Get());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FALSE(groups[0].line);
    EXPECT_EQ(groups[0].styleIndex, fill);
    ASSERT_EQ(groups[0].parts.size(), 1u);
    const CImportPath& part = groups[0].parts[0];
    EXPECT_TRUE(part.filled);
    EXPECT_EQ(SegmentEnds(part), (Ends{{0, 10}, {10, 10}, {10, 0}, {0, 0}}));
}

TEST(SwfShapeWalk, PiecesOfOneFillAreJoinedAndStylesSplitIntoShapes)
{
    CShapeBuilder b;
    const int red = b.Fill(SolidDesc(255, 0, 0));
    const int line = b.Line(20);
    // Two open halves of a square, each with its own style selection, the
    // second also stroked; and an edge with red on both sides, which bounds
    // no fill.
    b.Select(0, 0, 0, static_cast<uint16_t>(red), 0).To(10, 0).To(10, 10);
    b.Select(10, 10, static_cast<uint16_t>(line), static_cast<uint16_t>(red), 0).To(0, 10).To(0, 0);
    b.Select(0, 0, 0, static_cast<uint16_t>(red), static_cast<uint16_t>(red)).To(5, 5);
    const auto groups = WalkSwfShape(b.Get());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FALSE(groups[0].line);
    ASSERT_EQ(groups[0].parts.size(), 1u);
    EXPECT_TRUE(groups[0].parts[0].filled);
    EXPECT_EQ(SegmentEnds(groups[0].parts[0]), (Ends{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_TRUE(groups[1].line);
    EXPECT_EQ(groups[1].styleIndex, line);
    ASSERT_EQ(groups[1].parts.size(), 1u);
    EXPECT_EQ(SegmentEnds(groups[1].parts[0]), (Ends{{0, 10}, {0, 0}}));
}

TEST(SwfShapeWalk, BareMoveToStartsAHoleOfTheSameFill)
{
    // A ring: the outer square, then a bare move-to and the inner square, as
    // SWF files draw islands and holes.
    CShapeBuilder b;
    const int fill = b.Fill(SolidDesc(0, 0, 255));
    b.Select(0, 0, 0, static_cast<uint16_t>(fill), 0).Rect(0, 0, 100, 100);
    b.Move(30, 30).Rect(30, 30, 60, 60);
    // An island beside the ring stays a part of its own.
    b.Move(200, 0).Rect(200, 0, 210, 10);
    const auto groups = WalkSwfShape(b.Get());
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].parts.size(), 2u);
    const bool ringFirst = groups[0].parts[0].startX == 0;
    EXPECT_EQ(SegmentEnds(groups[0].parts[ringFirst ? 0 : 1]),
              (Ends{{100, 0}, {100, 100}, {0, 100}, {0, 0}, {-1030, 30}, {60, 30}, {60, 60}, {30, 60}, {30, 30}}));
    EXPECT_EQ(groups[0].parts[ringFirst ? 1 : 0].startX, 200 * 20);
}

TEST(SwfShapeWalk, PointOutsideTheOutlineIsNoHoleAndCurvesCount)
{
    // An L-shaped outline whose box holds a square that lies outside the
    // outline; and a curved outline whose bulge holds a square.
    CShapeBuilder b;
    const int fill = b.Fill(SolidDesc(0, 0, 255));
    b.Select(0, 0, 0, static_cast<uint16_t>(fill), 0).To(100, 0).To(100, 20).To(20, 20).To(20, 100).To(0, 100).To(0, 0);
    b.Move(60, 60).Rect(60, 60, 80, 80);
    b.Move(300, 0).To(400, 0).Curve(500, 50, 400, 100).To(300, 100).To(300, 0);
    b.Move(410, 40).Rect(410, 40, 420, 60);
    const auto groups = WalkSwfShape(b.Get());
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].parts.size(), 3u);
    int holes = 0;
    for (const CImportPath& part : groups[0].parts)
        for (const CImportSegment& s : part.segments)
            holes += s.kind == CImportSegment::MoveTo && s.x == 410 * 20;
    EXPECT_EQ(holes, 1);
}

// A line of width 0 is one pixel wide at every scale in players: a hairline,
// not the model's line of width 0, which is none.
TEST_F(CImportTest, LinesOfWidthZeroAreHairlines)
{
    CShapeBuilder b;
    const auto hairline = static_cast<uint16_t>(b.Line(0));
    const auto thinnest = static_cast<uint16_t>(b.Line(1));
    b.Select(0, 0, hairline, 0, 0).To(10, 0).Select(0, 5, thinnest, 0, 0).To(10, 5);
    CMovieModel& movie = Import(MovieWith(b.Take()));

    // One line shape a line style, ids after the dictionary's.
    std::vector<float> widths;
    for (int id : {2, 3}) {
        const CShapeModel* shape = movie.FindShape(id);
        ASSERT_NE(shape, nullptr) << id;
        const CLineStyle* style = movie.GetLineStyles().Find(shape->m_lineStyleId);
        ASSERT_NE(style, nullptr) << id;
        widths.push_back(style->m_width);
    }
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<float>{CLineStyle::HairlineWidth, 0.05f}));
}

TEST_F(CImportTest, ShapeBecomesGraphicSymbolWithFillAndLineShapes)
{
    CShapeBuilder b;
    const int fill = b.Fill(SolidDesc(255, 0, 0));
    const int line = b.Line(40, 255);
    b.Select(0, 0, static_cast<uint16_t>(line), static_cast<uint16_t>(fill), 0).Rect(0, 0, 10, 20);
    CMovieModel& movie = Import(MovieWith(b.Take()));

    CTimelineModel* graphic = movie.FindTimeline(CTimelineModel::Graphic, 1);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->m_name, CString("Symbol 1"));
    const CFrameModel* frame = graphic->GetLayers().GetHead()->GetFrame(1);
    ASSERT_EQ(frame->GetElementCount(), 2);
    // Shape ids follow the dictionary: 2 and 3.
    const CShapeModel* filled = movie.FindShape(2);
    const CShapeModel* stroked = movie.FindShape(3);
    ASSERT_TRUE(filled && stroked);
    EXPECT_EQ(filled->m_lineStyleId, 0);
    EXPECT_EQ(stroked->m_fillStyleId, 0);
    EXPECT_DOUBLE_EQ(filled->m_right, 10.0);
    EXPECT_DOUBLE_EQ(filled->m_bottom, 20.0);
    const CFillStyle* red = movie.GetFillStyles().Find(filled->m_fillStyleId);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_type, CFillStyle::Solid);
    EXPECT_EQ(red->m_color, 0x640000FF);
    const CLineStyle* stroke = movie.GetLineStyles().Find(stroked->m_lineStyleId);
    ASSERT_NE(stroke, nullptr);
    EXPECT_FLOAT_EQ(stroke->m_width, 2.0f);
    EXPECT_EQ(stroked->GetParts().GetHead()->m_lineStyleId, 0);
    for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext()) {
        EXPECT_EQ(e->GetKind(), CElementRef::Shape);
        EXPECT_DOUBLE_EQ(e->m_translateX, 2000.0);
    }
    EXPECT_EQ(m_importer->GetCharacterCount(), 3);
}

// The import packs its edges: walked or unpacked, they are the edge objects
// it made of the walked paths, twips times 0.05, to the bit; and until
// something asks for the chain, none is made.
TEST_F(CImportTest, ImportedEdgesAreTheEdgeObjectsOfTheWalkedPaths)
{
    auto record = [] {
        CShapeBuilder b;
        const int fill = b.Fill(SolidDesc(0, 0, 255));
        const int line = b.Line(20);
        b.Select(-30, -10, static_cast<uint16_t>(line), static_cast<uint16_t>(fill), 0)
            .To(40, -10).Curve(60, 5, 40, 25).To(-30, 33).To(-30, -10);
        b.Move(-10, 0).To(10, 0).To(0, 12).To(-10, 0);
        return b.Take();
    };
    const auto walked = WalkSwfShape(*record());
    CMovieModel& movie = Import(MovieWith(record()));

    ASSERT_FALSE(walked.empty());
    int shapeId = 2;
    for (const CImportShapeGroup& group : walked) {
        const CShapeModel* shape = movie.FindShape(shapeId++);
        ASSERT_NE(shape, nullptr);
        const CShapePart* part = shape->GetParts().GetHead();
        for (const CImportPath& path : group.parts) {
            ASSERT_NE(part, nullptr);
            CShapePart expected;
            double x = path.startX * 0.05, y = path.startY * 0.05;
            for (const CImportSegment& s : path.segments) {
                const double x1 = s.x * 0.05, y1 = s.y * 0.05;
                if (s.kind == CImportSegment::MoveTo)
                    expected.AddEdge(CShapeEdge::NewMoveTo(x1, y1));
                else if (s.kind == CImportSegment::Curve)
                    expected.AddEdge(CShapeEdge::NewCurve(s.controlX * 0.05, s.controlY * 0.05, x1, y1));
                else
                    expected.AddEdge(CShapeEdge::NewLine(x, y, x1, y1));
                x = x1;
                y = y1;
            }
            EXPECT_TRUE(part->HasPackedEdges());
            EXPECT_EQ(part->GetEdgeCount(), expected.GetEdgeCount());
            CEdgeCursor edges(*part);
            for (const CShapeEdge* e = expected.GetEdges().GetHead(); e; e = e->GetNext()) {
                const CShapeEdge* walkedEdge = edges.Next();
                ASSERT_NE(walkedEdge, nullptr);
                EXPECT_TRUE(walkedEdge->IsEqual(*e));
            }
            EXPECT_EQ(edges.Next(), nullptr);
            EXPECT_TRUE(part->HasPackedEdges());
            // The chain made now holds the same edges.
            ASSERT_EQ(part->GetEdges().GetCount(), expected.GetEdgeCount());
            EXPECT_FALSE(part->HasPackedEdges());
            for (const CShapeEdge *a = part->GetEdges().GetHead(), *b = expected.GetEdges().GetHead(); a && b;
                 a = a->GetNext(), b = b->GetNext())
                EXPECT_TRUE(a->IsEqual(*b));
            part = part->GetNext();
        }
        EXPECT_EQ(part, nullptr);
    }
}

TEST_F(CImportTest, EqualStylesAreSharedAndBadOnesGiveNoStyle)
{
    auto movie = MovieWith(nullptr);
    for (int i = 0; i < 3; ++i) {
        CShapeBuilder b;
        b.Select(0, 0, static_cast<uint16_t>(b.Line(20)), static_cast<uint16_t>(b.Fill(SolidDesc(0, 128, 0))), 0)
            .Rect(0, 0, 10 + i, 10);
        movie->m_header->m_dictionary.push_back(b.Take());
    }
    // A gradient of sixteen stops, and a bitmap fill of a missing bitmap.
    CFillStyleDesc gradient;
    gradient.m_fillType = kFillLinearGradient;
    gradient.m_gradient.resize(16);
    CFillStyleDesc bitmap;
    bitmap.m_fillType = kFillClippedBitmap;
    bitmap.m_bitmapId = 40;
    for (const CFillStyleDesc& fill : {gradient, bitmap}) {
        CShapeBuilder b;
        b.Select(0, 0, 0, static_cast<uint16_t>(b.Fill(fill)), 0).Rect(0, 0, 10, 10);
        movie->m_header->m_dictionary.push_back(b.Take());
    }
    const int fillsBefore = m_movie->GetFillStyles().GetCount();
    const int linesBefore = m_movie->GetLineStyles().GetCount();
    CMovieModel& imported = Import(std::move(movie));

    // Shapes 6 to 11: fill and line of the three squares, then the two fills.
    EXPECT_EQ(imported.FindShape(6)->m_fillStyleId, imported.FindShape(8)->m_fillStyleId);
    EXPECT_EQ(imported.FindShape(8)->m_fillStyleId, imported.FindShape(10)->m_fillStyleId);
    EXPECT_EQ(imported.FindShape(7)->m_lineStyleId, imported.FindShape(9)->m_lineStyleId);
    EXPECT_EQ(imported.FindShape(12)->m_fillStyleId, 0);
    const CFillStyle* none = imported.GetFillStyles().Find(imported.FindShape(13)->m_fillStyleId);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_type, CFillStyle::None);
    EXPECT_EQ(imported.GetFillStyles().GetCount(), fillsBefore + 2);
    EXPECT_EQ(imported.GetLineStyles().GetCount(), linesBefore + 1);
    EXPECT_EQ(m_importer->GetStyleTableMessage(), 0u);
}

TEST_F(CImportTest, DegenerateFillMatricesGiveFiniteValues)
{
    auto movie = MovieWith(nullptr);
    auto bitmap = std::make_unique<CBitmapDesc>();
    bitmap->m_image = std::make_unique<QImage>(4, 2, QImage::Format_RGB32);
    bitmap->m_image->fill(Qt::red);
    bitmap->m_compression = kBitmapLossless;
    movie->m_header->m_dictionary.push_back(std::move(bitmap));
    // A clipped bitmap fill with a zero matrix on a flat shape, and a
    // gradient whose matrix is zero.
    CFillStyleDesc clipped;
    clipped.m_fillType = kFillClippedBitmap;
    clipped.m_bitmapId = 1;
    CFillStyleDesc radial;
    radial.m_fillType = kFillRadialGradient;
    radial.m_gradient.resize(2);
    for (const CFillStyleDesc& fill : {clipped, radial}) {
        CShapeBuilder b;
        b.Select(0, 0, 0, static_cast<uint16_t>(b.Fill(fill)), 0).To(10, 0).To(0, 0);
        movie->m_header->m_dictionary.push_back(b.Take());
    }
    CMovieModel& imported = Import(std::move(movie));
    int shapes = 0;
    for (const CShapeModel* s = imported.GetShapes().GetHead(); s; s = s->GetNext(), ++shapes) {
        for (double v : {s->m_bitmapA, s->m_bitmapB, s->m_bitmapC, s->m_bitmapD, s->m_bitmapScaleX, s->m_bitmapScaleY,
                         s->m_fillGeometry.centre.x, s->m_fillGeometry.second.x, s->m_fillGeometry.ellipseX[2]})
            EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_EQ(shapes, 2);
    const CFillStyle* fill = imported.GetFillStyles().Find(imported.FindShape(4)->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_type, CFillStyle::Bitmap);
    EXPECT_EQ(fill->m_bitmapId, 1);
}

TEST_F(CImportTest, EverySymbolOfALargeDictionaryGetsItsTimeline)
{
    // Graphic symbols and dictionary ids together pass the model's timeline
    // id limit unless the symbols take their characters' ids directly.
    auto movie = MovieWith(nullptr);
    constexpr int kSize = 20000;
    constexpr int kShapes = 13000;
    movie->m_header->m_dictionary.resize(kSize - kShapes);
    for (int i = 0; i < kShapes; ++i) {
        CShapeBuilder b;
        b.Select(0, 0, 0, static_cast<uint16_t>(b.Fill(SolidDesc(1, 2, 3))), 0).To(5, 0).To(0, 5).To(0, 0);
        movie->m_header->m_dictionary.push_back(b.Take());
    }
    CMessageBoxCapture capture;
    CMovieModel& imported = Import(std::move(movie));
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(imported.GetTimelineList(CTimelineModel::Graphic)->GetCount(), kShapes);
    EXPECT_NE(imported.FindTimeline(CTimelineModel::Graphic, kSize), nullptr);
    EXPECT_EQ(imported.m_lastTimelineId, kSize + kShapes + 1);
}

// Shapes are walked on worker threads while the importing thread builds the
// movie from them in dictionary order: with any number of workers the movie
// is the one a serial import makes, to the byte. The file mixes fills with
// holes, curves, lines, gradients, shared and unshared styles, and sprites
// between the shapes.
TEST(SwfShapeWorkers, AnImportWithWorkersSavesTheBytesOfASerialOne)
{
    auto description = MovieWith(nullptr);
    auto& dictionary = description->m_header->m_dictionary;
    for (int i = 0; i < 600; ++i) {
        if (i % 50 == 7) {
            dictionary.push_back(std::make_unique<CSpriteDesc>());
            continue;
        }
        CShapeBuilder b;
        CFillStyleDesc fill = SolidDesc(static_cast<uint8_t>(i % 5 * 40), 0, static_cast<uint8_t>(i % 3));
        if (i % 7 == 0) {
            fill.m_fillType = kFillLinearGradient;
            fill.m_gradient.push_back({0, 255, 0, 0, 255});
            fill.m_gradient.push_back({255, 0, 0, static_cast<uint8_t>(i % 256), 128});
        }
        const auto fillIndex = static_cast<uint16_t>(b.Fill(fill));
        const auto line = static_cast<uint16_t>(i % 11 ? b.Line(static_cast<uint16_t>(20 + i % 4 * 20)) : 0);
        const int size = 20 + i % 37;
        b.Select(0, 0, line, fillIndex, 0).To(size, 0).Curve(size + 9, size / 2, size, size).To(0, size).To(0, 0);
        b.Move(5, 5).To(10, 5).To(5, 10).To(5, 5);
        if (i % 3 == 0)
            b.Select(size + 20, 0, line, 0, fillIndex).Rect(size + 20, 0, size + 30, 10);
        dictionary.push_back(b.Take());
    }
    const std::string path = MakeTestFolder() + "/shapes.swf";
    ASSERT_EQ(WriteMovieFile(description.get(), path.c_str(), nullptr), 1) << GetLastMovieFileError();

    auto import = [&path](int workers) {
        CMovieModel movie;
        GetWorkspace().AddMovieWithScene(&movie);
        Bytes bytes;
        {
            CSwfImporter importer(&movie, CString(path), nullptr);
            importer.SetShapeWorkers(workers);
            EXPECT_TRUE(importer.ReadSwf());
            importer.ConvertToMovie();
            bytes = StoreBytes(movie);
        }
        GetWorkspace().RemoveMovie(&movie);
        return bytes;
    };
    const Bytes serial = import(0);
    ASSERT_FALSE(serial.empty());
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        EXPECT_TRUE(import(workers) == serial);
    }
}
