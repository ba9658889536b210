/*
 * Checks that movies survive the trip between description and SWF file in both directions. One
 * test builds a description in memory, writes it, reads it back and compares the two part by part
 * through the ExpectSame helpers. The others look at the files themselves, comparing the tags of a
 * written file with those of the file it came from or with fixed bytes. Which path the writer
 * takes for a timeline depends on m_asRead: when it is set the tags come back as they were read,
 * and once it is reset they are made from the layers.
 */
#include "SwfTestFile.h"
#include "../writer/WriterFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

// Descriptions written by the writer and read back. A description in the
// reader's own form (one placement per layer and frame, labels, actions and
// sounds on a top layer of their own, every placement with a matrix) comes
// back equal, apart from what a SWF file cannot hold (names of layers and
// timelines, the decomposition of matrices) and the two edit-text codes the
// two sides read differently by design.

namespace {

// Copies the bytes so that they can be compared by value. A size of 0 gives an empty vector
// without touching the pointer, so a frame without actions needs none.
std::vector<uint8_t> Bytes(const CActionBytes& bytes, int32_t size)
{
    return size > 0 ? std::vector<uint8_t>(bytes.get(), bytes.get() + size) : std::vector<uint8_t>();
}

// The two skews stand between the scales, so Matrix(1, 0, 0, 1, 100, 0) is a plain shift. Scales
// and skews are factors; the shift is in twips, 100 being 5 pixels.
CMatrixDesc Matrix(float scaleX, float skew0, float skew1, float scaleY, int32_t x, int32_t y)
{
    CMatrixDesc m;
    m.m_scaleX = scaleX;
    m.m_rotateSkew0 = skew0;
    m.m_rotateSkew1 = skew1;
    m.m_scaleY = scaleY;
    m.m_translateX = x;
    m.m_translateY = y;
    return m;
}

void ExpectSameMatrix(const CMatrixDesc& a, const CMatrixDesc& b)
{
    // SWF stores scales and skews as 16.16 fixed point, so a float may come back off by one step
    // of 1/65536. Translations are whole twips and must match exactly.
    constexpr float kFixed = 1.0f / 65536;
    EXPECT_NEAR(a.m_scaleX, b.m_scaleX, kFixed);
    EXPECT_NEAR(a.m_scaleY, b.m_scaleY, kFixed);
    EXPECT_NEAR(a.m_rotateSkew0, b.m_rotateSkew0, kFixed);
    EXPECT_NEAR(a.m_rotateSkew1, b.m_rotateSkew1, kFixed);
    EXPECT_EQ(a.m_translateX, b.m_translateX);
    EXPECT_EQ(a.m_translateY, b.m_translateY);
}

void ExpectSameXform(const std::optional<CColorXformDesc>& a, const std::optional<CColorXformDesc>& b)
{
    // Having no transform differs from having a neutral one, so presence is compared first. A
    // failed ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a)
        return;
    // Multipliers are stored in 256ths, which allows for one step of difference, while the added
    // values are whole numbers. SampleMovie sets one of each kind: a red multiplier of 0.5 and a
    // green addition of 30.
    EXPECT_NEAR(a->m_redMult, b->m_redMult, 1.0 / 256);
    EXPECT_NEAR(a->m_alphaMult, b->m_alphaMult, 1.0 / 256);
    EXPECT_DOUBLE_EQ(a->m_greenAdd, b->m_greenAdd);
    EXPECT_DOUBLE_EQ(a->m_alphaAdd, b->m_alphaAdd);
}

void ExpectSameSoundInfo(const CSoundInfoDesc* a, const CSoundInfoDesc* b)
{
    // Either pointer may be null, as a frame without a sound has none. Both must be null or
    // neither, and after this line testing one is enough.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    EXPECT_EQ(a->m_soundId, b->m_soundId);
    EXPECT_EQ(a->m_syncCode, b->m_syncCode);
    EXPECT_EQ(a->m_noMultiple, b->m_noMultiple);
    EXPECT_EQ(a->m_loopCount, b->m_loopCount);
    // The sizes must agree before the loop indexes both lists with one counter.
    ASSERT_EQ(a->m_envelope.size(), b->m_envelope.size());
    for (size_t i = 0; i < a->m_envelope.size(); ++i) {
        EXPECT_EQ(a->m_envelope[i].m_position, b->m_envelope[i].m_position);
        EXPECT_EQ(a->m_envelope[i].m_leftLevel, b->m_envelope[i].m_leftLevel);
    }
}

// Style lists, style changes and points are compared entry by entry in order, since outlines refer
// to styles by number. Records compared with memcmp must match in each byte, so a field added to
// them is covered without a change here.
void ExpectSameShape(const CShapeDesc& a, const CShapeDesc& b)
{
    ASSERT_EQ(a.m_lineStyles.size(), b.m_lineStyles.size());
    for (size_t i = 0; i < a.m_lineStyles.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.m_lineStyles[i], &b.m_lineStyles[i], sizeof(CLineStyleDesc)), 0) << i;
    ASSERT_EQ(a.m_fillStyles.size(), b.m_fillStyles.size());
    for (size_t i = 0; i < a.m_fillStyles.size(); ++i) {
        // Fills are compared by field because their matrix needs the fixed-point tolerance and
        // their gradient is a list of its own.
        const CFillStyleDesc& fa = a.m_fillStyles[i];
        const CFillStyleDesc& fb = b.m_fillStyles[i];
        EXPECT_EQ(fa.m_fillType, fb.m_fillType);
        EXPECT_EQ(fa.m_red, fb.m_red);
        EXPECT_EQ(fa.m_alpha, fb.m_alpha);
        EXPECT_EQ(fa.m_bitmapId, fb.m_bitmapId);
        ExpectSameMatrix(fa.m_matrix, fb.m_matrix);
        ASSERT_EQ(fa.m_gradient.size(), fb.m_gradient.size());
        for (size_t k = 0; k < fa.m_gradient.size(); ++k)
            EXPECT_EQ(std::memcmp(&fa.m_gradient[k], &fb.m_gradient[k], sizeof(CGradientRecordDesc)), 0);
    }
    ASSERT_EQ(a.m_styleChanges.size(), b.m_styleChanges.size());
    for (size_t i = 0; i < a.m_styleChanges.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.m_styleChanges[i], &b.m_styleChanges[i], sizeof(CStyleChangeDesc)), 0) << i;
    ASSERT_EQ(a.m_points.size(), b.m_points.size());
    for (size_t i = 0; i < a.m_points.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.m_points[i], &b.m_points[i], sizeof(CPathPointDesc)), 0) << i;
}

