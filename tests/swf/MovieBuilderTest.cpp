// The movie builder's traversal: scenes, layers, frames, placements and the
// character dictionary.

#include "BuilderFixtures.h"

#include "model/movie/SoundItem.h"
#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"
#include "swf/CompilerSetup.h"
#include "swf/export/ExportMovieWork.h"
#include "swf/export/MovieBuilder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Layer names of a sprite, lowest first.
std::string LayerNames(const CSpriteDesc& sprite)
{
    // The blank goes in only once names holds something, so the result has no leading blank, and a
    // sprite without layers gives an empty string.
    std::string names;
    for (const auto& layer : sprite.m_layers)
        names += (names.empty() ? "" : " ") + layer->m_name.Str();
    return names;
}

// The frame index of the first GotoFrame among the action records; -1 when
// there is none.
int GotoFrameTarget(const CFrameDesc& frame)
{
    // A frame without a script may have no action bytes: a null pointer ends the loop at once and
    // the result is -1. A zero byte ends the records, as in the SWF format, even before
    // m_actionSize is reached.
    const unsigned char* a = frame.m_actionBytes.get();
    for (int at = 0; a && at < frame.m_actionSize && a[at] != 0;) {
        // Codes from 0x80 up are followed by a 16-bit payload length, low byte first; lower codes
        // are a single byte. The shift binds before the or, so the bytes 02 00 give 2 | 0 << 8 =
        // 2.
        const int length = a[at] >= 0x80 ? a[at + 1] | a[at + 2] << 8 : 0;
        // 0x81 is the SWF GotoFrame action, whose payload is a frame index counted from 0. The
        // record 81 02 00 07 00 gives 7 | 0 << 8 = 7, the eighth frame.
        if (a[at] == 0x81)
            return a[at + 3] | a[at + 4] << 8;
        // Steps over the whole record. A smaller step would read payload bytes as action codes,
        // and a 0x81 inside a string would pass for a jump.
        at += a[at] >= 0x80 ? 3 + length : 1;
    }
    return -1;
}

} // namespace

TEST_F(BuilderTest, OneShapeGivesOneCharacterPlacedOnce)
{
    // The model counts in pixels and the built matrix in twips, twenty to the pixel, so 5 and 7
    // become the 100 and 140 expected below.
    Place(FirstFrame(*m_scene), CElementRef::Shape, Rect(0, 0, 10, 10, SolidFill(0x64FF0000)), 5, 7);
    CMovieBuilder builder(m_movie.get(), nullptr);
    // The description is read only while the builder that made it is in scope, here and in the
    // other tests; keep that order when moving code.
    const CMovieDesc& movie = *builder.BuildMovie();

    ASSERT_EQ(movie.m_header->m_dictionary.size(), 1u);
    EXPECT_EQ(movie.m_header->m_dictionary[0]->m_kind, kShapeCharacter);
    ASSERT_EQ(movie.m_scenes.size(), 1u);
    const CSpriteDesc& scene = *movie.m_scenes[0];
    EXPECT_EQ(scene.m_symbolFlag, kSceneSprite);
    ASSERT_EQ(scene.m_layers.size(), 1u);
    ASSERT_EQ(scene.m_layers[0]->m_frames.size(), 1u);
    const CFrameDesc& frame = scene.m_layers[0]->m_frames[0];
    EXPECT_EQ(frame.m_inBetween, 0);
    EXPECT_EQ(frame.m_frameNumber, 1);
    ASSERT_EQ(frame.m_places.size(), 1u);
    // Character ids start at 1, so dictionary entry 0 is placed as id 1. Id 0 means that the
    // placement shows nothing, as the refused clip further down has it.
    EXPECT_EQ(frame.m_places[0].m_characterId, 1);
    ASSERT_TRUE(frame.m_places[0].m_matrix);
    EXPECT_EQ(frame.m_places[0].m_matrix->m_translateX, 100);
    EXPECT_EQ(frame.m_places[0].m_matrix->m_translateY, 140);
    EXPECT_FALSE(frame.m_places[0].m_colorXform);
}

