/*
 * Builds movie descriptions in memory, imports them and compares the resulting movie model with
 * worked-out values. A test fills the description from MakeMovie, gives it up to Import and then
 * reads m_movie, or asks m_importer for the stage origin and the script warnings. The description
 * is moved away, so ids that are needed later are kept from AddCharacter. Bounds and stage sizes
 * are in twips there and in pixels in the model, 20 to the pixel. Two tests send the model on
 * through CMovieBuilder, to show that a detail also survives the export.
 */
#include "ImportFixtures.h"

#include "../../mordalen/writer/WriterFixtures.h"
#include "mordalen/sound/SoundObject.h"
#include "swf/export/MovieBuilder.h"

#include <QImage>

#include <array>
#include <cmath>
#include <vector>

namespace {

std::unique_ptr<CShapeDesc> Square()
{
    return MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0));
}

// Gives the names from the topmost layer down, the order of the model's list, while descriptions
// add their layers from the bottom up.
std::vector<CString> LayerNames(const CTimelineModel& timeline)
{
    std::vector<CString> names;
    for (const CLayerModel* l = timeline.GetLayers().GetHead(); l; l = l->GetNext())
        names.push_back(l->m_name);
    return names;
}

// Looks only at the topmost layer, so it suits timelines whose object is there. Frames count from
// 1, and a missing frame gives null.
const CElementInst* FirstElement(const CTimelineModel& timeline, int frame = 1)
{
    const CFrameModel* f = timeline.GetLayers().GetHead()->GetFrame(frame);
    return f ? f->GetElements().GetHead() : nullptr;
}

} // namespace

TEST_F(CImportTest, HeaderBecomesMovieSettings)
{
    struct Case
    {
        uint8_t version;
        int widthTwips;
        int expectedVersion;
        int expectedWidth;
    };
    // The width loses its part of a pixel: 11010 twips are 550.5 pixels and become 550, and 8019
    // are 400.95 and become 400. Of these versions only 6 stays as it is; 5 and 8 both become 7.
    for (const Case& c : {Case{5, 11010, 7, 550}, Case{6, 8000, 6, 400}, Case{8, 8019, 7, 400}}) {
        SCOPED_TRACE(c.version);
        // The cases share one test, so each of them needs a fresh movie and importer.
        TearDown();
        SetUp();
        auto movie = MakeMovie(10, 300);
        movie->m_header->m_swfVersion = c.version;
        movie->m_header->m_width = c.widthTwips;
        movie->m_header->m_frameRate = 24.5f;
        movie->m_header->m_backgroundColor = 0x123456;
        movie->m_header->m_actionScriptVersion = 1;
        CMovieModel& imported = Import(std::move(movie));
        EXPECT_EQ(imported.m_swfVersion, c.expectedVersion);
        EXPECT_EQ(imported.m_stageWidth, c.expectedWidth);
        EXPECT_EQ(imported.m_stageHeight, 300);
        EXPECT_FLOAT_EQ(imported.m_frameRate, 24.5f);
        EXPECT_EQ(imported.m_backgroundColor, 0x123456u);
        EXPECT_EQ(imported.m_actionScriptVersion, 1);
    }
}

