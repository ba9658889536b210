// Buttons, export linkage and ActionScript 2 class sprites.

#include "BuilderFixtures.h"

#include "model/movie/BitmapItem.h"
#include "model/document/OptionAccessors.h"
#include "platform/Profile.h"
#include "mordalen/Mordalen.h"
#include "swf/export/MovieBuilder.h"

#include "support/TestData.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

// The records of the only button of a movie, as (state flags, character
// kind, depth, x in twips).
struct ButtonRow
{
    // One bit for each button state: 0x01 up, 0x02 over, 0x04 down, 0x08 hit. 0x0E is then over,
    // down and hit together.
    int flags;
    int kind;
    int depth;
    int x;
    bool operator==(const ButtonRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ButtonRow& r)
{
    return out << "{0x" << std::hex << r.flags << std::dec << ", kind " << r.kind << ", depth " << r.depth << ", x "
               << r.x << "}";
}

// Takes the records in their stored order. A record holds only a character id, so its kind is
// looked up through Character. Rows of several buttons would run together, so the tests rely on
// one button per movie.
std::vector<ButtonRow> ButtonRows(const CMovieDesc& movie)
{
    std::vector<ButtonRow> rows;
    for (const auto& character : movie.m_header->m_dictionary)
        if (character->m_kind == kButtonCharacter)
            for (const CButtonRecordDesc& r : static_cast<const CButtonDesc&>(*character).m_records)
                rows.push_back({r.m_stateFlags, Character<CCharacterDesc>(movie, r.m_characterId).m_kind, r.m_depth,
                                r.m_matrix.m_translateX});
    return rows;
}

} // namespace

// Puts one shape on each keyframe, at a different x, so that a row's x tells which frame the state
// was taken from. With two frames, up takes the first and the second runs on to the end, giving
// 0x02 + 0x04 + 0x08 = 0x0E; with four, each state has its own.
TEST_F(BuilderTest, ButtonStatesTakeTheirFramesOrRunToTheEnd)
{
    struct Case
    {
        const char* name;
        int frames;
        std::vector<ButtonRow> rows;
    };
    const Case cases[] = {
        {"up and over only", 2, {{0x01, kShapeCharacter, 1, 0}, {0x0E, kShapeCharacter, 1, 20}}},
        {"all four", 4,
         {{0x01, kShapeCharacter, 1, 0}, {0x02, kShapeCharacter, 1, 20}, {0x04, kShapeCharacter, 1, 40},
          {0x08, kShapeCharacter, 1, 60}}},
    };
    for (const Case& c : cases) {
        // GoogleTest has already called SetUp once; this call gives each case a new movie, so no
        // earlier button is left in the dictionary.
        SetUp();
        const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
        CTimelineModel* button = Symbol(CTimelineModel::Button, "b");
        CLayerModel& layer = *button->GetLayers().GetHead();
        for (int n = 1; n <= c.frames; ++n) {
            // Symbol already made the first keyframe, so only the later ones are appended.
            CFrameModel* frame = n == 1 ? layer.GetFrame(1) : layer.AppendFrame(true);
            // The expected rows count x from 2000 inside a symbol, in twips of 1/20 pixel: frame 1
            // at 2000 gives 0, frame 2 at 2001 gives 20.
            Place(*frame, CElementRef::Shape, shape, 2000 + (n - 1));
        }
        // An item neither placed nor exported stays out of the dictionary, so the button has to
        // stand on the scene.
        Place(FirstFrame(*m_scene), CElementRef::Button, button->m_id);
        CMovieBuilder builder(m_movie.get(), nullptr);
        EXPECT_EQ(ButtonRows(*builder.BuildMovie()), c.rows) << c.name;
    }
}

