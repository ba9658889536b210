#include "ArchiveBytes.h"
#include "LayerBuilder.h"
#include "model/document/Workspace.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// Offsets in the body of a movie with an empty name: 42 bytes of settings
// and tool state, 18 counters and settings of 4 bytes, the root folder
// record (17 bytes), then the folder count and the folder records; the
// scene count follows the folders.
constexpr size_t kFolderRecords = 42 + 18 * 4 + 17 + 4;
constexpr size_t kSceneCount = kFolderRecords;

// A movie with something in every list: scenes and symbols with layers,
// frames, elements, labels and sounds; library items; nested folders;
// extra styles; an edit path into a symbol.
std::unique_ptr<CMovieModel> MakePopulatedMovie()
{
    auto movie = std::make_unique<CMovieModel>();
    // Element ids come from the current movie.
    GetWorkspace().AddMovie(movie.get());
    movie->m_name = "Populated";
    movie->m_stageWidth = 640;
    movie->m_frameRate = 29.97f;
    movie->m_toolSettings.m_keepTool = true;
    CTimelineModel* scene = movie->NewScene("");
    movie->NewScene("Credits");
    CTimelineModel* clip = movie->NewTimeline(CTimelineModel::MovieClip, "Spinner");
    movie->NewTimeline(CTimelineModel::Button, "");
    movie->NewTimeline(CTimelineModel::Graphic, "");
    movie->NewTimeline(CTimelineModel::Group, "");
    clip->m_initScript = "#initclip\ntrace(1);";

    CLayerModel* layer = scene->GetLayers().GetHead();
    for (int i = 0; i < 3; ++i)
        layer->AppendFrame(i == 1);
    CFrameModel* frame = layer->GetFrame(1);
    frame->m_label = "Start";
    frame->m_actions = "stop();";
    frame->m_sound.m_soundId = 1;
    frame->m_sound.m_envelope.push_back({10, 20, 0x8000});
    auto* element = new CElementInst;
    element->m_elementId = static_cast<int>(NewSymbolId());
    element->m_instanceName = "spinner";
    element->AddRef(CElementRef::MovieClip, clip->m_id);
    auto privateShape = std::make_unique<CShapeModel>();
    privateShape->AddPart(std::make_unique<CShapePart>())->AddEdge(CShapeEdge::NewCurve(1, 2, 3, 4));
    element->AddRef(CElementRef::Shape, 1)->m_privateShape = std::move(privateShape);
    frame->GetElements().Append(element);
    scene->AddSelection(std::make_unique<CSelEntry>(layer->m_id, 1, element->m_elementId, true));
    scene->SetViewTransform(1.5, 2.5, 3.5, 4.5, 2.0, 0);

    auto* symbol = new CElementInst;
    symbol->AddRef(CElementRef::MovieClip, clip->m_id);
    movie->AddLibrarySymbol(std::unique_ptr<CElementInst>(symbol));
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = movie->GetFillStyles().AddSolid(0x00FF00, 40);
    CShapePart* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_start = CPointD(-1, -2);
    part->AddEdge(CShapeEdge::NewLine(-1, -2, 5, -2));
    part->AddEdge(CShapeEdge::NewMoveTo(0, 0));
    part->AddEdge(CShapeEdge::NewCurve(3, 3, 6, 0));
    shape->AddPart(std::make_unique<CShapePart>())->m_fillStyleId = -1;
    movie->AddShape(std::move(shape));
    auto text = std::make_unique<CTextField>();
    text->m_kind = CTextField::Dynamic;
    text->m_right = 120;
    text->SetVariableName("score");
    auto* glyph = text->GetGlyphs().Append(new CTextGlyph("Sans", 12));
    glyph->m_character[0] = 'H';
    glyph->m_cubicPoints = {CPointD(0, 0), CPointD(5, 9)};
    glyph->m_cubicKinds = {kGlyphPointMove, kGlyphPointLine | kGlyphPointClose};
    movie->AddText(std::move(text));
    QImage picture(12, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 128));
    auto bitmap = CreateBitmapItemFromImage(picture);
    bitmap->m_name = "photo.png";
    movie->AddBitmap(std::move(bitmap));
    auto sound = std::make_unique<CSoundItem>();
    sound->m_name = "beep.wav";
    sound->m_linkage.Set(CLinkageInfo::Export, "beep", "", "Beep", 1);
    movie->AddSound(std::move(sound));

    CLibFolder* a = movie->AddFolder(movie->NewFolder());
    auto b = movie->NewFolder();
    b->SetParent(a);
    movie->AddFolder(std::move(b));
    movie->AddFolder(movie->NewFolder());
    const CGradientStop stops[] = {{0, 0x64FF0000}, {128, 0x3200FF00}, {255, 0x640000FF}};
    movie->GetFillStyles().AddGradient(CFillStyle::RadialGradient, 3, stops);
    movie->GetLineStyles().Add(3.5f, 0x808080, 60);

    movie->SetEditPath({scene, clip});
    movie->SetCurrentTimeline(clip);
    GetWorkspace().RemoveMovie(movie.get());
    return movie;
}

// What a movie gives its next objects.
struct NextIds
{
    int scene, symbol, shape, text, bitmap, sound, folder, fill, line;
    uint32_t element;
    bool operator==(const NextIds&) const = default;
};

