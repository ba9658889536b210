// The SWF writer's file structure: header, display-list changes, masks,
// exports and init actions, handler bytes, failures and the work protocol.

#include "WriterFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"
#include "mordalen/writer/ShapeWriter.h"
#include "mordalen/writer/SwfBuffer.h"
#include "platform/ProgressWork.h"

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <fstream>

namespace {

// The display-list operations of a tag list as text, one frame per line:
// "P1" place at depth 1, "M1" move, "R1" replace, "X1" remove; "A" frame
// actions, "I3" init actions of character 3.
std::string DisplayOps(const std::vector<CWrittenTag>& tags)
{
    std::string ops;
    // Tags other than these five add nothing to the text, so definitions, exports and sound tags
    // can sit between the display-list changes without altering an expected string.
    for (const CWrittenTag& tag : tags) {
        if (tag.m_code == kTagPlaceObject2) {
            // Bit 0 marks a change to a depth that is already occupied and bit 1 says a character
            // id follows. Flags 0x03 therefore read as a replace, 0x01 as a move, and without bit
            // 0 the tag is a fresh placement.
            const uint8_t flags = tag.m_body[0];
            const char op = (flags & 0x01) ? ((flags & 0x02) ? 'R' : 'M') : 'P';
            // In PlaceObject2 the depth follows the flags byte, so it starts at offset 1;
            // RemoveObject2 has no flags and starts with the depth itself.
            ops += op + std::to_string(U16(tag.m_body, 1)) + " ";
        } else if (tag.m_code == kTagRemoveObject2) {
            ops += "X" + std::to_string(U16(tag.m_body, 0)) + " ";
        } else if (tag.m_code == kTagDoAction) {
            ops += "A ";
        } else if (tag.m_code == kTagDoInitAction) {
            ops += "I" + std::to_string(U16(tag.m_body, 0)) + " ";
        } else if (tag.m_code == kTagShowFrame) {
            // The bar closes a frame without a line break or space. Text after the last bar comes
            // from tags that no ShowFrame follows, which the test of unshown frames relies on.
            ops += "|";
        }
    }
    return ops;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    // The iteration order of a directory is unspecified, so a caller that compares the result with
    // a fixed list can do so only for a single entry, or must sort first.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

// Four movies go through the same file name, differing only in the version and compression asked
// for. The written version is held between 6 and 7: 5 rises to 6, 10 falls to 7, and 6 and 7 pass
// as they are. Compression shows only in the signature, CWS against FWS.
TEST(SwfWriterTest, HeaderCarriesVersionCompressionAndFrames)
{
    struct Case
    {
        uint8_t version;
        uint8_t compress;
        int expectedVersion;
        const char* signature;
    };
    for (const Case& c : {Case{5, 0, 6, "FWS"}, Case{6, 1, 6, "CWS"}, Case{7, 0, 7, "FWS"}, Case{10, 1, 7, "CWS"}}) {
        auto movie = MakeMovie(100, 50);
        movie->m_header->m_swfVersion = c.version;
        movie->m_header->m_compress = c.compress;
        const int shape = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
        // The layer is 3 frames long but has a record in frame 1 only, so the header's count has
        // to come from the length of the layer and not from the number of its records.
        CLayerDesc& layer = AddLayer(*movie->m_scenes[0], kLayerNormal, 3);
        AddPlace(AddFrame(layer, 1), shape);
        const std::string path = TestSwfPath("header.swf");
        ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
        const CWrittenFile file = ReadWrittenFile(path);
        EXPECT_EQ(file.m_signature, c.signature);
        EXPECT_EQ(file.m_version, c.expectedVersion);
        EXPECT_EQ(file.m_frameCount, 3u);
    }
}

// One shape layer goes through each kind of change in turn, while a longer layer above it holds a
// clip. The expected text is the difference between neighbouring frames: a frame where nothing
// changes, such as frame 7, leaves just its bar.
TEST(SwfWriterTest, FramesBecomePlaceMoveReplaceAndRemove)
{
    auto movie = MakeMovie(100, 100);
    const int red = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    const int blue = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(0, 0, 255)));
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = 1;
    const int sprite = AddCharacter(*movie, std::move(clip));

    CSpriteDesc& scene = *movie->m_scenes[0];
    CLayerDesc& layer = AddLayer(scene, kLayerNormal, 5);
    AddPlace(AddFrame(layer, 1), red);
    AddPlace(AddFrame(layer, 2), red, 5, 0);        // moved
    AddFrame(layer, 3).m_inBetween = 1;            // emptied by a record without placements
    AddPlace(AddFrame(layer, 4), red, 5, 0);        // placed again
    AddPlace(AddFrame(layer, 5), blue, 5, 0);       // another shape: replaced
    CLayerDesc& longer = AddLayer(scene, kLayerNormal, 7);
    AddPlace(AddFrame(longer, 1), sprite);
    // Character and position are the same as in frame 1, so the name is the only difference. That
    // alone gives X2 P2, where the change of shape in the other layer gives R1.
    CPlaceDesc& named = AddPlace(AddFrame(longer, 6), sprite);
    named.m_instanceName = "clip";                  // a new instance: removed and placed

