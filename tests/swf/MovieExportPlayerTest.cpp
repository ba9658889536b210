// A movie of every kind of element exported and played in an independent
// player: what shows is checked by pixels, what runs by trace lines.

#include "BuilderFixtures.h"

#include "model/document/ThreadMovie.h"
#include "model/movie/BitmapItem.h"
#include "model/document/OptionAccessors.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/SoundItem.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "model/document/Workspace.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/PreviewBuilder.h"
#include "swf/import/SwfImporter.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Adds to the builder fixture a folder, a profile whose class path includes that folder, and
// helpers that make fills, texts and class files. A test builds its movie with these, exports it
// into the folder and plays the file, so each run reads only what its own test wrote there.
class MovieExportPlayerTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_SWF_PLAYER();
        BuilderTest::SetUp();
        m_folder = MakeTestFolder();
        // The profile is switched before the class path is written below; the other way round the
        // entry would go into the profile used until then.
        SetProfileFile((m_folder + "/profile.ini").c_str());
        // Checked before use, because making a std::string from a null pointer is undefined. A
        // fatal failure in SetUp also keeps the test's body from running.
        const char* source = std::getenv("KESTRAVA_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        // The standard classes of the source tree, then the movie's own.
        const std::string classPath = std::string(source) + "/program/Classes/FP7;" + m_folder;
        // A semicolon separates the two folders. The second is where WriteClass puts its files, so
        // a class written by a test is found without more set-up.
        WriteProfileString(OPTION_SECTION, "Class Path", classPath.c_str());
    }
    // Turns away from this test's profile, so that its class path does not stay in force for tests
    // that follow.
    void TearDown() override { SetProfileFile(CString()); }

    // The movie takes the style over, and the id returned is what Rect expects. A bitmap fill
    // passes no stops and so gets a gradient of zero entries; a gradient leaves the bitmap id at
    // 0.
    int Fill(int type, const std::vector<CGradientStop>& stops, int bitmapId = 0, int color = 0x64000000)
    {
        auto style = std::make_unique<CFillStyle>();
        style->m_type = type;
        style->m_color = color;
        style->m_bitmapId = bitmapId;
        style->m_gradient.SetStops(int(stops.size()), stops.data());
        return m_movie->GetFillStyles().Add(std::move(style));
    }

    CTextField& Text(int kind, const char* characters, int left, int top, int right, int bottom)
    {
        auto ownedText = std::make_unique<CTextField>();
        // Taken before AddText moves the ownership into the movie. The reference returned goes
        // through it, so callers can read m_id and change fields on the text that the movie holds.
        CTextField* text = ownedText.get();
        text->m_kind = kind;
        text->m_left = left;
        text->m_top = top;
        text->m_right = right;
        text->m_bottom = bottom;
        text->m_fontName = "DejaVu Sans";
        text->m_fontSize = 24;
        text->m_selectable = 1;
        text->m_lineType = CTextField::SingleLine;
        // Makes one glyph for each byte, so the characters must be plain ASCII; a longer UTF-8
        // character would be split into several glyphs.
        for (const char* c = characters; *c; ++c) {
            auto* glyph = new CTextGlyph("DejaVu Sans", 24);
            glyph->m_character[0] = *c;
            glyph->m_italic = 0;
            text->GetGlyphs().Append(glyph);
        }
        // Runs after the last glyph is appended, since the layout can only cover glyphs that the
        // field already has.
        LayoutTextField(*text);
        m_movie->AddText(std::move(ownedText));
        return *text;
    }

    void WriteClass(const std::string& name, const char* text)
    {
        QFile file(QString::fromStdString(m_folder + "/" + name));
        // ASSERT returns from this helper alone, which is why the helper must return void; the
        // test goes on with the failure recorded. The file closes when the QFile leaves scope, so
        // the text is written before an export looks for the class.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The movie exported whole or, with a scene, as Test Scene exports it;
    // the compiler has nothing to say.
    std::string Export(const std::string& name, CTimelineModel* scene)
    {
        const std::string path = m_folder + "/" + name + ".swf";
        CMessageBoxCapture boxes;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failure the path is still returned, and every compiler message, even a warning, counts
        // as a failure of its own.
        EXPECT_TRUE(ExportMovie(m_movie.get(), path.c_str(), scene, 0, 0)) << name;
        for (const auto& report : CCompilerReports::TakeAll())
            for (const CompilerMessageEntry* e = report->list->Begin(); e; e = e->next)
                ADD_FAILURE() << name << ", compiler: " << e->messageText.Str();
        EXPECT_TRUE(boxes.Texts().empty()) << name;
        return path;
    }

    std::string m_folder;
};

