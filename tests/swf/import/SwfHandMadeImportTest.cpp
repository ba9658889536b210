// Files made byte by byte with what our own writer never produces, through
// the whole import: the reader and the conversion.

#include "ImportFixtures.h"
#include "UnclippedMovies.h"

#include "../../mordalen/reader/SwfTestFile.h"
#include "mordalen/SwfTagCodes.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "support/TestData.h"

#include <QFile>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kTagDefineMorphShape = 46;
constexpr int kTagDefineVideoStream = 60;
constexpr int kTagVideoFrame = 61;

// A square with an RGB fill, as DefineShape and DefineShape2 have it.
CSwfBuffer OldSquare(uint16_t id, int32_t size)
{
    // A solid fill is a zero type byte and then red, green and blue. These two old tags have no
    // alpha byte after them; DefineShape3 does.
    CSwfBuffer fill;
    fill.WriteU8(0x00);
    fill.WriteU8(0);
    fill.WriteU8(0);
    fill.WriteU8(255);
    return SquareShape(id, size, fill);
}

// The DefineShape3 square as DefineShape4: the edge bounds and the flags
// byte follow the shape bounds.
CSwfBuffer Shape4Square(uint16_t id, int32_t size)
{
    // The DefineShape3 bytes are cut behind the bounds and joined again, so both tags describe the
    // same square.
    const std::vector<uint8_t> shape3 = SquareShape(id, size, 0, 255, 0, 255).Bytes();
    // The bounds follow the two id bytes, and their first five bits give the width of each of the
    // four numbers.
    const int rectBits = shape3[2] >> 3;
    // Adding 7 rounds up to whole bytes, as the shape data starts on a byte border. Fields of 10
    // bits make 5 + 40 = 45 bits, which take 6 bytes.
    const size_t rectBytes = (5 + 4 * static_cast<size_t>(rectBits) + 7) / 8;
    CSwfBuffer shape4;
    shape4.WriteBytes(shape3.data(), 2 + rectBytes);
    // The same bounds serve as edge bounds, this time without the id in front.
    shape4.WriteBytes(shape3.data() + 2, rectBytes);
    shape4.WriteU8(0);
    shape4.WriteBytes(shape3.data() + 2 + rectBytes, shape3.size() - 2 - rectBytes);
    return shape4;
}

// PlaceObject has no flags byte, so id, depth and matrix all have to be there, in this order. The
// position x is in twips.
CSwfBuffer OldPlace(uint16_t id, uint16_t depth, int32_t x)
{
    CSwfBuffer p;
    p.WriteU16(id);
    p.WriteU16(depth);
    CMatrixDesc m;
    m.m_scaleX = m.m_scaleY = 1.0f;
    m.m_translateX = x;
    p.WriteMatrix(m);
    return p;
}

// ActionPush of the text, then ActionTrace and ActionEnd.
CSwfBuffer TraceAction(const std::string& text)
{
    CSwfBuffer a;
    a.WriteU8(0x96);
    // The length covers the type byte, the text and its closing zero: "hi" gives 4. The field has
    // 16 bits, which limits the text to 65533 bytes.
    a.WriteU16(static_cast<uint32_t>(text.size() + 2));
    a.WriteU8(0);
    a.WriteString(text);
    // Action codes below 0x80 carry no length, so these two are single bytes.
    a.WriteU8(0x26);
    a.WriteU8(0);
    return a;
}

// One mono ADPCM block of 4-bit codes: an initial sample and count codes.
CSwfBuffer AdpcmBlock(int count)
{
    CSwfBuffer block;
    // The code size is stored less two, so 2 means 4-bit codes. The initial sample and the step
    // index follow.
    block.WriteBits(2, 2);
    block.WriteBits(1000, 16);
    block.WriteBits(20, 6);
    // The top bit of a code is its sign, so 0xB and 0x3 are equal steps down and up and the signal
    // stays near its initial sample.
    for (int i = 0; i < count; ++i)
        block.WriteBits(i % 2 ? 0x3 : 0xB, 4);
    // With 99 codes the block has 24 + 396 = 420 bits, so the last byte is half filled and has to
    // be padded out.
    block.FlushBits();
    return block;
}

std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = MakeTestFolder() + "/" + name;
    // The QFile closes itself on return, so the bytes are on disk before the caller gets the path.
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