    const std::string path = TestSwfPath("ops.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const CWrittenFile file = ReadWrittenFile(path);
    EXPECT_EQ(file.m_frameCount, 7u);
    // Layer 1 owns depth 1, layer 2 depth 2; layer 1 ends after frame 5.
    EXPECT_EQ(DisplayOps(file.m_tags), "P1 P2 |M1 |X1 |P1 |R1 |X1 X2 P2 ||");
}

// Placements read from a file keep their depths, replacements and the
// place of their frame's actions; placements without a depth take depths
// above them. Depths that no longer stack as the layers do (an edit moved a
// layer, two layers share one, or a new placement lies below a kept one)
// are given up for bands.
TEST(SwfWriterTest, KeptDepthsReplacementsAndActionsFirst)
{
    struct Case
    {
        int highDepth;    // the depth of the second kept layer's placement
        bool freeBelow;   // the layer without depths lies below it
        const char* ops;
    };
    // Only the first case stacks as its layers do: 30, then 50, and the layer without a depth
    // takes 51. In the others the second kept layer lies at 20 below 30, shares 30, or has the
    // free layer beneath its 50, so all three layers are renumbered 1, 2, 3.
    for (const Case& c : {Case{50, false, "A P30 P50 P51 |R30 A |"}, Case{20, false, "A P1 P2 P3 |R1 A |"},
                          Case{30, false, "A P1 P2 P3 |R1 A |"}, Case{50, true, "A P1 P2 P3 |R1 A |"}}) {
        auto movie = MakeMovie(100, 100);
        const int red = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
        const int blue = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(0, 0, 255)));
        CSpriteDesc& scene = *movie->m_scenes[0];
        CLayerDesc& kept = AddLayer(scene, kLayerNormal, 2);
        CPlaceDesc& first = AddPlace(AddFrame(kept, 1), red);
        first.m_depth = 30;
        first.m_instanceName = "a";
        CPlaceDesc& second = AddPlace(AddFrame(kept, 2), blue);
        second.m_depth = 30;
        second.m_instanceName = "a";
        // Both placements carry the same instance name and the second asks for a replacement.
        // Every case expects R in frame 2, at depth 30 where depths are kept and at depth 1 where
        // they are given up.
        second.m_replace = true;
        // Layers stack in the order they are added, lowest first. Adding the free layer either
        // before or after the one with the high depth is what sets the two situations apart.
        if (c.freeBelow)
            AddPlace(AddFrame(AddLayer(scene, kLayerNormal, 2), 1), red);
        AddPlace(AddFrame(AddLayer(scene, kLayerNormal, 2), 1), red).m_depth = c.highDepth;
        if (!c.freeBelow)
            AddPlace(AddFrame(AddLayer(scene, kLayerNormal, 2), 1), red);
        CLayerDesc& control = AddLayer(scene, kLayerNormal, 2);
        for (int frame = 1; frame <= 2; ++frame) {
            CFrameDesc& record = AddFrame(control, frame);
            record.m_actionBytes = MakeActionBytes(TraceActions("f"), record.m_actionSize);
            // Frame 1 runs its actions before its placements and frame 2 after its change, so each
            // expected string starts with A and has its second A behind the replace.
            record.m_actionsFirst = frame == 1;
        }
        const std::string path = TestSwfPath("kept.swf");
        ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
        // The depth and the flag are printed on failure because the four cases share one
        // assertion.
        EXPECT_EQ(DisplayOps(ReadWrittenFile(path).m_tags), c.ops) << c.highDepth << " " << c.freeBelow;
    }
}

// A frame whose placements carry their file's order writes them in it,
// removals first; a frame without is written layer by layer. Blocks of
// frame actions go among their frame's changes, after those whose order is
// up to theirs; the joined actions beside them are not written.
TEST(SwfWriterTest, PlacementsAndActionBlocksKeepTheOrderTheyCarry)
{
    auto movie = MakeMovie(100, 100);
    const int red = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    const int blue = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(0, 0, 255)));
    CSpriteDesc& scene = *movie->m_scenes[0];
    CLayerDesc& lower = AddLayer(scene, kLayerNormal, 3);
    CLayerDesc& upper = AddLayer(scene, kLayerNormal, 3);
    // The order runs against the layers here: the upper layer at depth 2 comes first, which gives
    // P2 before P1 in frame 1.
    AddPlace(AddFrame(lower, 1), red).m_order = 2;
    AddPlace(AddFrame(upper, 1), red).m_order = 1;
    // A record without placements empties the lower layer. Its removal carries no order and goes
    // ahead of even the block with m_after 0, hence X1 A R2 A in frame 2.
    AddFrame(lower, 2);
    AddPlace(AddFrame(upper, 2), blue).m_order = 1;
    // Neither placement of frame 3 has an order, so the frame falls back to the layers: P1 for the
    // lower, which was empty, then R2 for the upper, which turns from blue to red.
    AddPlace(AddFrame(lower, 3), red);
    AddPlace(AddFrame(upper, 3), red);
    CLayerDesc& control = AddLayer(scene, kLayerNormal, 3);
    const auto addBlocks = [&](int frame, std::initializer_list<int> afters) {
        CFrameDesc& record = AddFrame(control, frame);
        for (int after : afters) {
            CActionBlockDesc& block = record.m_actionBlocks.emplace_back();
            // The value counts the ordered changes that go before the block. With 0, 1, 2, 2 in
            // frame 1, one block leads, one sits between P2 and P1, and two follow in the order
            // they were added.
            block.m_after = after;
            block.m_actionBytes = MakeActionBytes(TraceActions("b"), block.m_actionSize);
        }
        // The joined actions are set beside the blocks on purpose: if they were written too, frame
        // 1 would show five A entries where four are expected.
        record.m_actionBytes = MakeActionBytes(TraceActions("all"), record.m_actionSize);
    };
    addBlocks(1, {0, 1, 2, 2});
    addBlocks(2, {0, 1});

    const std::string path = TestSwfPath("order.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    EXPECT_EQ(DisplayOps(ReadWrittenFile(path).m_tags), "A P2 A P1 A A |X1 A R2 A |P1 R2 |");
}

