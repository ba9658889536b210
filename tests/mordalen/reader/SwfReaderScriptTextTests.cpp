// The script texts of small movies read from files, as the import makes
// them: frame scripts that share one constant pool across frames and across
// the blocks of a frame, clip and button handlers, init actions that come
// before their sprite, a sprite's own frames, actions without ActionEnd,
// Latin-1 strings of SWF 5, plain and compressed files. The texts are fixed:
// a faster read must not change a character of them.

#include "SwfTestFile.h"

#include "../decompiler/ActionAssembler.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/decompiler/Decompiler.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// The payload is the push type 8, a constant named by a one-byte index, so this reaches the pool's
// entries 0 to 255. The index means nothing until a pool has been declared.
ActionBytes PushConstant(uint8_t index)
{
    return Record(ActPush, {8, index});
}

// The count is 16 bits, low byte first, with the high byte fixed at 0, so a pool here can hold at
// most 255 strings. Their order sets the indexes that PushConstant uses: the first text is 0.
ActionBytes ConstantPool(std::initializer_list<const char*> texts)
{
    ActionBytes payload{static_cast<uint8_t>(texts.size()), 0};
    for (const char* text : texts) {
        ActionBytes s = Str(text);
        payload.insert(payload.end(), s.begin(), s.end());
    }
    return Record(ActConstantPool, payload);
}

// Wraps assembled action bytes as a tag body, since AddTag and WriteTag are given buffers here.
CSwfBuffer Buffer(const ActionBytes& bytes)
{
    CSwfBuffer out;
    out.WriteBytes(bytes.data(), bytes.size());
    return out;
}

// A PlaceObject2 of the character at the depth with one SWF 6 clip handler.
CSwfBuffer PlaceWithHandler(uint16_t id, uint16_t depth, uint32_t events, const ActionBytes& actions)
{
    CSwfBuffer place;
    // The flags announce a character id, a matrix and clip actions. The fields below must follow
    // in this order, and each flag stands for one of them.
    place.WriteU8(0x02 | 0x04 | 0x80);
    place.WriteU16(depth);
    place.WriteU16(id);
    place.WriteIdentityMatrix();
    // A reserved field that precedes the event flags.
    place.WriteU16(0);
    // Event flags are 32 bits wide from SWF 6 on and 16 bits before, so this body suits only
    // movies of version 6 or later. With a single handler, the union of all events equals the
    // handler's own flags.
    place.WriteU32(events);   // all events
    place.WriteU32(events);
    // The byte length of the actions lets a reader find the next handler; the zero event flags
    // after them close the list.
    place.WriteU32(static_cast<uint32_t>(actions.size()));
    place.WriteBytes(actions.data(), actions.size());
    place.WriteU32(0);
    return place;
}

// A DefineButton2 that shows the character and runs the actions on release.
CSwfBuffer ReleaseButton(uint16_t id, uint16_t character, const ActionBytes& actions)
{
    CSwfBuffer records;
    // Shows the character in all four button states: up, over, down and hit test.
    records.WriteU8(0x01 | 0x02 | 0x04 | 0x08);
    records.WriteU16(character);
    records.WriteU16(1);
    records.WriteIdentityMatrix();
    // DefineButton2 records carry a colour transform with alpha after the matrix.
    records.WriteColorXform(CColorXformDesc(), true);
    // A zero byte where the next record's state flags would be ends the record list.
    records.WriteU8(0);
    CSwfBuffer button;
    button.WriteU16(id);
    button.WriteU8(0);
    // The offset to the actions counts from the start of this very field, so it takes in the
    // field's own 2 bytes as well as the records.
    button.WriteU16(static_cast<uint16_t>(records.Size() + 2));
    button.Append(records);
    button.WriteU16(0);        // the last condition
    button.WriteU16(0x0008);   // release
    button.WriteBytes(actions.data(), actions.size());
    return button;
}

