/*
 * Checks how ReadSwf turns a display list, a run of place, move and remove tags cut into frames by
 * ShowFrame, into layers with keyframes. A depth in use is expected to give a layer, in order of
 * depth, while labels and frame actions go to one more layer after those. Keyframes reduces a
 * layer to tuples that can be compared at once. Action bytes are there after the read, but the
 * texts stay empty until FillActionTexts has run, so tests that compare texts call it first. The
 * last test also writes the movie out and counts frames in the written file.
 */
#include "SwfTestFile.h"

#include "../writer/WriterFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/decompiler/Decompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Copies the first size bytes so that they compare as a vector. A size of 0 or less gives an empty
// one without touching the pointer.
std::vector<uint8_t> Bytes(const CActionBytes& bytes, int32_t size)
{
    return size > 0 ? std::vector<uint8_t>(bytes.get(), bytes.get() + size) : std::vector<uint8_t>();
}

// Body of a PlaceObject2 tag that moves what stands at a depth: flag 0x01 for the move, 0x04 for a
// matrix, and no character id. The scale is set to 1 because the new matrix replaces the old one
// as a whole.
CSwfBuffer Move(uint16_t depth, int32_t x)
{
    CSwfBuffer p;
    p.WriteU8(0x05);
    p.WriteU16(depth);
    CMatrixDesc m;
    m.m_scaleX = m.m_scaleY = 1.0f;
    m.m_translateX = x;
    p.WriteMatrix(m);
    return p;
}

// Wraps raw bytes as a tag body. Besides actions it also serves for the two-byte end tag of an
// empty sprite.
CSwfBuffer Actions(const std::vector<uint8_t>& bytes)
{
    CSwfBuffer a;
    a.WriteBytes(bytes.data(), bytes.size());
    return a;
}

// The keyframes of a layer as (frame number, character id or 0, x).
std::vector<std::tuple<int, int, int>> Keyframes(const CLayerDesc& layer)
{
    std::vector<std::tuple<int, int, int>> result;
    for (const auto& frame : layer.m_frames) {
        // These are EXPECT and not ASSERT checks because a failed ASSERT returns without a value,
        // which a function with a result does not allow.
        EXPECT_LE(frame.m_places.size(), 1u);
        EXPECT_EQ(frame.m_inBetween, 0);
        // A keyframe without a placement marks where the depth was emptied; it is given as
        // character 0 at x 0.
        if (frame.m_places.empty()) {
            result.emplace_back(frame.m_frameNumber, 0, 0);
            continue;
        }
        const CPlaceDesc& place = frame.m_places[0];
        // An x of -1 stands for a placement without a matrix, which tells it from one whose matrix
        // is at 0. A test that uses this helper must therefore not place anything at a real x of
        // -1.
        result.emplace_back(frame.m_frameNumber, place.m_characterId,
                            place.m_matrix ? place.m_matrix->m_translateX : -1);
    }
    return result;
}

using K = std::tuple<int, int, int>;

} // namespace

