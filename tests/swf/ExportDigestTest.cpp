// The exported file of a fixed movie, byte for byte: the export's speed-ups
// must leave every byte where it was. The movie mixes what shapes and
// placements can hold (gradients past eight stops, embedded part styles,
// lines too thin to write, move-tos, edges too long for one record, colour
// transforms, rotations, non-key frames and a graphic of still shapes).

#include "BuilderFixtures.h"

#include "model/geometry/ShapeModel.h"
#include "swf/export/MovieBuilder.h"

#include "support/TestData.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// A fixed sequence of numbers, the same on every machine.
class CSequence
{
public:
    // One step of a linear congruential generator, wrapping modulo 2^64 as unsigned arithmetic
    // does. The shift keeps the top 31 bits, as the low bits of such a generator repeat after
    // short periods. The result runs from 0 to below - 1, so below must be positive.
    int Next(int below)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return int((m_state >> 33) % uint64_t(below));
    }
    // Pixels with a fraction of a twip, so that the export's truncation shows.
    double Pixels(int below) { return Next(below * 64) / 64.0 - below / 3; }

private:
    // The start value decides the whole movie; another one gives another file and another digest.
    uint64_t m_state = 46;
};

// All variety in the movie comes from m_numbers. A draw that is added, removed or moved shifts
// every number after it, so even a small change to these helpers changes the expected size and
// digest.
class ExportDigestTest : public BuilderTest
{
protected:
    int Gradient(int type, int stops)
    {
        std::vector<CGradientStop> list;
        // Stops are spread evenly over 0 to 255: twelve stops give 0, 23, 46 and so on up to 255.
        // A single stop sits at 128, which also avoids dividing by zero. The colour's top byte
        // stays 0x30, since the number added is below 0x1000000 and cannot carry into it.
        for (int i = 0; i < stops; ++i)
            list.push_back({uint8_t(stops == 1 ? 128 : i * 255 / (stops - 1)),
                            int(0x30000000u + uint32_t(m_numbers.Next(0x1000000)))});
        return m_movie->GetFillStyles().AddGradient(type, stops, list.data());
    }

    // Builds one outline by walking a pen (x, y) from edge to edge, beginning at the part's start
    // point. One part in five keeps the shape's styles, one in five embeds its own and the rest
    // take theirs from the lists.
    std::unique_ptr<CShapePart> RandomPart(const std::vector<int>& fills, const std::vector<int>& lines)
    {
        auto part = std::make_unique<CShapePart>();
        double x = m_numbers.Pixels(600);
        double y = m_numbers.Pixels(400);
        part->m_start = CPointD(x, y);
        part->m_filled = m_numbers.Next(4) != 0;
        switch (m_numbers.Next(5)) {
        case 0:   // the shape's styles
            break;
        case 1:   // embedded styles of the part's own
            part->m_fillStyleId = -1;
            part->m_fill.m_type = CFillStyle::Solid;
            part->m_fill.m_color = 0x4000FF00 + m_numbers.Next(256);
            part->m_lineStyleId = -1;
            // Widths run from 0 to 9.75 in quarter steps, so a width of nothing occurs too.
            part->m_line.m_width = float(m_numbers.Next(40)) / 4.0f;
            part->m_line.m_color = 0x64000000 + m_numbers.Next(0x1000000);
            break;
        default:
            part->m_fillStyleId = fills[size_t(m_numbers.Next(int(fills.size())))];
            part->m_lineStyleId = lines[size_t(m_numbers.Next(int(lines.size())))];
            // A third of the parts with listed styles get a fill geometry of their own in place of
            // the shape's.
            if (m_numbers.Next(3) == 0) {
                part->m_ownFillTransform = 1;
                part->m_fillGeometry.centre = CPointD(x, y);
                part->m_fillGeometry.second = CPointD(x + m_numbers.Pixels(200), y + m_numbers.Pixels(200));
                part->m_fillGeometry.ellipseX[8] = 10 + m_numbers.Next(300);
                part->m_fillGeometry.ellipseY[12] = 10 + m_numbers.Next(300);
                part->m_fillGeometry.rotation = m_numbers.Next(31416);
                part->m_fillGeometry.scale = 5000 + m_numbers.Next(20000);
            }
            break;
        }
        const int edges = 1 + m_numbers.Next(14);
        for (int i = 0; i < edges; ++i) {
            // Now and then an edge far longer than one record can hold.
            const int reach = m_numbers.Next(12) == 0 ? 9000 : 300;
            // Pixels(300) lies between -100 and just under 200. Pixels(9000) lies between -3000
            // and just under 6000, which is up to 120000 twips in one edge.
            const double x1 = x + m_numbers.Pixels(reach);
            const double y1 = y + m_numbers.Pixels(reach);
            // Of seven draws one is a move-to, three are curves and three are lines.
            switch (m_numbers.Next(7)) {
            case 0:
                part->AddEdge(CShapeEdge::NewMoveTo(x1, y1));
                break;
            case 1:
            case 2:
            case 3:
                part->AddEdge(CShapeEdge::NewCurve(x + m_numbers.Pixels(reach), y + m_numbers.Pixels(reach), x1, y1));
                break;
            default:
                // Some edges only across or only down.
                part->AddEdge(CShapeEdge::NewLine(x, y, i % 5 == 1 ? x : x1, i % 5 == 2 ? y : y1));
                break;
            }
            // The pen goes to (x1, y1) even after a line drawn only across or only down, so a line
            // that follows starts away from where that one ended.
            x = x1;
            y = y1;
        }
        return part;
    }