TEST_F(CImportTest, PlacementsLandAtTheStageOriginWithTheirMatrices)
{
    struct Case
    {
        const char* name;
        bool hasMatrix;
        float scaleX, scaleY, skew0, skew1;
        double sx, sy, a, b, c, d;
        uint8_t matrixOn;
    };
    // The file's matrix comes first, then the scales and the matrix freed of them that the model
    // should hold. In "skewed" the skew of 1 is divided by the scale of 2 and gives 0.5. In
    // "quarter turn" both scales are zero, so the skews have to supply the divisors. In "scaled to
    // nothing" there is nothing to divide by and every value stays zero. The last column is 1 just
    // where there is a skew.
    const Case cases[] = {
        {"none", false, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0},
        {"scaled", true, 2, 3, 0, 0, 2, 3, 1, 0, 0, 1, 0},
        {"quarter turn", true, 0, 0, 1, -1, 1, -1, 0, 1, -1, 0, 1},
        {"skewed", true, 2, 1, 1, 0, 2, 1, 1, 0.5, 0, 1, 1},
        {"scaled to nothing", true, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    auto movie = MakeMovie(400, 300);
    movie->m_header->m_originX = 100;   // the stage rectangle starts at 5, -2 pixels
    movie->m_header->m_originY = -40;
    const int id = AddCharacter(*movie, Square());
    CSpriteDesc& scene = *movie->m_scenes[0];
    for (const Case& c : cases) {
        // Each case has its own layer, so its element can be found again by the layer's position.
        CPlaceDesc& place = AddPlace(AddFrame(AddLayer(scene), 1), id, 7, 9);
        if (!c.hasMatrix) {
            // With no matrix the offsets 7 and 9 are gone as well, so the element is expected
            // right at the stage origin.
            place.m_matrix.reset();
            continue;
        }
        place.m_matrix->m_scaleX = c.scaleX;
        place.m_matrix->m_scaleY = c.scaleY;
        place.m_matrix->m_rotateSkew0 = c.skew0;
        place.m_matrix->m_rotateSkew1 = c.skew1;
    }
    Import(std::move(movie));
    // The stage is centred on 2000, 2000: half its size is taken off, and then the corner of its
    // rectangle. This makes 1795 across and 1852 down, the numbers used below.
    EXPECT_DOUBLE_EQ(m_importer->GetStageOriginX(), 2000 - 200 - 5);
    EXPECT_DOUBLE_EQ(m_importer->GetStageOriginY(), 2000 - 150 + 2);
    // The model's layers run from the top: the last case first.
    const CLayerModel* layer = Scene().GetLayers().GetTail();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(layer, nullptr);
        const CElementInst* e = layer->GetFrame(1)->GetElements().GetHead();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetKind(), CElementRef::Graphic);
        EXPECT_DOUBLE_EQ(e->m_translateX, 1795.0 + (c.hasMatrix ? 7 : 0));
        EXPECT_DOUBLE_EQ(e->m_translateY, 1852.0 + (c.hasMatrix ? 9 : 0));
        for (auto [got, want] : {std::pair{e->m_scaleX, c.sx}, {e->m_scaleY, c.sy}, {e->m_a, c.a}, {e->m_b, c.b},
                                 {e->m_c, c.c}, {e->m_d, c.d}}) {
            // A division by a zero scale would show up here as an infinity or as not a number.
            EXPECT_TRUE(std::isfinite(got));
            EXPECT_DOUBLE_EQ(got, want);
        }
        EXPECT_EQ(e->m_matrixOn, c.matrixOn);
        // Steps one layer up by searching for the layer whose next one is the present layer.
        layer = Scene().GetLayers().FindIf([&](const CLayerModel& l) { return l.GetNext() == layer; });
    }
}