// Every script text of the movie, labelled, in the dictionary's order and
// then the scenes'.
void AppendTimelineTexts(const CSpriteDesc& sprite, const std::string& owner, std::string& out)
{
    for (size_t l = 0; l < sprite.m_layers.size(); ++l) {
        for (const CFrameDesc& frame : sprite.m_layers[l]->m_frames) {
            // The layer is counted from 0 in this label, while the frame shows the number stored
            // in the description.
            const std::string at = owner + " layer " + std::to_string(l) + " frame " + std::to_string(frame.m_frameNumber);
            if (!frame.m_actionText.IsEmpty())
                out += at + ":\n" + frame.m_actionText.Str();
            // The frame's whole text comes first and then each block's text again on its own, so
            // that a wrong split between blocks shows up even when the joined text is right. A
            // block gets its label even if its text is empty.
            for (size_t b = 0; b < frame.m_actionBlocks.size(); ++b)
                out += at + " block " + std::to_string(b) + ":\n" + frame.m_actionBlocks[b].m_actionText.Str();
            for (const CPlaceDesc& place : frame.m_places)
                if (!place.m_actionText.IsEmpty())
                    out += at + " depth " + std::to_string(place.m_depth) + ":\n" + place.m_actionText.Str();
        }
    }
}

// Gathers the texts that FillActionTexts has put into the description into one string, so that a
// single comparison covers content, place and order.
std::string ScriptTexts(const CMovieDesc& movie)
{
    std::string out;
    const auto& dictionary = movie.m_header->m_dictionary;
    for (size_t i = 0; i < dictionary.size(); ++i) {
        // The label is the position in the dictionary plus one, not the id the movie file gave the
        // character.
        const std::string owner = "character " + std::to_string(i + 1);
        // The kind decides which derived description the entry is, so it must be tested before the
        // static cast. Characters of other kinds add nothing.
        if (dictionary[i]->m_kind == kSpriteCharacter) {
            const auto& sprite = static_cast<const CSpriteDesc&>(*dictionary[i]);
            if (!sprite.m_initActionText.IsEmpty())
                out += owner + " init:\n" + sprite.m_initActionText.Str();
            AppendTimelineTexts(sprite, owner, out);
        } else if (dictionary[i]->m_kind == kButtonCharacter) {
            out += owner + ":\n" + static_cast<const CButtonDesc&>(*dictionary[i]).m_actionText.Str();
        }
    }
    // All scenes share one label, and their layers and frames tell the texts apart.
    for (const auto& scene : movie.m_scenes)
        AppendTimelineTexts(*scene, "scene", out);
    return out;
}

// A movie as another tool writes it: one constant pool in the first frame
// that later scripts use, two action blocks around a placement.
CSwfTestFile PooledFrames()
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    // The pool gives _root 0, score 1, hits 2 and go 3. Pushing 0, reading the variable, then
    // pushing 1 and the value 0 makes "_root.score = 0"; constant 2 with the value 1 makes "hits =
    // 1".
    file.AddTag(kTagDoAction, Buffer(Join({ConstantPool({"_root", "score", "hits", "go"}), PushConstant(0),
                                           Op(ActGetVariable), PushConstant(1), PushInt(0), Op(ActSetMember),
                                           PushConstant(2), PushInt(1), Op(ActSetVariable), Op(ActEnd)})));
    // Event bit 0x02 is enterFrame. The handler pushes its string inline and does not depend on
    // the frame's pool.
    file.AddTag(kTagPlaceObject2, PlaceWithHandler(1, 1, 0x02,
                                                   Join({PushString("hits"), Op(ActGetVariable), Op(ActTrace),
                                                         Op(ActEnd)})));
    // This second block declares no pool: constant 3 is "go" only if the first block's pool is
    // still in force.
    file.AddTag(kTagDoAction, Buffer(Join({PushConstant(3), Op(ActTrace), Op(ActEnd)})));
    file.AddShowFrame();
    // The pool must also last into the next frame, where constant 1 is still "score". The
    // condition is negated and jumps over play, so the text has to turn it back into "if (score >
    // 10)" around play.
    file.AddTag(kTagDoAction, Buffer(CActionAssembler()
                                         .Add(Join({PushConstant(1), Op(ActGetVariable), PushInt(10),
                                                    Op(ActGreater), Op(ActNot)}))
                                         .BranchTo(ActIf, "skip")
                                         .Add(Op(ActPlay))
                                         .Label("skip")
                                         .Add(Join({Op(ActStop), Op(ActEnd)}))
                                         .Finish()));
    file.AddShowFrame();
    // The record has a 2-byte payload holding frame 4 counted from 0, which the text shows as
    // gotoAndStop(5).
    file.AddTag(kTagDoAction, Buffer({ActGotoFrame, 0x02, 0x00, 0x04, 0x00}));   // no ActionEnd
    file.AddShowFrame();
    return file;
}