// Scene positions are exported relative to where the stage's corner lies:
// the stage offset that a stage view stored, or the origin an import left in
// a scene no stage has shown.
TEST_F(BuilderTest, ScenePositionsAreRelativeToTheStageCorner)
{
    // Less the corner at 1800, 1850 this is 5, 7, so the result must be 100, 140, the same as in
    // the test above.
    Place(FirstFrame(*m_scene), CElementRef::Shape, Rect(0, 0, 10, 10, SolidFill(0x64FF0000)), 1805, 1857);
    // Each call builds anew and so sees changes made to the scene in between. The pair is returned
    // by value, because the placement is reached through a builder that ends with the lambda.
    auto exported = [&] {
        CMovieBuilder builder(m_movie.get(), nullptr);
        const CPlaceDesc& place = builder.BuildMovie()->m_scenes[0]->m_layers[0]->m_frames[0].m_places[0];
        return std::make_pair(place.m_matrix->m_translateX, place.m_matrix->m_translateY);
    };
    m_scene->m_originX = 1800;
    m_scene->m_originY = 1850;
    EXPECT_EQ(exported(), std::make_pair(100, 140));
    // Shown on the stage: the view origin moves with scrolling and zoom, the
    // stage offset stays.
    m_scene->SetViewTransform(1800, 1850, 1630, 1720, 2.0, 22);
    // The view origin is now 1630, 1720. Were it taken for the corner, the result would be (1805 -
    // 1630) * 20 = 3500 and (1857 - 1720) * 20 = 2740.
    EXPECT_EQ(exported(), std::make_pair(100, 140));
}

// The model lists layers top first and the movie lowest first. A mask is the exception to plain
// reversal: it stands above its masked layers in the model but has to precede them in the output,
// since an SWF mask clips what is placed at the depths above it.
TEST_F(BuilderTest, LayersStackLowestFirstWithMasksBeforeTheirLayers)
{
    struct Case
    {
        const char* name;
        // Layers top first: name and model type (-1: a note layer).
        std::vector<std::pair<const char*, int>> layers;
        const char* expected;
    };
    // Plain reversal of the first case would give "bottom m2 m1 mask top"; the mask has to move
    // down past m1 and m2. In the second case three layers drop out and the other two are
    // reversed; the guided layer b is written although its guide is not.
    const Case cases[] = {
        {"mask over two masked",
         {{"top", CLayerModel::Normal}, {"mask", CLayerModel::Mask}, {"m1", CLayerModel::Masked},
          {"m2", CLayerModel::Masked}, {"bottom", CLayerModel::Normal}},
         "bottom mask m2 m1 top"},
        {"guide, folder and note layers are not written",
         {{"guide", CLayerModel::Guide}, {"folder", CLayerModel::Folder}, {"note", -1}, {"a", CLayerModel::Normal},
          {"b", CLayerModel::Guided}},
         "b a"},
    };
    for (const Case& c : cases) {
        // Starts each case from a new movie, so that no layer of the case before is left in the
        // scene.
        SetUp();
        m_scene->GetLayers().DeleteAll();
        // The type -1 is no model type: such a layer is added as a normal one, and only its
        // m_noteLayer flag keeps it out of the movie.
        for (const auto& [name, type] : c.layers)
            AddLayer(*m_scene, name, type < 0 ? CLayerModel::Normal : type).m_noteLayer = type < 0;
        CMovieBuilder builder(m_movie.get(), nullptr);
        const CSpriteDesc& scene = *builder.BuildMovie()->m_scenes[0];
        EXPECT_EQ(LayerNames(scene), c.expected) << c.name;
        for (const auto& layer : scene.m_layers) {
            // The expected flag comes from the name. "mask" is compared whole first, because it
            // begins with m too and would otherwise be taken for a masked layer. New cases must
            // keep other names with a leading m for masked layers.
            const int32_t expectedFlags = layer->m_name == "mask" ? kLayerMask
                : layer->m_name.Left(1) == "m"                    ? kLayerMasked
                                                                   : kLayerNormal;
            EXPECT_EQ(layer->m_flags, expectedFlags) << c.name << " " << layer->m_name.Str();
        }
    }
}

