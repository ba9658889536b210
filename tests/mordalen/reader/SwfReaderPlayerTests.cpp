// Files as other tools write them, cut short or with unusual tags, played in
// an independent player beside what the reader makes of them: the reader
// must keep what the player shows.

#include "SwfTestFile.h"

#include "../writer/WriterFixtures.h"
#include "mordalen/Mordalen.h"
#include "mordalen/SwfEditText.h"
#include "mordalen/SwfTagCodes.h"
#include "support/SwfPlayer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

namespace {

// SWF lengths are in twips, twenty to the pixel, so this is 2000. A stage pixel such as 50, 50
// falls inside the square when it is placed at the origin.
constexpr int32_t kSquare = 100 * 20;   // a 100-pixel square

// Body of a SetBackgroundColor tag: red, green and blue in that order. The tag has no alpha byte,
// so nothing may follow blue.
CSwfBuffer Background(uint8_t r, uint8_t g, uint8_t b)
{
    CSwfBuffer color;
    color.WriteU8(r);
    color.WriteU8(g);
    color.WriteU8(b);
    return color;
}

// The first frame's placements of the main timeline, by character id.
std::vector<int> PlacedCharacters(const CMovieDesc& movie)
{
    // The ids come out layer by layer, so an expected list also fixes the order of the layers. A
    // layer without frames is skipped because entry 0 would not exist. The frame number of entry 0
    // is not looked at, which is enough for the one-frame movies built here.
    std::vector<int> ids;
    for (const auto& layer : MainScene(movie).m_layers)
        if (!layer->m_frames.empty())
            for (const auto& place : layer->m_frames[0].m_places)
                ids.push_back(place.m_characterId);
    return ids;
}

// DefineFontInfo naming font id "F", its one glyph the character X.
CSwfBuffer FontInfoF(uint16_t id)
{
    // The fields must keep the tag's layout: font id, length of the name, the name without a
    // terminator, flags, then one code per glyph. With the flags at 0 a code is one byte wide, so
    // the single 'X' is the whole table of a font with one glyph.
    CSwfBuffer info;
    info.WriteU16(id);
    info.WriteU8(1);
    info.WriteBytes("F", 1);
    info.WriteU8(0);
    info.WriteU8('X');
    return info;
}

// One file with what both sides must make of it: the player is judged by a pixel or by its error
// text, the reader by the check. When playerError is set, point and shown are not looked at.
struct CPlayedCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    QPoint point;            // a stage pixel
    QRgb shown;              // its colour in the player
    // What the player reports about the file; it then shows no stage.
    const char* playerError;
    // Runs on the description read from the same bytes, also when the player reported an error.
    std::function<void(const CMovieDesc&)> check;
};

