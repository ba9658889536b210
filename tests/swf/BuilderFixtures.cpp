/*
 * Builds small movie models by hand for the builder tests. SetUp makes the movie and its scene;
 * further helpers add styles, shapes, symbols and sounds to that movie and hand back ids or
 * pointers, which Place then uses to link an element on a frame to what it shows. These ids and
 * pointers belong to the current movie, so SetUp has to run before the helpers, and what was taken
 * earlier is stale once it runs again.
 */
#include "BuilderFixtures.h"

#include "model/geometry/ShapeModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineKinds.h"
#include "mordalen/sound/SoundObject.h"

#include <QByteArray>
#include <QFile>

#include <cmath>

void BuilderTest::SetUp()
{
    m_movie = std::make_unique<CMovieModel>();
    m_scene = m_movie->NewScene("Scene 1");
    ASSERT_NE(m_scene, nullptr);
}

int BuilderTest::SolidFill(uint32_t color)
{
    auto style = std::make_unique<CFillStyle>();
    style->m_type = CFillStyle::Solid;
    style->m_color = int(color);
    return m_movie->GetFillStyles().Add(std::move(style));
}

int BuilderTest::Line(float width, uint32_t color)
{
    // Splits the colour word: 0x64000000 gives colour 0 and alpha 0x64, which is 100 percent.
    return m_movie->GetLineStyles().Add(width, int(color & 0xFFFFFF), uint8_t(color >> 24));
}

int BuilderTest::Rect(double l, double t, double r, double b, int fillId, int lineId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_left = l;
    shape->m_top = t;
    shape->m_right = r;
    shape->m_bottom = b;
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    auto part = std::make_unique<CShapePart>();
    part->m_start = CPointD(l, t);
    part->m_filled = 1;
    // The edges run from corner to corner and end at m_start, so the outline is closed.
    part->AddEdge(CShapeEdge::NewLine(l, t, r, t));
    part->AddEdge(CShapeEdge::NewLine(r, t, r, b));
    part->AddEdge(CShapeEdge::NewLine(r, b, l, b));
    part->AddEdge(CShapeEdge::NewLine(l, b, l, t));
    shape->AddPart(std::move(part));
    return m_movie->AddShape(std::move(shape));
}

CTimelineModel* BuilderTest::Symbol(int timelineKind, const CString& name)
{
    CTimelineModel* timeline = m_movie->NewTimeline(timelineKind, name);
    auto* symbol = new CElementInst;
    symbol->AddRef(TimelineKindToElementKind(timelineKind), timeline->m_id);
    // The movie takes ownership here; the plain pointer is kept only to name the entry afterwards.
    m_movie->AddLibrarySymbol(std::unique_ptr<CElementInst>(symbol));
    symbol->m_itemName = name;
    return timeline;
}

CFrameModel& BuilderTest::FirstFrame(CTimelineModel& timeline)
{
    return *timeline.GetLayers().GetHead()->GetFrames().GetHead();
}

CElementInst* BuilderTest::Place(CFrameModel& frame, int refKind, int id, double x, double y)
{
    auto element = std::make_unique<CElementInst>();
    element->AddRef(refKind, id);
    element->m_translateX = x;
    element->m_translateY = y;
    return frame.AddElement(std::move(element));
}

CLayerModel& BuilderTest::AddLayer(CTimelineModel& timeline, const CString& name, int type)
{
    // Counts on through the whole program, so the first added layer gets 1001 and no two layers
    // made here share an id.
    static int nextId = 1000;
    auto* layer = new CLayerModel;
    layer->m_id = ++nextId;
    layer->m_name = name;
    layer->m_type = type;
    layer->SetTimeline(&timeline);
    layer->AppendFrame(true);
    return *timeline.GetLayers().Append(layer);
}

int BuilderTest::ToneSound(const std::string& wavPath)
{
    const int rate = 22050;
    const int samples = rate / 2;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const auto value = int16_t(12000 * std::sin(2 * M_PI * 440 * i / rate));
        data.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    }
    const auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 36 for the headers that follow plus 22050
    // data bytes (11025 samples of 2 bytes) makes 22086.
    QByteArray wav = "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate)
        + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(data.size()) + data;
    QFile file(QString::fromStdString(wavPath));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << wavPath;
    file.write(wav);
    file.close();
    auto sound = std::make_unique<CSoundItem>();
    sound->InitFromFile(wavPath.c_str());
    EXPECT_EQ(sound->GetInstance()->ImportFile(wavPath.c_str(), sound->GetFormat()), 1) << wavPath;
    return m_movie->AddSound(std::move(sound));
}