TEST_F(CImportTest, FramesBecomeKeyframesAndEveryPlacementIsKept)
{
    auto movie = MakeMovie(400, 300);
    const int square = AddCharacter(*movie, Square());
    auto bitmap = std::make_unique<CBitmapDesc>();
    // The bitmap takes an id in the dictionary like the square, but the model has no element for
    // it when it is placed directly.
    bitmap->m_image = std::make_unique<QImage>(2, 2, QImage::Format_RGB32);
    const int picture = AddCharacter(*movie, std::move(bitmap));
    // A layer whose one keyframe runs to the end keeps its frames.
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0], kLayerNormal, 3), 1), square);
    CLayerDesc& layer = AddLayer(*movie->m_scenes[0], kLayerNormal, 6);
    CFrameDesc& first = AddFrame(layer, 1);
    first.m_label = "start";
    first.m_actionText = "stop();";
    AddPlace(first, square, 0, 0);
    AddPlace(first, square, 20, 0).m_instanceName = "second";
    AddPlace(first, picture);
    CFrameDesc& third = AddFrame(layer, 3);
    // Marks the keyframe as the start of a tween, which IsTweened() reports below.
    third.m_inBetween = 1;
    AddPlace(third, square, 5, 5);
    // A keyframe without placements is how a description clears a layer; the frames after it stay
    // empty.
    AddFrame(layer, 4);   // the object removed
    // A layer whose last keyframe is empty loses it.
    CLayerDesc& ending = AddLayer(*movie->m_scenes[0], kLayerNormal, 2);
    AddPlace(AddFrame(ending, 1), square);
    AddFrame(ending, 2);
    Import(std::move(movie));

    // The layer added last is the head of the list, so the three layers are checked in the reverse
    // of the order they were made in.
    const CLayerModel* top = Scene().GetLayers().GetHead();
    const CLayerModel* bottom = top->GetNext();
    ASSERT_NE(bottom, nullptr);
    // It had two frames, and the empty keyframe at its end is dropped.
    EXPECT_EQ(top->GetFrameCount(), 1);
    // The timeline keeps its six frames, though the last shows nothing.
    ASSERT_EQ(bottom->GetFrameCount(), 6);
    const CFrameModel* f1 = bottom->GetFrame(1);
    EXPECT_TRUE(f1->IsKeyFrame());
    EXPECT_EQ(f1->m_label, CString("start"));
    EXPECT_EQ(f1->m_actions, CString("stop();"));
    // Both squares; the bitmap places nothing. Topmost first, ids apart.
    ASSERT_EQ(f1->GetElementCount(), 2);
    // The square placed later lies above the other one, so it heads the list.
    const CElementInst* upper = f1->GetElements().GetHead();
    EXPECT_EQ(upper->m_instanceName, CString("second"));
    EXPECT_NE(upper->m_elementId, upper->GetNext()->m_elementId);
    EXPECT_FALSE(bottom->GetFrame(2)->IsKeyFrame());
    // A frame between keyframes has elements of its own, as many as the keyframe before it.
    EXPECT_EQ(bottom->GetFrame(2)->GetElementCount(), 2);
    EXPECT_TRUE(bottom->GetFrame(3)->IsKeyFrame());
    EXPECT_TRUE(bottom->GetFrame(3)->IsTweened());
    // This empty keyframe has to stay. Without it the square of frame 3 would go on showing to the
    // end of the layer.
    EXPECT_TRUE(bottom->GetFrame(4)->IsKeyFrame());
    EXPECT_TRUE(bottom->GetFrame(4)->IsEmpty());
    EXPECT_FALSE(bottom->GetFrame(5)->IsKeyFrame());
    EXPECT_FALSE(bottom->GetFrame(6)->IsKeyFrame());
    ASSERT_NE(bottom->GetNext(), nullptr);
    EXPECT_EQ(bottom->GetNext()->GetFrameCount(), 3);
    EXPECT_EQ(m_movie->GetCurrentTimeline(), &Scene());
    // After the dictionary and the shape the conversion added.
    EXPECT_EQ(Scene().m_id, 4);
}

TEST_F(CImportTest, MaskLayersGoAboveTheLayersTheyMask)
{
    auto movie = MakeMovie(400, 300);
    const int square = AddCharacter(*movie, Square());
    CSpriteDesc& scene = *movie->m_scenes[0];
    // The description runs from the bottom up, with the mask below the two layers it clips. The
    // model wants the mask directly above them.
    for (int32_t flags : {kLayerMask, kLayerMasked, kLayerMasked, kLayerNormal})
        AddPlace(AddFrame(AddLayer(scene, flags), 1), square);
    Import(std::move(movie));
    // The numbers are those of the file's layers: "Masked Layer 3-1" is layer 3 under the mask
    // made of layer 1. The masked layers keep their own stacking, 3 above 2.
    EXPECT_EQ(LayerNames(Scene()),
              (std::vector<CString>{"Layer 4", "Mask Layer 1", "Masked Layer 3-1", "Masked Layer 2-1"}));
    const CLayerModel* mask = Scene().GetLayers().GetAt(1);
    EXPECT_EQ(mask->m_type, CLayerModel::Mask);
    for (int i : {2, 3}) {
        EXPECT_EQ(Scene().GetLayers().GetAt(i)->m_type, CLayerModel::Masked);
        // The masked layers point to the mask by its layer id and not by its place in the list,
        // which is also 1 here only because a normal layer lies above it.
        EXPECT_EQ(Scene().GetLayers().GetAt(i)->m_maskId, 1);
    }
    // Rows count from 1 at the top, so the last of four layers is in row 4.
    EXPECT_EQ(Scene().GetLayers().GetAt(3)->m_row, 4);
}