TEST(SwfReaderTimeline, EachDepthBecomesALayerWithAKeyframePerChange)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    file.AddTag(kTagDefineShape3, SquareShape(2, 100, 0, 255, 0, 255));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    CSwfBuffer named;
    // Flags 0x02 for a character and 0x20 for a name, but none for a matrix, which is why this
    // placement shows up with x -1 below.
    named.WriteU8(0x02 | 0x20);
    named.WriteU16(3);
    named.WriteU16(2);
    named.WriteString("box");
    file.AddTag(kTagPlaceObject2, named);
    file.AddShowFrame();
    file.AddTag(kTagPlaceObject2, Move(1, 100));
    file.AddShowFrame();
    CSwfBuffer replace;
    // 0x03 is a move together with a character: shape 2 takes over from shape 1 at depth 1. As no
    // matrix is given it keeps the position, so x 100 is expected again in frame 3.
    replace.WriteU8(0x03);
    replace.WriteU16(1);
    replace.WriteU16(2);
    file.AddTag(kTagPlaceObject2, replace);
    file.AddTag(kTagRemoveObject2, RemoveDepth(3));
    file.AddShowFrame();
    // Frame 4 changes nothing, so no layer gets a keyframe there, though it counts towards the
    // five frames.
    file.AddShowFrame();
    CSwfBuffer place1;
    // The older PlaceObject has no flags and puts the character before the depth, the other way
    // round from PlaceObject2. Its colour transform is written without alpha.
    place1.WriteU16(1);
    place1.WriteU16(3);
    place1.WriteIdentityMatrix();
    CColorXformDesc tint;
    tint.m_greenAdd = 40;
    place1.WriteColorXform(tint, false);
    file.AddTag(kTagPlaceObject, place1);
    // Placed and removed within one frame: no trace.
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 9, 0, 0));
    CSwfBuffer remove1;
    remove1.WriteU16(1);
    remove1.WriteU16(9);
    file.AddTag(kTagRemoveObject, remove1);
    file.AddShowFrame();

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(true), movie), kSwfReadOk);
    const CSpriteDesc& scene = MainScene(*movie);
    // Only depths 1 and 3 remain. Depth 9 was empty again by the end of its frame, and without
    // labels or actions there is no further layer.
    ASSERT_EQ(scene.m_layers.size(), 2u);
    for (const auto& layer : scene.m_layers) {
        EXPECT_EQ(layer->m_flags, kLayerNormal);
        EXPECT_EQ(layer->m_frameCount, 5);
    }
    EXPECT_EQ(Keyframes(*scene.m_layers[0]), (std::vector<K>{{1, 1, 0}, {2, 1, 100}, {3, 2, 100}}));
    EXPECT_EQ(Keyframes(*scene.m_layers[1]), (std::vector<K>{{1, 2, -1}, {3, 0, 0}, {5, 1, 0}}));
    const CPlaceDesc& boxPlace = scene.m_layers[1]->m_frames[0].m_places[0];
    EXPECT_EQ(boxPlace.m_instanceName, "box");
    EXPECT_FALSE(boxPlace.m_colorXform);
    const CPlaceDesc& tinted = scene.m_layers[1]->m_frames[2].m_places[0];
    ASSERT_TRUE(tinted.m_colorXform);
    EXPECT_DOUBLE_EQ(tinted.m_colorXform->m_greenAdd, 40.0);
    EXPECT_TRUE(tinted.m_instanceName.IsEmpty());
    // Placements keep their depths; only the move that named another
    // character is a replacement, not the placement after a removal.
    EXPECT_EQ(scene.m_layers[0]->m_frames[0].m_places[0].m_depth, 1);
    EXPECT_EQ(boxPlace.m_depth, 3);
    // Each placement knows its place among its frame's changes.
    EXPECT_EQ(scene.m_layers[0]->m_frames[0].m_places[0].m_order, 1);
    EXPECT_EQ(boxPlace.m_order, 2);
    const bool replaced[] = {false, false, true};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(scene.m_layers[0]->m_frames[i].m_places[0].m_replace, replaced[i]) << i;
    EXPECT_FALSE(tinted.m_replace);
    // A removal keeps its place among its frame's changes too.
    EXPECT_EQ(scene.m_layers[1]->m_frames[1].m_removeOrder, 2);
    // In frame 3 the replacement at depth 1 came first and the removal second, hence the 2 above;
    // a keyframe that removes nothing has 0.
    EXPECT_EQ(scene.m_layers[1]->m_frames[0].m_removeOrder, 0);
}