class CHandMadeImport : public CImportTest
{
protected:
    // Reads and converts the file as the import work does.
    bool ImportFile(const std::string& path)
    {
        // The importer stays in the fixture after the call, so a test can still ask it for the
        // stage origin. It is tied to the present m_movie: a test that imports again must renew
        // the movie first.
        m_importer = std::make_unique<CSwfImporter>(m_movie.get(), CString(path), nullptr);
        // A failed read ends here, and the conversion never sees a half-read file.
        if (!m_importer->ReadSwf())
            return false;
        m_importer->ConvertToMovie();
        return true;
    }

    // Finds the layer by its id. The list itself runs from the top, so its order differs from that
    // of the ids.
    const CLayerModel& SceneLayer(int id) const
    {
        const CLayerModel* layer = Scene().FindLayer(id);
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
};

TEST_F(CHandMadeImport, OldShapesAndActionsComeThrough)
{
    for (int version : {4, 5}) {
        SCOPED_TRACE(version);
        // GoogleTest sets the fixture up once for the whole test, so each pass of the loop has to
        // renew it or it would import into the movie of the pass before.
        TearDown();
        SetUp();
        CSwfTestFile file(version);
        file.AddTag(kTagDefineShape, OldSquare(1, 200));
        file.AddTag(kTagDefineShape2, OldSquare(2, 400));
        file.AddTag(kTagPlaceObject, OldPlace(1, 1, 100));
        file.AddTag(kTagPlaceObject, OldPlace(2, 2, 0));
        file.AddTag(kTagDoAction, TraceAction("hi"));
        file.AddShowFrame();
        CMessageBoxCapture capture;
        ASSERT_TRUE(ImportFile(WriteBytes("old.swf", file.Build())));
        EXPECT_TRUE(capture.Texts().empty());
        EXPECT_EQ(m_movie->m_swfVersion, 7);
        // Two depths, and the frame script's own layer on top.
        EXPECT_EQ(Scene().GetLayers().GetCount(), 3);
        const CElementInst* square = SceneLayer(1).GetFrame(1)->GetElements().GetHead();
        ASSERT_NE(square, nullptr);
        // The placement's 100 twips are 5 pixels, counted from the stage origin.
        EXPECT_DOUBLE_EQ(square->m_translateX, m_importer->GetStageOriginX() + 5.0);
        // The file uses the ids 1 and 2, so 3 is the first shape that the conversion adds.
        const CShapeModel* fill = m_movie->FindShape(3);
        ASSERT_NE(fill, nullptr);
        // The top byte is the alpha in percent, 0x64 being 100. Blue comes next and red is lowest,
        // so the file's 0, 0, 255 turns into FF0000.
        EXPECT_EQ(m_movie->GetFillStyles().Find(fill->m_fillStyleId)->m_color, 0x64FF0000);
        EXPECT_NE(Scene().GetLayers().GetHead()->GetFrame(1)->m_actions.Find("trace"), -1);
    }
}

TEST_F(CHandMadeImport, TagsTheModelCannotHoldAreLeftOutOfAWorkingMovie)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape4, Shape4Square(1, 300));
    // A morph shape and a video stream with a frame: no model item shows
    // them, so their placements place nothing.
    CSwfBuffer morph;
    morph.WriteU16(2);
    // The length is given because the literal contains zero bytes, at which a plain string would
    // end.
    morph.WriteBytes("\x10\x00\x10\x00\x00\x00\x00\x00", 8);
    file.AddTag(kTagDefineMorphShape, morph);
    CSwfBuffer video;
    // Character 3 with one frame of 16 by 16 pixels; the flags and the codec follow.
    video.WriteU16(3);
    video.WriteU16(1);
    video.WriteU16(16);
    video.WriteU16(16);
    video.WriteU8(0);
    video.WriteU8(2);
    file.AddTag(kTagDefineVideoStream, video);
    // Characters shared from another movie.
    CSwfBuffer imports;
    imports.WriteString("lib.swf");
    // One entry, which gives the name "shared" the id 4 in this file.
    imports.WriteU16(1);
    imports.WriteU16(4);
    imports.WriteString("shared");
    file.AddTag(kTagImportAssets, imports);
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 2, 0, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(3, 3, 0, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(4, 4, 0, 0));
    CSwfBuffer frame;
    frame.WriteU16(3);
    frame.WriteU16(0);
    frame.WriteBytes("\x00\x01\x02\x03", 4);
    file.AddTag(kTagVideoFrame, frame);
    file.AddShowFrame();
    CMessageBoxCapture capture;
    ASSERT_TRUE(ImportFile(WriteBytes("unheld.swf", file.Build())));
    EXPECT_TRUE(capture.Texts().empty());
    // The shape is wrapped in a graphic symbol with the shape's own id, and the symbol's first
    // frame shows it.
    const CTimelineModel* graphic = m_movie->FindTimeline(CTimelineModel::Graphic, 1);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->GetLayers().GetHead()->GetFrame(1)->GetElementCount(), 1);
    // Four characters are placed, but only the shape can be shown, so the scene has to end up with
    // a single element.
    int elements = 0;
    for (const CLayerModel* l = Scene().GetLayers().GetHead(); l; l = l->GetNext())
        for (const CFrameModel* f = l->GetFrames().GetHead(); f; f = f->GetNext())
            elements += f->GetElementCount();
    EXPECT_EQ(elements, 1);
}

