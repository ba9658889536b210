#include "SwfTestFile.h"

#include "../writer/WriterFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "platform/ProgressWork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A file that uses most of the tags the reader parses.
CSwfTestFile RichFile()
{
    CSwfTestFile file(8);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    file.AddTag(kTagDefineBitsLossless2, LosslessBitmap(2, 5, 1, 1, 0, {255, 1, 2, 3}));
    CSwfBuffer edit;
    edit.WriteU16(3);
    edit.WriteRect(0, 100, 0, 100);
    edit.WriteU8(0x80);
    edit.WriteU8(0);
    edit.WriteString("v");
    edit.WriteString("text");
    file.AddTag(kTagDefineEditText, edit);
    CSwfBuffer sound;
    sound.WriteU16(4);
    sound.WriteU8(0x30);
    sound.WriteU32(2);
    sound.WriteU16(0x1234);
    file.AddTag(kTagDefineSound, sound);
    CSwfBuffer button;
    button.WriteU16(5);
    button.WriteU8(0);
    button.WriteU16(0);
    button.WriteU8(0x01);
    button.WriteU16(1);
    button.WriteU16(1);
    button.WriteIdentityMatrix();
    button.WriteColorXform(CColorXformDesc(), true);
    button.WriteU8(0);
    file.AddTag(kTagDefineButton2, button);
    CSwfBuffer clip;
    clip.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    clip.WriteTag(kTagShowFrame, CSwfBuffer());
    clip.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(6, 1, clip));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(6, 1, 0, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(5, 2, 0, 0));
    CSwfBuffer label;
    label.WriteString("a");
    file.AddTag(kTagFrameLabel, label);
    CSwfBuffer action;
    action.WriteU8(0x07);
    action.WriteU8(0);
    file.AddTag(kTagDoAction, action);
    file.AddShowFrame();
    return file;
}

SwfReadResult ReadBytes(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<CMovieDesc> movie;
    SwfReadResult result = ReadSwf(bytes, movie);
    EXPECT_EQ(result == kSwfReadOk, movie != nullptr);
    return result;
}

std::vector<uint8_t> FileWithTag(int code, const CSwfBuffer& body, int version = 8)
{
    CSwfTestFile file(version);
    file.AddTag(code, body, true);
    return file.Build();
}

std::string LastError()
{
    return GetLastMovieFileError();
}

// The characters that the rich file's tags define, in order: the first six
// tags define one each.
size_t CharactersBefore(size_t tagIndex)
{
    return std::min<size_t>(tagIndex, 6);
}

} // namespace

TEST(SwfReaderMalformed, CutFilesKeepTheTagsBeforeTheCut)
{
    CSwfTestFile file = RichFile();
    std::vector<uint8_t> plain = file.Build();
    ASSERT_EQ(ReadBytes(plain), kSwfReadOk);
    EXPECT_EQ(LastError(), "");
    const std::vector<size_t> offsets = file.TagOffsets();
    for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t offset = offsets[i];
        // Cut at the tag's start, and inside its header or body.
        for (size_t into : {0, 1, 3}) {
            if (into > 0 && (i + 1 == offsets.size() || offset + into >= offsets[i + 1]))
                continue;
            std::vector<uint8_t> cut(plain.begin(), plain.begin() + static_cast<long>(offset + into));
            std::unique_ptr<CMovieDesc> movie;
            SwfReadResult result = ReadSwf(cut, movie);
            const std::string where = std::to_string(offset) + "+" + std::to_string(into);
            if (i == 0) {
                EXPECT_EQ(result, kSwfReadFailed) << where;
                EXPECT_THAT(LastError(), testing::HasSubstr("not one tag of the movie can be read")) << where;
                continue;
            }
            ASSERT_EQ(result, kSwfReadOk) << where;
            EXPECT_EQ(movie->m_header->m_dictionary.size(), CharactersBefore(i)) << where;
            const std::string reason = into == 0 ? ": the movie ends without an End tag"
                                                 : ": the data ends inside a tag; the rest of the movie is lost";
            EXPECT_THAT(LastError(), testing::HasSubstr("at byte " + std::to_string(offset) + reason)) << where;
        }
    }
    for (size_t length = 0; length < offsets[0]; ++length) {
        std::vector<uint8_t> cut(plain.begin(), plain.begin() + static_cast<long>(length));
        EXPECT_EQ(ReadBytes(cut), length < 4 ? kSwfReadNotSwf : kSwfReadFailed) << length;
        EXPECT_EQ(LastError(), length < 4 ? "the file has no SWF signature" : "the file ends inside its header")
            << length;
    }

    // Every cut of the compressed form reads what came before it, or fails
    // with a reason.
    std::vector<uint8_t> packed = file.Build(true);
    ASSERT_EQ(ReadBytes(packed), kSwfReadOk);
    for (size_t length = 4; length < packed.size(); ++length) {
        std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(length));
        if (ReadBytes(cut) != kSwfReadOk) {
            EXPECT_NE(LastError(), "") << length;
        }
    }
}