// The DoAction tags of a file, on its main timeline and in its sprites.
size_t DoActionTags(const std::string& path)
{
    // The reader hands the movie over through a raw pointer, which goes into a unique_ptr at once
    // so that both returns below free it. If nothing was read, the count is 0 and the failure is
    // already recorded.
    CMovieDesc* read = nullptr;
    EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
    const std::unique_ptr<CMovieDesc> movie(read);
    size_t count = 0;
    // Counts only the tags that lie directly in the sprite, and none where m_asRead is null. Clips
    // inside clips are dictionary entries of their own, so following placements from here would
    // count their tags twice.
    const auto countIn = [&count](const CSpriteDesc& sprite) {
        if (!sprite.m_asRead)
            return;
        for (const CTimelineTagDesc& tag : sprite.m_asRead->m_tags)
            count += tag.m_kind == TimelineTagKind::Actions ? 1 : 0;
    };
    if (!movie)
        return count;
    for (const auto& scene : movie->m_scenes)
        countIn(*scene);
    // The dictionary holds shapes, texts and other kinds as well, so IsSprite has to be asked
    // before the static_cast.
    for (const auto& character : movie->m_header->m_dictionary)
        if (character->IsSprite())
            countIn(static_cast<const CSpriteDesc&>(*character));
    return count;
}

} // namespace