NextIds TakeNextIds(CMovieModel& movie)
{
    GetWorkspace().AddMovie(&movie);
    NextIds ids{};
    ids.scene = movie.NewScene("")->m_id;
    ids.symbol = movie.AddLibrarySymbol(std::make_unique<CElementInst>());
    ids.shape = movie.AddShape(std::make_unique<CShapeModel>());
    ids.text = movie.AddText(std::make_unique<CTextField>());
    ids.bitmap = movie.AddBitmap(std::make_unique<CBitmapItem>());
    ids.sound = movie.AddSound(std::make_unique<CSoundItem>());
    ids.folder = movie.NewFolder()->GetId();
    ids.fill = movie.GetFillStyles().AddSolid(0x010203, 100);
    ids.line = movie.GetLineStyles().Add(9.0f, 0x010203, 100);
    ids.element = NewSymbolId();
    GetWorkspace().RemoveMovie(&movie);
    return ids;
}

TEST(ModelMovieBody, PopulatedMovieRoundTripsByteForByte)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    EXPECT_EQ(original->m_lastElementId, 1u);

    const Bytes first = StoreBytes(*original);
    CMovieModel reloaded;
    LoadBytes(reloaded, first);
    const Bytes second = StoreBytes(reloaded);
    EXPECT_EQ(first, second);

    EXPECT_EQ(reloaded.m_name, "Populated");
    EXPECT_EQ(reloaded.m_frameRate, 29.97f);
    EXPECT_TRUE(reloaded.m_toolSettings.m_keepTool);
    EXPECT_EQ(reloaded.GetFolderCount(), 3);
    ASSERT_NE(reloaded.GetCurrentTimeline(), nullptr);
    EXPECT_EQ(reloaded.GetCurrentTimeline()->m_name, "Spinner");
    EXPECT_EQ(reloaded.GetEditPathHead()->m_name, "Scene 1");
    EXPECT_EQ(reloaded.GetEditPathHead()->GetEditPathLink(), reloaded.GetCurrentTimeline());
    EXPECT_EQ(reloaded.GetEditPathTail(), reloaded.GetCurrentTimeline());
    const CTimelineModel* scene = reloaded.FindTimelineById(1);
    EXPECT_EQ(scene->GetSelection().GetCount(), 1);
    EXPECT_EQ(scene->GetCurrentLayer(), scene->GetLayers().GetHead());
    const CFrameModel* frame = scene->GetLayers().GetHead()->GetFrame(1);
    EXPECT_EQ(frame->m_sound.m_envelope.size(), 1u);
    ASSERT_EQ(frame->GetElements().GetCount(), 1);
    EXPECT_NE(frame->GetElements().GetHead()->GetRefs().GetTail()->m_privateShape, nullptr);

    // Objects made after the reload get the ids they would have got.
    EXPECT_EQ(TakeNextIds(*original), TakeNextIds(reloaded));
}

// A file whose id counters stand below the ids its items hold or name (the
// frame's sound, the element's clip and private shape) gives new items the
// ids that the intact file gives them, never one in use.
TEST(ModelMovieIds, CountersBelowTheIdsInUseAreRaisedWhenRead)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    const Bytes intactBytes = StoreBytes(*original);
    for (int* counter : {&original->m_lastTimelineId, &original->m_symbolCount, &original->m_lastShapeId,
                         &original->m_lastTextId, &original->m_lastBitmapId, &original->m_lastSoundId,
                         &original->m_lastFolderId})
        *counter = -3;
    original->m_lastElementId = 0;
    CMovieModel damaged;
    LoadBytes(damaged, StoreBytes(*original));
    CMovieModel intact;
    LoadBytes(intact, intactBytes);
    EXPECT_EQ(TakeNextIds(damaged), TakeNextIds(intact));
}

// Counters at the top of their range give the lowest ids free instead of
// overflowing; no id in use is given again.
TEST(ModelMovieIds, CountersAtTheTopGiveFreeIdsWithoutOverflow)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    for (int* counter : {&original->m_lastTimelineId, &original->m_symbolCount, &original->m_lastShapeId,
                         &original->m_lastTextId, &original->m_lastBitmapId, &original->m_lastSoundId,
                         &original->m_lastFolderId, &original->m_sceneCount})
        *counter = INT_MAX;
    CMovieModel movie;
    LoadBytes(movie, StoreBytes(*original));
    // Shapes 1 and (privately named) 1, folders 1 to 3, timelines 1 to 6.
    EXPECT_EQ(movie.AddShape(std::make_unique<CShapeModel>()), 2);
    EXPECT_EQ(movie.AddShape(std::make_unique<CShapeModel>()), 3);
    EXPECT_EQ(movie.AddText(std::make_unique<CTextField>()), 2);
    EXPECT_EQ(movie.AddBitmap(std::make_unique<CBitmapItem>()), 2);
    EXPECT_EQ(movie.AddSound(std::make_unique<CSoundItem>()), 2);
    EXPECT_EQ(movie.AddLibrarySymbol(std::make_unique<CElementInst>()), 2);
    EXPECT_EQ(movie.NewFolder()->GetId(), 4);
    auto timeline = std::make_unique<CTimelineModel>();
    timeline->m_kind = CTimelineModel::Scene;
    EXPECT_EQ(movie.AddTimeline(std::move(timeline))->m_id, 7);
    EXPECT_FALSE(movie.MakeSceneName(-1).IsEmpty());
    EXPECT_FALSE(movie.MakeSymbolName(-1).IsEmpty());
}