// Layers, frames and placements are matched by position, not by name or depth, so a description
// meant for this comparison must list them in the order in which the reader produces them.
void ExpectSameLayers(const CSpriteDesc& a, const CSpriteDesc& b)
{
    ASSERT_EQ(a.m_layers.size(), b.m_layers.size());
    for (size_t l = 0; l < a.m_layers.size(); ++l) {
        const CLayerDesc& la = *a.m_layers[l];
        const CLayerDesc& lb = *b.m_layers[l];
        EXPECT_EQ(la.m_flags, lb.m_flags) << l;
        EXPECT_EQ(la.m_frameCount, lb.m_frameCount) << l;
        ASSERT_EQ(la.m_frames.size(), lb.m_frames.size()) << l;
        for (size_t f = 0; f < la.m_frames.size(); ++f) {
            const CFrameDesc& fa = la.m_frames[f];
            const CFrameDesc& fb = lb.m_frames[f];
            // A layer lists only some of its frames, so the position in the list does not give the
            // frame. A layer with frames 1 and 3 has number 3 at index 1.
            EXPECT_EQ(fa.m_frameNumber, fb.m_frameNumber);
            EXPECT_EQ(fa.m_label, fb.m_label);
            EXPECT_EQ(Bytes(fa.m_actionBytes, fa.m_actionSize), Bytes(fb.m_actionBytes, fb.m_actionSize));
            ExpectSameSoundInfo(fa.m_sound.get(), fb.m_sound.get());
            ASSERT_EQ(fa.m_places.size(), fb.m_places.size()) << l << " " << f;
            for (size_t p = 0; p < fa.m_places.size(); ++p) {
                const CPlaceDesc& pa = fa.m_places[p];
                const CPlaceDesc& pb = fb.m_places[p];
                EXPECT_EQ(pa.m_characterId, pb.m_characterId);
                EXPECT_EQ(pa.m_instanceName, pb.m_instanceName);
                // Both matrices are dereferenced on the next line. A description built without one
                // would stop here even if it meant the identity.
                ASSERT_TRUE(pa.m_matrix && pb.m_matrix);
                ExpectSameMatrix(*pa.m_matrix, *pb.m_matrix);
                ExpectSameXform(pa.m_colorXform, pb.m_colorXform);
                EXPECT_EQ(Bytes(pa.m_actionBytes, pa.m_actionSize), Bytes(pb.m_actionBytes, pb.m_actionSize));
            }
        }
    }
}