// Frame actions run first when all of them come before the frame's first
// placement or removal; not when some come after one, nor in a frame that
// changes nothing.
TEST(SwfReaderTimeline, FrameActionsBeforeThePlacementsRunFirst)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    // 0x07 is Stop, 0x06 is Play and 0x00 ends the actions.
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    file.AddShowFrame();
    file.AddTag(kTagPlaceObject2, Move(1, 100));
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddShowFrame();
    // Frame 3 holds actions alone; with no placement or removal to run ahead of, they do not count
    // as first.
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddShowFrame();
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddTag(kTagRemoveObject2, RemoveDepth(1));
    file.AddShowFrame();
    // Frame 5 has actions on both sides of its one placement, so two blocks are expected, one
    // after 0 changes and one after 1.
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    file.AddTag(kTagDoAction, Actions({0x06, 0x00}));
    file.AddShowFrame();
    // Actions that run nothing are no block of their own.
    file.AddTag(kTagDoAction, Actions({0x00}));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 2, 0, 0));
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 3, 0, 0));
    file.AddTag(kTagDoAction, Actions({0x06, 0x00}));
    // The last two tags both follow the second placement, yet they stay two blocks with the same
    // count, which gives the 1, 2, 2 below.
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddShowFrame();

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    FillActionTexts(*movie);
    const CSpriteDesc& scene = MainScene(*movie);
    // Depths 1, 2 and 3 give three layers, and the frame actions have the fourth, at index 3.
    ASSERT_EQ(scene.m_layers.size(), 4u);
    const CLayerDesc& control = *scene.m_layers[3];
    ASSERT_EQ(control.m_frames.size(), 6u);
    const bool first[] = {true, false, false, true, false, false};
    // Actions among the placements keep their blocks, each after that many
    // of the frame's changes; those all first or all last need none.
    const std::vector<std::vector<int>> blocks = {{}, {}, {}, {}, {0, 1}, {1, 2, 2}};
    for (size_t i = 0; i < 6; ++i) {
        const CFrameDesc& frame = control.m_frames[i];
        EXPECT_EQ(frame.m_actionsFirst, first[i]) << i;
        std::vector<int> after;
        for (const CActionBlockDesc& block : frame.m_actionBlocks)
            after.push_back(block.m_after);
        EXPECT_EQ(after, blocks[i]) << i;
    }
    // The frame's text is its blocks' texts, joined; its bytes run them all.
    const CFrameDesc& between = control.m_frames[5];
    ASSERT_EQ(between.m_actionBlocks.size(), 3u);
    EXPECT_EQ(Bytes(between.m_actionBlocks[0].m_actionBytes, between.m_actionBlocks[0].m_actionSize),
              std::vector<uint8_t>({0x07, 0x00}));
    EXPECT_EQ(between.m_actionText, JoinActionTexts({between.m_actionBlocks[0].m_actionText,
                                                     between.m_actionBlocks[1].m_actionText,
                                                     between.m_actionBlocks[2].m_actionText}));
    EXPECT_EQ(between.m_actionText, CString("stop();\nplay();\nstop();\n"));
    // Every block ends with its own 0x00, but only the last one is kept here, as one in the middle
    // would end the run early. The tag that held nothing but 0x00 adds no byte.
    EXPECT_EQ(Bytes(between.m_actionBytes, between.m_actionSize), std::vector<uint8_t>({0x07, 0x06, 0x07, 0x00}));
}

TEST(SwfReaderTimeline, MasksLabelsAndFrameActions)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    CSwfBuffer mask;
    // 0x40 announces a clip depth, here 3: the shape at depth 1 masks depths 2 and 3 and leaves 4
    // alone, which gives the flags expected below.
    mask.WriteU8(0x02 | 0x40);
    mask.WriteU16(1);
    mask.WriteU16(1);
    mask.WriteU16(3);
    file.AddTag(kTagPlaceObject2, mask);
    for (uint16_t depth : {2, 3, 4})
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, depth, 0, 0));
    CSwfBuffer label;
    label.WriteString("start");
    file.AddTag(kTagFrameLabel, label);
    file.AddTag(kTagDoAction, Actions({0x07, 0x00}));
    file.AddTag(kTagDoAction, Actions({0x06, 0x00}));
    file.AddShowFrame();
    file.AddTag(kTagDoAction, Actions({0x81, 0x02, 0x00, 0x05, 0x00}));   // GotoFrame 5, no ActionEnd
    file.AddShowFrame();

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CSpriteDesc& scene = MainScene(*movie);
    ASSERT_EQ(scene.m_layers.size(), 5u);
    const int flags[] = {kLayerMask, kLayerMasked, kLayerMasked, kLayerNormal, kLayerNormal};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(scene.m_layers[i]->m_flags, flags[i]) << i;
    const CLayerDesc& control = *scene.m_layers[4];
    ASSERT_EQ(control.m_frames.size(), 2u);
    EXPECT_TRUE(control.m_frames[0].m_places.empty());
    EXPECT_EQ(control.m_frames[0].m_label, "start");
    // The frame's two DoAction tags come out as one run, so the end byte of the first is dropped.
    EXPECT_EQ(Bytes(control.m_frames[0].m_actionBytes, control.m_frames[0].m_actionSize),
              (std::vector<uint8_t>{0x07, 0x06, 0x00}));
    EXPECT_EQ(control.m_frames[1].m_frameNumber, 2);
    // The final 0x00 is added by the reader because the tag lacked it; the zero before it is the
    // high byte of the frame operand and not an end.
    EXPECT_EQ(Bytes(control.m_frames[1].m_actionBytes, control.m_frames[1].m_actionSize),
              (std::vector<uint8_t>{0x81, 0x02, 0x00, 0x05, 0x00, 0x00}));
    // Reading leaves the texts to whoever wants them.
    EXPECT_TRUE(control.m_frames[1].m_actionText.IsEmpty());
    FillActionTexts(*movie);
    // The action counts frames from 0 and the script from 1, so 5 in the bytes becomes 6 in the
    // text.
    EXPECT_EQ(control.m_frames[1].m_actionText, "gotoAndStop(6);\n");
}