// A damaged record whose kind field names another kind than the list it is
// stored in reads as the list's kind: the movie is the intact one, so that
// a copy of it is filed and found where the original is.
TEST(ModelMovieBody, ATimelineTakesTheKindOfTheListItIsStoredIn)
{
    struct Case
    {
        int list;
        int stored;
    };
    const Case cases[] = {{CTimelineModel::Group, CTimelineModel::Scene},
                          {CTimelineModel::Group, CTimelineModel::MovieClip},
                          {CTimelineModel::Scene, CTimelineModel::Group},
                          {CTimelineModel::Graphic, CTimelineModel::Button},
                          {CTimelineModel::MovieClip, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.stored << " in the list of kind " << c.list);
        std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
        CTimelineModel* timeline = original->GetTimelineList(c.list)->GetHead();
        const Bytes intact = StoreBytes(*original);
        timeline->m_kind = c.stored;
        const Bytes damaged = StoreBytes(*original);
        ASSERT_NE(damaged, intact);

        CMovieModel reloaded;
        LoadBytes(reloaded, damaged);
        EXPECT_EQ(StoreBytes(reloaded), intact);
        const CTimelineModel* read = reloaded.FindTimeline(c.list, timeline->m_id);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->m_kind, c.list);
    }
}

// What an import keeps of a file's tags (depths, replace placements, the
// order of placements, frame actions run first, the place of init scripts)
// is stored from data version 4 on; version 3 bodies, with none of it, read
// as before.
TEST(ModelMovieBody, ImportedPlacesAreStoredFromVersionFour)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CTimelineModel* scene = original->FindTimelineById(1);
    CFrameModel* frame = scene->GetLayers().GetHead()->GetFrame(1);
    frame->m_actionsFirst = 1;
    CElementInst* element = frame->GetElements().GetHead();
    element->m_depth = 40000;
    element->m_replace = 1;
    element->m_placeOrder = 2;
    CTimelineModel* clip = original->GetCurrentTimeline();
    clip->m_initFrame = 3;
    clip->m_initOrder = 2;

    CMovieModel reloaded;
    LoadBytes(reloaded, StoreBytes(*original, 4), 4);
    const CFrameModel* again = reloaded.FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    EXPECT_EQ(again->m_actionsFirst, 1);
    ASSERT_EQ(again->GetElements().GetCount(), 1);
    EXPECT_EQ(again->GetElements().GetHead()->m_depth, 40000);
    EXPECT_EQ(again->GetElements().GetHead()->m_replace, 1);
    EXPECT_EQ(again->GetElements().GetHead()->m_placeOrder, 2);
    EXPECT_EQ(reloaded.GetCurrentTimeline()->m_initFrame, 3);
    EXPECT_EQ(reloaded.GetCurrentTimeline()->m_initOrder, 2);

    CMovieModel old;
    LoadBytes(old, StoreBytes(*original, 3), 3);
    const CFrameModel* oldFrame = old.FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    EXPECT_EQ(oldFrame->m_actionsFirst, 0);
    EXPECT_EQ(oldFrame->GetElements().GetHead()->m_depth, 0);
    EXPECT_EQ(oldFrame->GetElements().GetHead()->m_replace, 0);
    EXPECT_EQ(oldFrame->GetElements().GetHead()->m_placeOrder, 0);
    EXPECT_EQ(old.GetCurrentTimeline()->m_initFrame, 0);
    EXPECT_EQ(old.GetCurrentTimeline()->m_initOrder, 0);
}

// Where an import's file removed objects among a frame's changes, how many
// frames it showed of a timeline and the twips of a text's size beyond whole
// pixels are stored from data version 7 on,
// and kept by clones (undo snapshots); version 6 bodies read without them.
TEST(ModelMovieBody, RemovalOrderAndShownFramesAreStoredFromVersionSeven)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CFrameModel* frame = original->FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    frame->m_removeOrder = 3;
    CTimelineModel* clip = original->GetCurrentTimeline();
    clip->m_shownFrames = 0;
    CTextField* text = original->GetTexts().GetHead();
    ASSERT_NE(text, nullptr);
    text->m_extraWidthTwips = 7;
    text->m_extraHeightTwips = 19;

    for (const int version : {7, 6}) {
        CMovieModel reloaded;
        LoadBytes(reloaded, StoreBytes(*original, version), version);
        EXPECT_EQ(reloaded.GetTexts().GetHead()->m_extraWidthTwips, version == 7 ? 7 : 0);
        EXPECT_EQ(reloaded.GetTexts().GetHead()->m_extraHeightTwips, version == 7 ? 19 : 0);
        EXPECT_EQ(reloaded.FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1)->m_removeOrder,
                  version == 7 ? 3 : 0);
        EXPECT_EQ(reloaded.GetCurrentTimeline()->m_shownFrames, version == 7 ? 0 : -1);
    }
    const std::unique_ptr<CMovieModel> clone(original->Clone());
    EXPECT_EQ(clone->FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1)->m_removeOrder, 3);
    EXPECT_EQ(clone->FindTimelineById(clip->m_id)->m_shownFrames, 0);
    EXPECT_EQ(clone->GetTexts().GetHead()->m_extraWidthTwips, 7);
}