// Removals in a frame go in the order a file had them, not by depth.
TEST(SwfWriterTest, RemovalsKeepTheOrderTheyCarry)
{
    auto movie = MakeMovie(100, 100);
    const int red = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    CSpriteDesc& scene = *movie->m_scenes[0];
    // The layers take depths 1, 2 and 3 and leave in frame 2 with orders 2, 3 and 1. Sorting by
    // order gives depth 3, then 1, then 2, which neither rising nor falling depths would give.
    for (const int order : {2, 3, 1}) {
        CLayerDesc& layer = AddLayer(scene, kLayerNormal, 2);
        AddPlace(AddFrame(layer, 1), red);
        // The record has no placements, so it empties the layer, and the order of that removal is
        // carried by the frame record since there is no placement left to hold it.
        AddFrame(layer, 2).m_removeOrder = order;
    }
    const std::string path = TestSwfPath("removals.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    EXPECT_EQ(DisplayOps(ReadWrittenFile(path).m_tags), "P1 P2 P3 |X3 X1 X2 |");
}

// Frames past those a timeline shows are written after its last ShowFrame,
// and the header counts only the shown ones; a sprite that shows none has
// no ShowFrame.
TEST(SwfWriterTest, UnshownFramesFollowTheLastShowFrame)
{
    auto movie = MakeMovie(100, 100);
    const int red = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = kSymbolSprite;
    clip->m_shownFrames = 0;
    const int empty = AddCharacter(*movie, std::move(clip));
    CSpriteDesc& scene = *movie->m_scenes[0];
    // The layer is two frames long but only one is shown, so the changes of frame 2 are still
    // written, with no ShowFrame behind them.
    scene.m_shownFrames = 1;
    CLayerDesc& layer = AddLayer(scene, kLayerNormal, 2);
    AddPlace(AddFrame(layer, 1), empty);
    AddPlace(AddFrame(layer, 2), red);

    const std::string path = TestSwfPath("unshown.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const CWrittenFile file = ReadWrittenFile(path);
    EXPECT_EQ(file.m_frameCount, 1u);
    // Frame 2 swaps a sprite for a shape, and this comes out as a removal and a new placement, not
    // as the replace that one shape taking over from another gets.
    EXPECT_EQ(DisplayOps(file.m_tags), "P1 |X1 P1 ");
    EXPECT_EQ(DisplayOps(file.SpriteTags(empty)), "");
    const auto sprite = std::find_if(file.m_tags.begin(), file.m_tags.end(),
                                     [](const CWrittenTag& tag) { return tag.m_code == kTagDefineSprite; });
    ASSERT_NE(sprite, file.m_tags.end());
    // A DefineSprite body starts with the two-byte id, and the frame count follows at offset 2.
    EXPECT_EQ(U16(sprite->m_body, 2), 0u);
}

// Init actions go in the order and frame a file ran them; class code and
// those without a place keep the writer's order.
TEST(SwfWriterTest, InitActionsKeepTheirFrameAndOrder)
{
    auto movie = MakeMovie(100, 100);
    // An order of 0 stands for a clip that carries no place. Frame 0 with a real order counts as
    // the first frame, as the clip with order 2 shows.
    const auto addClip = [&](int frame, int order, bool isClass) {
        auto clip = std::make_unique<CSpriteDesc>();
        clip->m_symbolFlag = 1;
        clip->m_classFlag = isClass ? 1 : 0;
        clip->m_initActionBytes = MakeActionBytes(TraceActions("init"), clip->m_initActionSize);
        clip->m_initActionFrame = frame;
        clip->m_initActionOrder = order;
        return AddCharacter(*movie, std::move(clip));
    };
    // The ids follow the order of these calls, 1 to 6, and are deliberately out of step with the
    // expected sequence, so a writer that merely went by id would fail.
    const int late = addClip(2, 1, false);
    // Frame 9 lies past the three-frame timeline; the init actions are expected in the last frame
    // and must not be lost.
    const int beyond = addClip(9, 4, false);
    const int second = addClip(1, 3, false);
    const int first = addClip(0, 2, false);
    const int unplaced = addClip(0, 0, false);
    const int classCode = addClip(0, 0, true);
    CSpriteDesc& scene = *movie->m_scenes[0];
    AddFrame(AddLayer(scene, kLayerNormal, 3), 1);

    const std::string path = TestSwfPath("init.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const auto I = [](int id) { return "I" + std::to_string(id) + " "; };
    // The frame decides before the order: the clip for frame 2 has the lowest order, 1, yet comes
    // after those of frame 1. Within frame 1 class code leads, then orders 2 and 3, then the clip
    // without a place.
    EXPECT_EQ(DisplayOps(ReadWrittenFile(path).m_tags),
              I(classCode) + I(first) + I(second) + I(unplaced) + "|" + I(late) + "|" + I(beyond) + "|");
}

// A mask is written as a clip depth on its own placement, naming the highest depth it covers. The
// mask at depth 2 must reach depth 5, the last placement of the second masked layer, and stop
// short of the ordinary layer at 6.
TEST(SwfWriterTest, MaskClipsTheLayersItMasks)
{
    auto movie = MakeMovie(100, 100);
    const int shape = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    CSpriteDesc& scene = *movie->m_scenes[0];
    AddPlace(AddFrame(AddLayer(scene), 1), shape);                       // depth 1
    AddPlace(AddFrame(AddLayer(scene, kLayerMask), 1), shape);           // depth 2
    // Two placements in one frame make this layer take two depths, so a clip depth worked out by
    // counting layers would give 4 and leave the second masked layer uncovered.
    CFrameDesc& masked = AddFrame(AddLayer(scene, kLayerMasked), 1);     // depths 3, 4
    AddPlace(masked, shape);
    AddPlace(masked, shape);
    AddPlace(AddFrame(AddLayer(scene, kLayerMasked), 1), shape);         // depth 5
    AddPlace(AddFrame(AddLayer(scene), 1), shape);                       // depth 6

    const std::string path = TestSwfPath("mask.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    for (const CWrittenTag& tag : ReadWrittenFile(path).m_tags) {
        if (tag.m_code != kTagPlaceObject2)
            continue;
        const bool hasClipDepth = tag.m_body[0] & 0x40;
        // The flag has to be present on depth 2 and absent on the other five placements, so both
        // directions are checked at once.
        EXPECT_EQ(hasClipDepth, U16(tag.m_body, 1) == 2u);
        if (hasClipDepth) {   // flags, depth, id, identity matrix (two bytes), clip depth
            EXPECT_EQ(U16(tag.m_body, 7), 5u);
        }
    }
}

// The clip is added first and gets the lower id, yet the class sprite's init actions must come
// first. The exports, by contrast, stay in dictionary order.
TEST(SwfWriterTest, ExportsNamesAndRunsClassCodeFirst)
{
    auto movie = MakeMovie(100, 100);
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = 1;
    // The first character of the stored name is not part of the exported one: "0clipId" is written
    // as "clipId", and the class name below loses its leading 1 in the same way.
    clip->m_exportName = "0clipId";
    clip->m_initActionBytes = MakeActionBytes(TraceActions("register"), clip->m_initActionSize);
    const int clipId = AddCharacter(*movie, std::move(clip));
    auto classSprite = std::make_unique<CSpriteDesc>();
    classSprite->m_symbolFlag = 1;
    classSprite->m_classFlag = 1;
    classSprite->m_exportName = "1__Packages.com.x.Foo";
    classSprite->m_initActionBytes = MakeActionBytes(TraceActions("class"), classSprite->m_initActionSize);
    const int classId = AddCharacter(*movie, std::move(classSprite));

    const std::string path = TestSwfPath("exports.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const CWrittenFile file = ReadWrittenFile(path);
    std::vector<int> initOrder;
    std::vector<uint8_t> exports;
    for (const CWrittenTag& tag : file.m_tags) {
        if (tag.m_code == kTagDoInitAction)
            initOrder.push_back(static_cast<int>(U16(tag.m_body, 0)));
        if (tag.m_code == kTagExportAssets)
            exports = tag.m_body;
    }
    EXPECT_EQ(initOrder, (std::vector<int>{classId, clipId}));
    // The body is a two-byte count, then for each export a two-byte id and a name ended by a zero
    // byte. Ids are little-endian and small here, so the second byte is 0.
    std::vector<uint8_t> expected = {2, 0, static_cast<uint8_t>(clipId), 0};
    for (char c : std::string("clipId"))
        expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    expected.push_back(static_cast<uint8_t>(classId));
    expected.push_back(0);
    for (char c : std::string("__Packages.com.x.Foo"))
        expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    EXPECT_EQ(exports, expected);
    // The class sprite holds no frame, the clip one.
    for (const CWrittenTag& tag : file.m_tags) {
        if (tag.m_code == kTagDefineSprite) {
            // Both sprites are empty of layers, so the count depends on the class flag alone: a
            // plain clip still gets one frame.
            EXPECT_EQ(U16(tag.m_body, 2), static_cast<int>(U16(tag.m_body, 0)) == classId ? 0u : 1u);
        }
    }
}

// Handler data is stored as raw records, and the writer supplies what surrounds them: the offset
// and the closing size of a button's condition records, and the header and end mark of a
// placement's clip events.
TEST(SwfWriterTest, HandlerBytesAreFramedAsTheFileNeeds)
{
    auto movie = MakeMovie(100, 100);
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = 1;
    const int clipId = AddCharacter(*movie, std::move(clip));
    auto button = MakeButton(clipId);
    // Two condition records, the last one's size not yet 0.
    std::vector<uint8_t> conditions;
    const std::vector<uint8_t> trace = TraceActions("press");
    for (int i = 0; i < 2; ++i) {
        // A record's size counts its own four header bytes, so adding it to the record's start
        // leads to the next one. It is stored in one byte here, which holds as long as the trace
        // stays under 252 bytes.
        const size_t size = trace.size() + 4;
        conditions.insert(conditions.end(), {static_cast<uint8_t>(size), 0, 0x04, 0x00});
        conditions.insert(conditions.end(), trace.begin(), trace.end());
    }
    button->m_actionBytes = MakeActionBytes(conditions, button->m_actionSize);
    const int buttonId = AddCharacter(*movie, std::move(button));

    CFrameDesc& frame = AddFrame(AddLayer(*movie->m_scenes[0]), 1);
    CPlaceDesc& place = AddPlace(frame, clipId);
    place.m_actionBytes = MakeActionBytes(ClipEventRecord(0x01, TraceActions("load")), place.m_actionSize);
    AddPlace(frame, buttonId);

    const std::string path = TestSwfPath("handlers.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    for (const CWrittenTag& tag : ReadWrittenFile(path).m_tags) {
        if (tag.m_code == kTagDefineButton2) {
            const size_t offsetField = 3;
            // The offset counts from its own field at 3, behind the two-byte id and one flags
            // byte, and not from the start of the body.
            const size_t actionsAt = offsetField + U16(tag.m_body, offsetField);
            ASSERT_LT(actionsAt, tag.m_body.size());
            const size_t second = actionsAt + U16(tag.m_body, actionsAt);
            EXPECT_EQ(U16(tag.m_body, second), 0u) << "the last condition record has size 0";
            // Setting the last size to 0 must change bytes in place: the body ends exactly where
            // the two stored records do, with nothing added or dropped.
            EXPECT_EQ(tag.m_body.size(), actionsAt + conditions.size());
        }
        if (tag.m_code == kTagPlaceObject2 && (tag.m_body[0] & 0x80)) {
            // flags, depth, id, identity matrix, then reserved, all events, the record, end.
            const std::vector<uint8_t> tail(tag.m_body.begin() + 7, tag.m_body.end());
            // Two reserved bytes come first, then four bytes joining the events of all records.
            // With a single record these equal that record's own event flags.
            std::vector<uint8_t> expected = {0, 0, 0x01, 0, 0, 0};
            const std::vector<uint8_t> record = ClipEventRecord(0x01, TraceActions("load"));
            expected.insert(expected.end(), record.begin(), record.end());
            expected.insert(expected.end(), {0, 0, 0, 0});
            EXPECT_EQ(tail, expected);
        }
    }
}

// Each case spoils a valid movie in one way and expects -1, a matching error text, an untouched
// old file and no other file beside it. The four reach different checks: placements, frame
// actions, clip events and button sounds.
TEST(SwfWriterTest, FailedWriteLeavesExistingFileAndNoTemporary)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything;
        // a case that needs more state has to get it through the arguments.
        void (*spoil)(CMovieDesc&, int shape);
        const char* reason;   // what the last-error text must hold
    };
    const Case cases[] = {
        {"unknown character", [](CMovieDesc& m, int) { AddPlace(AddFrame(AddLayer(*m.m_scenes[0]), 1), 99); },
         "character 99, which is not in the dictionary"},
        {"frame actions overrun",
         [](CMovieDesc& m, int) {
             CFrameDesc& f = AddFrame(AddLayer(*m.m_scenes[0]), 1);
             // The record announces 0x0020, that is 32 bytes of data, while one byte follows its
             // three-byte header.
             f.m_actionBytes = MakeActionBytes({0x96, 0x20, 0x00, 0x00}, f.m_actionSize);
         },
         "an action record overruns its buffer at offset 0"},
        {"clip record overrun",
         [](CMovieDesc& m, int shape) {
             CPlaceDesc& p = AddPlace(AddFrame(AddLayer(*m.m_scenes[0]), 1), shape);
             std::vector<uint8_t> record = ClipEventRecord(0x01, TraceActions("x"));
             // Byte 4 is the low byte of the record's size, after four bytes of event flags.
             // Raising it to 127 makes the record claim more than its buffer holds.
             record[4] = 0x7F;
             p.m_actionBytes = MakeActionBytes(record, p.m_actionSize);
         },
         "Clip-event handlers: a record overruns its buffer"},
        {"button sound of a shape",
         [](CMovieDesc& m, int shape) {
             auto button = std::make_unique<CButtonDesc>();
             // The shape is character 1 and the button becomes character 2, which fixes the
             // numbers in the expected message. The id exists, so only a check of the character's
             // kind can catch it.
             button->m_stateSounds[1].m_soundId = static_cast<uint16_t>(shape);
             AddCharacter(m, std::move(button));
         },
         "Character 2 uses character 1, which is of the wrong kind"},
    };
    for (const Case& c : cases) {
        auto movie = MakeMovie(100, 100);
        const int shape = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
        c.spoil(*movie, shape);
        const std::string path = TestSwfPath("kept.swf");
        { std::ofstream(path) << "old"; }
        EXPECT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), -1) << c.what;
        EXPECT_THAT(GetLastMovieFileError(), testing::HasSubstr(c.reason)) << c.what;
        std::ifstream in(path);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "old") << c.what;
        // The folder must hold this file alone, so the comparison works only if no other test's
        // output shares it.
        EXPECT_EQ(FolderEntries(std::filesystem::path(path).parent_path().string()),
                  std::vector<std::string>{"kept.swf"})
            << c.what;
    }
}