// An outline with a straight and a curved edge, two kinds of fill and a line style, so that each
// part of ExpectSameShape has something to compare.
std::unique_ptr<CShapeDesc> Shape()
{
    auto shape = std::make_unique<CShapeDesc>();
    CFillStyleDesc solid;
    solid.m_red = 200;
    solid.m_green = 10;
    solid.m_alpha = 128;
    // Set although a solid fill does not use it, because ExpectSameShape compares the matrix of
    // every fill.
    solid.m_matrix = Matrix(1, 0, 0, 1, 0, 0);
    shape->m_fillStyles.push_back(solid);
    CFillStyleDesc linear;
    linear.m_fillType = kFillLinearGradient;
    // The factors are powers of two and so exact in 16.16: 0.125 is 8192/65536 and 0.0625 is
    // 4096/65536. The two skews have opposite signs, so swapping them would show.
    linear.m_matrix = Matrix(0.125f, 0.0625f, -0.0625f, 0.125f, 400, 300);
    // The first and last positions of the ramp, 0 and 255, the second colour partly transparent,
    // so the gradient's alpha has to survive too.
    linear.m_gradient = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 100}};
    shape->m_fillStyles.push_back(linear);
    shape->m_lineStyles.push_back({40, 1, 2, 3, 255});
    shape->m_styleChanges.push_back({1, 0, 1});
    shape->m_styleChanges.push_back({0, 0, 2});
    // Two closed contours. The first runs along the top, bends through the control point at 1200,
    // 500 and returns to the origin; the second is a line out to 2600 and back. The third value is
    // 1 and 2 at the move-to points, in step with the two style changes, and 0 elsewhere.
    shape->m_points = {{0, 0, 1, kPointMoveTo, 0},       {1000, 0, 0, kPointLineTo, 0},
                       {1200, 500, 0, kPointControl, 0}, {1000, 1000, 0, kPointLineTo, 0},
                       {0, 0, 0, kPointLineTo, 0},       {2000, 2000, 2, kPointMoveTo, 0},
                       {2600, 2000, 0, kPointLineTo, 0}, {2000, 2000, 0, kPointLineTo, 0}};
    return shape;
}