TEST(SwfReaderTimeline, SpritesExportsInitActionsAndIdsTheDescriptionLacks)
{
    CSwfTestFile file(7);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    file.AddTag(kTagDefineShape3, SquareShape(1, 50, 0, 0, 255, 255));   // repeated id: ignored
    CSwfBuffer importTag;
    // An import gives a file name, then a count and pairs of id and name. It takes up the id,
    // although no character of this file stands behind it.
    importTag.WriteString("lib.swf");
    importTag.WriteU16(1);
    importTag.WriteU16(7);
    importTag.WriteString("shared");
    file.AddTag(kTagImportAssets, importTag);
    CSwfBuffer import2;
    import2.WriteString("lib2.swf");
    import2.WriteU8(1);
    // ImportAssets2 has two more bytes between the file name and the count.
    import2.WriteU8(0);
    import2.WriteU16(1);
    import2.WriteU16(8);
    import2.WriteString("other");
    file.AddTag(kTagImportAssets2, import2);
    file.AddTag(kTagDefineShape3, SquareShape(8, 50, 0, 0, 255, 255));   // an imported id: ignored
    CSwfBuffer clipTags;
    clipTags.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 1, 20, 0));
    clipTags.WriteTag(kTagShowFrame, CSwfBuffer());
    clipTags.WriteTag(kTagDefineShape3, SquareShape(40, 10, 0, 0, 0, 255));   // not allowed in a sprite
    clipTags.WriteTag(kTagRemoveObject2, RemoveDepth(1));
    clipTags.WriteTag(kTagShowFrame, CSwfBuffer());
    // A tag header of 0 ends the sprite's own tags, apart from those of the file around it.
    clipTags.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(5, 2, clipTags));
    CSwfBuffer end;
    end.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(6, 0, end));
    CSwfBuffer init;
    // The id names the sprite that the actions belong to; the rest of the tag is the actions.
    init.WriteU16(5);
    init.WriteBytes("\x07\x00", 2);
    file.AddTag(kTagDoInitAction, init);
    CSwfBuffer exports;
    exports.WriteU16(3);
    exports.WriteU16(5);
    exports.WriteString("clip");
    exports.WriteU16(6);
    exports.WriteString("__Packages.a.B");
    exports.WriteU16(77);     // no such character
    exports.WriteString("nothing");
    file.AddTag(kTagExportAssets, exports);
    file.AddTag(kTagPlaceObject2, PlaceCharacter(5, 1, 0, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(7, 2, 0, 0));   // imported: dropped
    file.AddTag(kTagPlaceObject2, PlaceCharacter(8, 3, 0, 0));
    file.AddShowFrame();
    // This export comes after the ShowFrame and long after the shape it names, and the name is
    // still expected on the shape.
    CSwfBuffer late;
    late.WriteU16(1);
    late.WriteU16(1);
    late.WriteString("late");
    file.AddTag(kTagExportAssets, late);

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const auto& dictionary = movie->m_header->m_dictionary;
    // Shape 1 and the sprites 5 and 6 are left. The repeated shape, the one with an imported id
    // and the one inside the sprite are not counted, so the sprites become characters 2 and 3.
    ASSERT_EQ(dictionary.size(), 3u);
    EXPECT_EQ(static_cast<const CShapeDesc&>(*dictionary[0]).m_points.back().m_x, 0);
    // An x of 100 and not 50 shows that the first definition of id 1 was kept.
    EXPECT_EQ(static_cast<const CShapeDesc&>(*dictionary[0]).m_points[1].m_x, 100);
    // The expected export names carry a digit in front, 0 on this shape and 1 on both sprites.
    EXPECT_EQ(dictionary[0]->m_exportName, "0late");

    ASSERT_EQ(dictionary[1]->m_kind, kSpriteCharacter);
    const auto& clip = static_cast<const CSpriteDesc&>(*dictionary[1]);
    EXPECT_EQ(clip.m_symbolFlag, 1);
    EXPECT_EQ(clip.IsSprite(), 1);
    EXPECT_EQ(clip.IsClassSprite(), 0);
    EXPECT_EQ(clip.m_exportName, "1clip");
    EXPECT_EQ(Bytes(clip.m_initActionBytes, clip.m_initActionSize), (std::vector<uint8_t>{0x07, 0x00}));
    FillActionTexts(*movie);
    EXPECT_EQ(clip.m_initActionText, "stop();\n");
    ASSERT_EQ(clip.m_layers.size(), 1u);
    EXPECT_EQ(clip.m_layers[0]->m_frameCount, 2);
    // The sprite has a timeline of its own: shape 1 at x 20, then an empty keyframe in its second
    // frame.
    EXPECT_EQ(Keyframes(*clip.m_layers[0]), (std::vector<K>{{1, 1, 20}, {2, 0, 0}}));

    const auto& classSprite = static_cast<const CSpriteDesc&>(*dictionary[2]);
    EXPECT_EQ(classSprite.m_exportName, "1__Packages.a.B");
    EXPECT_EQ(classSprite.IsClassSprite(), 1);
    // This sprite was written with 0 frames and gets no layer at all, unlike a sprite that has
    // frames but no content, which AnEmptySpriteKeepsItsFrames covers.
    EXPECT_TRUE(classSprite.m_layers.empty());

    const CSpriteDesc& scene = MainScene(*movie);
    // The placements of ids 7 and 8 do not leave even an empty layer behind. The one that stays
    // shows sprite 5 under its dictionary id 2.
    ASSERT_EQ(scene.m_layers.size(), 1u);
    EXPECT_EQ(Keyframes(*scene.m_layers[0]), (std::vector<K>{{1, 2, 0}}));
}