// The HTML an import kept for an HTML field, with the HTML its glyphs
// wrote, and the places it kept for a static text's glyphs, with their laid
// places, are stored from data version 8 on and kept by clones; version 7
// bodies read without them, so their texts write their glyphs' own.
TEST(ModelMovieBody, KeptHtmlAndPlacesAreStoredFromVersionEight)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CTextField* text = original->GetTexts().GetHead();
    ASSERT_NE(text, nullptr);
    text->m_keptHtml = "<li>one</li>";
    text->m_keptHtmlWritten = "<p align=\"left\">one</p>";
    text->m_keptPlaces = {{61, 250}, {-3, 70000}};
    text->m_keptPlacesLaid = {{60, 260}, {0, 69990}};

    const Bytes stored = StoreBytes(*original, 8);
    CMovieModel reloaded;
    LoadBytes(reloaded, stored, 8);
    EXPECT_EQ(StoreBytes(reloaded, 8), stored);
    const CTextField* again = reloaded.GetTexts().GetHead();
    ASSERT_NE(again->KeptHtmlFor(text->m_keptHtmlWritten), nullptr);
    EXPECT_EQ(*again->KeptHtmlFor(text->m_keptHtmlWritten), "<li>one</li>");
    EXPECT_EQ(again->KeptHtmlFor("<p>one</p>"), nullptr);
    ASSERT_NE(again->KeptPlacesFor(text->m_keptPlacesLaid), nullptr);
    EXPECT_EQ(*again->KeptPlacesFor(text->m_keptPlacesLaid), text->m_keptPlaces);
    EXPECT_EQ(again->KeptPlacesFor({{60, 260}, {1, 69990}}), nullptr);
    const std::unique_ptr<CMovieModel> clone(original->Clone());
    EXPECT_EQ(clone->GetTexts().GetHead()->m_keptHtml, text->m_keptHtml);
    EXPECT_EQ(clone->GetTexts().GetHead()->m_keptHtmlWritten, text->m_keptHtmlWritten);
    EXPECT_NE(clone->GetTexts().GetHead()->KeptPlacesFor(text->m_keptPlacesLaid), nullptr);

    CMovieModel old;
    const Bytes oldBody = StoreBytes(*original, 7);
    LoadBytes(old, oldBody, 7);
    EXPECT_EQ(old.GetTexts().GetHead()->KeptHtmlFor(text->m_keptHtmlWritten), nullptr);
    EXPECT_EQ(old.GetTexts().GetHead()->KeptPlacesFor(text->m_keptPlacesLaid), nullptr);
    EXPECT_EQ(StoreBytes(old, 7), oldBody);
    EXPECT_LT(oldBody.size(), stored.size());
}

// The action bytes an import kept for scripts are stored from data version
// 7 on and copied into undo snapshots; version 6 bodies read without any.
TEST(ModelMovieBody, KeptActionsAreStoredFromVersionSeven)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CFrameModel* frame = original->FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    frame->m_keptActions = {frame->m_actions, {0x07, 0x00}};
    frame->m_actionBlocks.push_back({"trace(1);", 1, {0x96, 0x00}});
    CElementInst* element = frame->GetElements().GetHead();
    element->m_instanceScript = "onClipEvent (load) {\n}\n";
    element->m_keptScript = {element->m_instanceScript, std::vector<uint8_t>(300, 0x17)};
    CTimelineModel* clip = original->GetCurrentTimeline();
    clip->m_keptInitScript = {clip->m_initScript, {0x06, 0x00}};

    const Bytes stored = StoreBytes(*original, 7);
    CMovieModel reloaded;
    LoadBytes(reloaded, stored, 7);
    EXPECT_EQ(StoreBytes(reloaded, 7), stored);
    const CFrameModel* again = reloaded.FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    EXPECT_EQ(again->m_keptActions, frame->m_keptActions);
    ASSERT_EQ(again->m_actionBlocks.size(), 1u);
    EXPECT_EQ(again->m_actionBlocks[0].m_keptBytes, frame->m_actionBlocks[0].m_keptBytes);
    EXPECT_EQ(again->GetElements().GetHead()->m_keptScript, element->m_keptScript);
    EXPECT_EQ(reloaded.GetCurrentTimeline()->m_keptInitScript, clip->m_keptInitScript);
    const std::unique_ptr<CMovieModel> clone(original->Clone());
    const CFrameModel* cloned = clone->FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    EXPECT_EQ(cloned->m_keptActions, frame->m_keptActions);
    EXPECT_EQ(cloned->m_actionBlocks[0].m_keptBytes, frame->m_actionBlocks[0].m_keptBytes);
    EXPECT_EQ(cloned->GetElements().GetHead()->m_keptScript, element->m_keptScript);
    EXPECT_EQ(clone->FindTimelineById(clip->m_id)->m_keptInitScript, clip->m_keptInitScript);

    CMovieModel old;
    LoadBytes(old, StoreBytes(*original, 6), 6);
    const CFrameModel* oldFrame = old.FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    EXPECT_EQ(oldFrame->m_keptActions.For(oldFrame->m_actions), nullptr);
    EXPECT_TRUE(oldFrame->m_actionBlocks[0].m_keptBytes.empty());
    EXPECT_EQ(oldFrame->GetElements().GetHead()->m_keptScript.For(element->m_instanceScript), nullptr);
    EXPECT_EQ(old.GetCurrentTimeline()->m_keptInitScript.For(clip->m_initScript), nullptr);
}