TEST(SwfReaderMalformed, MalformedTagsAreLeftOutWithTheirReason)
{
    CSwfBuffer fills;
    fills.WriteU16(2);
    fills.WriteRect(0, 10, 0, 10);
    fills.WriteU8(0xFF);
    fills.WriteU16(0xFFFF);
    fills.WriteU8(0);
    CSwfBuffer lines;
    lines.WriteU16(2);
    lines.WriteRect(0, 10, 0, 10);
    lines.WriteU8(0);
    lines.WriteU8(0xFF);
    lines.WriteU16(0xFFFF);
    CSwfBuffer fillType;
    fillType.WriteU16(2);
    fillType.WriteRect(0, 10, 0, 10);
    fillType.WriteU8(1);
    fillType.WriteU8(0x77);
    fillType.WriteBytes("\0\0\0\0\0\0\0\0", 8);
    CSwfBuffer exports;
    exports.WriteU16(0xFFFF);
    exports.WriteU16(1);
    exports.WriteString("x");
    CSwfBuffer envelope;
    envelope.WriteU16(1);
    envelope.WriteU8(0x08);
    envelope.WriteU8(255);
    CSwfBuffer glyphs;
    glyphs.WriteU16(3);
    glyphs.WriteU8(0);
    glyphs.WriteU8(0);
    glyphs.WriteU8(0);
    glyphs.WriteU16(0xFFFF);
    glyphs.WriteU16(0);
    CSwfBuffer bigBitmap = LosslessBitmap(2, 5, 8191, 8191, 0, {0, 0});
    CSwfBuffer wideBitmap = LosslessBitmap(2, 5, 9000, 1, 0, {0, 0});
    CSwfBuffer emptyBitmap = LosslessBitmap(2, 5, 0, 0, 0, {});
    // Allowed in size, but more pixels than ten bytes of zlib data can hold.
    CSwfBuffer thinData = LosslessBitmap(2, 5, 4000, 4000, 0, {0, 0});
    CSwfBuffer alphaPastEnd;
    alphaPastEnd.WriteU16(2);
    alphaPastEnd.WriteU32(1000);
    alphaPastEnd.WriteU8(0xFF);
    CSwfBuffer badJpeg;
    badJpeg.WriteU16(2);
    badJpeg.WriteBytes("\xFF\xD8\xFF\xE0garbage", 11);
    CSwfBuffer actionChain;
    actionChain.WriteU16(2);
    actionChain.WriteU8(0);
    actionChain.WriteU16(3);
    actionChain.WriteU8(0);   // no records
    actionChain.WriteU16(200);
    actionChain.WriteU16(0);

    const struct { const char* name; int code; CSwfBuffer* body; const char* reason; } cases[] = {
        {"fill count", kTagDefineShape2, &fills, "a count is larger than the data can hold"},
        {"line count", kTagDefineShape3, &lines, "a count is larger than the data can hold"},
        {"fill type", kTagDefineShape2, &fillType, "unknown fill style type"},
        {"export count", kTagExportAssets, &exports, "a count is larger than the data can hold"},
        {"envelope count", kTagStartSound, &envelope, "a count is larger than the data can hold"},
        {"glyph count", kTagDefineFont2, &glyphs, "a count is larger than the data can hold"},
        {"bitmap area", kTagDefineBitsLossless, &bigBitmap, "the bitmap is empty or larger than players show"},
        {"bitmap width", kTagDefineBitsLossless, &wideBitmap, "the bitmap is empty or larger than players show"},
        {"empty bitmap", kTagDefineBitsLossless, &emptyBitmap, "the bitmap is empty or larger than players show"},
        {"bitmap data", kTagDefineBitsLossless, &thinData, "the pixel data is damaged or short"},
        {"JPEG length", kTagDefineBitsJpeg3, &alphaPastEnd, "the data ends inside a field"},
        {"JPEG data", kTagDefineBitsJpeg2, &badJpeg, "the image cannot be decoded"},
        {"button action size", kTagDefineButton2, &actionChain, "the data ends inside a field"},
    };
    for (const auto& c : cases) {
        // A good shape, the bad tag, and a frame that shows the shape.
        CSwfTestFile file(8);
        file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
        file.AddTag(c.code, *c.body, true);
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
        file.AddShowFrame();
        std::unique_ptr<CMovieDesc> movie;
        ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk) << c.name;
        EXPECT_EQ(LastError(), "tag " + std::to_string(c.code) + " at byte " + std::to_string(file.TagOffsets()[1])
                                   + ": " + c.reason)
            << c.name;
        ASSERT_EQ(movie->m_header->m_dictionary.size(), 1u) << c.name;
        EXPECT_EQ(MainScene(*movie).m_layers.at(0)->m_frames.at(0).m_places.at(0).m_characterId, 1) << c.name;

        // Without the good tags nothing is left to read.
        EXPECT_EQ(ReadBytes(FileWithTag(c.code, *c.body)), kSwfReadFailed) << c.name;
        EXPECT_THAT(LastError(), testing::HasSubstr(c.reason)) << c.name;
    }
}