// The description that the writer writes and the reader must give back.
std::unique_ptr<CMovieDesc> SampleMovie()
{
    // The order of the AddCharacter calls gives the characters the ids noted beside them. Buttons,
    // sounds and placements further down use those numbers, and the test takes the dictionary
    // entries by position, so a new character belongs at the end.
    auto movie = MakeMovie(550, 400);
    CMovieHeaderDesc& head = *movie->m_header;
    head.m_backgroundColor = 0x336699;
    head.m_frameRate = 24.0f;

    AddCharacter(*movie, Shape());                                        // 1
    auto bitmap = std::make_unique<CBitmapDesc>();                        // 2
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 255));
    image.setPixel(0, 1, qRgba(0, 0, 255, 255));
    // Lossless bitmaps with alpha are stored with the colour multiplied by the alpha. White at
    // alpha 128 is stored as 128 and divides back to exactly 255, so the pixels can be compared
    // without a tolerance.
    image.setPixel(1, 1, qRgba(255, 255, 255, 128));
    bitmap->m_image = std::make_unique<QImage>(image);
    bitmap->m_hasAlpha = 1;
    bitmap->m_compression = kBitmapLossless;
    bitmap->m_exportName = "1pic";
    AddCharacter(*movie, std::move(bitmap));
    auto edit = std::make_unique<CTextDesc>();                            // 3
    edit->m_textKind = kPlainEditText;
    edit->m_xMax = 2000;
    edit->m_yMax = 400;
    edit->m_selectable = 1;
    edit->m_showBorder = 1;
    edit->m_editable = 0;
    edit->m_lineType = 1;
    edit->m_maxChars = 20;
    edit->m_variableName = "score";
    edit->m_text = "hello";
    edit->m_fontName = "Arial";
    edit->m_fontHeight = 240;
    edit->m_red = 9;
    edit->m_alignment = 1;
    edit->m_leftMargin = 20;
    edit->m_lineSpacing = 40;
    AddCharacter(*movie, std::move(edit));
    AddCharacter(*movie, MakeToneSound());                                // 4
    auto button = MakeButton(1);                                          // 5
    button->m_records[0].m_matrix = Matrix(1, 0, 0, 1, 100, 0);
    // 0.5 is 128/256, exact in the file's 8.8 format.
    button->m_records[0].m_colorXform.m_redMult = 0.5;
    // One button action record: a size of 0 marks it as the last, 0x0008 is the condition of
    // releasing the mouse over the button, and the actions are Stop and the end action.
    button->m_actionBytes = MakeActionBytes({0, 0, 0x08, 0, 0x07, 0x00}, button->m_actionSize);
    // The third of the four state sounds, using the tone added as character 4. The other slots are
    // left as MakeButton made them and are compared too.
    button->m_stateSounds[2].m_soundId = 4;
    button->m_stateSounds[2].m_loopCount = 1;
    AddCharacter(*movie, std::move(button));
    auto clip = std::make_unique<CSpriteDesc>();                          // 6
    clip->m_symbolFlag = 1;
    clip->m_initActionBytes = MakeActionBytes({0x07, 0x00}, clip->m_initActionSize);
    clip->m_exportName = "1clip";
    // Both frames state their placement in full, the second with the shape doubled and shifted by
    // 60 twips, since each frame of a description stands on its own.
    CLayerDesc& clipLayer = AddLayer(*clip, kLayerNormal, 2);
    AddPlace(AddFrame(clipLayer, 1), 1);
    *AddPlace(AddFrame(clipLayer, 2), 1).m_matrix = Matrix(2, 0, 0, 2, 60, 0);
    AddCharacter(*movie, std::move(clip));
    // A sprite with init actions and no layers, so reading it back must not invent any.
    auto classSprite = std::make_unique<CSpriteDesc>();                   // 7
    classSprite->m_symbolFlag = 1;
    classSprite->m_classFlag = 1;
    classSprite->m_exportName = "1__Packages.a.B";
    classSprite->m_initActionBytes = MakeActionBytes({0x06, 0x00}, classSprite->m_initActionSize);
    AddCharacter(*movie, std::move(classSprite));

    // The layers are added in the order mask, masked, clips, others, control. ExpectSameLayers
    // goes by position, so the control layer with label, actions and sound has to stay last.
    CSpriteDesc& scene = *movie->m_scenes[0];
    *AddPlace(AddFrame(AddLayer(scene, kLayerMask, 3), 1), 1).m_matrix = Matrix(4, 0, 0, 4, 0, 0);
    CPlaceDesc& masked = AddPlace(AddFrame(AddLayer(scene, kLayerMasked, 3), 1), 1, 10, 5);
    // Equal skews of opposite sign with the scales left alone: the masked shape is turned as well
    // as moved, and a matrix reduced to scale and shift would fail.
    masked.m_matrix->m_rotateSkew0 = 0.5f;
    masked.m_matrix->m_rotateSkew1 = -0.5f;
    masked.m_colorXform.emplace();
    masked.m_colorXform->m_greenAdd = 30;
    CLayerDesc& clips = AddLayer(scene, kLayerNormal, 3);
    const std::vector<uint8_t> handler = ClipEventRecord(0x0800, {0x07, 0x00});
    // The same sprite in two frames at different places, 45 and then 65 across. Name and event
    // handler are repeated for frame 2, because the reader is expected to state them with each
    // placement.
    for (int frame : {1, 2}) {
        CPlaceDesc& place = AddPlace(AddFrame(clips, frame), 6, 25 + 20 * frame, 25);
        place.m_instanceName = "clip";
        place.m_actionBytes = MakeActionBytes(handler, place.m_actionSize);
    }
    // A frame without placements: the clip is gone in frame 3, and the reader must give that back
    // as an empty frame, not leave it out.
    AddFrame(clips, 3);
    CLayerDesc& others = AddLayer(scene, kLayerNormal, 3);
    AddPlace(AddFrame(others, 1), 5);
    AddPlace(AddFrame(others, 2), 3, 2, 2);
    // Has entries for frames 1 and 3 alone; in frame 2 there is no label, action or sound.
    CLayerDesc& control = AddLayer(scene, kLayerNormal, 3);
    CFrameDesc& first = AddFrame(control, 1);
    first.m_label = "start";
    first.m_actionBytes = MakeActionBytes({0x06, 0x00}, first.m_actionSize);
    first.m_sound = std::make_unique<CSoundInfoDesc>();
    first.m_sound->m_soundId = 4;
    first.m_sound->m_noMultiple = 1;
    first.m_sound->m_loopCount = 2;
    // Positions count samples at 44.1 kHz and 0x8000 is full level, so the sound moves from the
    // left channel to the right over one second.
    first.m_sound->m_envelope = {{0, 0x8000, 0}, {44100, 0, 0x8000}};
    CFrameDesc& last = AddFrame(control, 3);
    last.m_actionBytes = MakeActionBytes({0x07, 0x00}, last.m_actionSize);
    return movie;
}

} // namespace