// The format of the file a sound was imported from is stored from data
// version 8 on and copied into undo snapshots; version 7 bodies read without
// it and otherwise unchanged.
TEST(ModelMovieBody, ASoundsSourceFormatIsStoredFromVersionEight)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CSoundItem* sound = original->GetSounds().GetHead();
    sound->SetInstance(NewSoundObject());
    CSoundObject* object = sound->GetInstance();
    object->m_sourceRate = 22050;
    object->m_sourceChannels = 1;
    object->m_sourceBitRate = 352800;

    const Bytes stored = StoreBytes(*original, 8);
    CMovieModel reloaded;
    LoadBytes(reloaded, stored, 8);
    EXPECT_EQ(StoreBytes(reloaded, 8), stored);
    const std::unique_ptr<CMovieModel> clone(original->Clone());
    const CMovieModel* copies[] = {&reloaded, clone.get()};
    for (const CMovieModel* movie : copies) {
        const CSoundObject* again = movie->GetSounds().GetHead()->GetInstance();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->m_sourceRate, 22050);
        EXPECT_EQ(again->m_sourceChannels, 1);
        EXPECT_EQ(again->m_sourceBitRate, 352800);
    }

    // Version 7 leaves out the three numbers (and the texts' kept places).
    const Bytes old = StoreBytes(*original, 7);
    EXPECT_LE(old.size() + 12, stored.size());
    CMovieModel oldMovie;
    LoadBytes(oldMovie, old, 7);
    EXPECT_EQ(StoreBytes(oldMovie, 7), old);
    EXPECT_EQ(oldMovie.GetSounds().GetHead()->GetInstance()->m_sourceRate, 0);
}

// The classes an import wrote to class files, with the init actions kept
// for some, are stored from data version 9 on and copied into undo
// snapshots; version 8 bodies read without them.
TEST(ModelMovieBody, ImportedClassesAreStoredFromVersionNine)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    original->GetImportedClasses().Add({"a.b.Kept", {"class a.b.Kept {\n}\n", {0x96, 0x02, 0x00, 0x00, 0x00}}});
    original->GetImportedClasses().Add({"Plain", {}});

    const Bytes stored = StoreBytes(*original, 9);
    CMovieModel reloaded;
    LoadBytes(reloaded, stored, 9);
    EXPECT_EQ(StoreBytes(reloaded, 9), stored);
    EXPECT_EQ(reloaded.GetImportedClasses(), original->GetImportedClasses());
    const std::unique_ptr<CMovieModel> clone(original->Clone());
    EXPECT_EQ(clone->GetImportedClasses(), original->GetImportedClasses());
    ASSERT_NE(reloaded.GetImportedClasses().Find("a.b.Kept"), nullptr);
    EXPECT_EQ(reloaded.GetImportedClasses().Find("a.b.Kept")->m_kept.m_bytes.size(), 5u);

    const Bytes old = StoreBytes(*original, 8);
    CMovieModel oldMovie;
    LoadBytes(oldMovie, old, 8);
    EXPECT_EQ(StoreBytes(oldMovie, 8), old);
    EXPECT_TRUE(oldMovie.GetImportedClasses().Get().empty());
}

namespace {

Bytes FontBytes(CEmbeddedFonts& fonts)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fonts.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

} // namespace

// The fonts an import kept are stored from data version 6 on, and copied
// into undo snapshots with the movie; version 5 bodies read without any.
TEST(ModelMovieBody, EmbeddedFontsAreStoredFromVersionSix)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CEmbeddedFontDesc font;
    font.m_name = "Ärial";
    font.m_style = kFontBold;
    font.m_ascent = 900;
    font.m_descent = 200;
    font.m_leading = -12;
    for (char16_t code : {u'Z', u'é', u'A'}) {
        CEmbeddedFontDesc::CGlyph& glyph = font.m_glyphs.emplace_back();
        glyph.m_code = code;
        glyph.m_advance = 1000 + code;
        for (int i = 0; i < 3; ++i) {
            CPathPointDesc point;
            point.m_x = code * i - 70000;
            point.m_y = -int32_t(code) - i;
            point.m_kind = i == 0 ? kPointMoveTo : i == 1 ? kPointControl : kPointLineTo;
            glyph.m_outline.push_back(point);
        }
    }
    original->GetEmbeddedFonts().Add(font);
    CEmbeddedFontDesc empty;
    empty.m_name = "Empty";
    original->GetEmbeddedFonts().Add(empty);

    const Bytes stored = StoreBytes(*original, 6);
    CMovieModel reloaded;
    LoadBytes(reloaded, stored, 6);
    EXPECT_EQ(StoreBytes(reloaded, 6), stored);
    const std::unique_ptr<CMovieModel> clone(original->Clone());
    EXPECT_EQ(FontBytes(clone->GetEmbeddedFonts()), FontBytes(original->GetEmbeddedFonts()));

    ASSERT_EQ(reloaded.GetEmbeddedFonts().GetFonts().size(), 2u);
    const CEmbeddedFontDesc* again = reloaded.GetEmbeddedFonts().Find("Ärial", kFontBold);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_ascent, 900);
    EXPECT_EQ(again->m_descent, 200);
    EXPECT_EQ(again->m_leading, -12);
    const CEmbeddedFontDesc& kept = original->GetEmbeddedFonts().GetFonts()[0];
    ASSERT_EQ(again->m_glyphs.size(), kept.m_glyphs.size());
    for (size_t i = 0; i < kept.m_glyphs.size(); ++i) {
        EXPECT_EQ(again->m_glyphs[i].m_code, kept.m_glyphs[i].m_code);
        EXPECT_EQ(again->m_glyphs[i].m_advance, kept.m_glyphs[i].m_advance);
        ASSERT_EQ(again->m_glyphs[i].m_outline.size(), 3u);
        for (size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(again->m_glyphs[i].m_outline[p].m_x, kept.m_glyphs[i].m_outline[p].m_x);
            EXPECT_EQ(again->m_glyphs[i].m_outline[p].m_y, kept.m_glyphs[i].m_outline[p].m_y);
            EXPECT_EQ(again->m_glyphs[i].m_outline[p].m_kind, kept.m_glyphs[i].m_outline[p].m_kind);
        }
    }

    // An older body over a movie that held fonts leaves none behind.
    LoadBytes(reloaded, StoreBytes(*original, 5), 5);
    EXPECT_TRUE(reloaded.GetEmbeddedFonts().IsEmpty());
}