TEST(SwfReaderMalformed, ATagPastTheEndOfASpriteEndsTheSprite)
{
    CSwfBuffer tags;
    tags.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    tags.WriteTag(kTagShowFrame, CSwfBuffer());
    tags.WriteU16((kTagShowFrame << 6) | 0x3F);
    tags.WriteU32(100);
    CSwfTestFile file(8);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    file.AddTag(kTagDefineSprite, Sprite(2, 2, tags), true);
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const auto& sprite = CharacterAt<CSpriteDesc>(*movie, 1, kSpriteCharacter);
    ASSERT_EQ(sprite.m_layers.size(), 1u);
    EXPECT_EQ(sprite.m_layers[0]->m_frames.size(), 1u);
    // The sprite's tags start after its tag header (6 bytes), id and count.
    const size_t inner = file.TagOffsets()[1] + 6 + 4 + PlaceCharacter(1, 1, 0, 0).Size() + 2 + 2;
    EXPECT_EQ(LastError(), "at byte " + std::to_string(inner) + ": the data ends inside a tag; the rest of the sprite is lost");
}

TEST(SwfReaderMalformed, BadCompressedDataFails)
{
    std::vector<uint8_t> packed = RichFile().Build(true);
    std::vector<uint8_t> garbage = packed;
    for (size_t i = 10; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 37);
    EXPECT_EQ(ReadBytes(garbage), kSwfReadFailed);

    CSwfBuffer lossless;
    lossless.WriteU16(1);
    lossless.WriteU8(5);
    lossless.WriteU16(2);
    lossless.WriteU16(2);
    lossless.WriteBytes("\x78\x9C\xFF\xFF\xFF\xFF", 6);
    EXPECT_EQ(ReadBytes(FileWithTag(kTagDefineBitsLossless, lossless)), kSwfReadFailed);

    CSwfBuffer badJpeg;
    badJpeg.WriteU16(1);
    badJpeg.WriteBytes("\xFF\xD8\xFF\xE0garbage", 11);
    EXPECT_EQ(ReadBytes(FileWithTag(kTagDefineBitsJpeg2, badJpeg)), kSwfReadFailed);
}