// The movie itself is valid, so the stop request is the only thing that can end the write.
// Cancelling leaves by an exception, unlike a failure, which returns -1.
TEST(SwfWriterTest, StoppedWorkCancelsWithoutAFile)
{
    auto movie = MakeMovie(100, 100);
    const int shape = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), shape);
    CProgressWork work(nullptr, nullptr, 0, 100, TRUE);
    work.RequestStop();
    const std::string path = TestSwfPath("stopped.swf");
    EXPECT_THROW(WriteMovieFile(movie.get(), path.c_str(), &work), CWorkCancel);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The work already stands at 50 of 100 when the writer receives it, as it would after an earlier
// step. The position must still finish exactly at the end of the range.
TEST(SwfWriterTest, ProgressRunsToTheEndOfTheWork)
{
    auto movie = MakeMovie(100, 100);
    const int shape = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    CLayerDesc& layer = AddLayer(*movie->m_scenes[0], kLayerNormal, 20);
    AddPlace(AddFrame(layer, 1), shape);
    CProgressWork work(nullptr, nullptr, 0, 100, TRUE);
    work.SetPos(50, FALSE);
    const std::string path = TestSwfPath("progress.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), &work), 1);
    EXPECT_EQ(work.GetPos(), 100);
}

// A shape whose points stand at the ends of their range, widened by its
// line, gets bounds clamped to what its rectangle holds.
TEST(SwfWriterTest, ShapeBoundsAtTheEndsOfTheRangeAreClamped)
{
    auto movie = MakeMovie(100, 50);
    auto shape = MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0));
    // The line is 400 wide, so half of it would push the bounds 200 beyond points that already
    // stand at the ends of 32 bits. Line styles are numbered from 1, hence the index set next.
    shape->m_lineStyles.push_back({400, 0, 0, 0, 255});
    shape->m_styleChanges[0].m_lineStyle = 1;
    for (CPathPointDesc& point : shape->m_points) {
        // The rectangle's corners are told apart by whether a coordinate is 0, so each side goes
        // to the matching end of the range and the outline keeps its shape.
        point.m_x = point.m_x == 0 ? INT32_MIN : INT32_MAX;
        point.m_y = point.m_y == 0 ? INT32_MIN : INT32_MAX;
    }
    const int id = AddCharacter(*movie, std::move(shape));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), id);
    const std::string path = TestSwfPath("far.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const CWrittenFile file = ReadWrittenFile(path);
    const auto tag = std::find_if(file.m_tags.begin(), file.m_tags.end(),
                                  [](const CWrittenTag& t) { return t.m_code == kTagDefineShape3; });
    ASSERT_NE(tag, file.m_tags.end());
    // The RECT after the id: a 5-bit size, then xMin, xMax, yMin, yMax.
    const std::vector<uint8_t>& body = tag->m_body;
    // Starts behind the two-byte id. The fields after it are packed without regard to byte
    // borders, so the position is kept in bits and carried from one read to the next.
    size_t bit = 16;
    const auto bits = [&](int count) {
        uint32_t value = 0;
        // The highest bit comes first: bit 16 is the top bit of byte 2, shifted down by 7. Using
        // at() makes a body that is too short throw instead of being read past its end.
        for (int i = 0; i < count; ++i, ++bit)
            value = (value << 1) | ((body.at(bit / 8) >> (7 - bit % 8)) & 1u);
        return value;
    };
    const int size = static_cast<int>(bits(5));
    // 31 is the largest size the five-bit field can state, giving coordinates from -1073741824 to
    // 1073741823.
    ASSERT_EQ(size, 31);
    const auto coordinate = [&] {
        const uint32_t raw = bits(size);
        // Bit 30 is the sign of a 31-bit value and has to be copied into bit 31: 0x40000000
        // becomes 0xC0000000, which is -1073741824.
        return static_cast<int32_t>(raw & (1u << 30) ? raw | ~((1u << 31) - 1) : raw);
    };
    // Each call consumes the next 31 bits, so these four checks must stay in the order of the
    // fields.
    EXPECT_EQ(coordinate(), kMinCoordinate);
    EXPECT_EQ(coordinate(), kMaxCoordinate);
    EXPECT_EQ(coordinate(), kMinCoordinate);
    EXPECT_EQ(coordinate(), kMaxCoordinate);
}