// A frame's action blocks and an edit text's auto-size and wrapping are
// stored from data version 5 on; version 4 bodies read without them.
TEST(ModelMovieBody, ActionBlocksAndEditFlagsAreStoredFromVersionFive)
{
    std::unique_ptr<CMovieModel> original = MakePopulatedMovie();
    CFrameModel* frame = original->FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
    frame->m_actions = "a();\nb();\n";
    frame->m_actionBlocks = {{"a();\n", 0}, {"b();\n", 2}};
    CTextField* text = original->GetTexts().GetHead();
    ASSERT_NE(text, nullptr);
    text->m_editFlags = CTextField::AutoSize | CTextField::WordWrap;

    for (const int version : {5, 4}) {
        CMovieModel reloaded;
        LoadBytes(reloaded, StoreBytes(*original, version), version);
        const CFrameModel* again = reloaded.FindTimelineById(1)->GetLayers().GetHead()->GetFrame(1);
        using Blocks = std::vector<std::pair<std::string, int>>;
        Blocks blocks;
        for (const CFrameModel::CActionBlock& block : again->m_actionBlocks)
            blocks.emplace_back(block.m_text.Str(), block.m_after);
        const Blocks expected = version == 5 ? Blocks{{"a();\n", 0}, {"b();\n", 2}} : Blocks{};
        EXPECT_EQ(blocks, expected) << version;
        EXPECT_EQ(again->m_actions, frame->m_actions) << version;
        EXPECT_EQ(reloaded.GetTexts().GetHead()->m_editFlags, version == 5 ? text->m_editFlags : 0) << version;
    }
    // A clone keeps both.
    std::unique_ptr<CFrameModel> clone = frame->Clone();
    EXPECT_EQ(clone->m_actionBlocks.size(), 2u);
    std::unique_ptr<CTextField> textClone(text->Clone());
    EXPECT_TRUE(textClone->IsEqual(*text));
    textClone->m_editFlags = 0;
    EXPECT_FALSE(textClone->IsEqual(*text));
}

TEST(ModelMovieBody, SmallMovieMatchesHandWorkedBytes)
{
    CMovieModel movie;
    movie.m_name = "M";
    movie.m_stageWidth = 550;
    movie.m_stageHeight = 400;
    movie.m_frameRate = 24.0f;
    movie.m_backgroundColor = 0x336699;
    CLibFolder* outer = movie.AddFolder(movie.NewFolder());
    CLibFolder* inner = movie.AddFolder(movie.NewFolder());
    movie.MoveFolder(inner, outer);
    const CGradientStop stops[] = {{0, 0x640000FF}, {255, 0x64FF0000}};
    movie.GetFillStyles().AddGradient(CFillStyle::LinearGradient, 2, stops);
    movie.GetLineStyles().Add(2.0f, 0xFF0000, 50);

    const Bytes expected = ReadHexFixture(TestDataPath("model/small_movie_body.hex"));
    EXPECT_EQ(StoreBytes(movie), expected);

    CMovieModel reloaded;
    LoadBytes(reloaded, expected);
    EXPECT_EQ(StoreBytes(reloaded), expected);
}

// Root > A > (B > E), C and root > D.
TEST(ModelMovieBody, FoldersAreWrittenBreadthFirstAndRebuilt)
{
    CMovieModel movie;
    auto add = [&](const char* name, CLibFolder* parent) {
        auto ownedFolder = movie.NewFolder();
        CLibFolder* folder = ownedFolder.get();
        folder->SetName(name);
        folder->SetParent(parent);
        movie.AddFolder(std::move(ownedFolder));
        return folder;
    };
    CLibFolder* a = add("A", nullptr);
    CLibFolder* b = add("B", a);
    add("E", b);
    add("C", a);
    add("D", nullptr);

    CMovieModel reloaded;
    LoadBytes(reloaded, StoreBytes(movie));
    CString preOrder;
    for (const CLibFolder* f = reloaded.GetNextFolder(nullptr); f; f = reloaded.GetNextFolder(f))
        preOrder += f->GetName() + "<" + (f->GetParent()->GetName().IsEmpty() ? CString("root") : f->GetParent()->GetName()) + " ";
    EXPECT_EQ(preOrder, "A<root B<A E<B C<A D<root ");

    // The records follow the levels: A, D, B, C, E. Each holds id, parent
    // id, a one-letter name and two attributes: 18 bytes.
    const Bytes bytes = StoreBytes(movie);
    CString order;
    for (size_t i = 0; i < 5; ++i)
        order += static_cast<char>(bytes[kFolderRecords + 18 * i + 9]);
    EXPECT_EQ(order, "ADBCE");
}

