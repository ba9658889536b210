#include "SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <gtest/gtest.h>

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

} // namespace

TEST(SwfReaderMalformed, EveryCutOfAFileFailsCleanly)
{
    CSwfTestFile file = RichFile();
    std::vector<uint8_t> plain = file.Build();
    ASSERT_EQ(ReadBytes(plain), kSwfReadOk);
    for (size_t offset : file.TagOffsets()) {
        std::vector<uint8_t> cut(plain.begin(), plain.begin() + static_cast<long>(offset));
        EXPECT_EQ(ReadBytes(cut), kSwfReadFailed) << offset;
    }
    for (size_t length = 0; length < plain.size(); ++length) {
        std::vector<uint8_t> cut(plain.begin(), plain.begin() + static_cast<long>(length));
        EXPECT_EQ(ReadBytes(cut), length < 4 ? kSwfReadNotSwf : kSwfReadFailed) << length;
    }
    std::vector<uint8_t> packed = file.Build(true);
    ASSERT_EQ(ReadBytes(packed), kSwfReadOk);
    for (size_t length = 0; length < packed.size(); ++length) {
        std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(length));
        SwfReadResult result = ReadBytes(cut);
        // Without the checksum and the last block's closing bits the data
        // itself is complete.
        if (length + 8 >= packed.size() && result == kSwfReadOk)
            continue;
        EXPECT_EQ(result, length < 4 ? kSwfReadNotSwf : kSwfReadFailed) << length;
    }
}

TEST(SwfReaderMalformed, LengthsPastTheEndAndHugeCountsFail)
{
    CSwfBuffer fills;
    fills.WriteU16(1);
    fills.WriteRect(0, 10, 0, 10);
    fills.WriteU8(0xFF);
    fills.WriteU16(0xFFFF);
    fills.WriteU8(0);
    CSwfBuffer lines;
    lines.WriteU16(1);
    lines.WriteRect(0, 10, 0, 10);
    lines.WriteU8(0);
    lines.WriteU8(0xFF);
    lines.WriteU16(0xFFFF);
    CSwfBuffer exports;
    exports.WriteU16(0xFFFF);
    exports.WriteU16(1);
    exports.WriteString("x");
    CSwfBuffer envelope;
    envelope.WriteU16(1);
    envelope.WriteU8(0x08);
    envelope.WriteU8(255);
    CSwfBuffer glyphs;
    glyphs.WriteU16(1);
    glyphs.WriteU8(0);
    glyphs.WriteU8(0);
    glyphs.WriteU8(0);
    glyphs.WriteU16(0xFFFF);
    glyphs.WriteU16(0);
    CSwfBuffer bigBitmap = LosslessBitmap(1, 5, 8191, 8191, 0, {0, 0});
    CSwfBuffer wideBitmap = LosslessBitmap(1, 5, 9000, 1, 0, {0, 0});
    // Allowed in size, but more pixels than ten bytes of zlib data can hold.
    CSwfBuffer thinData = LosslessBitmap(1, 5, 4000, 4000, 0, {0, 0});
    CSwfBuffer innerPastEnd;
    innerPastEnd.WriteU16(1);
    innerPastEnd.WriteU16(1);
    innerPastEnd.WriteU16((kTagShowFrame << 6) | 0x3F);
    innerPastEnd.WriteU32(100);
    CSwfBuffer alphaPastEnd;
    alphaPastEnd.WriteU16(1);
    alphaPastEnd.WriteU32(1000);
    alphaPastEnd.WriteU8(0xFF);
    CSwfBuffer actionChain;
    actionChain.WriteU16(1);
    actionChain.WriteU8(0);
    actionChain.WriteU16(3);
    actionChain.WriteU8(0);   // no records
    actionChain.WriteU16(200);
    actionChain.WriteU16(0);

    const struct { const char* name; int code; CSwfBuffer* body; } cases[] = {
        {"fill count", kTagDefineShape2, &fills},
        {"line count", kTagDefineShape3, &lines},
        {"export count", kTagExportAssets, &exports},
        {"envelope count", kTagStartSound, &envelope},
        {"glyph count", kTagDefineFont2, &glyphs},
        {"bitmap area", kTagDefineBitsLossless, &bigBitmap},
        {"bitmap width", kTagDefineBitsLossless, &wideBitmap},
        {"bitmap data", kTagDefineBitsLossless, &thinData},
        {"tag inside a sprite", kTagDefineSprite, &innerPastEnd},
        {"JPEG length", kTagDefineBitsJpeg3, &alphaPastEnd},
        {"button action size", kTagDefineButton2, &actionChain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBytes(FileWithTag(c.code, *c.body)), kSwfReadFailed) << c.name;

    // A tag whose length runs past the end of the file.
    std::vector<uint8_t> file = RichFile().Build();
    std::vector<uint8_t> longTag = {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x7F};
    file.insert(file.end() - 2, longTag.begin(), longTag.end());
    EXPECT_EQ(ReadBytes(file), kSwfReadFailed);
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
    const CFrameDesc& frame = *MainScene(*movie).m_layers.at(0)->m_frames.at(0);
    ASSERT_EQ(frame.m_actionSize, 2);
    EXPECT_EQ(frame.m_actionBytes[1], 0);
}