// A button state plays the sound of its own keyframe: Clear Keyframe on
// Over leaves Over's sound on the plain frame it becomes, and neither that
// frame nor the keyframe it is made again sounds on rollover. Read back from
// the written file's DefineButtonSound.
TEST_F(BuilderTest, AButtonStateSoundsOnlyFromItsKeyframe)
{
    const struct
    {
        const char* name;
        // Edits the layer once its four keyframes and their sounds are in place.
        std::function<void(CLayerModel&)> road;
        std::array<bool, 4> sounded; // up, over, down, hit
    } cases[] = {
        {"every state a keyframe", [](CLayerModel&) {}, {true, true, true, false}},
        {"over cleared", [](CLayerModel& layer) { layer.ClearKeyFrame(2); }, {true, false, true, false}},
        {"over cleared and made a keyframe again",
         [](CLayerModel& layer) {
             layer.ClearKeyFrame(2);
             layer.ConvertToKeyFrame(2);
         },
         {true, false, true, false}},
        // As a project file may hold it: no state of its own, written nowhere.
        {"a record numbered 0", [](CLayerModel& layer) { layer.GetFrame(1)->m_number = 0; },
         {false, true, true, false}},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int tone = ToneSound(folder.filePath("tone.wav").toStdString());
        const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
        CTimelineModel* button = Symbol(CTimelineModel::Button, "b");
        CLayerModel& layer = *button->GetLayers().GetHead();
        for (int n = 1; n <= 4; ++n) {
            CFrameModel* frame = n == 1 ? layer.GetFrame(1) : layer.AppendFrame(true);
            Place(*frame, CElementRef::Shape, shape, 20.0 * n);
            // The hit keyframe gets no sound, hence the false at the end of each expected row.
            if (n < 4)
                frame->m_sound.Set(tone, CFrameSound::Event, 1, CFrameSound::NoEffect);
        }
        c.road(layer);
        Place(FirstFrame(*m_scene), CElementRef::Button, button->m_id);
        const std::string path = folder.filePath(QString(c.name) + ".swf").toStdString();
        CMovieBuilder builder(m_movie.get(), nullptr);
        ASSERT_NE(builder.BuildMovie(), nullptr);
        ASSERT_EQ(builder.WriteSwf(path.c_str()), 1) << GetLastMovieFileError();

        // ReadMovieFile hands the movie back through a plain pointer; the unique_ptr takes it so
        // that a failing ASSERT below, which returns at once, still deletes it.
        CMovieDesc* read = nullptr;
        ASSERT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
        const std::unique_ptr<CMovieDesc> movie(read);
        const CButtonDesc* written = nullptr;
        for (const auto& character : movie->m_header->m_dictionary)
            if (character->m_kind == kButtonCharacter)
                written = static_cast<const CButtonDesc*>(character.get());
        ASSERT_NE(written, nullptr);
        std::array<bool, 4> sounded{};
        for (size_t state = 0; state < 4; ++state)
            sounded[state] = written->m_stateSounds[state].m_soundId != 0;
        EXPECT_EQ(sounded, c.sounded);
    }
}