TEST_F(CImportTest, SymbolsGetTheirTimelinesAndLinkage)
{
    auto movie = MakeMovie(400, 300);
    const int square = AddCharacter(*movie, Square());
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = kSymbolSprite;
    // The first character is not part of the name: the linkage below is expected to be "hero".
    clip->m_exportName = "1hero";
    clip->m_initActionText = "trace(1);";
    AddPlace(AddFrame(AddLayer(*clip), 1), square, 3, 4);
    const int clipId = AddCharacter(*movie, std::move(clip));
    // A sprite without layers must still give a timeline with one layer.
    auto empty = std::make_unique<CSpriteDesc>();
    empty->m_symbolFlag = kSymbolSprite;
    const int emptyId = AddCharacter(*movie, std::move(empty));
    auto button = MakeButton(square);
    // The states run up, over, down and hit, so index 2 is the down state and lands in frame 3 of
    // the button's timeline.
    button->m_stateSounds[2].m_soundId = 9;
    const int buttonId = AddCharacter(*movie, std::move(button));
    Import(std::move(movie));

    const CTimelineModel* timeline = m_movie->FindTimeline(CTimelineModel::MovieClip, clipId);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->m_name, CString("Symbol 2"));
    EXPECT_EQ(timeline->m_initScript, CString("trace(1);"));
    const CElementInst* inside = FirstElement(*timeline);
    ASSERT_NE(inside, nullptr);
    // Inside a symbol the origin is 2000 itself. The stage size plays no part, so the placement at
    // 3 gives 2003.
    EXPECT_DOUBLE_EQ(inside->m_translateX, 2003.0);
    EXPECT_DOUBLE_EQ(inside->m_registrationX, 2000.0);
    const CElementInst* symbol = m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, clipId);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_linkage.GetKind(), CLinkageInfo::Export);
    EXPECT_EQ(symbol->m_linkage.GetIdentifier(), CString("hero"));

    const CTimelineModel* plain = m_movie->FindTimeline(CTimelineModel::MovieClip, emptyId);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetLayers().GetCount(), 1);

    const CTimelineModel* states = m_movie->FindTimeline(CTimelineModel::Button, buttonId);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->m_name, CString("symbol 4"));
    const CLayerModel* sound = states->GetLayers().GetTail();
    EXPECT_EQ(sound->m_name, CString("Sound Layer"));
    ASSERT_EQ(sound->GetFrameCount(), 4);
    // All four frames are keyframes, even those without a sound. Otherwise the sound of the down
    // state would run on into the hit frame.
    for (int state = 1; state <= 4; ++state) {
        EXPECT_TRUE(sound->GetFrame(state)->IsKeyFrame());
        EXPECT_EQ(sound->GetFrame(state)->m_sound.m_soundId, state == 3 ? 9 : 0);
    }
    // Up and hit show the square.
    const CLayerModel* shown = states->FindLayer(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetFrame(1)->GetElementCount(), 1);
    EXPECT_EQ(shown->GetFrame(2)->GetElementCount(), 0);
    EXPECT_EQ(shown->GetFrame(4)->GetElementCount(), 1);
}

// A state's sound goes on the state's keyframe with its sync and loop
// count, and the export starts it from the button as the file did.
TEST_F(CImportTest, ButtonStateSoundsKeepTheirSyncAndLoopsThroughTheExport)
{
    auto movie = MakeMovie(100, 100);
    const int square = AddCharacter(*movie, Square());
    const auto tone = static_cast<uint16_t>(AddCharacter(*movie, MakeToneSound()));
    auto button = MakeButton(square);
    // After the sync come the no-multiple flag and the loop count. The flag is what tells a start
    // sound from an event sound, so only the third state sets it.
    button->m_stateSounds[0] = {tone, kSoundSyncEvent, 0, 1, {}};
    button->m_stateSounds[1] = {tone, kSoundSyncEvent, 0, 3, {}};
    button->m_stateSounds[2] = {tone, kSoundSyncEvent, 1, 2, {}};   // start sync
    const int buttonId = AddCharacter(*movie, std::move(button));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), buttonId);
    Import(std::move(movie));

    CMovieBuilder builder(m_movie.get(), nullptr);
    // The result is a plain pointer into what the builder made, so the builder has to live until
    // the checks are done.
    const CMovieDesc* built = builder.BuildMovie();
    ASSERT_NE(built, nullptr);
    const CButtonDesc* written = nullptr;
    // The button is found by its kind, so the test does not depend on the id that the export gives
    // it.
    for (const auto& character : built->m_header->m_dictionary)
        if (character->m_kind == kButtonCharacter)
            written = static_cast<const CButtonDesc*>(character.get());
    ASSERT_NE(written, nullptr);
    // (sound named, start sync, loops) of up, over, down and hit.
    std::vector<std::array<int, 3>> sounds;
    // Only whether a sound is named is compared, since its id may differ after the export. The hit
    // state was given none and has to come out as zeros.
    for (const CSoundInfoDesc& slot : written->m_stateSounds)
        sounds.push_back({slot.m_soundId != 0, slot.m_noMultiple, slot.m_loopCount});
    EXPECT_EQ(sounds, (std::vector<std::array<int, 3>>{{1, 0, 1}, {1, 0, 3}, {1, 1, 2}, {0, 0, 0}}));
}

