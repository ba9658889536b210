// Files of the SWF writer played in an independent player: what shows on the
// stage, checked by pixels, and what runs, checked by trace lines.

#include "WriterFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"
#include "support/SwfPlayer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes the movie, plays it for the given number of frames and returns the screenshot and traces.
// The checks are EXPECT and not ASSERT, because a fatal assertion can't return from a function
// with a result. A caller therefore goes on with whatever result it gets.
SwfPlayResult Play(CMovieDesc& movie, const std::string& name, int frames = 1)
{
    const std::string path = TestSwfPath(name);
    EXPECT_EQ(WriteMovieFile(&movie, path.c_str(), nullptr), 1);
    SwfPlayOptions options;
    options.frames = frames;
    SwfPlayResult result = PlaySwf(QString::fromStdString(path), options);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result;
}

// The position is given in pixels and stored in twips. For a gradient it is the centre of the
// gradient square, so 100, 50 puts the middle of the ramp in the middle of a 200 x 100 stage.
CFillStyleDesc Gradient(uint8_t type, const std::vector<CGradientRecordDesc>& records, float scale, int tx, int ty)
{
    CFillStyleDesc fill;
    fill.m_fillType = type;
    fill.m_gradient.assign(records.begin(), records.end());
    fill.m_matrix.m_scaleX = fill.m_matrix.m_scaleY = scale;
    fill.m_matrix.m_translateX = tx * 20;
    fill.m_matrix.m_translateY = ty * 20;
    return fill;
}

// One shape placed at the origin of a 200 x 100 white stage.
void PlaceShape(CMovieDesc& movie, std::unique_ptr<CShapeDesc> shape)
{
    // The character goes into the dictionary first because the placement refers to it by the id
    // returned here.
    const int id = AddCharacter(movie, std::move(shape));
    AddPlace(AddFrame(AddLayer(*movie.m_scenes[0]), 1), id);
}

// Dark pixels inside and outside the box.
std::pair<int, int> DarkPixels(const QImage& image, const QRect& box = QRect(20, 20, 160, 60))
{
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Grey below 128 counts as dark, so the paler half of the smoothed glyph edges is
            // ignored and a white stage adds nothing.
            const bool dark = qGray(image.pixel(x, y)) < 128;
            (box.contains(x, y) ? inside : outside) += dark ? 1 : 0;
        }
    return {inside, outside};
}

std::unique_ptr<CTextDesc> MakeEditText(uint8_t kind, const CString& content)
{
    auto text = std::make_unique<CTextDesc>();
    // The box runs from 20, 20 to 180, 80 in pixels, stored in twips. It matches the default box
    // of DarkPixels, so a change here needs the same change there.
    text->m_xMin = 20 * 20;
    text->m_xMax = 180 * 20;
    text->m_yMin = 20 * 20;
    text->m_yMax = 80 * 20;
    text->m_textKind = kind;
    // Without a border, the dark pixels of the text tests can come from the glyphs alone; a border
    // would count as dark even if no letter were drawn.
    text->m_showBorder = 0;
    text->m_editable = 0;
    text->m_fontName = "DejaVu Sans";
    text->m_fontHeight = 30 * 20;
    text->m_text = content;
    return text;
}

} // namespace

class SwfWriterPlayerTest : public ::testing::Test
{
protected:
    // Placed in SetUp, so the requirement is checked before the body of each test in this fixture.
    void SetUp() override { KESTRAVA_REQUIRE_SWF_PLAYER(); }
};