// The clip stays one sprite in up, over and down (0x01 + 0x02 + 0x04 = 0x07), but in hit it is
// replaced by the shapes it holds. Their places add up: 5 px in the clip plus the clip's 10 px is
// 15 px, or 300 twips; the second shape gives 16 px, or 320.
TEST_F(BuilderTest, ClipInTheHitFrameGivesItsShapesAtDepthsOfTheirOwn)
{
    const int shape = Rect(0, 0, 10, 10, SolidFill(0x64000000));
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "area");
    Place(FirstFrame(*clip), CElementRef::Shape, shape, 2005);
    Place(FirstFrame(*clip), CElementRef::Shape, shape, 2006);
    CTimelineModel* button = Symbol(CTimelineModel::Button, "b");
    // Bottom layer: one frame with the clip (so its hit area runs to the
    // end), the shape above it on the same frame; top layer: one shape.
    CLayerModel& bottom = *button->GetLayers().GetHead();
    Place(*bottom.GetFrame(1), CElementRef::MovieClip, clip->m_id, 2010);
    Place(*bottom.GetFrame(1), CElementRef::Shape, shape, 2001);
    CLayerModel& top = AddLayer(*button, "top");
    // AddLayer appends at the bottom; taking the layer out and putting the same object back at the
    // head makes it the top one.
    button->GetLayers().Unlink(&top);
    button->GetLayers().Prepend(&top);
    Place(*top.GetFrame(1), CElementRef::Shape, shape, 2002);
    Place(FirstFrame(*m_scene), CElementRef::Button, button->m_id);

    CMovieBuilder builder(m_movie.get(), nullptr);
    const std::vector<ButtonRow> rows = ButtonRows(*builder.BuildMovie());
    // Bottom layer first. The clip shows at depth 1 in up, over and down;
    // its two shapes make its hit area at depths 1 and 2 (moved by the
    // clip's place, 10 px); the shape above the clip takes depth 3; the top
    // layer starts at 4.
    const std::vector<ButtonRow> expected = {
        {0x07, kSpriteCharacter, 1, 200},
        {0x08, kShapeCharacter, 1, 300},
        {0x08, kShapeCharacter, 2, 320},
        {0x0F, kShapeCharacter, 3, 20},
        {0x0F, kShapeCharacter, 4, 40},
    };
    EXPECT_EQ(rows, expected);
}

// Nothing is placed on the scene, so an item gets into the dictionary by its export linkage alone;
// "private" has none and is left out. The clip comes before the bitmaps although it was added
// last, and two bitmaps with the same name keep a record each.
TEST_F(BuilderTest, ExportedItemsAreNamedAndDefinedWithoutPlacements)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto first = CreateBitmapItemFromImage(picture);
    // The last argument comes back as the first character of the export name: 1 gives "1pic", and
    // the 0 of the second bitmap gives "0pic".
    first->m_linkage.Set(CLinkageInfo::Export, "pic", "", "", 1);
    m_movie->AddBitmap(std::move(first));
    auto second = CreateBitmapItemFromImage(picture);
    second->m_linkage.Set(CLinkageInfo::Export, "pic", "", "", 0);
    m_movie->AddBitmap(std::move(second));
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "unplaced");
    m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, clip->m_id)
        ->m_linkage.Set(CLinkageInfo::Export, "clipId", "", "", 1);
    Symbol(CTimelineModel::MovieClip, "private");

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    std::vector<std::string> names;
    for (const auto& character : movie.m_header->m_dictionary)
        names.push_back(std::to_string(character->m_kind) + ":" + character->m_exportName.Str());
    const std::vector<std::string> expected = {"1:1clipId", "5:1pic", "5:0pic"};
    EXPECT_EQ(names, expected);
}