TEST(SwfReaderTimeline, ClipActionsTakeTheDescriptionsForm)
{
    // The release event as 32-bit flags, low byte first: 0x0800. For SWF 5 only the first two of
    // these bytes are written.
    const std::vector<uint8_t> release32 = {0x00, 0x08, 0x00, 0x00};
    const std::vector<uint8_t> body = {0x07, 0x00};
    for (int version : {5, 6}) {
        CSwfTestFile file(version);
        // An empty sprite: its body is nothing but the two zero bytes of an end tag.
        file.AddTag(kTagDefineSprite, Sprite(1, 0, Actions({0, 0})));
        CSwfBuffer place;
        // 0x80 announces clip actions, which come last in the tag, after character and matrix.
        place.WriteU8(0x02 | 0x04 | 0x80);
        place.WriteU16(1);
        place.WriteU16(1);
        place.WriteIdentityMatrix();
        place.WriteU16(0);
        size_t flagBytes = version >= 6 ? 4 : 2;
        place.WriteBytes(release32.data(), flagBytes);   // all events
        place.WriteBytes(release32.data(), flagBytes);   // one record on release
        place.WriteU32(static_cast<uint32_t>(body.size()));
        place.WriteBytes(body.data(), body.size());
        // Flags of 0 end the list of handlers; they are as wide as the other flags of that
        // version.
        place.WriteBytes("\0\0\0\0", flagBytes);
        file.AddTag(kTagPlaceObject2, place);
        file.AddShowFrame();
        // A move keeps the object's handlers.
        file.AddTag(kTagPlaceObject2, Move(1, 60));
        file.AddShowFrame();

        std::unique_ptr<CMovieDesc> movie;
        ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk) << version;
        const CLayerDesc& layer = *MainScene(*movie).m_layers.at(0);
        ASSERT_EQ(layer.m_frames.size(), 2u);
        std::vector<uint8_t> expected = release32;
        // The form is the same for both versions: 4 bytes of flags, a 32-bit size of 2 and the
        // body, 10 bytes in all. The reserved field, the flags for all events and the end marker
        // are left out.
        expected.insert(expected.end(), {2, 0, 0, 0, 0x07, 0x00});
        for (const auto& frame : layer.m_frames) {
            const CPlaceDesc& p = frame.m_places.at(0);
            EXPECT_EQ(Bytes(p.m_actionBytes, p.m_actionSize), expected) << version;
        }
    }
}