TEST_F(SwfWriterPlayerTest, FillsShowTheirColours)
{
    // 200 px wide gradients: 200 × 20 twips over the 32768-unit square.
    const float span = 200.0f * 20.0f / 32768.0f;
    // The records are a position from 0 to 255 followed by red, green, blue and alpha.
    const std::vector<CGradientRecordDesc> redToBlue = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 255}};
    std::vector<CGradientRecordDesc> fifteen;
    // Positions are spread evenly from 0 to 255, with the middle record at 7 * 255 / 14 = 127.
    // Records 0 to 6 are red, 7 is green and 8 to 14 are blue, so both ends keep a wide band of
    // plain colour for the samples.
    for (int i = 0; i < 15; ++i)
        fifteen.push_back({static_cast<uint8_t>(i * 255 / 14), static_cast<uint8_t>(i < 7 ? 255 : 0),
                           static_cast<uint8_t>(i == 7 ? 255 : 0), static_cast<uint8_t>(i > 7 ? 255 : 0), 255});
    struct Case
    {
        const char* name;
        CFillStyleDesc fill;
        std::vector<std::pair<int, QRgb>> samples;   // x at y = 50, colour
    };
    // Blue with alpha 128 over white leaves 255 - 128 = 127 in red and green. The linear samples
    // at x = 3 and x = 196 lie close to the ends of the ramp, and the radial one lies at the
    // centre, where the first record's colour shows.
    const Case cases[] = {
        {"solid", SolidFill(255, 0, 0), {{100, qRgb(255, 0, 0)}}},
        {"alpha", SolidFill(0, 0, 255, 128), {{100, qRgb(127, 127, 255)}}},
        {"linear", Gradient(kFillLinearGradient, redToBlue, span, 100, 50), {{3, qRgb(255, 0, 0)}, {196, qRgb(0, 0, 255)}}},
        {"radial", Gradient(kFillRadialGradient, redToBlue, span, 100, 50), {{100, qRgb(255, 0, 0)}}},
        {"resampled", Gradient(kFillLinearGradient, fifteen, span, 100, 50),
         {{3, qRgb(255, 0, 0)}, {196, qRgb(0, 0, 255)}}},
    };
    for (const Case& c : cases) {
        // A new movie for each case keeps characters and placements of one fill out of the next.
        auto movie = MakeMovie(200, 100);
        PlaceShape(*movie, MakeRectangle(0, 0, 200, 100, c.fill));
        const SwfPlayResult result = Play(*movie, std::string(c.name) + ".swf");
        for (const auto& [x, colour] : c.samples)
            EXPECT_TRUE(ColorNear(result.screenshot, x, 50, colour)) << c.name;
    }
}

TEST_F(SwfWriterPlayerTest, BitmapFillsShowTheirPixels)
{
    struct Case
    {
        int compression;
        bool alpha;
    };
    for (const Case& c : {Case{kBitmapLossless, false}, Case{kBitmapJpeg, false}, Case{kBitmapLossless, true},
                          Case{kBitmapJpeg, true}}) {
        auto movie = MakeMovie(200, 100);
        // Four quadrants of 10 px (JPEG keeps flat colours close); with alpha
        // the bottom right one is transparent.
        QImage image(20, 20, QImage::Format_ARGB32);
        // Green covers the whole image first; the loops then overwrite the top left quadrant and,
        // with alpha, the bottom right one.
        image.fill(qRgb(0, 160, 0));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                if (x < 10 && y < 10)
                    image.setPixel(x, y, qRgb(200, 0, 0));
                if (c.alpha && x >= 10 && y >= 10)
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        auto bitmap = std::make_unique<CBitmapDesc>();
        bitmap->m_image = std::make_unique<QImage>(image);
        bitmap->m_compression = c.compression;
        bitmap->m_hasAlpha = c.alpha;
        bitmap->m_jpegQuality = 90;
        // The bitmap is added before the shape, since the fill needs its id.
        const int bitmapId = AddCharacter(*movie, std::move(bitmap));
        CFillStyleDesc fill;
        fill.m_fillType = kFillClippedBitmap;
        fill.m_bitmapId = static_cast<uint16_t>(bitmapId);
        // The matrix maps image pixels to twips, so the 20-pixel image covers exactly the
        // 100-pixel square.
        fill.m_matrix.m_scaleX = fill.m_matrix.m_scaleY = 100.0f;   // 5 px per image pixel
        PlaceShape(*movie, MakeRectangle(0, 0, 100, 100, fill));
        const SwfPlayResult result = Play(*movie, "bitmap.swf");
        const std::string what = std::to_string(c.compression) + (c.alpha ? " with alpha" : "");
        // The wider tolerance of 20 allows for JPEG loss. At 5 pixels to an image pixel, the point
        // 5, 5 falls on image pixel 1, 1, well away from the edges between quadrants.
        EXPECT_TRUE(ColorNear(result.screenshot, 5, 5, qRgb(200, 0, 0), 20)) << what;
        EXPECT_TRUE(ColorNear(result.screenshot, 95, 5, qRgb(0, 160, 0), 20)) << what;
        // This is image pixel 15, 15, in the bottom right quadrant. When it is transparent the
        // white stage shows through.
        EXPECT_TRUE(ColorNear(result.screenshot, 75, 75, c.alpha ? qRgb(255, 255, 255) : qRgb(0, 160, 0), 20)) << what;
        // Lies to the right of the square, so it stays white unless the fill spills over the
        // shape's edge.
        EXPECT_TRUE(ColorNear(result.screenshot, 150, 50, qRgb(255, 255, 255))) << what;
    }
}