TEST(SwfWriterTest, LongGradientIsResampledNotCut)
{
    std::vector<CGradientRecordDesc> stops;
    // Red to blue over 15 stops, evenly spaced: the colour at a ratio is known.
    for (int i = 0; i < 15; ++i) {
        // Integer division gives ratios 0, 18, 36 and so on up to 255. Blue equals the ratio and
        // red is 255 less it, so the right colour can be told from the ratio of any resampled
        // stop.
        const int ratio = i * 255 / 14;
        stops.push_back({static_cast<uint8_t>(ratio), static_cast<uint8_t>(255 - ratio), 0,
                         static_cast<uint8_t>(ratio), 255});
    }
    const std::vector<CGradientRecordDesc> fitted = FitGradient(stops);
    ASSERT_EQ(fitted.size(), kMaxGradientRecords);
    EXPECT_EQ(fitted.front().m_red, 255);
    EXPECT_EQ(fitted.back().m_blue, 255);
    // Simply dropping stops after the eighth would end at ratio 7 * 255 / 14 = 127; the end of the
    // ramp has to survive.
    EXPECT_EQ(fitted.back().m_ratio, 255);
    for (const CGradientRecordDesc& record : fitted) {
        // A difference of 1 is allowed because interpolated colours and ratios are rounded to
        // whole numbers.
        EXPECT_NEAR(record.m_blue, record.m_ratio, 1);
        EXPECT_NEAR(record.m_red, 255 - record.m_ratio, 1);
    }
    // Eight or fewer stops pass unchanged.
    stops.resize(8);
    EXPECT_EQ(FitGradient(stops).size(), 8u);
}