TEST(SwfReaderTimeline, PlaceObject3SkipsWhatTheDescriptionDoesNotHold)
{
    CSwfTestFile file(10);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    CSwfBuffer place;
    // The fields these two bytes announce stand in one fixed order. The reader has to pass over
    // class name and ratio by their exact length, or the character id, the matrix and the instance
    // name behind them would be misread.
    place.WriteU8(0x02 | 0x04 | 0x08 | 0x10 | 0x20);
    place.WriteU8(0x01 | 0x02 | 0x04 | 0x08);   // filters, blend, cache, class name
    place.WriteU16(4);
    place.WriteString("flash.display.Sprite");
    place.WriteU16(1);
    CMatrixDesc m;
    m.m_scaleX = 2.0f;
    m.m_scaleY = -1.5f;
    m.m_rotateSkew0 = 0.25f;
    m.m_translateX = -40;
    m.m_translateY = 80;
    place.WriteMatrix(m);
    CColorXformDesc x;
    x.m_alphaMult = 0.5;
    x.m_redAdd = -20;
    place.WriteColorXform(x, true);
    place.WriteU16(0);        // ratio
    place.WriteString("clip1");
    place.WriteU8(1);
    // A glow filter holds 15 bytes: 4 of colour, 8 for the two blur sizes, 2 of strength and 1 of
    // flags and passes.
    place.WriteU8(2);         // glow
    const uint8_t glow[15] = {};
    place.WriteBytes(glow, 15);
    place.WriteU8(3);         // blend mode
    place.WriteU8(1);         // cache
    file.AddTag(kTagPlaceObject3, place);
    file.AddShowFrame();

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CPlaceDesc& p = MainScene(*movie).m_layers.at(0)->m_frames.at(0).m_places.at(0);
    EXPECT_EQ(p.m_characterId, 1);
    EXPECT_EQ(p.m_instanceName, "clip1");
    ASSERT_TRUE(p.m_matrix);
    EXPECT_FLOAT_EQ(p.m_matrix->m_scaleX, 2.0f);
    EXPECT_FLOAT_EQ(p.m_matrix->m_scaleY, -1.5f);
    EXPECT_FLOAT_EQ(p.m_matrix->m_rotateSkew0, 0.25f);
    EXPECT_EQ(p.m_matrix->m_translateX, -40);
    EXPECT_EQ(p.m_matrix->m_translateY, 80);
    // The length of the x axis after the transform: the root of 2 * 2 + 0.25 * 0.25, which is
    // about 2.016.
    EXPECT_NEAR(p.m_matrix->m_scaleFactorX, std::sqrt(4.0625), 1e-6);
    EXPECT_NEAR(p.m_matrix->m_angleY, 180.0, 1e-9);   // y axis mirrored, not skewed
    ASSERT_TRUE(p.m_colorXform);
    EXPECT_DOUBLE_EQ(p.m_colorXform->m_alphaMult, 0.5);
    EXPECT_DOUBLE_EQ(p.m_colorXform->m_redAdd, -20.0);
}

// A sprite without content keeps its frame count through a read and a
// write: scripts read it as _totalframes.
TEST(SwfReaderTimeline, AnEmptySpriteKeepsItsFrames)
{
    CSwfTestFile file(6);
    CSwfBuffer frames;
    // Three ShowFrame tags with nothing between them, in step with the count of 3 passed to Sprite
    // below.
    for (int i = 0; i < 3; ++i)
        frames.WriteTag(kTagShowFrame, CSwfBuffer());
    frames.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(1, 3, frames));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    file.AddShowFrame();
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const auto& sprite = CharacterAt<CSpriteDesc>(*movie, 0, kSpriteCharacter);
    // One layer is expected although the sprite uses no depth; it is there to carry the frame
    // count.
    ASSERT_EQ(sprite.m_layers.size(), 1u);
    EXPECT_EQ(sprite.m_layers[0]->m_frameCount, 3);

    const std::string path = TestSwfPath("empty-sprite");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.c_str(), nullptr), 1);
    const std::vector<CWrittenTag> tags = ReadWrittenFile(path).SpriteTags(1);
    // Counts ShowFrame tags in the written file itself, so frames lost in writing show up here
    // even when the description was right.
    EXPECT_EQ(std::count_if(tags.begin(), tags.end(), [](const CWrittenTag& t) { return t.m_code == kTagShowFrame; }), 3);
}