TEST(ModelMovieBody, VersionOneMakesTheFirstSceneCurrent)
{
    CMovieModel movie;
    movie.NewScene("");
    CTimelineModel* second = movie.NewScene("");
    movie.SetCurrentTimeline(second);
    second->SetCurrentFrame(1);
    const Bytes body = StoreBytes(movie);

    // An old body: timelines without their last 12 bytes (current layer,
    // selected frame, empty selection) and no edit path or current id.
    Bytes old(body.begin(), body.begin() + kSceneCount + 4);
    size_t at = kSceneCount + 4;
    for (CTimelineModel* t = movie.GetTimelineList(CTimelineModel::Scene)->GetHead(); t; t = t->GetNext()) {
        const size_t length = StoreBytes(*t).size();
        old.insert(old.end(), body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at + length - 12));
        at += length;
    }
    old.insert(old.end(), body.begin() + static_cast<long>(at), body.end() - 12);

    CMovieModel reloaded;
    LoadBytes(reloaded, old, 1);
    CTimelineModel* first = reloaded.GetTimelineList(CTimelineModel::Scene)->GetHead();
    EXPECT_EQ(reloaded.GetCurrentTimeline(), first);
    EXPECT_EQ(reloaded.GetCurrentTimelineId(), first->m_id);
    EXPECT_EQ(reloaded.GetEditPathHead(), first);
    EXPECT_EQ(reloaded.GetEditPathTail(), first);
    EXPECT_EQ(first->GetCurrentLayer(), first->GetLayers().GetHead());
    EXPECT_EQ(first->GetSelectedFrame(), 1);
}

TEST(ModelMovieBody, EditPathThatResolvesNothingFallsBackToTheFirstScene)
{
    CMovieModel movie;
    CTimelineModel* first = movie.NewScene("");
    CTimelineModel* second = movie.NewScene("");
    movie.SetEditPath(second);
    Bytes bytes = StoreBytes(movie);
    // Edit path: one id (2), then the current timeline id (2).
    ASSERT_GE(bytes.size(), 12u);
    const size_t path = bytes.size() - 12;
    bytes[path + 4] = 99;
    CMovieModel reloaded;
    LoadBytes(reloaded, bytes);
    EXPECT_EQ(reloaded.GetEditPathHead()->m_id, first->m_id);
    EXPECT_EQ(reloaded.GetEditPathTail()->m_id, first->m_id);
    // What is edited is the path's end, whatever the current timeline id
    // names: another scene, or nothing.
    EXPECT_EQ(reloaded.GetCurrentTimeline(), reloaded.GetEditPathTail());
    bytes[path + 8] = 77;
    CMovieModel noCurrent;
    LoadBytes(noCurrent, bytes);
    EXPECT_EQ(noCurrent.GetCurrentTimeline(), noCurrent.GetEditPathTail());
    EXPECT_EQ(noCurrent.GetCurrentTimelineId(), first->m_id);
}

TEST(ModelMovieBody, RepeatedEditPathIdsCannotCloseALoop)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    CTimelineModel* clip = movie.NewTimeline(CTimelineModel::MovieClip, "");
    movie.SetEditPath({scene, clip});
    Bytes bytes = StoreBytes(movie);
    // Path [1, 2] becomes [1, 1]; the current id and the second level's
    // opening follow.
    bytes[bytes.size() - 24] = 1;
    CMovieModel reloaded;
    LoadBytes(reloaded, bytes);
    ASSERT_NE(reloaded.GetEditPathHead(), nullptr);
    EXPECT_EQ(reloaded.GetEditPathHead(), reloaded.GetEditPathTail());
    EXPECT_EQ(reloaded.GetEditPathHead()->GetEditPathLink(), nullptr);
    // A scene alone has no openings.
    EXPECT_EQ(StoreBytes(reloaded).size(), bytes.size() - 4 - 16);
}

// The element each level was opened from ends the body: it comes back with
// the path, and a body without it (an older file) reads the same path
// opened from no element, as an older reader reads a body with it.
TEST(ModelMovieBody, EditPathOpeningsRoundTripAndEndTheBody)
{
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("");
    CTimelineModel* outer = movie.NewTimeline(CTimelineModel::Group, "");
    CTimelineModel* inner = movie.NewTimeline(CTimelineModel::Group, "");
    movie.SetEditPathLevels({{scene, {}}, {outer, {3, 2, 9}}, {inner, {5, 1, 11}}});
    movie.SetCurrentTimeline(inner);
    const Bytes bytes = StoreBytes(movie);
    const auto opening = [](const CTimelineModel* t) {
        const CEditPathOpening& o = t->GetEditPathOpening();
        return std::vector<int>{o.layerId, o.frame, o.elementId};
    };

    CMovieModel reloaded;
    LoadBytes(reloaded, bytes);
    const CTimelineModel* head = reloaded.GetEditPathHead();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->GetEditPathLink(), nullptr);
    EXPECT_EQ(opening(head->GetEditPathLink()), std::vector<int>({3, 2, 9}));
    EXPECT_EQ(opening(reloaded.GetEditPathTail()), std::vector<int>({5, 1, 11}));
    EXPECT_EQ(reloaded.GetEditPathTail(), reloaded.GetCurrentTimeline());

    // The count of openings and two records.
    CMovieModel older;
    LoadBytes(older, Bytes(bytes.begin(), bytes.end() - 4 - 2 * 12));
    EXPECT_EQ(older.GetEditPathTail()->m_id, inner->m_id);
    EXPECT_EQ(older.GetEditPathHead()->GetEditPathLink()->m_id, outer->m_id);
    EXPECT_EQ(opening(older.GetEditPathTail()), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(older.GetCurrentTimelineId(), inner->m_id);
}