TEST(SwfReaderMalformed, SignaturesAndHeaders)
{
    const struct { std::string bytes; SwfReadResult result; } cases[] = {
        {"", kSwfReadNotSwf},
        {"GIF89a\x01\x00\x01\x00", kSwfReadNotSwf},
        {std::string("FWS\x00\x10\x00\x00\x00", 8), kSwfReadNotSwf},
        {std::string("ZWS\x0D\x10\x00\x00\x00", 8), kSwfReadFailed},
        {std::string("FWS\x06\x10\x00", 6), kSwfReadFailed},
        {std::string("FWS\x06\x08\x00\x00\x00", 8), kSwfReadFailed},
        {std::string("CWS\x06\x08\x00\x00\x00", 8), kSwfReadFailed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBytes(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())), c.result) << c.bytes.size();

    // A wrong file length in a plain header does not matter; in a compressed
    // one it bounds the inflated data.
    std::vector<uint8_t> plain = RichFile().Build();
    plain[4] = 9;
    plain[5] = plain[6] = plain[7] = 0;
    EXPECT_EQ(ReadBytes(plain), kSwfReadOk);
    std::vector<uint8_t> packed = RichFile().Build(true);
    packed[4] = 40;
    packed[5] = packed[6] = packed[7] = 0;
    EXPECT_EQ(ReadBytes(packed), kSwfReadFailed);
    packed[7] = 0xFF;   // far more than the data can hold
    EXPECT_EQ(ReadBytes(packed), kSwfReadOk);
}

// Files refused before their body is read give their own reason, never
// the reasons of an earlier call on the thread.
TEST(SwfReaderMalformed, FilesRefusedBeforeTheirBodyGiveTheirReason)
{
    const std::string folder = TestSwfPath("refused");
    std::filesystem::create_directories(folder);
    const struct { const char* name; std::string bytes; const char* reason; } cases[] = {
        {"missing.swf", {}, "cannot be opened"},
        {"", {}, "not a file"},   // the folder itself
        {"lzma.swf", std::string("ZWS\x0D\x10\x00\x00\x00", 8), "compressed with LZMA"},
        {"gif.swf", "GIF89a\x01\x00\x01\x00", "no SWF signature"},
        {"empty.swf", "", "no SWF signature"},
        {"short.swf", std::string("FWS\x06\x10\x00", 6), "ends inside its header"},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/" + c.name;
        if (std::string(c.name) != "missing.swf" && *c.name)
            std::ofstream(path, std::ios::binary) << c.bytes;
        // An earlier failure leaves reasons of its own.
        CSwfBuffer badJpeg;
        badJpeg.WriteU16(1);
        badJpeg.WriteBytes("\xFF\xD8\xFF\xE0garbage", 11);
        ASSERT_EQ(ReadBytes(FileWithTag(kTagDefineBitsJpeg2, badJpeg)), kSwfReadFailed);
        ASSERT_NE(LastError(), "");
        CMovieDesc* movie = nullptr;
        EXPECT_NE(ReadMovieFile(&movie, path.c_str(), nullptr), kSwfReadOk) << c.name;
        EXPECT_EQ(movie, nullptr);
        EXPECT_THAT(LastError(), testing::HasSubstr(c.reason)) << c.name;
        EXPECT_THAT(LastError(), testing::Not(testing::HasSubstr("tag 21"))) << c.name;
    }
}