TEST_F(CHandMadeImport, AdpcmStreamBecomesASoundOfItsSamples)
{
    CSwfTestFile file(6);
    CSwfBuffer head;
    // The first byte describes the playback and the second the stream itself. The number after
    // them is the samples per frame.
    head.WriteU8(0x06);
    head.WriteU8(0x16);   // ADPCM, 11025 Hz, 16-bit, mono
    head.WriteU16(100);
    file.AddTag(kTagSoundStreamHead2, head);
    file.AddShowFrame();
    // A block has its initial sample and 99 codes, which make 100 samples. A frame is shown before
    // the first block, so the stream starts in frame 2.
    for (int i = 0; i < 3; ++i) {
        file.AddTag(kTagSoundStreamBlock, AdpcmBlock(99));
        file.AddShowFrame();
    }
    ASSERT_TRUE(ImportFile(WriteBytes("adpcm.swf", file.Build())));
    const CSoundItem* sound = m_movie->GetSounds().GetHead();
    ASSERT_NE(sound, nullptr);
    const CSoundObject& object = *sound->GetInstance();
    EXPECT_EQ(object.m_formatCode, kSoundFormatRawLittleEndian);
    EXPECT_EQ(object.m_sampleSizeFlag, 1);
    EXPECT_EQ(object.m_sampleCount, 300);
    // Three blocks of 100 samples at two bytes each. A wrong size stops the test here, as the loop
    // below reads through the data by fixed offsets.
    ASSERT_EQ(object.GetDataSize(), 600);
    // Every block starts again at its initial sample.
    for (int block = 0; block < 3; ++block) {
        // Each block fills 200 bytes, and the low byte of a sample comes first: 1000 is stored as
        // E8 03.
        const BYTE* sample = object.GetData() + block * 200;
        EXPECT_EQ(sample[0] | (sample[1] << 8), 1000);
    }
    // The stream starts in the frame of its first block.
    bool started = false;
    for (const CLayerModel* l = Scene().GetLayers().GetHead(); l; l = l->GetNext())
        for (const CFrameModel* f = l->GetFrames().GetHead(); f; f = f->GetNext())
            started = started || f->m_sound.m_soundId == sound->m_id;
    EXPECT_TRUE(started);
}

TEST_F(CHandMadeImport, DamagedFilesGiveAMessageOrWhatCouldBeRead)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 200, 255, 0, 0, 255));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    file.AddShowFrame();
    file.AddTag(kTagDefineSprite, Sprite(2, 1, CSwfBuffer()));
    const std::vector<uint8_t> good = file.Build();
    // Every beginning of the file is tried, from one byte up to the whole, so the cut falls inside
    // the header and inside each tag in turn.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // -1 leaves the last byte as it is; the others flip its top bit or all its bits.
        for (int flip : {-1, 0x80, 0xFF}) {
            std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut + 1));
            if (flip >= 0)
                bytes[cut] ^= static_cast<uint8_t>(flip);
            TearDown();
            SetUp();
            CMessageBoxCapture capture;
            const bool read = ImportFile(WriteBytes("damaged.swf", bytes));
            // Damage may pass unnoticed, but the result and the message must agree: a read that
            // succeeds is silent, and one that fails says so exactly once.
            if (read) {
                EXPECT_TRUE(capture.Texts().empty()) << cut;
                continue;
            }
            ASSERT_EQ(capture.Texts().size(), 1u) << cut;
        }
    }
}