// Builds the files tag by tag, one block for each oddity. The order of the AddTag calls is the
// order in the file, and several cases are about nothing but that order.
std::vector<CPlayedCase> Cases()
{
    std::vector<CPlayedCase> cases;
    {
        // Players take the first background colour.
        CSwfTestFile file(8);
        // Nothing is placed on this stage, so the pixel at 10, 10 is bare background and tells
        // which of the two tags won.
        file.AddTag(kTagSetBackgroundColor, Background(255, 0, 0));
        file.AddTag(kTagSetBackgroundColor, Background(0, 0, 255));
        file.AddShowFrame();
        cases.push_back({"two background colours", file.Build(), {10, 10}, qRgb(255, 0, 0), nullptr, [](const CMovieDesc& m) {
                             EXPECT_EQ(m.m_header->m_backgroundColor, 0x0000FFu);
                         }});
    }
    {
        // The movie ends without its End tag, inside a tag that would
        // follow the first frame.
        CSwfTestFile file(8);
        file.AddTag(kTagDefineShape3, SquareShape(1, kSquare, 0, 160, 0, 255));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
        file.AddShowFrame();
        std::vector<uint8_t> bytes = file.Build(false, false);
        // The low six bits of the first two bytes are all set, which marks the long form of a tag
        // header: a 32-bit length follows, low byte first, here 100. Of those hundred bytes just
        // the last two of the array, 2 and 0, exist before the data ends.
        const uint8_t cutTag[] = {0xBF, 0x08, 100, 0, 0, 0, 2, 0};   // DefineShape3 of 100 bytes, 2 present
        bytes.insert(bytes.end(), std::begin(cutTag), std::end(cutTag));
        cases.push_back({"cut after the first frame", bytes, {50, 50}, qRgb(0, 160, 0), nullptr, [](const CMovieDesc& m) {
                             // The unfinished tag must add no character, and the frame completed
                             // before it must keep its placement.
                             EXPECT_EQ(m.m_header->m_dictionary.size(), 1u);
                             EXPECT_EQ(PlacedCharacters(m), std::vector<int>{1});
                         }});
    }
    {
        // PlaceObject3 with both HasImage and HasCharacter and no class
        // name: the character id follows the depth.
        CSwfTestFile file(8);
        file.AddTag(kTagDefineShape3, SquareShape(1, kSquare, 0, 160, 0, 255));
        CSwfBuffer place;
        // PlaceObject3 has two flag bytes ahead of the depth. 0x06 is 0x04 for the matrix plus
        // 0x02 for the character.
        place.WriteU8(0x06);   // has matrix, has character
        place.WriteU8(0x10);   // has image
        place.WriteU16(1);
        // If a reader expected a class name here, the id's bytes 01 00 would pass for a string of
        // one character, and the start of the matrix would be taken as the id.
        place.WriteU16(1);
        place.WriteIdentityMatrix();
        file.AddTag(kTagPlaceObject3, place);
        file.AddShowFrame();
        cases.push_back({"PlaceObject3 with an image and a character", file.Build(), {50, 50}, qRgb(0, 160, 0),
                         nullptr, [](const CMovieDesc& m) { EXPECT_EQ(PlacedCharacters(m), std::vector<int>{1}); }});
    }
    {
        // A bitmap that cannot be decoded: the player drops it and the
        // placement of it and plays on; the shape filled with it fills
        // nothing.
        CSwfTestFile file(8);
        CSwfBuffer badJpeg;
        badJpeg.WriteU16(2);
        // The data begins like a JPEG stream and then breaks off into plain letters. The length is
        // 4 escaped bytes plus 7 letters; the escape \xE0 ends before the 'g' because that is no
        // hex digit.
        badJpeg.WriteBytes("\xFF\xD8\xFF\xE0garbage", 11);
        file.AddTag(kTagDefineBitsJpeg2, badJpeg);
        CSwfBuffer fill;
        fill.WriteU8(0x41);   // clipped bitmap
        fill.WriteU16(2);
        fill.WriteIdentityMatrix();
        file.AddTag(kTagDefineShape3, SquareShape(1, kSquare, fill));
        file.AddTag(kTagDefineShape3, SquareShape(3, kSquare, 0, 160, 0, 255));
        // The bitmap is used in two ways, placed directly at depth 1 and as the fill of shape 1 at
        // depth 2. Shape 3 has no tie to it and must come through untouched.
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 1, 0, 0));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 2, 0, 0));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(3, 3, 200 * 20, 0));
        file.AddShowFrame();
        // The text is searched for as one piece, so the player must report both messages, in this
        // order and joined by a semicolon and a space. The empty point and the colour 0 are
        // fillers.
        cases.push_back({"undecodable bitmap", file.Build(), {}, 0, "Invalid JPEG; Tried to instantiate a non-registered character ID 2", [](const CMovieDesc& m) {
                             // Two characters remain, and they are numbered by their place in the
                             // dictionary, counted from 1, not by the ids in the file. With bitmap
                             // 2 gone, the file's shape 3 becomes character 2, hence the
                             // placements 1 and 2 expected below.
                             ASSERT_EQ(m.m_header->m_dictionary.size(), 2u);
                             const auto& shape = CharacterAt<CShapeDesc>(m, 0, kShapeCharacter);
                             ASSERT_EQ(shape.m_fillStyles.size(), 1u);
                             // The fill turns into a fully transparent solid instead of leaving
                             // the list, so style numbers used by the outline still point at an
                             // entry.
                             EXPECT_EQ(shape.m_fillStyles[0].m_fillType, kFillSolid);
                             EXPECT_EQ(shape.m_fillStyles[0].m_alpha, 0);
                             // The bitmap's own placement is dropped with it.
                             EXPECT_EQ(PlacedCharacters(m), (std::vector<int>{1, 2}));
                         }});
    }
    {
        // A static text whose first record has no colour: players draw it
        // in none; a later record without one keeps the previous colour.
        CSwfTestFile file(8);
        file.AddTag(kTagDefineFont, SquareGlyphFont(1));
        file.AddTag(kTagDefineFontInfo, FontInfoF(1));
        CSwfBuffer text;
        text.WriteU16(2);
        text.WriteRect(0, 6000, 0, 600);
        text.WriteIdentityMatrix();
        text.WriteU8(1);    // glyph bits
        // Each record stores its glyph index in 1 bit and its advance in 16 bits. The widths hold
        // for the whole text, so the records added below have to agree with them.
        text.WriteU8(16);   // advance bits
        const uint8_t red[] = {255, 0, 0};
        // The arguments vary the font, the colour and the start: -1 leaves the font as it was,
        // nullptr leaves out the colour, and the last number is the x position in twips. The third
        // record starts at 4000, which is pixel 200, so the sample at 210 lies in it.
        SquareGlyphRecord(text, 1, nullptr, 0);
        SquareGlyphRecord(text, -1, red, 2000);
        SquareGlyphRecord(text, -1, nullptr, 4000);
        // A zero byte where the flags of a next record would stand ends the list of records.
        text.WriteU8(0);
        file.AddTag(kTagDefineText, text);
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 1, 0, 0));
        file.AddShowFrame();
        // Kept in a variable because two cases play the same file, one sampling the first glyph
        // and one the third.
        std::vector<uint8_t> bytes = file.Build();
        cases.push_back({"text without a colour", bytes, {10, 10}, qRgb(255, 255, 255), nullptr,
                         [](const CMovieDesc& m) {
                             const auto& runs = CharacterAt<CTextDesc>(m, 0, kTextCharacter).m_paragraphs.at(0).m_runs;
                             // Three records give two runs: the second and third share font and
                             // colour, the colour being carried over, and merge into one run of
                             // two characters. The first stays apart with alpha 0.
                             ASSERT_EQ(runs.size(), 2u);
                             EXPECT_EQ(runs[0].m_alpha, 0);
                             EXPECT_EQ(std::make_tuple(runs[1].m_red, runs[1].m_alpha, runs[1].m_charCount),
                                       std::make_tuple(255, 255, 2));
                         }});
        cases.push_back({"text with the previous colour", bytes, {210, 10}, qRgb(255, 0, 0), nullptr,
                         [](const CMovieDesc&) {}});
    }
    {
        // A second placement on an occupied depth: players ignore it.
        CSwfTestFile file(7);
        file.AddTag(kTagDefineShape3, SquareShape(1, kSquare, 0, 160, 0, 255));
        file.AddTag(kTagDefineShape3, SquareShape(2, kSquare, 255, 0, 0, 255));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
        // Same depth as the line before and no move flag meant, so this is a fresh placement. It
        // would paint the green square red if it were honoured.
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 1, 0, 0));
        file.AddShowFrame();
        cases.push_back({"second placement on a depth", file.Build(), {50, 50}, qRgb(0, 160, 0), nullptr,
                         [](const CMovieDesc& m) { EXPECT_EQ(PlacedCharacters(m), std::vector<int>{1}); }});
    }
    {
        // A static text whose font is defined after it: players find the
        // font when they draw the text.
        CSwfTestFile file(7);
        CSwfBuffer text;
        text.WriteU16(2);
        text.WriteRect(0, 6000, 0, 600);
        text.WriteIdentityMatrix();
        text.WriteU8(1);
        text.WriteU8(16);
        const uint8_t red[] = {255, 0, 0};
        // Font 1 is named here although no tag so far defines it; its outline and its character
        // code come only with the next two tags.
        SquareGlyphRecord(text, 1, red, 0);
        text.WriteU8(0);
        file.AddTag(kTagDefineText, text);
        file.AddTag(kTagDefineFont, SquareGlyphFont(1));
        file.AddTag(kTagDefineFontInfo, FontInfoF(1));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 1, 0, 0));
        file.AddShowFrame();
        cases.push_back({"text before its font", file.Build(), {10, 10}, qRgb(255, 0, 0), nullptr,
                         [](const CMovieDesc& m) {
                             const auto& runs = CharacterAt<CTextDesc>(m, 0, kTextCharacter).m_paragraphs.at(0).m_runs;
                             ASSERT_EQ(runs.size(), 1u);
                             // The text stores a glyph index, not a letter. Name and letter can
                             // come only from the DefineFontInfo tag behind the text, so a reader
                             // that resolved fonts while reading the text would have neither.
                             EXPECT_EQ(runs[0].m_fontName, "F");
                             EXPECT_EQ(runs[0].m_text, "X");
                         }});
    }
    {
        // Init actions before their sprite: players run them.
        CSwfTestFile file(7);
        CSwfBuffer init;
        init.WriteU16(1);
        // Push with a 3-byte body (type 0, the letter, its terminator), then Trace, then the end
        // action: 3 + 3 + 1 + 1 = 8 bytes. The length is passed because the data contains zeros.
        init.WriteBytes("\x96\x03\x00\x00i\x00\x26\x00", 8);   // trace("i")
        file.AddTag(kTagDoInitAction, init);
        // The sprite holds nothing but its End tag, a 16-bit zero.
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(1, 1, end));
        file.AddTag(kTagDefineShape3, SquareShape(2, kSquare, 0, 160, 0, 255));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 1, 0, 0));
        file.AddShowFrame();
        cases.push_back({"init actions before their sprite", file.Build(), {50, 50}, qRgb(0, 160, 0), nullptr,
                         [](const CMovieDesc& m) {
                             const auto& sprite = CharacterAt<CSpriteDesc>(m, 0, kSpriteCharacter);
                             // The 8 bytes of actions, with the end action but without the two
                             // bytes of sprite id in front of them.
                             EXPECT_EQ(sprite.m_initActionSize, 8);
                         }});
    }
    return cases;
}

} // namespace