TEST(SwfReaderMalformed, TagsCutShortTheWayRealFilesAreStillRead)
{
    CSwfBuffer spriteTags;
    spriteTags.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    spriteTags.WriteTag(kTagShowFrame, CSwfBuffer());   // no End tag
    CSwfBuffer button;
    button.WriteU16(3);
    button.WriteU8(0);
    button.WriteU16(0);
    button.WriteU8(0x01);
    button.WriteU16(1);
    button.WriteU16(1);
    button.WriteIdentityMatrix();
    button.WriteColorXform(CColorXformDesc(), true);    // no closing zero
    CSwfBuffer text;
    text.WriteU16(4);
    text.WriteRect(0, 10, 0, 10);
    text.WriteIdentityMatrix();
    text.WriteU8(1);
    text.WriteU8(1);                                     // no records, no closing zero
    CSwfBuffer actions;
    actions.WriteU8(0x07);                               // no ActionEnd

    auto movie = ReadTagFile(6, {{kTagDefineShape3, SquareShape(1, 100, 0, 0, 0, 255)},
                                 {kTagDefineSprite, Sprite(2, 1, spriteTags)},
                                 {kTagDefineButton2, button},
                                 {kTagDefineText, text},
                                 {kTagDoAction, actions}});
    ASSERT_TRUE(movie);
    const auto& dictionary = movie->m_header->m_dictionary;
    ASSERT_EQ(dictionary.size(), 4u);
    EXPECT_EQ(CharacterAt<CSpriteDesc>(*movie, 1, kSpriteCharacter).m_layers.size(), 1u);
    EXPECT_EQ(CharacterAt<CButtonDesc>(*movie, 2, kButtonCharacter).m_records.size(), 1u);
    EXPECT_TRUE(CharacterAt<CTextDesc>(*movie, 3, kTextCharacter).m_paragraphs.empty());
    const CFrameDesc& frame = MainScene(*movie).m_layers.at(0)->m_frames.at(0);
    ASSERT_EQ(frame.m_actionSize, 2);
    EXPECT_EQ(frame.m_actionBytes[1], 0);
}

namespace {

// Writes what the reader made; the import road writes every description it
// reads.
void ExpectWritable(CMovieDesc& movie, const std::string& what)
{
    const std::string path = TestSwfPath("again.swf");
    ASSERT_EQ(WriteMovieFile(&movie, path.c_str(), nullptr), 1) << what << ": " << GetLastMovieFileError();
    CMovieDesc* again = nullptr;
    ASSERT_EQ(ReadMovieFile(&again, path.c_str(), nullptr), 1) << what << ": " << GetLastMovieFileError();
    delete again;
}

} // namespace