// The gradient records as the file holds them, read back: two to eight
// stops as they stand, one as an even ramp of its colour, more resampled.
TEST(SwfWriterTest, GradientRecordsReadBackAsWritten)
{
    std::vector<CGradientRecordDesc> fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.push_back({static_cast<uint8_t>(i * 255 / 14), static_cast<uint8_t>(i * 17), 3, 4, 200});
    const std::vector<std::vector<CGradientRecordDesc>> gradients = {
        {{128, 10, 20, 30, 40}},
        {{0, 1, 2, 3, 4}, {90, 5, 6, 7, 8}, {255, 9, 10, 11, 12}},
        fifteen,
    };
    const std::vector<std::vector<CGradientRecordDesc>> expected = {
        {{0, 10, 20, 30, 40}, {255, 10, 20, 30, 40}},
        gradients[1],
        FitGradient(fifteen),
    };
    auto movie = MakeMovie(100, 100);
    // Each gradient gets a shape of its own, added in order, so index i of the dictionary read
    // back belongs to gradient i.
    for (const auto& records : gradients) {
        CFillStyleDesc fill;
        fill.m_fillType = kFillRadialGradient;
        fill.m_gradient.assign(records.begin(), records.end());
        AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, fill));
    }
    const std::string path = TestSwfPath("gradients.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    CMovieDesc* read = nullptr;
    ASSERT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1);
    // Ownership is taken right after the read, because a failing ASSERT below returns from the
    // test and would otherwise leave the movie behind.
    const std::unique_ptr<CMovieDesc> owner(read);
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& shape = static_cast<const CShapeDesc&>(*read->m_header->m_dictionary.at(i));
        ASSERT_EQ(shape.m_fillStyles.size(), 1u);
        const auto& records = shape.m_fillStyles[0].m_gradient;
        // This has to stop the test on a mismatch, since the loop below uses the same index in
        // both lists.
        ASSERT_EQ(records.size(), expected[i].size()) << i;
        for (size_t k = 0; k < records.size(); ++k)
            EXPECT_EQ(std::memcmp(&records[k], &expected[i][k], sizeof(CGradientRecordDesc)), 0) << i << " " << k;
    }
}