// A continuation repeats what its keyframe shows, so it adds to m_frameCount but has no record; a
// tweened frame has elements of its own and needs one. Four model frames thus give a count of 4
// and three records, for frames 1, 3 and 4. The last has no elements, yet a keyframe is written
// even when it places nothing.
TEST_F(BuilderTest, KeyframesAndTweenedFramesGiveRecordsContinuationsDoNot)
{
    CLayerModel& layer = *m_scene->GetLayers().GetHead();
    const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
    Place(*layer.GetFrame(1), CElementRef::Shape, shape);
    layer.AppendFrame(false);                                      // 2: continuation
    layer.AppendFrame(false)->m_tweenState = 1;                    // 3: tweened
    Place(*layer.GetFrame(3), CElementRef::Shape, shape, 4, 0);
    CFrameModel* key = layer.AppendFrame(true);                    // 4: labelled key
    key->m_label = "end";

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CLayerDesc& record = *builder.BuildMovie()->m_scenes[0]->m_layers[0];
    EXPECT_EQ(record.m_frameCount, 4);
    ASSERT_EQ(record.m_frames.size(), 3u);
    const struct { int number; int inBetween; const char* label; size_t places; } expected[] = {
        {1, 0, "", 1}, {3, 1, "", 1}, {4, 0, "end", 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record.m_frames[i].m_frameNumber, expected[i].number);
        EXPECT_EQ(record.m_frames[i].m_inBetween, expected[i].inBetween);
        EXPECT_EQ(record.m_frames[i].m_label, expected[i].label);
        EXPECT_EQ(record.m_frames[i].m_places.size(), expected[i].places);
    }
    // The tweened frame's own element, at its own place, shows the same shape.
    EXPECT_EQ(record.m_frames[1].m_places[0].m_characterId, 1);
    EXPECT_EQ(record.m_frames[1].m_places[0].m_matrix->m_translateX, 80);
}

// One shape id is used inside the button and twice in the scene, and must reach the dictionary
// once. One button symbol is placed twice and must reach it twice, so b1 and b2 may not end up
// with the same character id.
TEST_F(BuilderTest, ShapesAreSharedButEachButtonInstanceHasItsOwnCharacter)
{
    CTimelineModel* button = Symbol(CTimelineModel::Button, "btn");
    const int shape = Rect(0, 0, 10, 10, SolidFill(0x640000FF));
    Place(FirstFrame(*button), CElementRef::Shape, shape);
    CFrameModel& frame = FirstFrame(*m_scene);
    Place(frame, CElementRef::Shape, shape);
    Place(frame, CElementRef::Shape, shape, 20);
    Place(frame, CElementRef::Button, button->m_id)->m_instanceName = "b1";
    Place(frame, CElementRef::Button, button->m_id, 40)->m_instanceName = "b2";

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    int shapes = 0;
    int buttons = 0;
    for (const auto& character : movie.m_header->m_dictionary) {
        shapes += character->m_kind == kShapeCharacter;
        buttons += character->m_kind == kButtonCharacter;
    }
    EXPECT_EQ(shapes, 1);
    EXPECT_EQ(buttons, 2);
    const auto& places = movie.m_scenes[0]->m_layers[0]->m_frames[0].m_places;
    ASSERT_EQ(places.size(), 4u);
    // Lowest first: new elements go on top.
    EXPECT_EQ(places[0].m_characterId, places[1].m_characterId);
    EXPECT_TRUE(places[0].m_instanceName.IsEmpty());
    EXPECT_EQ(places[3].m_instanceName, "b2");
    EXPECT_NE(places[2].m_characterId, places[3].m_characterId);
}

TEST_F(BuilderTest, WholeMovieTakesVersionSixOrSevenOneSceneCopiesIt)
{
    // A whole movie keeps versions 6 and 7, while 5 and 8 both become 7. One scene keeps what was
    // set, even 5 or 8.
    const struct { int version; int whole; int oneScene; } cases[] = {{5, 7, 5}, {6, 6, 6}, {7, 7, 7}, {8, 7, 8}};
    for (const auto& c : cases) {
        m_movie->SetSwfVersion(c.version);
        CMovieBuilder whole(m_movie.get(), nullptr);
        EXPECT_EQ(whole.BuildMovie()->m_header->m_swfVersion, c.whole) << c.version;
        CMovieBuilder one(m_movie.get(), nullptr);
        EXPECT_EQ(one.BuildScene(m_scene)->m_header->m_swfVersion, c.oneScene) << c.version;
    }
}