TEST(SwfReaderMalformed, WhatTheReaderMakesTheWriterWrites)
{
    CSwfBuffer overrun;                   // a push whose length runs past the tag
    overrun.WriteU8(0x07);
    overrun.WriteU8(0x96);
    overrun.WriteU16(40);
    overrun.WriteU8(0);
    CSwfBuffer button;                    // a first record whose action runs past it
    button.WriteU16(3);
    button.WriteU8(0);
    button.WriteU16(7);                   // action offset
    button.WriteU8(0x01);
    button.WriteU16(1);
    button.WriteU16(1);
    button.WriteIdentityMatrix();
    button.WriteColorXform(CColorXformDesc(), true);
    button.WriteU8(0);
    button.WriteU16(7);                   // record size: header and three bytes
    button.WriteU16(0x0008);
    button.WriteBytes("\x96\x20\x00", 3);
    button.WriteU16(0);                   // last record
    button.WriteU16(0x0004);
    button.WriteU8(0x07);
    CSwfBuffer keyPress;                  // a key-press handler without its key code
    keyPress.WriteU8(0x86 | 0x80);
    keyPress.WriteU16(1);
    keyPress.WriteU16(1);
    keyPress.WriteIdentityMatrix();
    keyPress.WriteU16(0);
    keyPress.WriteU32(0x00020001);
    keyPress.WriteU32(0x00020000);
    keyPress.WriteU32(0);
    keyPress.WriteU32(0x00000001);        // a load handler that stays
    keyPress.WriteU32(1);
    keyPress.WriteU8(0);
    keyPress.WriteU32(0);
    CSwfBuffer bitmapFill;                // the fill of a bitmap never defined
    bitmapFill.WriteU8(0x41);
    bitmapFill.WriteU16(9);
    bitmapFill.WriteIdentityMatrix();
    CSwfBuffer laterCharacter;            // a sprite placing a character defined after it
    laterCharacter.WriteTag(kTagPlaceObject2, PlaceCharacter(5, 1, 0, 0));
    laterCharacter.WriteTag(kTagShowFrame, CSwfBuffer());
    laterCharacter.WriteU16(0);

    CSwfBuffer fontInfo;                  // a font no system has
    fontInfo.WriteU16(7);
    fontInfo.WriteU8(5);
    fontInfo.WriteBytes("Nowhr", 5);
    fontInfo.WriteU8(0);
    fontInfo.WriteU8('X');
    CSwfBuffer text;
    text.WriteU16(8);
    text.WriteRect(0, 6000, 0, 600);
    text.WriteIdentityMatrix();
    text.WriteU8(1);
    text.WriteU8(16);
    SquareGlyphRecord(text, 7, nullptr, 0);
    text.WriteU8(0);

    CSwfBuffer sound;                     // placed below, as no player would
    sound.WriteU16(6);
    sound.WriteU8(0x30);
    sound.WriteU32(2);
    sound.WriteU16(0x1234);

    const struct { const char* name; std::vector<std::pair<int, CSwfBuffer>> tags; } cases[] = {
        {"placement of a sound", {{kTagDefineSound, sound}, {kTagPlaceObject2, PlaceCharacter(6, 5, 0, 0)}}},
        {"static text in a missing font", {{kTagDefineFont, SquareGlyphFont(7)}, {kTagDefineFontInfo, fontInfo},
                                           {kTagDefineText, text}, {kTagPlaceObject2, PlaceCharacter(8, 4, 0, 0)}}},
        {"frame action past the tag", {{kTagDoAction, overrun}}},
        {"button action past its record", {{kTagDefineButton2, button}}},
        {"key press without a key code", {{kTagPlaceObject2, keyPress}}},
        {"fill of a missing bitmap", {{kTagDefineShape3, SquareShape(2, 100, bitmapFill)},
                                      {kTagPlaceObject2, PlaceCharacter(2, 2, 0, 0)}}},
        {"character defined after its sprite", {{kTagDefineSprite, Sprite(4, 1, laterCharacter)},
                                                {kTagDefineShape3, SquareShape(5, 100, 0, 0, 0, 255)},
                                                {kTagPlaceObject2, PlaceCharacter(4, 3, 0, 0)}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, CSwfBuffer>> tags = {{kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255)}};
        tags.insert(tags.end(), c.tags.begin(), c.tags.end());
        tags.emplace_back(kTagShowFrame, CSwfBuffer());
        std::unique_ptr<CMovieDesc> movie = ReadTagFile(7, tags);
        ASSERT_TRUE(movie) << c.name;
        ExpectWritable(*movie, c.name);
    }
}

TEST(SwfReaderMalformed, EveryReadableChangeOfAFileWritesBack)
{
    const std::vector<uint8_t> plain = RichFile().Build();
    size_t changes = 0, accepted = 0;
    for (size_t at = 8; at < plain.size(); ++at) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), static_cast<uint8_t>(plain[at] ^ 0x55)}) {
            std::vector<uint8_t> changed = plain;
            changed[at] = value;
            ++changes;
            std::unique_ptr<CMovieDesc> movie;
            if (ReadSwf(changed, movie) == kSwfReadOk) {
                ++accepted;
                ExpectWritable(*movie, "byte " + std::to_string(at) + " = " + std::to_string(value));
            }
        }
    }
    // The reader keeps what it can of a damaged file, so most changes are
    // read; a reader that refused them all would leave nothing checked.
    EXPECT_GT(accepted, changes / 2) << accepted << " of " << changes << " changed files read";
}