// The same tone is used once as an event sound and once as a stream, and the tags are counted by
// kind. The event sound gives a start and a later stop as StartSound tags, the stream one head and
// a run of blocks.
TEST(SwfWriterTest, SoundsStartAndStream)
{
    auto movie = MakeMovie(100, 100);
    const int event = AddCharacter(*movie, MakeToneSound());
    const int stream = AddCharacter(*movie, MakeToneSound());
    // Ids start at 1 while the dictionary is indexed from 0.
    const auto& streamSound = static_cast<const CSoundObject&>(*movie->m_header->m_dictionary[stream - 1]);
    CSpriteDesc& scene = *movie->m_scenes[0];
    CFrameDesc& first = AddFrame(AddLayer(scene, kLayerNormal, 12), 1);
    first.m_sound = std::make_unique<CSoundInfoDesc>();
    first.m_sound->m_soundId = static_cast<uint16_t>(event);
    first.m_sound->m_loopCount = 3;
    first.m_sound->m_envelope = {{0, 0x8000, 0}};
    CFrameDesc& streamed = AddFrame(AddLayer(scene, kLayerNormal, 12), 1);
    streamed.m_sound = std::make_unique<CSoundInfoDesc>();
    streamed.m_sound->m_soundId = static_cast<uint16_t>(stream);
    streamed.m_sound->m_syncCode = kSoundSyncStream;
    // A frame that stops the event sound.
    CFrameDesc& stop = AddFrame(*scene.m_layers[0], 6);
    stop.m_sound = std::make_unique<CSoundInfoDesc>();
    stop.m_sound->m_soundId = static_cast<uint16_t>(event);
    stop.m_sound->m_syncCode = kSoundSyncStop;

    const std::string path = TestSwfPath("sound.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    std::vector<std::vector<uint8_t>> starts;
    int heads = 0;
    uint32_t streamedSamples = 0;
    int defines = 0;
    for (const CWrittenTag& tag : ReadWrittenFile(path).m_tags) {
        if (tag.m_code == kTagDefineSound) {
            ++defines;
            // The format sits in the upper four bits of the byte after the two-byte id.
            EXPECT_EQ(tag.m_body[2] >> 4, kSoundFormatMp3);
        }
        if (tag.m_code == kTagStartSound)
            starts.push_back(tag.m_body);
        if (tag.m_code == kTagSoundStreamHead2)
            ++heads;
        if (tag.m_code == kTagSoundStreamBlock)
            streamedSamples += U16(tag.m_body, 0);
    }
    EXPECT_EQ(defines, 2);
    EXPECT_EQ(heads, 1);
    // Twelve frames at 12 fps stream the whole second, give or take one MP3 frame.
    EXPECT_NEAR(streamedSamples, static_cast<uint32_t>(streamSound.m_sampleCount), 576u);
    // Two starts come from the event sound's two records; the streamed one must not add a third.
    ASSERT_EQ(starts.size(), 2u);
    // id, flags (envelope, loops), loops, one point of 8 bytes.
    EXPECT_EQ(starts[0], (std::vector<uint8_t>{static_cast<uint8_t>(event), 0, 0x0C, 3, 0, 1, 0, 0, 0, 0, 0, 0x80, 0, 0}));
    EXPECT_EQ(starts[1], (std::vector<uint8_t>{static_cast<uint8_t>(event), 0, 0x20}));
}

// The button is never placed on a frame, so the test also relies on characters being written
// whether or not a timeline uses them.
TEST(SwfWriterTest, ButtonSoundsFollowTheirStates)
{
    auto movie = MakeMovie(100, 100);
    const int sound = AddCharacter(*movie, MakeToneSound());
    const int shape = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    auto button = MakeButton(shape);
    button->m_stateSounds[1].m_soundId = static_cast<uint16_t>(sound);   // over
    button->m_stateSounds[1].m_noMultiple = 1;
    const int buttonId = AddCharacter(*movie, std::move(button));
    const std::string path = TestSwfPath("button.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    std::vector<uint8_t> sounds;
    for (const CWrittenTag& tag : ReadWrittenFile(path).m_tags)
        if (tag.m_code == kTagDefineButtonSound)
            sounds = tag.m_body;
    // Button id, then per state the sound id and, when set, its sound info.
    EXPECT_EQ(sounds, (std::vector<uint8_t>{static_cast<uint8_t>(buttonId), 0, 0, 0, static_cast<uint8_t>(sound), 0,
                                            0x10, 0, 0, 0, 0}));
}

// Colours are multiplied by alpha before they are compressed: red 255 at alpha 128 becomes 255 *
// 128 / 255 = 128, while the opaque second pixel keeps 10, 20, 30.
TEST(SwfWriterTest, LosslessBitmapsArePremultiplied)
{
    auto movie = MakeMovie(100, 100);
    auto bitmap = std::make_unique<CBitmapDesc>();
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 128));
    image.setPixel(1, 0, qRgba(10, 20, 30, 255));
    bitmap->m_image = std::make_unique<QImage>(image);
    bitmap->m_compression = kBitmapLossless;
    bitmap->m_hasAlpha = 1;
    AddCharacter(*movie, std::move(bitmap));
    const std::string path = TestSwfPath("lossless.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    // Two pixels of four bytes each. The buffer starts as zeros, so if no matching tag is found
    // the final comparison fails instead of passing unnoticed.
    std::vector<uint8_t> pixels(8);
    for (const CWrittenTag& tag : ReadWrittenFile(path).m_tags) {
        if (tag.m_code != kTagDefineBitsLossless2)
            continue;
        // id, format 5, width, height, then zlib data of A, R, G, B per pixel.
        EXPECT_EQ(tag.m_body[2], 5);
        uLongf size = static_cast<uLongf>(pixels.size());
        // The compressed data starts at 7, after two bytes of id, one of format and two each of
        // width and height. The size goes in as the room available and comes back as the bytes
        // written.
        EXPECT_EQ(uncompress(pixels.data(), &size, tag.m_body.data() + 7, static_cast<uLong>(tag.m_body.size() - 7)), Z_OK);
    }
    EXPECT_EQ(pixels, (std::vector<uint8_t>{128, 128, 0, 0, 255, 10, 20, 30}));
}