TEST_F(MovieExportPlayerTest, EveryKindOfElementShowsAndRuns)
{
    const int black = SolidFill(0x64000000);
    // Scene "Main", five frames.
    m_scene->m_name = "Main";
    CLayerModel& shapes = *m_scene->GetLayers().GetHead();
    shapes.m_name = "shapes";
    CFrameModel& main1 = *shapes.GetFrame(1);
    // Model colours have red in the low byte and blue in the third: 0x640000FF is red here, and
    // 0x64FF0000 is the blue of the masked bar. The pixel checks use qRgb, which takes red first.
    Place(main1, CElementRef::Shape, Rect(10, 10, 60, 60, SolidFill(0x640000FF)));   // red
    CShapeModel* linear = m_movie->FindShape(
        Rect(70, 10, 170, 60, Fill(CFillStyle::LinearGradient, {{0, 0x640000FF}, {255, 0x64FF0000}})));
    // The centre is the middle of the rectangle from 70 to 170, and the second point its right
    // edge. The gradient therefore spans the whole width, with stop 0 at x 70 and stop 255 at x
    // 170.
    linear->m_fillGeometry.centre = CPointD(120, 35);
    linear->m_fillGeometry.second = CPointD(170, 35);
    Place(main1, CElementRef::Shape, linear->m_id);
    CShapeModel* radial = m_movie->FindShape(
        Rect(180, 10, 240, 60, Fill(CFillStyle::RadialGradient, {{0, 0x6400FF00}, {255, 0x64000000}})));
    radial->m_fillGeometry.centre = CPointD(210, 35);
    // 30 is half the rectangle's width of 60, so the gradient runs from green at the centre to
    // black at the left and right edges.
    radial->m_fillGeometry.ellipseX[8] = 30;
    radial->m_fillGeometry.ellipseY[12] = 30;
    Place(main1, CElementRef::Shape, radial->m_id);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    auto bitmap = CreateBitmapItemFromImage(picture);
    // Lossless, so that the yellow reaches the player unchanged; its pixel is compared without the
    // wider tolerance that the gradients get.
    bitmap->m_exportSettings.SetLossless();
    const int bitmapId = m_movie->AddBitmap(std::move(bitmap));
    CShapeModel* filled = m_movie->FindShape(Rect(250, 10, 300, 60, Fill(CFillStyle::Bitmap, {}, bitmapId)));
    filled->m_fillGeometry.centre = CPointD(275, 35);
    Place(main1, CElementRef::Shape, filled->m_id);
    // Texts: static, dynamic and input.
    Place(main1, CElementRef::Text, Text(CTextField::Static, "Hi", 0, 0, 60, 40).m_id, 320, 100);
    CTextField& dynamic = Text(CTextField::Dynamic, "hello", 0, 0, 100, 30);
    dynamic.m_editable = 0;
    Place(main1, CElementRef::Text, dynamic.m_id, 10, 240)->m_instanceName = "dyn";
    CTextField& input = Text(CTextField::Dynamic, "in", 0, 0, 100, 30);
    // Both fields are of the kind Dynamic; m_editable is what makes this one an input field, which
    // the script sees as the type "input".
    input.m_editable = 1;
    Place(main1, CElementRef::Text, input.m_id, 150, 240)->m_instanceName = "inp";

    // A button of a green square, a clip with a class and #initclip.
    CTimelineModel* button = Symbol(CTimelineModel::Button, "button");
    // Content at 2000, 2000 in a symbol lies at its registration point. The button placed at 120,
    // 100 therefore covers 120 to 160 by 100 to 130, and the check at 140, 115 hits its middle.
    Place(FirstFrame(*button), CElementRef::Shape, Rect(0, 0, 40, 30, SolidFill(0x6400FF00)), 2000, 2000);
    Place(main1, CElementRef::Button, button->m_id, 120, 100)->m_instanceName = "btn";
    WriteClass("Ball.as", "class Ball extends MovieClip { function Ball() { trace(\"Ball ready\"); } }");
    CTimelineModel* ball = Symbol(CTimelineModel::MovieClip, "ball");
    ball->m_initScript = "trace(\"initclip\");";
    Place(FirstFrame(*ball), CElementRef::Shape, Rect(0, 0, 30, 30, SolidFill(0x64FF00FF)), 2000, 2000);
    // The linkage ties the clip to the class Ball, whose file was written above. Without it the
    // clip would still show, but "Ball ready" would not be traced and the instanceof check would
    // give false.
    m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, ball->m_id)
        ->m_linkage.Set(CLinkageInfo::Export, "ballId", "", "Ball", 1);
    Place(main1, CElementRef::MovieClip, ball->m_id, 180, 100)->m_instanceName = "ball";

    // A mask over a wide blue bar.
    CLayerModel& mask = AddLayer(*m_scene, "mask", CLayerModel::Mask);
    // The mask covers x 10 to 40 of a bar that runs to 100. Blue must show at 25 and the white
    // stage at 70; the mask's own black must not show at all.
    Place(*mask.GetFrame(1), CElementRef::Shape, Rect(10, 150, 40, 180, black));
    CLayerModel& masked = AddLayer(*m_scene, "masked", CLayerModel::Masked);
    Place(*masked.GetFrame(1), CElementRef::Shape, Rect(10, 150, 100, 180, SolidFill(0x64FF0000)));

    // A clip tweened from x 50 to 250 over frames 1 to 5.
    CTimelineModel* dot = Symbol(CTimelineModel::MovieClip, "dot");
    Place(FirstFrame(*dot), CElementRef::Shape, Rect(0, 0, 10, 10, black), 2000, 2000);
    CLayerModel& tween = AddLayer(*m_scene, "tween");
    Place(*tween.GetFrame(1), CElementRef::MovieClip, dot->m_id, 50, 200)->m_instanceName = "mover";
    for (int i = 0; i < 3; ++i)
        tween.AppendFrame(false);
    // Both keyframes use the name "mover", so the script on frame 3 can reach the clip halfway. It
    // moves 200 pixels in four steps of 50, which puts it at 50 + 2 * 50 = 150 there.
    Place(*tween.AppendFrame(true), CElementRef::MovieClip, dot->m_id, 250, 200)->m_instanceName = "mover";
    tween.CreateMotionTween(1);

    // Frame scripts, a sound, and a guide layer longer than the scene's
    // written frames, which must not move the second scene's start.
    CLayerModel& actions = AddLayer(*m_scene, "actions");
    CFrameModel& first = *actions.GetFrame(1);
    first.m_actions = "trace(\"dyn=\" + dyn.text); trace(\"inp=\" + inp.type); trace(\"btn=\" + typeof(btn));"
                      "trace(\"ball=\" + (ball instanceof Ball));";
    actions.AppendFrame(false);
    actions.AppendFrame(true)->m_actions = "trace(\"mover=\" + Math.round(mover._x));";
    actions.AppendFrame(false);
    // Jumps by scene name and label. The written layers of "Main" have five frames, so "Second"
    // starts at frame 6 and traces "second at 6"; counting the ten frames of the guide would give
    // 11.
    actions.AppendFrame(true)->m_actions = "gotoAndPlay(\"Second\", \"start\");";
    first.m_sound.Set(ToneSound(m_folder + "/tone.wav"), CFrameSound::Event, 1, CFrameSound::NoEffect);
    CLayerModel& guide = AddLayer(*m_scene, "guide", CLayerModel::Guide);
    for (int i = 0; i < 9; ++i)
        guide.AppendFrame(false);

    // Scene "Second": a labelled frame that tells where it is and stops.
    CTimelineModel* second = m_movie->NewScene("Second");
    CFrameModel& start = FirstFrame(*second);
    start.m_label = "start";
    start.m_actions = "trace(\"second at \" + _currentframe); stop();";
    // Grey over an area that includes 200, 150, so the pixel checked after the run shows that the
    // jump arrived and the first scene is gone.
    Place(start, CElementRef::Shape, Rect(0, 0, 400, 300, SolidFill(0x64808080)));

    const std::string path = m_folder + "/everything.swf";
    CMessageBoxCapture boxes;
    ASSERT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 0));
    for (const auto& report : CCompilerReports::TakeAll())
        for (const CompilerMessageEntry* e = report->list->Begin(); e; e = e->next)
            ADD_FAILURE() << "compiler: " << e->messageText.Str();

    SwfPlayOptions firstFrame;
    const SwfPlayResult shown = PlaySwf(QString::fromStdString(path), firstFrame);
    ASSERT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
    const QImage& image = shown.screenshot;
    EXPECT_TRUE(ColorNear(image, 35, 35, qRgb(255, 0, 0)));          // solid
    // The checks near the ends of the gradient lie 4 pixels inside a width of 100, where a little
    // of the other colour is already mixed in, hence the tolerance of 60.
    EXPECT_TRUE(ColorNear(image, 74, 35, qRgb(255, 0, 0), 60));      // linear, red end
    EXPECT_TRUE(ColorNear(image, 166, 35, qRgb(0, 0, 255), 60));     // linear, blue end
    EXPECT_TRUE(ColorNear(image, 210, 35, qRgb(0, 255, 0), 60));     // radial centre
    EXPECT_TRUE(ColorNear(image, 275, 35, qRgb(255, 255, 0)));       // bitmap
    EXPECT_TRUE(ColorNear(image, 140, 115, qRgb(0, 255, 0)));        // button
    EXPECT_TRUE(ColorNear(image, 195, 115, qRgb(255, 0, 255)));      // clip
    EXPECT_TRUE(ColorNear(image, 25, 165, qRgb(0, 0, 255)));         // masked, inside
    EXPECT_TRUE(ColorNear(image, 70, 165, qRgb(255, 255, 255)));     // masked, outside
    EXPECT_TRUE(ColorNear(image, 55, 205, qRgb(0, 0, 0)));           // tween start
    // Glyph edges depend on how the player draws the font, so dark pixels are counted over the
    // text's 60 by 40 box instead of checking a single point.
    int dark = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 320; x < 380; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "the static text shows no glyphs";

    // Real time, so that the sound is heard; the movie stops in its second
    // scene.
    SwfPlayOptions whole;
    whole.frames = 0;
    whole.runMs = 60000;
    whole.untilTrace = "second at 6";
    whole.untilAudible = true;
    const SwfPlayResult played = PlaySwf(QString::fromStdString(path), whole);
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    // The order matters as well as the content: the init script runs before the constructor of the
    // clip placed on frame 1, and both before that frame's script. The scripts of frames 3 and 5
    // follow, the last through the second scene.
    const QStringList expected = {"initclip", "Ball ready", "dyn=hello", "inp=input", "btn=object", "ball=true",
                                  "mover=150", "second at 6"};
    EXPECT_EQ(played.traces, expected) << played.traces.join(" | ").toStdString();
    EXPECT_GT(played.audibleSamples, 0);
    EXPECT_TRUE(ColorNear(played.screenshot, 200, 150, qRgb(128, 128, 128)));
    EXPECT_TRUE(boxes.Texts().empty());

    // Imported into a new movie (its class written back as a class file) and
    // exported again, the movie shows and runs the same.
    CMovieModel imported;
    GetWorkspace().AddMovieWithScene(&imported);
    CSwfImporter importer(&imported, CString(path.c_str()), nullptr);
    ASSERT_TRUE(importer.ReadSwf());
    ASSERT_NE(importer.ConvertToMovie(), nullptr);
    // A folder apart from the one that holds the first Ball.as. The class path set below names
    // this folder in place of the other, so the second export can find Ball only in the file that
    // the importer wrote.
    const std::string classes = m_folder + "/imported";
    importer.SetClassFolder(classes.c_str());
    ASSERT_TRUE(importer.WriteClassScripts());
    ASSERT_TRUE(QFile::exists(QString::fromStdString(classes + "/Ball.as")));
    const std::string classPath = std::string(std::getenv("KESTRAVA_SOURCE_DIR")) + "/program/Classes/FP7;" + classes;
    WriteProfileString(OPTION_SECTION, "Class Path", classPath.c_str());
    const std::string again = m_folder + "/again.swf";
    // The result is kept and asserted only after RemoveMovie. A failed export then leaves the test
    // with the movie, which lives on the stack, already out of the workspace.
    const BOOL exported = ExportMovie(&imported, again.c_str(), nullptr, 0, 0);
    GetWorkspace().RemoveMovie(&imported);
    ASSERT_TRUE(exported);
    for (const auto& report : CCompilerReports::TakeAll())
        for (const CompilerMessageEntry* e = report->list->Begin(); e; e = e->next)
            ADD_FAILURE() << "compiler, again: " << e->messageText.Str();
    const SwfPlayResult shownAgain = PlaySwf(QString::fromStdString(again), firstFrame);
    ASSERT_TRUE(shownAgain.error.isEmpty()) << shownAgain.error.toStdString();
    // Compares with the first export's own screenshot at the same points instead of fixed colours,
    // so that the gradients are held to what was really shown before.
    for (const QPoint point : {QPoint(35, 35), QPoint(74, 35), QPoint(166, 35), QPoint(210, 35), QPoint(275, 35),
                               QPoint(140, 115), QPoint(195, 115), QPoint(25, 165), QPoint(70, 165), QPoint(55, 205)})
        EXPECT_TRUE(ColorNear(shownAgain.screenshot, point.x(), point.y(), image.pixel(point), 40))
            << point.x() << "," << point.y();
    const SwfPlayResult playedAgain = PlaySwf(QString::fromStdString(again), whole);
    ASSERT_TRUE(playedAgain.error.isEmpty()) << playedAgain.error.toStdString();
    EXPECT_EQ(playedAgain.traces, expected) << playedAgain.traces.join(" | ").toStdString();
    EXPECT_GT(playedAgain.audibleSamples, 0);
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front().GetString();
}