// Runs the whole comparison twice, for an uncompressed and a compressed file. A fresh SampleMovie
// is made each time, and the flag itself must come back as well.
TEST(SwfReaderRoundTrip, WrittenDescriptionReadsBackEqual)
{
    for (uint8_t compress : {0, 1}) {
        std::unique_ptr<CMovieDesc> written = SampleMovie();
        written->m_header->m_compress = compress;
        std::string path = TestSwfPath("roundtrip.swf");
        ASSERT_EQ(WriteMovieFile(written.get(), path.c_str(), nullptr), 1);
        CMovieDesc* raw = nullptr;
        ASSERT_EQ(ReadMovieFile(&raw, path.c_str(), nullptr), 1);
        std::unique_ptr<CMovieDesc> read(raw);

        const CMovieHeaderDesc& a = *written->m_header;
        const CMovieHeaderDesc& b = *read->m_header;
        // Version and script version are set against fixed numbers, not against the description,
        // because they are what the writer puts into its files.
        EXPECT_EQ(b.m_swfVersion, 7);
        EXPECT_EQ(b.m_compress, compress);
        EXPECT_EQ(b.m_actionScriptVersion, 2);
        EXPECT_EQ(b.m_backgroundColor, a.m_backgroundColor);
        EXPECT_FLOAT_EQ(b.m_frameRate, a.m_frameRate);
        EXPECT_EQ(b.m_width, a.m_width);
        EXPECT_EQ(b.m_height, a.m_height);
        // Later lines index both dictionaries and cast the entries by position: shape, bitmap,
        // edit text, sound, button and two sprites. The sizes must agree first, and a change of
        // order in SampleMovie must be followed here.
        ASSERT_EQ(b.m_dictionary.size(), a.m_dictionary.size());
        for (size_t i = 0; i < a.m_dictionary.size(); ++i) {
            EXPECT_EQ(b.m_dictionary[i]->m_kind, a.m_dictionary[i]->m_kind) << i;
            EXPECT_EQ(b.m_dictionary[i]->m_exportName, a.m_dictionary[i]->m_exportName) << i;
        }

        ExpectSameShape(static_cast<const CShapeDesc&>(*a.m_dictionary[0]),
                        static_cast<const CShapeDesc&>(*b.m_dictionary[0]));

        const auto& bitmapA = static_cast<const CBitmapDesc&>(*a.m_dictionary[1]);
        const auto& bitmapB = static_cast<const CBitmapDesc&>(*b.m_dictionary[1]);
        EXPECT_EQ(bitmapB.m_hasAlpha, 1);
        EXPECT_EQ(bitmapB.m_compression, kBitmapLossless);
        ASSERT_TRUE(bitmapB.m_image);
        // Equal sizes are required before the loops read the 2 by 2 pixels of both images.
        ASSERT_EQ(bitmapB.m_image->size(), bitmapA.m_image->size());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(bitmapB.m_image->pixel(x, y), bitmapA.m_image->pixel(x, y)) << x << y;

        const auto& editA = static_cast<const CTextDesc&>(*a.m_dictionary[2]);
        const auto& editB = static_cast<const CTextDesc&>(*b.m_dictionary[2]);
        EXPECT_EQ(editB.m_textKind, editA.m_textKind);
        EXPECT_EQ(editB.m_xMax, editA.m_xMax);
        EXPECT_EQ(editB.m_selectable, editA.m_selectable);
        EXPECT_EQ(editB.m_showBorder, editA.m_showBorder);
        EXPECT_EQ(editB.m_editable, editA.m_editable);
        EXPECT_EQ(editB.m_lineType, editA.m_lineType);
        EXPECT_EQ(editB.m_maxChars, editA.m_maxChars);
        EXPECT_EQ(editB.m_variableName, editA.m_variableName);
        EXPECT_EQ(editB.m_text, editA.m_text);
        EXPECT_EQ(editB.m_fontName, editA.m_fontName);
        EXPECT_EQ(editB.m_fontHeight, editA.m_fontHeight);
        EXPECT_EQ(editB.m_red, editA.m_red);
        EXPECT_EQ(editB.m_alignment, editA.m_alignment);
        EXPECT_EQ(editB.m_leftMargin, editA.m_leftMargin);
        EXPECT_EQ(editB.m_lineSpacing, editA.m_lineSpacing);

        const auto& soundA = static_cast<const CSoundObject&>(*a.m_dictionary[3]);
        const auto& soundB = static_cast<const CSoundObject&>(*b.m_dictionary[3]);
        EXPECT_EQ(soundB.m_formatCode, soundA.m_formatCode);
        EXPECT_EQ(soundB.m_rateCode, soundA.m_rateCode);
        EXPECT_EQ(soundB.m_stereoFlag, soundA.m_stereoFlag);
        EXPECT_EQ(soundB.m_sampleCount, soundA.m_sampleCount);
        EXPECT_EQ(soundB.m_seekSamples, soundA.m_seekSamples);
        // The length is asserted first, as memcmp reads that many bytes from both sounds.
        ASSERT_EQ(soundB.GetDataSize(), soundA.GetDataSize());
        EXPECT_EQ(std::memcmp(soundB.GetData(), soundA.GetData(), static_cast<size_t>(soundA.GetDataSize())), 0);
        EXPECT_EQ(soundB.m_bitRate, soundA.m_bitRate);

        const auto& buttonA = static_cast<const CButtonDesc&>(*a.m_dictionary[4]);
        const auto& buttonB = static_cast<const CButtonDesc&>(*b.m_dictionary[4]);
        // MakeButton(1) gives one record, and the lines below read record 0 without testing
        // further.
        ASSERT_EQ(buttonB.m_records.size(), 1u);
        EXPECT_EQ(buttonB.m_records[0].m_stateFlags, buttonA.m_records[0].m_stateFlags);
        EXPECT_EQ(buttonB.m_records[0].m_characterId, buttonA.m_records[0].m_characterId);
        EXPECT_EQ(buttonB.m_records[0].m_depth, buttonA.m_records[0].m_depth);
        ExpectSameMatrix(buttonB.m_records[0].m_matrix, buttonA.m_records[0].m_matrix);
        ExpectSameXform(buttonB.m_records[0].m_colorXform, buttonA.m_records[0].m_colorXform);
        EXPECT_EQ(Bytes(buttonB.m_actionBytes, buttonB.m_actionSize), Bytes(buttonA.m_actionBytes, buttonA.m_actionSize));
        for (size_t slot = 0; slot < 4; ++slot)
            ExpectSameSoundInfo(&buttonB.m_stateSounds[slot], &buttonA.m_stateSounds[slot]);

        // Indexes 5 and 6 are characters 6 and 7, the clip and the class sprite. One has layers
        // and the other does not, so IsClassSprite and the layer comparison both see two different
        // cases.
        for (size_t i : {5u, 6u}) {
            const auto& spriteA = static_cast<const CSpriteDesc&>(*a.m_dictionary[i]);
            const auto& spriteB = static_cast<const CSpriteDesc&>(*b.m_dictionary[i]);
            EXPECT_EQ(spriteB.m_symbolFlag, 1);
            EXPECT_EQ(spriteB.IsClassSprite(), spriteA.IsClassSprite());
            EXPECT_EQ(Bytes(spriteB.m_initActionBytes, spriteB.m_initActionSize),
                      Bytes(spriteA.m_initActionBytes, spriteA.m_initActionSize));
            ExpectSameLayers(spriteA, spriteB);
        }

        ASSERT_EQ(read->m_scenes.size(), 1u);
        // The main timeline must not be marked as a symbol, unlike the two sprites above.
        EXPECT_EQ(read->m_scenes[0]->m_symbolFlag, 0);
        ExpectSameLayers(*written->m_scenes[0], *read->m_scenes[0]);
    }
}