TEST_F(BuilderTest, SymbolThatShowsItselfIsRefusedNotRecursed)
{
    // A clip inside itself, and a group inside a graphic inside the group.
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "loop");
    Place(FirstFrame(*clip), CElementRef::MovieClip, clip->m_id);
    // This loop runs from group to graphic and back to group. The scene enters it at "outer",
    // which is therefore the symbol met a second time and the name looked for among the problems.
    CTimelineModel* group = Symbol(CTimelineModel::Group, "outer");
    CTimelineModel* graphic = Symbol(CTimelineModel::Graphic, "inner");
    Place(FirstFrame(*group), CElementRef::Graphic, graphic->m_id);
    Place(FirstFrame(*graphic), CElementRef::Group, group->m_id);
    CTimelineModel* button = Symbol(CTimelineModel::Button, "pressme");
    Place(FirstFrame(*button), CElementRef::Button, button->m_id);
    Place(FirstFrame(*m_scene), CElementRef::MovieClip, clip->m_id);
    Place(FirstFrame(*m_scene), CElementRef::Group, group->m_id);
    Place(FirstFrame(*m_scene), CElementRef::Button, button->m_id);

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    ASSERT_EQ(builder.GetProblems().size(), 3u);
    // Joined into one string, because the order of the problems is not under test. The quotes in
    // the names searched for keep a name from matching inside another word of the message.
    CString problems;
    for (const CString& problem : builder.GetProblems())
        problems += problem;
    for (const char* name : {"\"loop\"", "\"outer\"", "\"pressme\""})
        EXPECT_NE(problems.Find(name), -1) << problems.Str();
    // The clip is defined once; its own inner placement shows nothing.
    const auto& places = movie.m_scenes[0]->m_layers[0]->m_frames[0].m_places;
    const auto& loop = Character<CSpriteDesc>(movie, places[0].m_characterId);
    // The refused placement stays in the frame with character id 0 instead of being dropped.
    EXPECT_EQ(loop.m_layers[0]->m_frames[0].m_places[0].m_characterId, 0);
}

// The builder and the compiler's scene lookup must agree on the length of a scene, or jumps
// between scenes miss their frame. The built layers give 2, so the second scene starts at frame 3;
// counting the six frames of the guide would put it at 7.
TEST_F(BuilderTest, SceneStartFramesCountOnlyWrittenLayers)
{
    // Scene 1: two frames of content under a guide layer of six frames.
    CLayerModel& content = *m_scene->GetLayers().GetHead();
    content.AppendFrame(false);
    CLayerModel& guide = AddLayer(*m_scene, "guide", CLayerModel::Guide);
    for (int i = 0; i < 5; ++i)
        guide.AppendFrame(false);
    CTimelineModel* second = m_movie->NewScene("Second");
    ASSERT_NE(second, nullptr);

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    int written = 0;
    for (const auto& layer : movie.m_scenes[0]->m_layers)
        written = std::max(written, layer->m_frameCount);
    EXPECT_EQ(written, 2);
    CCompileContext context{m_movie.get(), {}};
    // Scene indexes count from 0 and frames from 1, so index 1 is the second scene and index 2 is
    // past the end, which gives -1. The lookup by name ignores case: the scene is called "Second".
    EXPECT_EQ(FindSceneIndexFrame(&context, 1), written + 1);
    EXPECT_EQ(FindSceneFrame(&context, "second"), written + 1);
    EXPECT_EQ(FindSceneFrame(&context, "none"), -1);
    EXPECT_EQ(FindSceneIndexFrame(&context, 2), -1);
}

TEST_F(BuilderTest, StoppedWorkAbandonsTheBuildAtThePlacement)
{
    Place(FirstFrame(*m_scene), CElementRef::Shape, Rect(0, 0, 10, 10, SolidFill(0x64000000)));
    CEvent start(true);
    CExportMovieWork work(&start, m_movie.get(), "unused.swf", 0, 0, nullptr);
    // The stop is requested before the build begins, so the result does not depend on the timing
    // of another thread. The builder answers by throwing out of BuildMovie, and no partial movie
    // is returned.
    work.RequestStop();
    CMovieBuilder builder(m_movie.get(), &work);
    EXPECT_THROW(builder.BuildMovie(), CWorkCancel);
    // The work itself is ended by the export's job, not by the builder.
    EXPECT_FALSE(work.HasEnded());
}