    int RandomShape(const std::vector<int>& fills, const std::vector<int>& lines)
    {
        auto shape = std::make_unique<CShapeModel>();
        shape->m_fillStyleId = fills[size_t(m_numbers.Next(int(fills.size())))];
        shape->m_lineStyleId = lines[size_t(m_numbers.Next(int(lines.size())))];
        // The bounds are drawn on their own and do not follow from the edges of the parts.
        shape->m_right = 100 + m_numbers.Next(200);
        shape->m_bottom = 100 + m_numbers.Next(200);
        shape->m_fillGeometry.centre = CPointD(m_numbers.Pixels(300), m_numbers.Pixels(300));
        shape->m_fillGeometry.second = CPointD(m_numbers.Pixels(600), m_numbers.Pixels(600));
        shape->m_fillGeometry.ellipseX[8] = 20 + m_numbers.Next(400);
        shape->m_fillGeometry.ellipseY[12] = 20 + m_numbers.Next(400);
        shape->m_fillGeometry.rotation = m_numbers.Next(62832);
        const int parts = 1 + m_numbers.Next(4);
        for (int i = 0; i < parts; ++i)
            shape->AddPart(RandomPart(fills, lines));
        return m_movie->AddShape(std::move(shape));
    }

    void Transform(CElementInst& element)
    {
        element.m_translateX = m_numbers.Pixels(800);
        element.m_translateY = m_numbers.Pixels(600);
        if (m_numbers.Next(3) == 0) {
            element.m_matrixOn = 1;
            // Scales run from 0.25 to 4 in quarter steps, separately for each axis, so that most
            // rotated elements are stretched as well.
            element.m_scaleX = 0.25 + m_numbers.Next(16) / 4.0;
            element.m_scaleY = 0.25 + m_numbers.Next(16) / 4.0;
            const double angle = m_numbers.Next(360) * M_PI / 180.0;
            // A plain rotation: cosine on the diagonal, sine and its negative beside it. The
            // scales stay in their own fields.
            element.m_a = element.m_d = std::cos(angle);
            element.m_b = std::sin(angle);
            element.m_c = -element.m_b;
        }
        if (m_numbers.Next(4) == 0) {
            element.m_colorEffectOn = 1;
            element.m_color.alphaMultiplier = m_numbers.Next(101);
            // Offsets from -255 to 255, so that both darkening and brightening occur.
            element.m_color.redOffset = m_numbers.Next(511) - 255;
            element.m_color.blueMultiplier = m_numbers.Next(200);
        }
    }

    // Three layers of 30 frames, keyframes now and then; each keyframe
    // places new shapes, and one layer a graphic of three still shapes.
    void MakeMovie()
    {
        // The elements of a braced list are evaluated from left to right, so the gradients draw
        // their numbers in the order written here.
        const std::vector<int> fills = {SolidFill(0x64336699),
                                        SolidFill(0x1F0000FF),
                                        Gradient(CFillStyle::LinearGradient, 2),
                                        Gradient(CFillStyle::RadialGradient, 3),
                                        Gradient(CFillStyle::LinearGradient, 12),
                                        Gradient(CFillStyle::RadialGradient, 1),
                                        0};
        // The second width, 0.02 pixels, is 0.4 twips and truncates to 0: the line too thin to
        // write.
        const std::vector<int> lines = {Line(1.0f), Line(0.02f), Line(3.5f, 0x32FF8000), Line(20.0f, 0x64010203), 0};

        // Made before the layers, because their elements refer to it by its id.
        CTimelineModel* graphic = Symbol(CTimelineModel::Graphic, "still shapes");
        for (int i = 0; i < 3; ++i)
            Place(FirstFrame(*graphic), CElementRef::Shape, RandomShape(fills, lines), 5, 5);

        // Removes the layers the scene came with, so that the three made here are its only ones.
        m_scene->GetLayers().DeleteAll();
        for (int l = 0; l < 3; ++l) {
            auto* layer = new CLayerModel;
            layer->m_id = l + 1;
            layer->SetTimeline(m_scene);
            for (int f = 0; f < 30; ++f) {
                // Frame 0 is a keyframe without a draw, as the second half of the condition is not
                // evaluated for it.
                const bool key = f == 0 || m_numbers.Next(3) == 0;
                CFrameModel* frame = layer->AppendFrame(key);
                if (!key)
                    continue;
                const int elements = 1 + m_numbers.Next(3);
                for (int e = 0; e < elements; ++e) {
                    // The first element of each keyframe on the middle layer is the graphic; in
                    // that case no shape is made and none of a shape's numbers are drawn.
                    const bool still = l == 1 && e == 0;
                    CElementInst* element = still ? Place(*frame, CElementRef::Graphic, graphic->m_id)
                                                  : Place(*frame, CElementRef::Shape, RandomShape(fills, lines));
                    Transform(*element);
                }
            }
            m_scene->GetLayers().Append(layer);
        }
    }

    CSequence m_numbers;
};

// A file that cannot be opened gives an empty string, which matches no digest.
std::string FileDigest(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace

TEST_F(ExportDigestTest, AFixedMovieExportsToTheSameBytes)
{
    MakeMovie();
    const std::string path = MakeTestFolder() + "/fixed.swf";
    CMovieBuilder builder(m_movie.get(), nullptr);
    builder.BuildMovie();
    ASSERT_EQ(builder.WriteSwf(path.c_str()), 1);
    // The size is checked beside the digest to tell a file that grew or shrank from one whose
    // bytes changed in place. A deliberate change of the output needs both values renewed.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), 17205);
    EXPECT_EQ(FileDigest(path), "cd4e820f031824f556aea9c5ee7e00de6a1305e300613dc45adb68370a8cc99c");
}