// Compares two writes: the file made from the built text, and the file made from what the reader
// returned for it. The paragraphs are checked in between, where the reader has had to work out
// alignment from positions.
TEST(SwfReaderRoundTrip, StaticTextLinesStayWhereTheyStart)
{
    // Lines of every alignment, one broken in two, and one set out by
    // margins: written again, each glyph record starts where it did.
    auto movie = MakeMovie(200, 100);
    auto text = std::make_unique<CTextDesc>();
    // The box runs from pixel 10 to pixel 190 and is thus 180 pixels wide, which is what the
    // centred text has to overflow.
    text->m_xMin = 10 * 20;
    text->m_xMax = 190 * 20;
    text->m_yMax = 100 * 20;
    for (uint8_t alignment : {kAlignLeft, kAlignCenter, kAlignRight, kAlignRight}) {
        CTextParagraphDesc& paragraph = text->m_paragraphs.emplace_back();
        paragraph.m_alignment = alignment;
        CTextRunDesc run;
        run.m_fontName = "DejaVu Sans";
        run.m_fontSize = 12 * 20;
        run.m_text = alignment == kAlignCenter ? "centred words that fill more than one line of the box" : "Hi";
        // strlen counts bytes; these texts are plain ASCII, so that is also the number of
        // characters.
        run.m_charCount = static_cast<int32_t>(std::strlen(run.m_text.Str().c_str()));
        paragraph.m_runs.push_back(run);
    }
    // Only the last of the two right-aligned paragraphs gets margins, 300 and 500 twips. Its line
    // then ends short of the right side, so its position no longer says "right" and it comes back
    // as left with a margin.
    text->m_paragraphs.back().m_leftMargin = 15 * 20;
    text->m_paragraphs.back().m_rightMargin = 25 * 20;
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), AddCharacter(*movie, std::move(text)));
    const std::string path = TestSwfPath("text.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    CMovieDesc* raw = nullptr;
    ASSERT_EQ(ReadMovieFile(&raw, path.c_str(), nullptr), 1);
    std::unique_ptr<CMovieDesc> read(raw);
    // Each line is a paragraph; those that sit centred or against the right
    // side read back so aligned, the one set out by margins by its margin.
    std::vector<std::pair<int, bool>> lines;
    // Goes through all text characters, so the test does not depend on how many of them the lines
    // are spread over.
    for (const auto& character : read->m_header->m_dictionary)
        if (character->m_kind == kTextCharacter)
            for (const CTextParagraphDesc& paragraph : static_cast<const CTextDesc&>(*character).m_paragraphs)
                lines.emplace_back(paragraph.m_alignment, paragraph.m_leftMargin != 0);
    // Four paragraphs give five lines, because the centred one breaks in two and each half returns
    // as a centred paragraph.
    const std::vector<std::pair<int, bool>> expected = {
        {kAlignLeft, false}, {kAlignCenter, false}, {kAlignCenter, false}, {kAlignRight, false}, {kAlignLeft, true}};
    EXPECT_EQ(lines, expected);
    const std::string again = TestSwfPath("again.swf");
    ASSERT_EQ(WriteMovieFile(read.get(), again.c_str(), nullptr), 1);

    // Takes the first DefineText2 tag. When there is none the failure is recorded before the empty
    // vector is returned, so two missing tags cannot pass as equal.
    const auto textTag = [](const CWrittenFile& file) {
        for (const CWrittenTag& tag : file.m_tags)
            if (tag.m_code == kTagDefineText2)
                return tag.m_body;
        ADD_FAILURE() << "no DefineText2";
        return std::vector<uint8_t>();
    };
    // Whole tag bodies are compared, so a glyph record shifted by a single twip is enough to fail.
    EXPECT_EQ(textTag(ReadWrittenFile(again)), textTag(ReadWrittenFile(path)));
}