TEST(SwfReaderMalformed, ReasonsReachTheWorksLog)
{
    std::vector<uint8_t> cut = RichFile().Build();
    cut.resize(cut.size() - 3);
    CProgressWork readWork(nullptr, nullptr, 0, 100, TRUE);
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadMovieBytes(cut.data(), cut.size(), &readWork, movie), kSwfReadOk);
    EXPECT_THAT(readWork.GetStatusLog().Str(), testing::HasSubstr("the data ends inside a tag"));

    // The writer's reason too: a placement of a character the dictionary
    // lacks, in layers that stand in for the tags as read.
    movie->m_scenes[0]->m_asRead.reset();
    movie->m_scenes[0]->m_layers[0]->m_frames[0].m_places[0].m_characterId = 999;
    CProgressWork writeWork(nullptr, nullptr, 0, 100, TRUE);
    const std::string path = TestSwfPath("refused.swf");
    EXPECT_EQ(WriteMovieFile(movie.get(), path.c_str(), &writeWork), -1);
    EXPECT_THAT(writeWork.GetStatusLog().Str(), testing::HasSubstr("character 999, which is not in the dictionary"));
    EXPECT_THAT(GetLastMovieFileError(), testing::HasSubstr("character 999"));
}

TEST(SwfReaderMalformed, AFileBrokenThroughoutGivesABoundedList)
{
    CSwfTestFile file(8);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 255, 0, 0, 255));
    CSwfBuffer broken;
    broken.WriteU16(2);   // a shape tag that ends after its id
    for (int i = 0; i < 300; ++i)
        file.AddTag(kTagDefineShape3, broken);
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const std::string reasons = LastError();
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), '\n'), 100);
    EXPECT_TRUE(reasons.ends_with("(further reasons left out)")) << reasons.substr(reasons.size() - 80);
}

TEST(SwfReaderMalformed, AStreamSoundThatAFullDictionaryCannotHoldIsLeftOut)
{
    // Buttons without records are the shortest characters; they fill every
    // id the description has, and the stream sound comes last.
    CSwfTestFile file(6);
    for (int id = 1; id <= 0xFFFF; ++id) {
        CSwfBuffer button;
        button.WriteU16(static_cast<uint16_t>(id));
        file.AddTag(kTagDefineButton, button);
    }
    CSwfBuffer head;
    head.WriteU8(0x0F);
    head.WriteU8(0x3F);   // uncompressed 16-bit stereo samples
    head.WriteU16(1);
    file.AddTag(kTagSoundStreamHead2, head);
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    CSwfBuffer block;
    block.WriteU32(0);
    file.AddTag(kTagSoundStreamBlock, block);
    file.AddShowFrame();

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(true), movie), kSwfReadOk);
    EXPECT_EQ(LastError(), "tag 19 at byte " + std::to_string(file.TagOffsets()[0x10001])
                               + ": the movie has more characters than a description can hold");
    EXPECT_EQ(movie->m_header->m_dictionary.size(), 0xFFFFu);
    const CSpriteDesc& scene = MainScene(*movie);
    for (const auto& layer : scene.m_layers)
        for (const CFrameDesc& frame : layer->m_frames)
            EXPECT_TRUE(!frame.m_sound || frame.m_sound->m_soundId == 0);
    EXPECT_EQ(scene.m_layers.at(0)->m_frames.at(0).m_places.at(0).m_characterId, 1);
}