TEST_F(CHandMadeImport, AFrameScriptOfOneLongStringComesThroughWhole)
{
    // Longer than the decompiler's first blocks of memory and shorter than
    // its largest: the text is kept whole in a block long enough for it.
    for (size_t length : {5000u, 9000u, 40000u}) {
        SCOPED_TRACE(length);
        TearDown();
        SetUp();
        const std::string text(length, 'q');
        CSwfTestFile file(6);
        file.AddTag(kTagDoAction, TraceAction(text));
        file.AddShowFrame();
        CMessageBoxCapture capture;
        ASSERT_TRUE(ImportFile(WriteBytes("long.swf", file.Build())));
        EXPECT_TRUE(capture.Texts().empty());
        // A script lies on the topmost layer. The search takes in the quotes and the closing
        // bracket, so a text cut short at either end would not be found.
        const CString& actions = Scene().GetLayers().GetHead()->GetFrame(1)->m_actions;
        EXPECT_NE(actions.Find(("trace(\"" + text + "\");").c_str()), -1);
    }
}

// A layer's name, its part in masking and what each of its frames shows:
// the character of its first element, '-' for nothing.
std::string Describe(const CLayerModel& layer)
{
    std::string text = layer.m_name.GetString();
    if (layer.m_type == CLayerModel::Mask)
        text += " (mask)";
    else if (layer.m_type == CLayerModel::Masked)
        text += " (masked by " + std::to_string(layer.m_maskId) + ")";
    text += ": ";
    for (const CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
        // A frame that is no keyframe shows what the keyframe before it holds, so the search goes
        // back to that one.
        const CFrameModel* key = frame->IsKeyFrame() ? frame : layer.GetPrevKeyFrame(frame);
        const CElementInst* element = key ? key->GetElements().GetHead() : nullptr;
        // Ids follow each other without a gap: "-22" is an empty frame and then two frames with
        // character 2.
        text += element ? std::to_string(int(element->GetFirstRef()->m_id)) : "-";
    }
    return text;
}

// Where the file clips nothing the objects stand on a layer above the mask
// that is not masked; the mask and its layer keep the frames it clips.
TEST_F(CHandMadeImport, FramesThatNothingClipsGoToALayerThatIsNotMasked)
{
    // One row for each movie, in the order of UnclippedMovies(), with the layers from the top
    // down. In the first row character 2 is masked in frame 1 and moves to Layer 3 for frames 2
    // and 3.
    const std::vector<std::vector<std::string>> expected = {
        {"Layer 3: -22", "Mask Layer 1 (mask): 1-", "Masked Layer 2-1 (masked by 1): 2-"},
        {"Layer 3: -2", "Mask Layer 1 (mask): 1-1", "Masked Layer 2-1 (masked by 1): 2-2"},
        {"Layer 3: 2", "Mask Layer 1 (mask): -1", "Masked Layer 2-1 (masked by 1): -2"},
        {"Layer 3: -2", "Mask Layer 1 (mask): 1-1", "Masked Layer 2-1 (masked by 1): 2-2"},
    };
    const std::vector<CUnclippedMovie> movies = UnclippedMovies();
    // The loop uses one index for both lists, so a movie added without its row must stop the test
    // here.
    ASSERT_EQ(movies.size(), expected.size());
    for (size_t i = 0; i < movies.size(); ++i) {
        SCOPED_TRACE(movies[i].name);
        TearDown();
        SetUp();
        ASSERT_TRUE(ImportFile(WriteBytes("unclipped.swf", movies[i].bytes)));
        // A clip of zero means that the layers are in the main scene; otherwise it is the id of
        // the movie clip that has them.
        const CTimelineModel* timeline =
            movies[i].clip ? m_movie->FindTimeline(CTimelineModel::MovieClip, movies[i].clip) : &Scene();
        ASSERT_NE(timeline, nullptr);
        std::vector<std::string> layers;
        for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
            layers.push_back(Describe(*layer));
        EXPECT_EQ(layers, expected[i]);
    }
}

} // namespace