// Points the class path at a new folder for each test, so classes are found among the files
// WriteClass puts there. SetUp has to choose the profile file before it writes the class path, so
// that the entry goes into the test's own profile. That choice outlasts the fixture object, so
// TearDown sets it again.
class ClassSpriteTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        m_folder = MakeTestFolder();
        SetProfileFile((m_folder + "/profile.ini").c_str());
        WriteProfileString(OPTION_SECTION, "Class Path", m_folder.c_str());
    }
    void TearDown() override { SetProfileFile(CString()); }

    // Folders named in the relative path must exist already. The ASSERT leaves only this helper,
    // not the test that called it.
    void WriteClass(const std::string& relative, const char* text)
    {
        QFile file(QString::fromStdString(m_folder + "/" + relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::string m_folder;
};

TEST_F(ClassSpriteTest, LinkageClassesBecomeClassSpritesAfterTheirSymbols)
{
    // One exported clip with class Foo, which extends Base, has to give three characters: the clip
    // as 1, then Base as 2 and Foo as 3. The movie does not name Base; it comes in through Foo's
    // extends.
    WriteClass("Base.as", "class Base { var n; function Base() { n = 1; } }");
    WriteClass("Foo.as", "class Foo extends Base { function Foo() {} }");
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "foo");
    clip->m_initScript = "var ready = 1;";
    m_movie->FindLibrarySymbolByRef(CElementRef::MovieClip, clip->m_id)
        ->m_linkage.Set(CLinkageInfo::Export, "fooId", "", "Foo", 1);
    Place(FirstFrame(*m_scene), CElementRef::MovieClip, clip->m_id);

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    // The build has to leave the model's own script as it was.
    EXPECT_EQ(clip->m_initScript, "var ready = 1;");
    const auto& dictionary = movie.m_header->m_dictionary;
    ASSERT_EQ(dictionary.size(), 3u);
    const auto& symbol = Character<CSpriteDesc>(movie, 1);
    EXPECT_EQ(symbol.m_exportName, "1fooId");
    EXPECT_GT(symbol.m_initActionSize, 0);
    EXPECT_EQ(symbol.m_classFlag, 0);
    // Superclass first, each named after its own id.
    const char* const classes[] = {"Base", "Foo"};
    for (int id = 2; id <= 3; ++id) {
        const auto& sprite = Character<CSpriteDesc>(movie, id);
        EXPECT_EQ(sprite.m_classFlag, 1);
        EXPECT_EQ(sprite.IsClassSprite(), 1);
        // Id 2 gives "Symbol 2 MovieClip" and, with classes[0], "1__Packages.Base".
        EXPECT_EQ(sprite.m_name, CString("Symbol ") + std::to_string(id).c_str() + " MovieClip");
        EXPECT_EQ(sprite.m_exportName, CString("1__Packages.") + classes[id - 2]);
        EXPECT_GT(sprite.m_initActionSize, 0);
        EXPECT_TRUE(sprite.m_layers.empty());
    }
}

// Three placed copies of one shape carry an effect. Two have equal settings and must share one
// sprite, the third must get its own; the counts at the end, two sprites and two boxes, check that
// nothing was made twice.
TEST_F(BuilderTest, EqualEffectsOnOneItemShareASpriteDrawnWithTheEffectsOwnStyles)
{
    const int shape = Rect(0, 0, 20, 10, SolidFill(0x640000FF));
    CFrameModel& frame = FirstFrame(*m_scene);
    for (double x : {10.0, 100.0, 200.0}) {
        CElementInst* element = Place(frame, CElementRef::Shape, shape, x, 20);
        element->m_effect = CEffectSettings(2, 1);   // a highlight box
        element->m_effect.m_p1 = 5;
        // The one setting that differs: x 10 and 100 get the same value, x 200 another.
        element->m_effect.m_p8 = x == 200.0 ? 0x6400FF00 : 0x64FF0000;
        element->m_boundsBottomRight = CPointD(20, 10);
    }
    CMovieBuilder builder(m_movie.get(), nullptr);
    builder.SetProgramFolder(KESTRAVA_PROGRAM_FOLDER);
    const CMovieDesc& movie = *builder.BuildMovie();
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(builder.GetProblems().empty()) << builder.GetProblems().front().Str();

    const auto& places = movie.m_scenes[0]->m_layers[0]->m_frames[0].m_places;
    ASSERT_EQ(places.size(), 3u);
    // Lowest first: x 10 and 100 share their settings, x 200 has its own.
    EXPECT_EQ(places[0].m_characterId, places[1].m_characterId);
    EXPECT_NE(places[1].m_characterId, places[2].m_characterId);
    // The position stays with the placement and not in the shared sprite: 100 px times 20 is 2000
    // twips.
    EXPECT_EQ(places[1].m_matrix->m_translateX, 2000);
    int sprites = 0;
    int effectBoxes = 0;
    for (const auto& character : movie.m_header->m_dictionary) {
        sprites += character->IsSprite();
        if (character->m_kind == kShapeCharacter)
            for (const CFillStyleDesc& fill : static_cast<const CShapeDesc&>(*character).m_fillStyles)
                effectBoxes += fill.m_alpha == 76;   // the box's 30 percent, not a movie style
    }
    EXPECT_EQ(sprites, 2);
    EXPECT_EQ(effectBoxes, 2);
}