// Init actions before their sprite, the sprite's own frames, a button and
// a function.
CSwfTestFile ClipsAndButtons()
{
    CSwfTestFile file(7);
    CSwfBuffer init;
    // The actions are preceded by the id of the sprite they belong to, which is defined only two
    // tags later.
    init.WriteU16(2);
    init.Append(Buffer(Join({PushString("ready"), PushInt(1), Op(ActSetVariable), Op(ActEnd)})));
    file.AddTag(kTagDoInitAction, init);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 0, 0, 255, 255));
    CSwfBuffer spriteTags;
    // Pushes the name, then the value of n plus one, and stores it; the text shortens this to
    // "n++".
    spriteTags.WriteTag(kTagDoAction, Buffer(Join({PushString("n"), PushString("n"), Op(ActGetVariable),
                                                   Op(ActIncrement), Op(ActSetVariable), Op(ActEnd)})));
    spriteTags.WriteTag(kTagShowFrame, CSwfBuffer());
    spriteTags.WriteTag(kTagDoAction, Buffer({ActStop, ActEnd}));
    spriteTags.WriteTag(kTagShowFrame, CSwfBuffer());
    // A zero tag header is the End tag that closes the sprite's own tag list.
    spriteTags.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(2, 2, spriteTags));
    CSwfBuffer exports;
    // One export: character 2 under the name "ball". The name does not appear in the expected
    // texts.
    exports.WriteU16(1);
    exports.WriteU16(2);
    exports.WriteString("ball");
    file.AddTag(kTagExportAssets, exports);
    file.AddTag(kTagDefineButton2,
                ReleaseButton(3, 1, Join({Record(ActGetURL, Join({Str("http://example.com/"), Str("_blank")})),
                                          Op(ActEnd)})));
    // The sprite goes to depth 1 and the button to depth 2. Each takes a layer in the expected
    // texts, which leaves layer 2 for the frame script.
    file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 1, 0, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(3, 2, 200, 0));
    const ActionBytes body = Join({PushString("a"), Op(ActGetVariable), PushString("b"), Op(ActGetVariable),
                                   Op(ActAdd2), Op(ActReturn)});
    // The record holds the name, a 16-bit parameter count, the parameter names and the body's
    // length in bytes. The body itself follows the record and is not part of its payload, so the
    // two must be written next to each other.
    const ActionBytes define = Record(ActDefineFunction,
                                      Join({Str("sum"), {2, 0}, Str("a"), Str("b"),
                                            {static_cast<uint8_t>(body.size()), 0}}));
    // Arguments are pushed last one first, then their count and the function's name, so pushing 2
    // and then 1 reads as sum(1, 2).
    file.AddTag(kTagDoAction, Buffer(Join({define, body, PushInt(2), PushInt(1), PushInt(2), PushString("sum"),
                                           Op(ActCallFunction), Op(ActTrace), Op(ActEnd)})));
    file.AddShowFrame();
    return file;
}