TEST_F(BuilderTest, ASoundThatCannotBeConvertedIsReportedAndLeftOut)
{
    auto sound = std::make_unique<CSoundItem>();
    sound->m_name = "silence";
    sound->SetInstance(NewSoundObject());
    // The movie takes the sound over and returns an id, and the frame is given that id. Nothing in
    // this test gives the sound any data, and its conversion is expected to fail.
    FirstFrame(*m_scene).m_sound.Set(m_movie->AddSound(std::move(sound)), CFrameSound::Event, 1, CFrameSound::NoEffect);
    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    EXPECT_TRUE(movie.m_header->m_dictionary.empty());
    // The failure does not stop the build: the frame keeps its record, only without a sound, and
    // the one problem names the sound that is lacking.
    EXPECT_EQ(movie.m_scenes[0]->m_layers[0]->m_frames[0].m_sound, nullptr);
    ASSERT_EQ(builder.GetProblems().size(), 1u);
    EXPECT_NE(builder.GetProblems()[0].Find("\"silence\""), -1) << builder.GetProblems()[0].Str();
}

// Clear Keyframe leaves a keyframe's sound on the plain frame it becomes;
// the grid no longer shows it there, so it must not play there either.
TEST_F(BuilderTest, ASoundPlaysOnItsKeyframeAndNotOnAFrameThatWasOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The sound has to be one that converts. Otherwise frame 1 would be silent as well, and the
    // test could not tell a leftover sound from a failed one.
    const int tone = ToneSound(folder.filePath("tone.wav").toStdString());
    CLayerModel& layer = *m_scene->GetLayers().GetHead();
    const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
    Place(*layer.GetFrame(1), CElementRef::Shape, shape);
    for (int i = 0; i < 3; ++i)
        layer.AppendFrame(false);
    Place(*layer.AppendFrame(true), CElementRef::Shape, shape, 40, 0); // 5
    for (int i = 0; i < 4; ++i)
        layer.AppendFrame(false);
    Place(*layer.AppendFrame(true), CElementRef::Shape, shape, 90, 0); // 10
    layer.GetFrame(1)->m_sound.Set(tone, CFrameSound::Event, 1, CFrameSound::NoEffect);
    layer.GetFrame(5)->m_sound.Set(tone, CFrameSound::Event, 1, CFrameSound::NoEffect);
    // Both spans, 1 to 5 and 5 to 10, are tweened while 5 is still a keyframe, and only then is it
    // cleared. Tweened frames get records of their own, unlike plain continuations, so a leftover
    // sound could find a record to play from; the list below would then be 1 and 5.
    layer.CreateMotionTween(1);
    layer.CreateMotionTween(5);
    layer.ClearKeyFrame(5);
    ASSERT_FALSE(layer.GetFrame(5)->IsKeyFrame());

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CLayerDesc& record = *builder.BuildMovie()->m_scenes[0]->m_layers[0];
    std::vector<int> sounded;
    for (const CFrameDesc& frame : record.m_frames)
        if (frame.m_sound)
            sounded.push_back(frame.m_frameNumber);
    EXPECT_EQ(sounded, std::vector<int>{1});
    EXPECT_TRUE(builder.GetProblems().empty());
}