TEST_F(MovieExportPlayerTest, ASymbolsPreviewShowsTheWholeSymbol)
{
    // A 60 x 60 clip drawn around its registration point, as Convert to
    // Symbol leaves one: its preview movie shows it over its whole stage.
    const CThreadMovieScope current(m_movie.get());
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "square");
    // The shape reaches 30 pixels to each side of the registration point, so the stage must be 60
    // by 60 and shifted to the shape's corner. With the registration point at the stage's corner
    // only a quarter would show, and the points 30, 30 and 56, 56 would miss it.
    Place(FirstFrame(*clip), CElementRef::Shape, Rect(-30, -30, 30, 30, SolidFill(0x640000FF)), 2000, 2000);
    CElementInst* element = Place(FirstFrame(*m_scene), CElementRef::MovieClip, clip->m_id, 300, 200);
    const std::string path = m_folder + "/preview.swf";
    ASSERT_EQ(BuildPreviewSwf(m_movie.get(), element, path.c_str()), 1);
    const SwfPlayResult shown = PlaySwf(QString::fromStdString(path));
    ASSERT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
    ASSERT_EQ(shown.screenshot.size(), QSize(60, 60));
    for (const QPoint p : {QPoint(3, 3), QPoint(30, 30), QPoint(56, 56)})
        EXPECT_TRUE(ColorNear(shown.screenshot, p.x(), p.y(), qRgb(255, 0, 0))) << p.x() << "," << p.y();
}