// SWF 5: Latin-1 strings and a loop.
CSwfTestFile Latin1Loop()
{
    CSwfTestFile file(5);
    // Byte E9 is an e with an acute accent in Latin-1, and the expected text holds it as the UTF-8
    // bytes C3 A9. The loop tests at the top, leaves when i is not below 3 and jumps back after
    // the increment, which must come out as a while.
    file.AddTag(kTagDoAction, Buffer(CActionAssembler()
                                         .Add(Join({PushString("caf\xE9"), Op(ActTrace), PushString("i"), PushInt(0),
                                                    Op(ActSetVariable)}))
                                         .Label("top")
                                         .Add(Join({PushString("i"), Op(ActGetVariable), PushInt(3), Op(ActLess2),
                                                    Op(ActNot)}))
                                         .BranchTo(ActIf, "end")
                                         .Add(Join({PushString("i"), PushString("i"), Op(ActGetVariable),
                                                    Op(ActIncrement), Op(ActSetVariable)}))
                                         .BranchTo(ActJump, "top")
                                         .Label("end")
                                         .Add(Op(ActEnd))
                                         .Finish()));
    file.AddShowFrame();
    return file;
}

// Goes through a real file on disk. The name has to differ between cases, or one movie would
// overwrite another in the same folder.
std::string ReadTexts(const std::vector<uint8_t>& bytes, const std::string& name)
{
    const std::string path = MakeTestFolder() + "/" + name + ".swf";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the read opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    CMovieDesc* read = nullptr;
    // An EXPECT is used since the ASSERT macros cannot return from a function with a result.
    EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), kSwfReadOk) << name << ": " << GetLastMovieFileError();
    std::unique_ptr<CMovieDesc> movie(read);
    // After a failed read the empty result makes the caller's comparison fail too, without
    // touching a null description.
    if (!movie)
        return {};
    // Must run before ScriptTexts, which only collects the finished texts.
    FillActionTexts(*movie);
    return ScriptTexts(*movie);
}

} // namespace

TEST(SwfReaderScriptTexts, SmallMoviesKeepTheirTexts)
{
    // Scripts of a scene frame land in the layer after those of the placed characters: layer 1
    // after one placement, layer 2 after two, layer 0 with none.
    const struct
    {
        const char* name;
        CSwfTestFile file;
        const char* texts;
    } cases[] = {
        {"pooled", PooledFrames(),
         "scene layer 0 frame 1 depth 1:\n"
         "onClipEvent (enterFrame) {\n"
         "    trace(hits);\n"
         "}\n"
         "scene layer 1 frame 1:\n"
         "_root.score = 0;\n"
         "hits = 1;\n"
         "trace(\"go\");\n"
         "scene layer 1 frame 1 block 0:\n"
         "_root.score = 0;\n"
         "hits = 1;\n"
         "scene layer 1 frame 1 block 1:\n"
         "trace(\"go\");\n"
         "scene layer 1 frame 2:\n"
         "if (score > 10) {\n"
         "    play();\n"
         "}\n"
         "stop();\n"
         "scene layer 1 frame 3:\n"
         "gotoAndStop(5);\n"},
        {"clips", ClipsAndButtons(),
         "character 2 init:\n"
         "ready = 1;\n"
         "character 2 layer 0 frame 1:\n"
         "n++;\n"
         "character 2 layer 0 frame 2:\n"
         "stop();\n"
         "character 3:\n"
         "on (release) {\n"
         "    getURL(\"http://example.com/\", \"_blank\");\n"
         "}\n"
         "scene layer 2 frame 1:\n"
         "function sum(a, b) {\n"
         "    return a + b;\n"
         "}\n"
         "trace(sum(1, 2));\n"},
        {"latin1", Latin1Loop(),
         "scene layer 0 frame 1:\n"
         "trace(\"caf\xC3\xA9\");\n"
         "i = 0;\n"
         "while (i < 3) {\n"
         "    i++;\n"
         "}\n"},
    };
    for (const auto& c : cases) {
        // Both forms are compared with the same text, so compression must make no difference to
        // the result.
        for (bool compressed : {false, true}) {
            const std::string name = std::string(c.name) + (compressed ? "-compressed" : "");
            EXPECT_EQ(ReadTexts(c.file.Build(compressed), name), c.texts) << name;
        }
    }
}