namespace {

// The control tags of a written file, in order: those of the main timeline,
// or of one sprite.
std::vector<CWrittenTag> ControlTags(const std::vector<CWrittenTag>& tags)
{
    // Definitions and header tags are left out, so the comparison is about what the timelines do
    // and in which order, not about where characters are defined.
    static const int kControl[] = {kTagShowFrame, kTagPlaceObject2, kTagRemoveObject2, kTagDoAction,
                                   kTagDoInitAction, kTagFrameLabel, kTagStartSound};
    std::vector<CWrittenTag> control;
    for (const CWrittenTag& tag : tags)
        if (std::find(std::begin(kControl), std::end(kControl), tag.m_code) != std::end(kControl))
            control.push_back(tag);
    return control;
}

// Turns literal bytes into a tag body. The tests spell out odd flag combinations and jumps with
// it, values that the fixture functions do not offer.
CSwfBuffer Body(std::initializer_list<uint8_t> bytes)
{
    CSwfBuffer body;
    for (uint8_t b : bytes)
        body.WriteU8(b);
    return body;
}

} // namespace

// A file as other tools write it: actions before, between and after the
// placements, depths out of order and with gaps, a replace tag, a ratio,
// init actions in a later frame, a sprite whose header counts more frames
// than it shows. Read and written, its timelines hold the same tags in the
// same order, though its layers say the frames differently.
TEST(SwfReaderRoundTrip, TimelineTagsWriteBackAsTheFileHeldThem)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 400, 255, 0, 0, 255));
    file.AddTag(kTagDefineShape3, SquareShape(2, 800, 0, 0, 255, 255));
    CSwfBuffer clip;
    // The sprite's tags are written straight into its body, ended by a 16-bit zero, the End tag.
    clip.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 9, 0, 0));
    clip.WriteTag(kTagDoAction, Body({0x07, 0x00}));
    clip.WriteTag(kTagShowFrame, CSwfBuffer());
    clip.WriteU16(0);
    // Id 3 with a frame count of 3 in the header, while the body shows a single frame.
    file.AddTag(kTagDefineSprite, Sprite(3, 3, clip));
    file.AddTag(kTagDoAction, Body({0x06, 0x00}));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 40, 0, 0));
    // Depth 5 is placed after depth 40, so writing placements sorted by depth would change the
    // order.
    file.AddTag(kTagPlaceObject2, PlaceCharacter(3, 5, 200, 0));
    file.AddTag(kTagDoAction, Body({0x07, 0x00}));
    file.AddTag(kTagFrameLabel, Body({'x', 0}));
    file.AddShowFrame();
    // Jumps over an early ActionEnd to code after it.
    file.AddTag(kTagDoAction, Body({0x99, 0x02, 0x00, 0x01, 0x00, 0x00, 0x06, 0x00}));
    // The first two bytes name sprite 3. Jump has a 2-byte operand of 1, counted from the end of
    // the jump, so it skips the single 0x00 and lands on 0x07. Cutting the actions at the first
    // zero that looks like an end would lose the code behind it.
    file.AddTag(kTagDoInitAction, Body({3, 0, 0x99, 0x02, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00}));
    // 0x03 is move plus character: depth 40 keeps its place in the list but shows character 2 from
    // now on.
    file.AddTag(kTagPlaceObject2, Body({0x03, 40, 0, 2, 0}));      // replace by shape 2
    // 0x11 is move plus ratio, for depth 5; the ratio 0x1234 is stored low byte first.
    file.AddTag(kTagPlaceObject2, Body({0x11, 5, 0, 0x34, 0x12}));  // move with a ratio
    // Takes away what was put at depth 40 earlier in this same frame. Layers that hold the
    // finished frame have no trace of the replacement, yet the written file must.
    file.AddTag(kTagRemoveObject2, Body({40, 0}));
    file.AddShowFrame();
    file.SetFrameCount(2);
    const std::string original = TestSwfPath("original.swf");
    {
        const std::vector<uint8_t> bytes = file.Build();
        std::ofstream(original, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
    }
    CMovieDesc* read = nullptr;
    ASSERT_EQ(ReadMovieFile(&read, original.c_str(), nullptr), 1);
    std::unique_ptr<CMovieDesc> movie(read);
    movie->m_header->m_compress = 0;
    const CSpriteDesc& scene = MainScene(*movie);
    ASSERT_TRUE(scene.m_asRead);
    EXPECT_EQ(scene.m_asRead->m_headerFrames, 2);
    // Six tags up to and including each ShowFrame: four actions and placements, a label and the
    // ShowFrame, then two kinds of actions, two placements, a removal and the ShowFrame.
    // Definitions are not counted.
    EXPECT_EQ(scene.m_asRead->m_tags.size(), 12u);
    // The layers still say what each frame shows, for the import.
    EXPECT_FALSE(scene.m_layers.empty());
    const std::string path = TestSwfPath("again.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);

    const CWrittenFile before = ReadWrittenFile(original);
    const CWrittenFile after = ReadWrittenFile(path);
    EXPECT_EQ(after.m_frameCount, 2u);
    // The same comparison for the main timeline and for the inside of sprite 3, which is looked up
    // under the same id in both files.
    for (const auto& [was, is] : {std::pair{ControlTags(before.m_tags), ControlTags(after.m_tags)},
                                  std::pair{ControlTags(before.SpriteTags(3)), ControlTags(after.SpriteTags(3))}}) {
        ASSERT_EQ(was.size(), is.size());
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_EQ(was[i].m_code, is[i].m_code) << i;
            // Equal bodies mean that depths, flags, ratio and action bytes are unchanged, not just
            // the kind of tag.
            EXPECT_EQ(was[i].m_body, is[i].m_body) << i;
        }
    }
    // The sprite's header keeps its three frames.
    const auto sprite = std::find_if(after.m_tags.begin(), after.m_tags.end(),
                                     [](const CWrittenTag& t) { return t.m_code == kTagDefineSprite; });
    ASSERT_NE(sprite, after.m_tags.end());
    // The frame count follows the sprite id, so it starts at byte 2. It must stay 3 although one
    // ShowFrame is there, so it cannot be recounted from the tags.
    EXPECT_EQ(U16(sprite->m_body, 2), 3u);
}