TEST_F(MovieExportPlayerTest, AKeyframesScriptRunsOnceOnItsKeyframe)
{
    // A dot tweened over frames 1 to 10, on the scene and in a clip that the
    // scene shows from frame 1 on; each tween's keyframe has a script, which
    // its in-between frames keep a copy of.
    CTimelineModel* dot = Symbol(CTimelineModel::MovieClip, "dot");
    Place(FirstFrame(*dot), CElementRef::Shape, Rect(0, 0, 10, 10, SolidFill(0x64000000)), 2000, 2000);
    // Keyframes at 1 and 10 with eight plain frames between them. The tween itself is not made
    // here: tweenSpans does that once the scripts are set, so that the in-between frames have a
    // script to copy.
    const auto addTween = [&](CTimelineModel& timeline) -> CLayerModel& {
        CLayerModel& layer = *timeline.GetLayers().GetHead();
        Place(*layer.GetFrame(1), CElementRef::MovieClip, dot->m_id, 50, 50);
        for (int i = 0; i < 8; ++i)
            layer.AppendFrame(false);
        Place(*layer.AppendFrame(true), CElementRef::MovieClip, dot->m_id, 250, 50);
        return layer;
    };
    CLayerModel& sceneTween = addTween(*m_scene);
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "clip");
    CLayerModel& clipTween = addTween(*clip);
    CLayerModel& clipLayer = AddLayer(*m_scene, "clip");
    Place(*clipLayer.GetFrame(1), CElementRef::MovieClip, clip->m_id, 0, 100);
    for (int i = 0; i < 9; ++i)
        clipLayer.AppendFrame(false);
    // An empty word clears the script of both keyframes. Only frame 1 of each layer is touched, so
    // the copies in the in-between frames stay as they were until the spans are rebuilt.
    const auto setScripts = [&](const char* word) {
        for (CLayerModel* layer : {&sceneTween, &clipTween}) {
            CString script;
            if (*word)
                script.Format("trace(\"%s %s\");", layer == &sceneTween ? "scene" : "clip", word);
            layer->GetFrame(1)->m_actions = script;
        }
    };
    // Rebuilds the spans, whose in-between frames then copy the scripts.
    const auto tweenSpans = [&] {
        sceneTween.CreateMotionTween(1);
        clipTween.CreateMotionTween(1);
    };

    struct Step
    {
        const char* name;
        std::function<void()> edit;
        QStringList traces;   // sorted
    };
    // The steps build on each other and must run in this order. After "edited" the keyframes say
    // omega and the in-between frames still alpha; after "deleted" the keyframes are empty and the
    // in-between frames still hold omega. None of these copies may be heard.
    const Step steps[] = {
        {"tweened", [&] {
             setScripts("alpha");
             tweenSpans();
         }, {"clip alpha", "scene alpha"}},
        // The in-between frames still copy the old script.
        {"edited", [&] { setScripts("omega"); }, {"clip omega", "scene omega"}},
        {"rebuilt", tweenSpans, {"clip omega", "scene omega"}},
        {"deleted", [&] { setScripts(""); }, {}},
    };
    SwfPlayOptions tenFrames;
    // Ten frames play the timeline through once, so a second trace of a script can only come from
    // an in-between frame and not from the movie starting over.
    tenFrames.frames = 10;
    tenFrames.screenshot = false;
    for (const Step& step : steps) {
        step.edit();
        // A null scene exports the whole movie and m_scene that scene alone. Both ways have to
        // write the scripts alike.
        for (CTimelineModel* scene : {static_cast<CTimelineModel*>(nullptr), m_scene}) {
            const std::string name = std::string(step.name) + (scene ? "-scene" : "-movie");
            const std::string path = Export(name, scene);
            // One DoAction a script, on its keyframe.
            EXPECT_EQ(DoActionTags(path), size_t(step.traces.size())) << name;
            SwfPlayResult played = PlaySwf(QString::fromStdString(path), tenFrames);
            ASSERT_TRUE(played.error.isEmpty()) << name << ": " << played.error.toStdString();
            // Sorted, because the order in which the scene and the clip run their scripts is not
            // under test; duplicates stay visible.
            played.traces.sort();
            EXPECT_EQ(played.traces, step.traces) << name << ": " << played.traces.join(" | ").toStdString();
        }
    }
}