TEST_F(SwfWriterPlayerTest, PlacementsApplyMatrixAndColourTransform)
{
    auto movie = MakeMovie(200, 100);
    const int square = AddCharacter(*movie, MakeRectangle(0, 0, 20, 20, SolidFill(255, 0, 0)));
    CPlaceDesc& place = AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), square, 100, 20);
    // y' = x + y: the square leans down to the right.
    place.m_matrix->m_rotateSkew0 = 1.0f;
    // Red becomes green.
    place.m_colorXform.emplace();
    // The multiplier removes the red of 255 and the addition lifts green from 0 to 255. Blue keeps
    // its default and stays 0.
    place.m_colorXform->m_redMult = 0.0;
    place.m_colorXform->m_greenAdd = 255.0;
    const SwfPlayResult result = Play(*movie, "transform.swf");
    // With the square placed at 100, 20, the stage point 115, 45 is x = 15 and y = 25 - 15 = 10 in
    // the square, so it is inside. The point 115, 30 gives y = 10 - 15 = -5, which is outside, and
    // 105, 30 gives y = 5, inside again. Without the skew the second point would be coloured.
    EXPECT_TRUE(ColorNear(result.screenshot, 115, 45, qRgb(0, 255, 0)));
    EXPECT_TRUE(ColorNear(result.screenshot, 115, 30, qRgb(255, 255, 255)));
    EXPECT_TRUE(ColorNear(result.screenshot, 105, 30, qRgb(0, 255, 0)));
}

TEST_F(SwfWriterPlayerTest, MaskHidesWhatItDoesNotCover)
{
    auto movie = MakeMovie(200, 100);
    const int mask = AddCharacter(*movie, MakeRectangle(0, 0, 100, 100, SolidFill(0, 255, 0)));
    const int red = AddCharacter(*movie, MakeRectangle(0, 0, 200, 100, SolidFill(255, 0, 0)));
    CSpriteDesc& scene = *movie->m_scenes[0];
    // The mask layer comes before the layer it masks. Its green must not show up, since a mask
    // gives its outline and not its colour.
    AddPlace(AddFrame(AddLayer(scene, kLayerMask), 1), mask);
    AddPlace(AddFrame(AddLayer(scene, kLayerMasked), 1), red);
    const SwfPlayResult result = Play(*movie, "mask.swf");
    // The red shape spans the whole stage, so red at 50 and white at 150 together show that the
    // mask cuts it at x = 100.
    EXPECT_TRUE(ColorNear(result.screenshot, 50, 50, qRgb(255, 0, 0)));
    EXPECT_TRUE(ColorNear(result.screenshot, 150, 50, qRgb(255, 255, 255)));
}

TEST_F(SwfWriterPlayerTest, EditTextsShowTheirTextAndVariable)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<CTextDesc> text;
    };
    // A Case owns its text through a unique_ptr and can't be copied, so the cases are pushed one
    // at a time; a braced list for the vector would need copies.
    std::vector<Case> cases;
    cases.push_back({"device", MakeEditText(kPlainEditText, "HHHH")});
    cases.push_back({"embedded", MakeEditText(kPlainEditText, "HHHH")});
    // The same text as the device case, but with a named range of embedded characters. The html
    // case below gives single characters and a font for the markup instead.
    cases.back().text->m_embedRanges.push_back("Uppercase");
    cases.push_back({"html", MakeEditText(kHtmlEditText,
                                          "<p align=\"left\"><font face=\"DejaVu Sans\" size=\"30\" "
                                          "color=\"#000000\">HHHH</font></p>")});
    cases.back().text->m_embedChars = "H";
    cases.back().text->m_htmlFonts.push_back({"DejaVu Sans", 0});
    for (Case& c : cases) {
        auto movie = MakeMovie(200, 100);
        // Set before the next statement moves the text into the dictionary, after which c.text is
        // null.
        c.text->m_variableName = "field";
        const int textId = AddCharacter(*movie, std::move(c.text));
        CFrameDesc& frame = AddFrame(AddLayer(*movie->m_scenes[0]), 1);
        AddPlace(frame, textId);
        // trace(field): the variable holds the field's text.
        std::vector<uint8_t> actions = {0x96, 7, 0, 0, 'f', 'i', 'e', 'l', 'd', 0, 0x1C, 0x26, 0};
        frame.m_actionBytes = MakeActionBytes(actions, frame.m_actionSize);
        const SwfPlayResult result = Play(*movie, std::string(c.name) + ".swf");
        const auto [inside, outside] = DarkPixels(result.screenshot);
        // Letters inside the box and nothing dark outside it show that the text is drawn and stays
        // where it was put.
        EXPECT_GT(inside, 100) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
        // Stops the test when the count is wrong, because the next line reads the first trace.
        ASSERT_EQ(result.traces.size(), 1) << c.name;
        // Looks for the letters within the trace instead of comparing it whole, which lets markup
        // around them pass for the html field.
        EXPECT_TRUE(result.traces[0].contains("HHHH")) << c.name << ": " << result.traces[0].toStdString();
    }
}