// Clear Keyframe leaves keyframe 5's label "menu" and its sound on the plain
// frame it becomes; keyframe 8 is labelled "menu" after. Whether frame 5
// stays plain or is made a keyframe again, the movie has one "menu", on
// frame 8, where a jump to it goes, and no sound.
TEST_F(BuilderTest, ALabelAndSoundThatClearKeyframeLeftGoOutNowhere)
{
    // Each road is an edit made after frame 5 was cleared. The first does nothing; the others make
    // the frame a keyframe again through different calls, and none of them may bring the old label
    // or sound back.
    const struct
    {
        const char* name;
        std::function<void(CLayerModel&)> road;
    } roads[] = {
        {"left plain", [](CLayerModel&) {}},
        {"insert keyframe", [](CLayerModel& layer) { layer.InsertKeyFrame(5, 0); }},
        {"convert to keyframe", [](CLayerModel& layer) { layer.ConvertToKeyFrame(5); }},
        {"insert blank keyframe", [](CLayerModel& layer) { layer.InsertBlankKeyFrame(5, 0); }},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        SetUp();
        const int tone = ToneSound(folder.filePath(QString(road.name) + ".wav").toStdString());
        const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
        CLayerModel& layer = *m_scene->GetLayers().GetHead();
        Place(*layer.GetFrame(1), CElementRef::Shape, shape);
        layer.GetFrame(1)->m_actions = "gotoAndStop(\"Scene 1\", \"menu\");";
        for (int n = 2; n <= 10; ++n) {
            CFrameModel* frame = layer.AppendFrame(n == 5 || n == 8);
            if (frame->IsKeyFrame())
                Place(*frame, CElementRef::Shape, shape, 10.0 * n, 0);
        }
        layer.GetFrame(5)->m_label = "menu";
        layer.GetFrame(5)->m_sound.Set(tone, CFrameSound::Event, 1, CFrameSound::NoEffect);
        // Cleared before frame 8 gets its label, so the road runs on a layer in which both frames
        // hold "menu" but only frame 8 has a right to it.
        layer.ClearKeyFrame(5);
        ASSERT_FALSE(layer.GetFrame(5)->IsKeyFrame());
        layer.GetFrame(8)->m_label = "menu";
        road.road(layer);

        CMovieBuilder builder(m_movie.get(), nullptr);
        const CLayerDesc& record = *builder.BuildMovie()->m_scenes[0]->m_layers[0];
        std::vector<std::string> labels;
        std::vector<int> sounded;
        for (const CFrameDesc& frame : record.m_frames) {
            if (!frame.m_label.IsEmpty())
                labels.push_back(std::to_string(frame.m_frameNumber) + " " + frame.m_label.Str());
            if (frame.m_sound)
                sounded.push_back(frame.m_frameNumber);
        }
        EXPECT_EQ(labels, std::vector<std::string>{"8 menu"});
        EXPECT_EQ(sounded, std::vector<int>{});
        ASSERT_FALSE(record.m_frames.empty());
        // Record 0 is frame 1, which holds the jump. A jump settled on the leftover label of frame
        // 5 would give 4 here.
        EXPECT_EQ(GotoFrameTarget(record.m_frames[0]), 7) << "frame 8, counted from 0";
        EXPECT_TRUE(builder.GetProblems().empty());
    }
}

// A graphic that a file placed is the shape it placed: it goes out as its
// shapes, with the file's name on the lowest. A graphic named in the
// program goes out as a named clip.
TEST_F(BuilderTest, NamedGraphicsOfShapesGoOutAsTheFilePlacedThem)
{
    const struct
    {
        const char* name;
        int depth;          // 0: placed in the program
        bool lineAboveFill; // the two shapes join into one
        size_t places;
        int kind;           // of the named placement's character
    } cases[] = {
        {"placed by a file", 3, true, 1, kShapeCharacter},
        {"placed by a file, its shapes apart", 3, false, 2, kShapeCharacter},
        {"named in the program", 0, true, 1, kSpriteCharacter},
    };
    for (const auto& c : cases) {
        SetUp();
        CTimelineModel* graphic = Symbol(CTimelineModel::Graphic, "g");
        // The first shape placed is the lower one. With lineAboveFill the order is true, false:
        // the fill goes in first and the line on top, which one shape can draw. Without it the
        // line lies below the fill, and the two must stay apart.
        for (const bool fill : {c.lineAboveFill, !c.lineAboveFill})
            Place(FirstFrame(*graphic), CElementRef::Shape,
                  Rect(0, 0, 10, 10, fill ? SolidFill(0x64FF0000) : 0, fill ? 0 : Line(2.0f)),
                  graphic->m_registrationX, graphic->m_registrationY);
        CElementInst* element = Place(FirstFrame(*m_scene), CElementRef::Graphic, graphic->m_id, 50, 0);
        element->m_instanceName = "static1";
        // The depth alone tells the two origins apart. Every case has the same instance name, but
        // only at depth 0 does the name call for a sprite character to carry it.
        element->m_depth = c.depth;

        CMovieBuilder builder(m_movie.get(), nullptr);
        const CMovieDesc& movie = *builder.BuildMovie();
        const auto& places = movie.m_scenes[0]->m_layers[0]->m_frames[0].m_places;
        ASSERT_EQ(places.size(), c.places) << c.name;
        EXPECT_EQ(places[0].m_instanceName.Str(), "static1") << c.name;
        EXPECT_EQ(Character<CCharacterDesc>(movie, places[0].m_characterId).m_kind, c.kind) << c.name;
        for (size_t k = 1; k < places.size(); ++k)
            EXPECT_TRUE(places[k].m_instanceName.IsEmpty()) << c.name;
    }
}