// Clear Keyframe on keyframe 5 leaves its label "menu" on the plain frame
// it becomes; keyframe 8 is labelled "menu" after, and Insert Keyframe makes
// frame 5 a keyframe again. A jump from frame 1 to "menu" lands on frame 8.
TEST_F(MovieExportPlayerTest, AJumpToALabelLandsOnTheKeyframeThatHoldsItNow)
{
    const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
    CLayerModel& labels = *m_scene->GetLayers().GetHead();
    CLayerModel& traces = AddLayer(*m_scene, "traces");
    Place(*labels.GetFrame(1), CElementRef::Shape, shape);
    labels.GetFrame(1)->m_actions = "gotoAndStop(\"Scene 1\", \"menu\");";
    for (int n = 2; n <= 10; ++n) {
        const bool key = n == 5 || n == 8;
        // The frame is appended in the initializer and so for each n, while the condition is only
        // whether it is a keyframe. Both layers thus grow to ten frames in step.
        if (CFrameModel* frame = labels.AppendFrame(key); key)
            Place(*frame, CElementRef::Shape, shape, 10.0 * n);
        if (CFrameModel* frame = traces.AppendFrame(key); key)
            frame->m_actions = "trace(\"frame \" + _currentframe);";
    }
    labels.GetFrame(5)->m_label = "menu";
    labels.ClearKeyFrame(5);
    labels.GetFrame(8)->m_label = "menu";
    // Frame 5 is a keyframe again while frame 8 carries the label. If the old label came back with
    // it, there would be two frames called "menu" and the jump could stop on the earlier one.
    labels.InsertKeyFrame(5, 0);

    SwfPlayOptions tenFrames;
    tenFrames.frames = 10;
    tenFrames.screenshot = false;
    const SwfPlayResult played = PlaySwf(QString::fromStdString(Export("label", nullptr)), tenFrames);
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    // The script stops where it lands, so one trace is expected. A jump to the old label would
    // trace "frame 5", and no jump at all would trace both frames.
    EXPECT_EQ(played.traces, QStringList{"frame 8"}) << played.traces.join(" | ").toStdString();
}