// Plays and reads each file in turn, comparing both with the same case. A wrong pixel or message
// is recorded and the loop goes on, while a file that cannot be read ends the test, as there is no
// description to check.
TEST(SwfReaderPlayer, FilesOtherToolsWriteReadAsPlayersShowThem)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    for (const CPlayedCase& c : Cases()) {
        const std::string path = TestSwfPath("played.swf");
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the player opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        SwfPlayResult played = PlaySwf(QString::fromStdString(path));
        if (c.playerError) {
            EXPECT_TRUE(played.error.contains(QString::fromUtf8(c.playerError))) << c.name << ": " << played.error.toStdString();
        } else {
            EXPECT_TRUE(played.error.isEmpty()) << c.name << ": " << played.error.toStdString();
            EXPECT_TRUE(ColorNear(played.screenshot, c.point.x(), c.point.y(), c.shown)) << c.name;
        }

        CMovieDesc* read = nullptr;
        ASSERT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << c.name << ": " << GetLastMovieFileError();
        // The reader hands over a raw pointer; from here the description is freed at the end of
        // each round.
        std::unique_ptr<CMovieDesc> movie(read);
        c.check(*movie);
    }
}

namespace {

// Actions that trace each property of the instance "tf", then the alignment
// of its text format.
CSwfBuffer TraceFieldActions(const std::vector<std::string>& properties)
{
    // The actions run on a stack machine: strings are pushed, and each operation takes its
    // operands off the top and leaves its result there.
    CSwfBuffer actions;
    auto pushString = [&](const std::string& text) {
        actions.WriteU8(0x96);
        // The record's length counts the type byte and the string's terminator besides the text,
        // so "tf" gives 4.
        actions.WriteU16(static_cast<uint32_t>(text.size() + 2));
        actions.WriteU8(0);
        actions.WriteString(text);
    };
    for (const std::string& property : properties) {
        // "tf" is replaced by the object it names, the property name goes on top, GetMember turns
        // the two into the value, and Trace prints and removes it. One line comes out per
        // property, in the order given.
        pushString("tf");
        actions.WriteU8(0x1C);   // GetVariable
        pushString(property);
        actions.WriteU8(0x4E);   // GetMember
        actions.WriteU8(0x26);   // Trace
    }
    // CallMethod takes the method name first, then the object, then the argument count, so they
    // are pushed in reverse. The record is 5 bytes long: type 7 for an integer and its four bytes.
    actions.WriteU8(0x96);       // Push 0 (arguments)
    actions.WriteU16(5);
    actions.WriteU8(7);
    actions.WriteU32(0);
    pushString("tf");
    actions.WriteU8(0x1C);
    pushString("getTextFormat");
    actions.WriteU8(0x52);       // CallMethod
    pushString("align");
    // Works on the format object that the call left on the stack, which makes the alignment the
    // last line traced.
    actions.WriteU8(0x4E);
    actions.WriteU8(0x26);
    actions.WriteU8(0);
    return actions;
}

// An edit text as another tool writes it, placed as "tf", and the actions
// that trace its settings.
std::vector<uint8_t> EditTextFile(uint16_t flags, uint8_t swfAlignment)
{
    // Version 7, which the writer writes too: players show justified text
    // only from version 8.
    CSwfTestFile file(7);
    CSwfBuffer edit;
    edit.WriteU16(1);
    edit.WriteRect(0, 3000, 0, 1000);
    // The high byte goes first. WriteU16 would put the low byte first and so swap the two groups
    // of flags.
    edit.WriteU8(flags >> 8);
    edit.WriteU8(flags & 0xFF);
    // Colour, layout and text are written whatever the flags say, so the caller must set those
    // three flags and none that brings in another field, such as a font or a maximum length.
    // Otherwise the following fields would be read from the wrong bytes.
    edit.WriteBytes("\x00\x00\xFF\xFF", 4);   // colour (HasColor)
    edit.WriteU8(swfAlignment);
    // Left margin, right margin, indent and line spacing, in twips. The two margins differ, so
    // swapping them would be noticed.
    edit.WriteU16(20);
    edit.WriteU16(40);
    edit.WriteU16(0);
    edit.WriteU16(40);
    edit.WriteString("");
    edit.WriteString("hello");
    file.AddTag(kTagDefineEditText, edit);
    CSwfBuffer place;
    // 0x20 for the name, 0x04 for the matrix and 0x02 for the character. The name must be "tf",
    // since the actions look the field up by it.
    place.WriteU8(0x26);   // name, matrix, character
    place.WriteU16(1);
    place.WriteU16(1);
    place.WriteIdentityMatrix();
    place.WriteString("tf");
    file.AddTag(kTagPlaceObject2, place);
    // The order of these names is the order of the expected values in the test's table, with the
    // alignment added as a ninth.
    file.AddTag(kTagDoAction, TraceFieldActions({"selectable", "wordWrap", "multiline", "password", "autoSize",
                                                 "border", "html", "type"}));
    file.AddShowFrame();
    return file.Build();
}

std::string WriteBytesToFile(const std::vector<uint8_t>& bytes, const std::string& name)
{
    const std::string path = TestSwfPath(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A failed read is recorded without stopping, since a function that returns a value cannot use the
// ASSERT macros. The pointer may then be null, so callers test it before use.
std::unique_ptr<CMovieDesc> ReadFile(const std::string& path)
{
    CMovieDesc* read = nullptr;
    EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
    return std::unique_ptr<CMovieDesc>(read);
}

// Returns a reference into the movie, which must outlive it. The files of EditTextFile define one
// character, so entry 0 is the field.
const CTextDesc& FirstText(const CMovieDesc& movie)
{
    return CharacterAt<CTextDesc>(movie, 0, kTextCharacter);
}

} // namespace

// Each setting is checked in two ways: the player must trace the same values for the original and
// for the rewritten file, and the descriptions read from both must agree. The second comparison
// catches what the traces do not tell.
TEST(SwfReaderPlayer, EditTextSettingsSurviveReadAndWriteAsThePlayerShowsThem)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    // The three flags for the fields that EditTextFile writes in every file.
    constexpr uint16_t kHas = kSwfEditHasText | kSwfEditHasColor | kSwfEditHasLayout;
    // The shown values follow the property list in EditTextFile, then the alignment. In the first
    // case NoSelect gives "false", WordWrap "true", AutoSize "left" for autoSize, and the absence
    // of ReadOnly "input" for type.
    const struct { const char* name; uint16_t flags; uint8_t alignment; QStringList shown; } cases[] = {
        {"not selectable, single line that wraps, right, auto size",
         kHas | kSwfEditNoSelect | kSwfEditWordWrap | kSwfEditAutoSize, kSwfAlignRight,
         {"false", "true", "false", "false", "left", "false", "false", "input", "right"}},
        {"read-only multiline with border, centre", kHas | kSwfEditMultiline | kSwfEditWordWrap | kSwfEditReadOnly
                                                         | kSwfEditBorder,
         kSwfAlignCenter, {"true", "true", "true", "false", "none", "true", "false", "dynamic", "center"}},
        {"multiline without wrap, HTML, justify", kHas | kSwfEditMultiline | kSwfEditHtml | kSwfEditNoSelect, kSwfAlignJustify,
         // Justified text shows as left before version 8; the description
         // keeps it (checked below).
         {"false", "false", "true", "false", "none", "false", "true", "input", "left"}},
        {"password that wraps, left", kHas | kSwfEditPassword | kSwfEditWordWrap, kSwfAlignLeft,
         {"true", "true", "false", "true", "none", "false", "false", "input", "left"}},
    };
    for (const auto& c : cases) {
        const std::string original = WriteBytesToFile(EditTextFile(c.flags, c.alignment), "edit-original.swf");
        SwfPlayResult played = PlaySwf(QString::fromStdString(original), {1, 0, {}, false});
        ASSERT_TRUE(played.error.isEmpty()) << c.name << ": " << played.error.toStdString();
        // Joined into one string so that a failure prints the whole list, not a single value.
        EXPECT_EQ(played.traces.join(",").toStdString(), c.shown.join(",").toStdString()) << c.name;

        std::unique_ptr<CMovieDesc> first = ReadFile(original);
        ASSERT_TRUE(first) << c.name;
        const std::string written = TestSwfPath("edit-written.swf");
        ASSERT_EQ(WriteMovieFile(first.get(), written.c_str(), nullptr), 1) << c.name << GetLastMovieFileError();
        SwfPlayResult replayed = PlaySwf(QString::fromStdString(written), {1, 0, {}, false});
        ASSERT_TRUE(replayed.error.isEmpty()) << c.name << ": " << replayed.error.toStdString();
        EXPECT_EQ(replayed.traces.join(",").toStdString(), c.shown.join(",").toStdString()) << c.name;

        std::unique_ptr<CMovieDesc> second = ReadFile(written);
        ASSERT_TRUE(second) << c.name;
        const CTextDesc& a = FirstText(*first);
        const CTextDesc& b = FirstText(*second);
        // The alignment matters most for the justified case, which the player traces as left both
        // times.
        EXPECT_EQ(std::make_tuple(b.m_textKind, b.m_selectable, b.m_showBorder, b.m_editable, b.m_lineType,
                                  b.m_textFlags, b.m_alignment),
                  std::make_tuple(a.m_textKind, a.m_selectable, a.m_showBorder, a.m_editable, a.m_lineType,
                                  a.m_textFlags, a.m_alignment))
            << c.name;
        // Margins, indent, line spacing and the text are not traced, so only this comparison
        // covers them.
        EXPECT_EQ(std::make_tuple(b.m_leftMargin, b.m_rightMargin, b.m_indent, b.m_lineSpacing, b.m_text),
                  std::make_tuple(a.m_leftMargin, a.m_rightMargin, a.m_indent, a.m_lineSpacing, a.m_text))
            << c.name;
    }
}