TEST_F(SwfWriterPlayerTest, ButtonShowsItsUpState)
{
    auto movie = MakeMovie(200, 100);
    const int red = AddCharacter(*movie, MakeRectangle(0, 0, 100, 100, SolidFill(255, 0, 0)));
    // Covers the right half, where the red square does not reach, so a state shown by mistake
    // would colour the sample at x = 150.
    const int blue = AddCharacter(*movie, MakeRectangle(100, 0, 200, 100, SolidFill(0, 0, 255)));
    // Red up, blue over and hit: the idle button shows red alone.
    auto button = MakeButton(red);
    button->m_records[0].m_stateFlags = kButtonStateUp;
    // A copy and not a reference: the push_back below may move the vector's storage. It also
    // carries over the fields that are not changed here.
    CButtonRecordDesc hit = button->m_records[0];
    hit.m_stateFlags = kButtonStateHitTest | kButtonStateOver;
    hit.m_characterId = static_cast<uint16_t>(blue);
    // Given a depth of its own, apart from the record it was copied from.
    hit.m_depth = 2;
    button->m_records.push_back(hit);
    const int buttonId = AddCharacter(*movie, std::move(button));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), buttonId);
    const SwfPlayResult result = Play(*movie, "button.swf");
    EXPECT_TRUE(ColorNear(result.screenshot, 50, 50, qRgb(255, 0, 0)));
    // White here means that the over and hit record is not drawn while the button is idle.
    EXPECT_TRUE(ColorNear(result.screenshot, 150, 50, qRgb(255, 255, 255)));
}

TEST_F(SwfWriterPlayerTest, StaticTextsDrawGlyphsInsideTheirBox)
{
    struct Case
    {
        const char* text;
        QRect box;
        // Where the glyphs must reach: one line or two.
        QRect lastLine;
    };
    // Four letters fit the box; eight do not, and the second word goes on
    // a line of its own.
    for (const Case& c : {Case{"HHHH", QRect(20, 20, 160, 60), QRect(20, 20, 160, 60)},
                          Case{"HHHH HHHH", QRect(20, 0, 160, 100), QRect(20, 50, 160, 50)}}) {
        // The box is chosen per case: the first is the usual 60 pixels high, the second takes the
        // full height of the stage to leave room for two lines.
        auto movie = MakeMovie(200, 100);
        auto text = std::make_unique<CTextDesc>();
        text->m_xMin = c.box.left() * 20;
        // QRect::right() is the last pixel inside the rectangle, so one is added to reach the
        // edge: 179 + 1 = 180 pixels, or 3600 twips. The bottom needs the same step.
        text->m_xMax = (c.box.right() + 1) * 20;
        text->m_yMin = c.box.top() * 20;
        text->m_yMax = (c.box.bottom() + 1) * 20;
        CTextParagraphDesc paragraph;
        CTextRunDesc run;
        run.m_fontName = "DejaVu Sans";
        run.m_fontSize = 40 * 20;
        run.m_text = c.text;
        // The count has to match the run's text. The letters are plain ASCII, so bytes and
        // characters are the same number.
        run.m_charCount = static_cast<int32_t>(std::strlen(c.text));
        paragraph.m_runs.push_back(run);
        text->m_paragraphs.push_back(paragraph);
        const int textId = AddCharacter(*movie, std::move(text));
        AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), textId);
        const SwfPlayResult result = Play(*movie, "text.swf");
        // Stops before the pixels are counted; an empty image would otherwise give 0 dark pixels
        // outside and let that check pass.
        ASSERT_FALSE(result.screenshot.isNull());
        const auto [inside, outside] = DarkPixels(result.screenshot, c.box);
        EXPECT_GT(inside, 200) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
        // For two words this is the lower half of the stage, from y = 50 down. Enough dark pixels
        // there prove that the second word has wrapped and was not cut off or drawn on the first
        // line.
        EXPECT_GT(DarkPixels(result.screenshot, c.lastLine).first, 200) << c.text;
    }
}