// A graphic of shapes goes in as one shape where one draws them alike (one
// shape draws all its fills below all its lines, at one matrix): it then
// takes one depth, as the shape it was imported from did.
TEST_F(BuilderTest, GraphicShapesGoInAsOneShapeWhereOneDrawsThemAlike)
{
    struct Drawn
    {
        bool fill;
        bool line;
        double x;
    };
    // In the third and fourth cases the top fill would sink below the line of the bottom shape if
    // they were joined, since one shape draws its fills first. In the last the shapes lie 30
    // pixels apart, so no single matrix fits both.
    const struct
    {
        const char* name;
        Drawn bottom;
        Drawn top;
        size_t places;
    } cases[] = {
        {"a line above a fill", {true, false, 0}, {false, true, 0}, 1},
        {"two fills", {true, false, 0}, {true, false, 0}, 1},
        {"a fill above a line", {false, true, 0}, {true, false, 0}, 2},
        {"a fill above a shape with a line", {true, true, 0}, {true, false, 0}, 2},
        {"shapes apart", {true, false, 0}, {false, true, 30}, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        CTimelineModel* graphic = Symbol(CTimelineModel::Graphic, "g");
        for (const Drawn& d : {c.bottom, c.top})
            Place(FirstFrame(*graphic), CElementRef::Shape,
                  Rect(0, 0, 10, 10, d.fill ? SolidFill(0x64FF0000) : 0, d.line ? Line(2.0f) : 0),
                  graphic->m_registrationX + d.x, graphic->m_registrationY);
        Place(FirstFrame(*m_scene), CElementRef::Graphic, graphic->m_id, 50, 0);

        CMovieBuilder builder(m_movie.get(), nullptr);
        const CMovieDesc& movie = *builder.BuildMovie();
        const auto& places = movie.m_scenes[0]->m_layers[0]->m_frames[0].m_places;
        ASSERT_EQ(places.size(), c.places) << c.name;
        if (c.places != 1)
            continue;
        const auto& joined = Character<CShapeDesc>(movie, places[0].m_characterId);
        EXPECT_EQ(places[0].m_matrix->m_translateX, 1000) << c.name;
        // The joined shape keeps one style for each that its parts had. Equal styles are not
        // merged: "two fills" uses the same colour twice and still expects two entries.
        const size_t fills = size_t(c.bottom.fill) + size_t(c.top.fill);
        const size_t lines = size_t(c.bottom.line) + size_t(c.top.line);
        ASSERT_EQ(joined.m_fillStyles.size(), fills) << c.name;
        ASSERT_EQ(joined.m_lineStyles.size(), lines) << c.name;
        // Each shape's path selects its own styles, lowest shape first.
        ASSERT_EQ(joined.m_styleChanges.size(), 2u) << c.name;
        size_t fill = 0;
        size_t line = 0;
        for (size_t i = 0; i < 2; ++i) {
            const Drawn& d = i == 0 ? c.bottom : c.top;
            const CStyleChangeDesc& change = joined.m_styleChanges[i];
            EXPECT_EQ(change.m_fillStyle1, d.fill ? ++fill : 0) << c.name << " " << i;
            EXPECT_EQ(change.m_lineStyle, d.line ? ++line : 0) << c.name << " " << i;
        }
        // Points refer to style changes by number from 1, and 0 means that a point changes
        // nothing. The order 1, 2 keeps the bottom shape's path first.
        std::vector<uint16_t> selected;
        for (const CPathPointDesc& point : joined.m_points)
            if (point.m_styleChange != 0)
                selected.push_back(point.m_styleChange);
        EXPECT_EQ(selected, (std::vector<uint16_t>{1, 2})) << c.name;
    }
}