// A group that an older file opened from no recorded element opens through
// the first element of the level before that shows it, at that level's
// current frame or else at the first frame that has one; the groups between
// a group and the path's scene open too. A write inside then changes what
// that element shows alone.
TEST(ModelMovieBody, AGroupAnOlderFileOpenedFromNoElementOpensThroughOne)
{
    struct Case
    {
        const char* name;
        // The scene's current frame when saved; the frame the opening names.
        int savedFrame, openedFrame;
        bool innerOpen;
    };
    const Case cases[] = {
        {"at a plain frame that shows the group", 3, 3, false},
        {"at a frame without it", 8, 1, false},
        {"the inner group of the group", 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames 1 to 5 show the group and its copy, frames 6 to 10 nothing;
        // the group holds a group of its own.
        CMovieModel movie;
        GetWorkspace().AddMovie(&movie);
        CTimelineModel* scene = movie.NewScene("");
        CTimelineModel* outer = movie.NewTimeline(CTimelineModel::Group, "");
        CTimelineModel* inner = movie.NewTimeline(CTimelineModel::Group, "");
        CLayerModel* layer = scene->GetLayers().GetHead();
        BuildLayer(*layer, "K....E....", 0);
        for (int copies = 0; copies < 2; ++copies)
            layer->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::Group, outer->m_id);
        outer->GetLayers().GetHead()->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(
            CElementRef::Group, inner->m_id);
        layer->UpdateTweens();
        scene->SetCurrentFrame(c.savedFrame);
        CTimelineModel* open = c.innerOpen ? inner : outer;
        movie.SetEditPath({scene, open});
        movie.SetCurrentTimeline(open);
        const Bytes bytes = StoreBytes(movie);
        GetWorkspace().RemoveMovie(&movie);

        // Without the count of openings and the record of the one level.
        CMovieModel older;
        LoadBytes(older, Bytes(bytes.begin(), bytes.end() - 4 - 12));
        GetWorkspace().AddMovie(&older);
        const std::vector<CMovieModel::CEditPathLevel> path = older.GetEditPathLevels();
        ASSERT_EQ(path.size(), c.innerOpen ? 3u : 2u);
        const CTimelineModel* readScene = path[0].timeline;
        EXPECT_EQ(readScene->GetCurrentFrame(), c.openedFrame);
        const CLayerModel* readLayer = readScene->GetLayers().GetHead();
        const CFrameModel* frame = readLayer->GetFrame(c.openedFrame);
        const CElementInst* first = frame->GetElements().GetHead();
        const CEditPathOpening opened = path[1].timeline->GetEditPathOpening();
        EXPECT_EQ(path[1].timeline->m_id, outer->m_id);
        EXPECT_EQ(opened.layerId, readLayer->m_id);
        EXPECT_EQ(opened.frame, c.openedFrame);
        EXPECT_EQ(opened.elementId, first->m_elementId);
        if (c.innerOpen) {
            const CElementInst* holder = path[1].timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
            EXPECT_EQ(path[2].timeline->GetEditPathOpening().elementId, holder->m_elementId);
        }

        // The first write inside splits the outer group from the copy.
        const COwnedGroups owned = OwnEditedGroups(older);
        EXPECT_FALSE(owned.refused);
        EXPECT_EQ(owned.copies.size(), c.innerOpen ? 2u : 1u);
        EXPECT_TRUE(first->HasRef(CElementRef::Group, outer->m_id));
        EXPECT_FALSE(first->GetNext()->HasRef(CElementRef::Group, outer->m_id)) << "the copy shows a group of its own";
        GetWorkspace().RemoveMovie(&older);
    }
}

TEST(ModelMovieBody, TruncatedBodiesThrowAtEveryCut)
{
    std::unique_ptr<CMovieModel> movie = MakePopulatedMovie();
    const Bytes bytes = StoreBytes(*movie);
    // Every prefix is cut short somewhere; none may crash or be accepted,
    // but for the body of an older file, which ends before the openings of
    // the edit path (a count and a record for the symbol), and one whose
    // cut leaves less than the count.
    const size_t older = bytes.size() - 16;
    for (size_t length = 0; length < bytes.size(); length += 7) {
        if (length >= older && length < older + 4)
            continue;
        CMovieModel reloaded;
        EXPECT_THROW(LoadBytes(reloaded, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length))),
                     CArchiveException)
            << "length " << length;
    }
}

// Counts and sizes that the bytes left cannot hold are refused before
// anything is allocated.
TEST(ModelMovieBody, MalformedCountsAreArchiveErrors)
{
    CMovieModel movie;
    const Bytes bytes = StoreBytes(movie);
    const size_t folderCount = kFolderRecords - 4;
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"huge folder count", folderCount, 0x7FFFFFFF},
        {"negative folder count", folderCount, 0xFFFFFFFF},
        {"huge scene count", kSceneCount, 100000},
        {"huge shape count", kSceneCount + 4 * 6, 0x10000000},
    };
    for (const Case& c : cases) {
        Bytes bad = bytes;
        ASSERT_LT(c.offset + 4, bad.size());
        for (int i = 0; i < 4; ++i)
            bad[c.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        CMovieModel reloaded;
        EXPECT_THROW(LoadBytes(reloaded, bad), CArchiveException) << c.what;
    }
}

} // namespace