// A description whose layers were built, not read, writes its frames from
// the layers: init actions first, then the frames.
TEST(SwfReaderRoundTrip, ADescriptionWithoutTagsAsReadWritesItsLayers)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 400, 255, 0, 0, 255));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 40, 0, 0));
    // A jump over an early ActionEnd to code after it, which players run.
    file.AddTag(kTagDoAction, Body({0x99, 0x02, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00}));
    file.AddShowFrame();
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    // Reading fills in the tags as read; dropping them leaves the layers as the only source, as in
    // a description built by hand.
    movie->m_scenes[0]->m_asRead.reset();
    movie->m_header->m_compress = 0;
    const std::string path = TestSwfPath("layers.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const std::vector<CWrittenTag> tags = ControlTags(ReadWrittenFile(path).m_tags);
    // One placement, one action tag and the ShowFrame. The count also shows that no extra removal
    // or second placement was made up.
    ASSERT_EQ(tags.size(), 3u);
    // The layer's placement keeps the depth the file gave it.
    EXPECT_EQ(tags[0].m_code, kTagPlaceObject2);
    // Byte 0 holds the placement flags, so the depth starts at byte 1.
    EXPECT_EQ(U16(tags[0].m_body, 1), 40u);
    EXPECT_EQ(tags[1].m_code, kTagDoAction);
    // All eight bytes, with the code after the first zero, must pass through the layer's frame
    // unchanged.
    EXPECT_EQ(tags[1].m_body, (std::vector<uint8_t>{0x99, 0x02, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00}));
}