TEST_F(CImportTest, ItemsKeepTheirIdsAndLaterItemsGetNewOnes)
{
    auto movie = MakeMovie(400, 300);
    AddCharacter(*movie, Square());
    AddCharacter(*movie, Square());
    AddCharacter(*movie, MakeToneSound());
    auto text = std::make_unique<CTextDesc>();
    text->m_textKind = kPlainEditText;
    text->m_text = "hi";
    // In pixels the text runs from 10 to 110 across, and so is 100 wide.
    text->m_xMin = 200;
    text->m_yMin = 100;
    text->m_xMax = 2200;
    text->m_yMax = 600;
    const int textId = AddCharacter(*movie, std::move(text));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), textId);
    Import(std::move(movie));

    const CSoundItem* sound = m_movie->FindSound(3);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_name, CString("Sound 3"));
    ASSERT_NE(sound->GetInstance(), nullptr);
    EXPECT_GT(sound->GetInstance()->m_sampleCount, 0);
    // The dictionary has taken the ids 1 to 4. A new item has to get an id beyond everything the
    // import used, or two items would answer to the same one.
    EXPECT_EQ(m_movie->AddSound(std::make_unique<CSoundItem>()), 7);
    const CTextField* field = m_movie->FindText(textId);
    ASSERT_NE(field, nullptr);
    // The field itself starts at zero and keeps only its width. The 10 pixels of its old corner
    // move into the placement, so the text stays where it was on the stage.
    EXPECT_EQ(field->m_left, 0);
    EXPECT_EQ(field->m_right, 100);
    // The placement took the text's old corner into its translation.
    const CElementInst* placed = FirstElement(Scene());
    ASSERT_NE(placed, nullptr);
    EXPECT_DOUBLE_EQ(placed->m_translateX, 1800.0 + 10.0);
    EXPECT_GE(m_movie->m_lastElementId, 6u);
}

// A text whose bounds end between whole pixels keeps their size to the twip
// for the export, and its placement takes its corner to the twip.
TEST_F(CImportTest, TextBoundsKeepTheirTwips)
{
    auto movie = MakeMovie(400, 300);
    auto text = std::make_unique<CTextDesc>();
    text->m_textKind = kPlainEditText;
    text->m_text = "hi";
    // None of the four bounds is a multiple of 20, so rounding to pixels anywhere on the way would
    // show.
    text->m_xMin = -37;
    text->m_yMin = 13;
    text->m_xMax = 4027;
    text->m_yMax = 619;
    const int textId = AddCharacter(*movie, std::move(text));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), textId);
    Import(std::move(movie));

    const CTextField* field = m_movie->FindText(textId);
    ASSERT_NE(field, nullptr);
    const CElementInst* placed = FirstElement(Scene());
    ASSERT_NE(placed, nullptr);
    // The corner at -37 and 13 twips is -1.85 and 0.65 pixels, added to a stage origin of 1800 and
    // 1850.
    EXPECT_DOUBLE_EQ(placed->m_translateX, 1800.0 - 1.85);
    EXPECT_DOUBLE_EQ(placed->m_translateY, 1850.0 + 0.65);
    CMovieBuilder builder(m_movie.get(), nullptr);
    const std::unique_ptr<CTextDesc> record = builder.BuildText(*field);
    // Sizes are compared and not corners, because the corner now belongs to the placement. The
    // width of 4064 twips is 203.2 pixels; whole pixels would lose 4 twips of it.
    EXPECT_EQ(record->m_xMax - record->m_xMin, 4027 + 37);
    EXPECT_EQ(record->m_yMax - record->m_yMin, 619 - 13);
}