TEST_F(SwfWriterPlayerTest, ActionsRunInTheirOrder)
{
    auto movie = MakeMovie(200, 100);
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = 1;
    // Init actions belong to the sprite's definition and run before the frame that first uses it,
    // so they are expected first.
    clip->m_initActionBytes = MakeActionBytes(TraceActions("init"), clip->m_initActionSize);
    const int clipId = AddCharacter(*movie, std::move(clip));

    // Two frames long, so the second scene starts at the third frame of the main timeline.
    CLayerDesc& layer = AddLayer(*movie->m_scenes[0], kLayerNormal, 2);
    CFrameDesc& first = AddFrame(layer, 1);
    first.m_actionBytes = MakeActionBytes(TraceActions("frame 1"), first.m_actionSize);
    CPlaceDesc& place = AddPlace(first, clipId);
    place.m_instanceName = "clip";
    // A clip event on the placement, not a script of the sprite. It is attached after the frame's
    // own script, yet has to run before it.
    place.m_actionBytes = MakeActionBytes(ClipEventRecord(0x01, TraceActions("load")), place.m_actionSize);
    CFrameDesc& second = AddFrame(layer, 2);
    second.m_actionBytes = MakeActionBytes(TraceActions("frame 2"), second.m_actionSize);

    // A second scene follows the first on the main timeline.
    movie->m_scenes.push_back(std::make_unique<CSpriteDesc>());
    CFrameDesc& scene2 = AddFrame(AddLayer(*movie->m_scenes[1]), 1);
    scene2.m_actionBytes = MakeActionBytes(TraceActions("scene 2"), scene2.m_actionSize);

    // Three frames are played: two of the first scene and one of the second. With fewer, the last
    // trace would be missing.
    const SwfPlayResult result = Play(*movie, "actions.swf", 3);
    // The list is compared whole, so a script that runs twice, out of turn or not at all fails the
    // test.
    EXPECT_EQ(result.traces, (QStringList{"init", "load", "frame 1", "frame 2", "scene 2"}));
}

TEST_F(SwfWriterPlayerTest, SoundsPlayWithTheMovie)
{
    // The same movie with an event sound, a stream sound, or no sound at
    // all: the player must be heard exactly when the file carries a sound.
    const struct { const char* name; int sync; bool audible; } cases[] = {
        {"event", kSoundSyncEvent, true},
        {"stream", kSoundSyncStream, true},
        {"silent", -1, false},
    };
    for (const auto& c : cases) {
        auto movie = MakeMovie(200, 100);
        CSpriteDesc& scene = *movie->m_scenes[0];
        CFrameDesc& first = AddFrame(AddLayer(scene, kLayerNormal, 6), 1);
        // A sync value of -1 marks the silent case, which adds no sound character and leaves
        // m_sound null.
        if (c.sync >= 0) {
            first.m_sound = std::make_unique<CSoundInfoDesc>();
            first.m_sound->m_soundId = static_cast<uint16_t>(AddCharacter(*movie, MakeToneSound()));
            first.m_sound->m_syncCode = static_cast<uint8_t>(c.sync);
        }
        // The script that traces the end sits on frame 6, the last of the layer, so its trace
        // shows that the timeline ran through.
        CFrameDesc& last = AddFrame(*scene.m_layers[0], 6);
        last.m_actionBytes = MakeActionBytes(TraceActions("end"), last.m_actionSize);
        const std::string path = TestSwfPath(std::string("sound-") + c.name + ".swf");
        // Writes and plays the file directly instead of calling Play, because these runs need
        // other options than a number of frames.
        ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1) << c.name;
        // A stream drives its timeline by the audio clock: the movie plays in
        // real time rather than frame by frame, until its last frame.
        SwfPlayOptions options;
        options.frames = 0;
        // A limit in milliseconds for a run that would not otherwise finish; a good run ends
        // sooner, on the conditions below.
        options.runMs = 60000;
        options.untilTrace = "end";
        // Asked for just when sound is expected; the silent movie would have nothing to wait for.
        options.untilAudible = c.audible;
        options.screenshot = false;
        const SwfPlayResult result = PlaySwf(QString::fromStdString(path), options);
        EXPECT_TRUE(result.error.isEmpty()) << c.name << ": " << result.error.toStdString();
        EXPECT_TRUE(result.traces.contains("end")) << c.name << ": " << result.traces.join(",").toStdString();
        // Checked both ways: the silent movie must give 0 audible samples, which shows that the
        // count comes from the file's sound and not from the player itself.
        EXPECT_EQ(result.audibleSamples > 0, c.audible) << c.name << ": " << result.audibleSamples;
    }
}