TEST_F(MovieExportPlayerTest, AnAttachedClipHasItsClassInTheSceneAsInTheMovie)
{
    // A clip exported with a class and placed nowhere: a frame script
    // attaches it.
    WriteClass("Foo.as", "class Foo extends MovieClip { function hello() { return \"hi\"; } }");
    CTimelineModel* foo = Symbol(CTimelineModel::MovieClip, "foo");
    Place(FirstFrame(*foo), CElementRef::Shape, Rect(0, 0, 10, 10, SolidFill(0x64000000)), 2000, 2000);
    // No timeline places the clip, so this linkage is the only thing that brings it and its class
    // into the file, under the name that attachMovie asks for.
    m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, foo->m_id)
        ->m_linkage.Set(CLinkageInfo::Export, "fooId", "", "Foo", 1);
    // The call to hello answers "hi" only if the attached clip was made with class Foo; a plain
    // clip has no such method and would trace "undefined".
    FirstFrame(*m_scene).m_actions = "var c = attachMovie(\"fooId\", \"c\", 1); trace(c.hello());";
    SwfPlayOptions firstFrame;
    firstFrame.screenshot = false;
    // The single scene is exported as well as the movie, since it must carry the exported clip too
    // although nothing in the scene places it.
    for (CTimelineModel* scene : {static_cast<CTimelineModel*>(nullptr), m_scene}) {
        const char* name = scene ? "scene" : "movie";
        const SwfPlayResult played = PlaySwf(QString::fromStdString(Export(name, scene)), firstFrame);
        ASSERT_TRUE(played.error.isEmpty()) << name << ": " << played.error.toStdString();
        EXPECT_EQ(played.traces, QStringList{"hi"}) << name << ": " << played.traces.join(" | ").toStdString();
    }
}