// Scripts that the decompiler can only list are named, with where they are,
// so that the user knows which code the movie no longer runs.
TEST_F(CImportTest, ScriptsLeftAsListingsAreNamedWithTheirPlace)
{
    // A jump far outside the code makes no statement.
    const std::vector<uint8_t> broken = {0x99, 2, 0, 100, 0, 0x07, 0x00};
    auto movie = MakeMovie(10, 10);
    auto sprite = std::make_unique<CSpriteDesc>();
    sprite->m_symbolFlag = kSymbolSprite;
    sprite->m_initActionBytes = MakeActionBytes(broken, sprite->m_initActionSize);
    CFrameDesc& inside = AddFrame(AddLayer(*sprite), 1);
    inside.m_actionBytes = MakeActionBytes(TraceActions("fine"), inside.m_actionSize);
    const int spriteId = AddCharacter(*movie, std::move(sprite));
    CLayerDesc& layer = AddLayer(*movie->m_scenes[0], kLayerNormal, 2);
    // A second layer above the first makes the place in the list differ from the name: the
    // warnings must still say Layer 1.
    AddLayer(*movie->m_scenes[0]);
    CFrameDesc& second = AddFrame(layer, 2);
    second.m_actionBytes = MakeActionBytes(broken, second.m_actionSize);
    CPlaceDesc& named = AddPlace(second, spriteId);
    named.m_instanceName = "mc";
    const std::vector<uint8_t> events = ClipEventRecord(0x1, broken);
    named.m_actionBytes = MakeActionBytes(events, named.m_actionSize);
    // An instance without a name can only be told by its symbol, so the last warning names Symbol
    // 1 where the one before it names 'mc'.
    CPlaceDesc& unnamed = AddPlace(second, spriteId);
    unnamed.m_actionBytes = MakeActionBytes(events, unnamed.m_actionSize);
    // A class becomes a class file, not a symbol.
    auto classSprite = std::make_unique<CSpriteDesc>();
    // This script arrives as text and not as bytes. The comment inside it is the only sign that
    // part of the class was merely listed.
    classSprite->m_symbolFlag = kSymbolSprite;
    classSprite->m_exportName = "1__Packages.a.Listed";
    classSprite->m_initActionText =
        "class a.Listed {\n    function f() {\n        // These actions could not be decompiled (a jump):\n    }\n}\n";
    AddCharacter(*movie, std::move(classSprite));
    Import(std::move(movie));
    // The scene's name is taken from the model, so the test does not depend on how scenes are
    // named.
    const CString scene = Scene().m_name;
    // The whole text is compared, so the order counts too: symbols and classes first and then the
    // scene, where a frame's own script comes before the clip events of its instances. Each place
    // has one line, and the last line is ended as well.
    EXPECT_EQ(m_importer->GetScriptWarnings(), "Symbol 1: its init actions\n"
                                               "the class a.Listed: its class file\n"
                                               + scene + ", Layer 1, frame 2\n"
                                               + scene + ", Layer 1, frame 2: the clip events of the instance 'mc'\n"
                                               + scene + ", Layer 1, frame 2: the clip events of an instance of Symbol 1\n");
}

TEST_F(CImportTest, ScriptsThatDecompileGiveNoWarning)
{
    auto movie = MakeMovie(10, 10);
    CFrameDesc& frame = AddFrame(AddLayer(*movie->m_scenes[0]), 1);
    frame.m_actionBytes = MakeActionBytes(TraceActions("fine"), frame.m_actionSize);
    Import(std::move(movie));
    // With nothing to report the text is empty, without even a heading, so a caller can test it
    // with IsEmpty(). On failure the warnings themselves are printed.
    EXPECT_TRUE(m_importer->GetScriptWarnings().IsEmpty()) << m_importer->GetScriptWarnings().GetString();
}
