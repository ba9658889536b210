/*
 * Checks the stored form of texts and glyphs, the comparing and copying that must agree with it,
 * and the decoding of glyph bytes to Unicode. Builder functions give a small text that matches a
 * fixture on disk, and glyphs and texts with unusual values, so that a dropped field shows. The
 * record tests store and load these, compare bytes, and damage the fixture at known offsets. The
 * operation tests change one value or one byte at a time and ask whether equality notices. The
 * code page tests run on a profile file of their own, because the chosen page is kept in the
 * profile.
 */
#include "ArchiveBytes.h"

#include "model/document/ProjectHeader.h"
#include "model/text/GlyphCodePage.h"
#include "model/text/TextField.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The text of small_text.hex.
std::unique_ptr<CTextField> MakeSmallText()
{
    // Must stay in step with the fixture byte for byte: another value here changes the stored
    // record, and another length also shifts the offsets that the malformed-record test relies on.
    auto text = std::make_unique<CTextField>();
    text->m_id = 3;
    text->m_kind = CTextField::Dynamic;
    text->m_right = 100;
    text->m_bottom = 20;
    text->SetEditFlag0(1);
    text->SetEditFlag2(1);
    text->SetEditFlag3(CTextField::Multiline);
    text->m_maxChars = 8;
    text->SetVariableName("v");
    text->m_additionalChars = "ab";
    text->m_fontName = "Sans";
    text->m_weight = 700;
    text->m_italic = 1;
    text->m_color = 0xFF0000;
    text->m_fontSize = 12;
    text->m_alignment = 2;
    text->m_leftMargin = 1;
    text->m_rightMargin = 2;
    text->m_indent = 3;
    text->m_lineSpacing = 4;
    text->m_url = "u";
    text->m_linkTarget = 2;
    text->m_rangeFlags[0] = 1;
    text->m_rangeFlags[24] = 1;
    text->m_rangeNames.push_back(kTextRangeNames[0]);
    CTextGlyph* g = text->GetGlyphs().Append(new CTextGlyph("Sans", 12));
    g->m_character[0] = 'A';
    g->m_weight = 700;
    g->m_color = 0xFF0000;
    g->m_advance = 7;
    g->m_lineHeight = 14;
    g->m_ascent = 11.0;
    g->m_descent = 3.0;
    g->m_x = 3.0;
    g->m_y = 2.0;
    g->m_alignment = 2;
    g->m_textKind = 1;
    g->SetUrl("u");
    g->m_linkTarget = 2;
    g->m_cubicPoints = {CPointD(0, 0), CPointD(1.5, 2.0)};
    g->m_cubicKinds = {kGlyphPointMove, kGlyphPointLine | kGlyphPointClose};
    g->m_quadPoints = {CPointD(1.0, 0.5)};
    g->m_quadKinds = {kGlyphPointLine | kGlyphPointClose};
    return text;
}

// A glyph with every stored field away from its default.
std::unique_ptr<CTextGlyph> MakeBusyGlyph()
{
    auto g = std::make_unique<CTextGlyph>("DejaVu Serif", 31);
    g->m_glyphKind = CTextGlyph::DoubleByte;
    g->m_character[0] = '\xD6';
    g->m_character[1] = '\xD0';
    g->m_layoutFlags[0] = 1;
    g->m_charPosition = CTextGlyph::Subscript;
    g->m_format = 9;
    g->m_weight = 700;
    g->m_italic = 0;
    g->m_color = 0x123456;
    g->m_alpha = 40;
    g->m_advance = 17;
    g->m_lineHeight = 36;
    // Fractions such as 28.5, 7.25 and 0.125 are exact in binary floating point, so storing them
    // loses nothing to rounding.
    g->m_ascent = 28.5;
    g->m_descent = 7.25;
    g->m_leading = 0.125;
    g->m_offsetX = -2;
    g->m_paragraphValue = 5;
    g->m_offsetY = 3;
    g->m_reserved = 77;
    g->m_letterSpacing = 4;
    g->m_x = 12.5;
    g->m_y = -1.5;
    g->m_lineSpacing = 6;
    g->m_indent = 7;
    g->m_leftMargin = 8;
    g->m_rightMargin = 9;
    g->m_alignment = 4;
    g->m_textKind = 2;
    g->m_note = "note";
    g->SetUrl("http://example.com/");
    g->m_linkTarget = 3;
    g->m_cubicPoints = {CPointD(0, 1), CPointD(2, 3), CPointD(4, 5), CPointD(6, 7)};
    g->m_cubicKinds = {kGlyphPointMove, kGlyphPointBezier, kGlyphPointBezier, kGlyphPointLine | kGlyphPointClose};
    g->m_quadPoints = {CPointD(0, 1), CPointD(3, 4), CPointD(6, 7)};
    g->m_quadKinds = {kGlyphPointMove, kGlyphPointBezier, kGlyphPointLine | kGlyphPointClose};
    return g;
}

TEST(TextRecord, SmallTextMatchesHandWorkedBytes)
{
    // The fixture is compared with the record of the built text, then loaded and stored again. The
    // second store would show a field lost in loading even if IsEqual did not compare it.
    const Bytes expected = ReadHexFixture(TestDataPath("model/small_text.hex"));
    auto text = MakeSmallText();
    EXPECT_EQ(StoreBytes(*text), expected);

    CTextField reloaded;
    LoadBytes(reloaded, expected);
    EXPECT_EQ(StoreBytes(reloaded), expected);
    EXPECT_TRUE(reloaded.IsEqual(*text));
    EXPECT_EQ(reloaded.m_rangeNames, std::vector<CString>{"Uppercase"});
    EXPECT_STREQ(reloaded.GetGlyphs().GetHead()->GetFontName(), "Sans");
}

TEST(TextRecord, EmptyTextsAndGlyphsAreTheSmallestRecords)
{
    CTextField text;
    EXPECT_EQ(StoreBytes(text).size(), CTextField::MinRecordBytes);
    CTextGlyph glyph("", 0);
    // The note is part of the record, so it has to be empty for the smallest size.
    glyph.m_note.Empty();
    EXPECT_EQ(StoreBytes(glyph).size(), CTextGlyph::MinRecordBytes);
}

TEST(TextRecord, GlyphRoundTripKeepsEveryFieldButAlpha)
{
    auto original = MakeBusyGlyph();
    const Bytes bytes = StoreBytes(*original);
    // Starts with another font, size 0 and an alpha of 7, so that what matches afterwards was
    // loaded. Alpha is not in the record: loading sets it to 100 whatever it was, and it is then
    // the one difference from the original, whose alpha is 40.
    CTextGlyph reloaded("Arial", 0);
    reloaded.m_alpha = 7;
    LoadBytes(reloaded, bytes);
    EXPECT_EQ(reloaded.m_alpha, 100);
    EXPECT_EQ(StoreBytes(reloaded), bytes);
    EXPECT_FALSE(reloaded.IsEqual(*original));
    reloaded.m_alpha = original->m_alpha;
    EXPECT_TRUE(reloaded.IsEqual(*original));
}

TEST(TextRecord, RangeFlagsAndLayoutFlagsAreWrittenAsZeroOrOne)
{
    CTextField text;
    // 0x80 has its low bit clear, so keeping only that bit would give 0. A flag has to come back
    // as 1 for other non-zero values too.
    text.m_rangeFlags[3] = 0x80;
    auto* glyph = text.GetGlyphs().Append(new CTextGlyph("Sans", 10));
    glyph->m_layoutFlags[1] = 0xFF;
    CTextField reloaded;
    LoadBytes(reloaded, StoreBytes(text));
    EXPECT_EQ(reloaded.m_rangeFlags[3], 1);
    EXPECT_EQ(reloaded.GetGlyphs().GetHead()->m_layoutFlags[1], 1);
}

// Byte offsets of the counts in the glyph record and in small_text.hex.
constexpr size_t kCubicCountAt = 5;
constexpr size_t kQuadCountAt = 112;
constexpr size_t kFirstGlyphAt = 132;

// Writes in the machine's own byte order and checks no bounds: at + 4 must not pass the end.
// memcpy also allows an odd offset, such as 132 + 5 = 137 for the first glyph's cubic count.
void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(TextRecord, MalformedRecordsAreArchiveErrors)
{
    const Bytes good = ReadHexFixture(TestDataPath("model/small_text.hex"));
    // The fixture's glyph has one quadratic point, so a 1 at this place shows that the offsets fit
    // before they are used to damage the record.
    ASSERT_EQ(good[kFirstGlyphAt + kQuadCountAt], 1);
    // Counted back from the first glyph: 4 bytes of glyph count, 10 for the single range name (a
    // length byte and the 9 letters of Uppercase) and 4 of name count, so 132 - 18 = 114.
    const size_t rangeNameCountAt = kFirstGlyphAt - 4 - 10 - 4;
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        // With 0 here, value is written at offset at; otherwise the record is cut to this many
        // bytes, and at and value are not used.
        size_t keep;
    };
    // 0xFFFFFFFF reads as -1 in a signed 32-bit count, and 0x7FFFFFFF is the largest positive one.
    // The count of 3 is believable in itself, but the record holds two cubic points, so loading
    // has to fail further on.
    const Case cases[] = {
        {"huge cubic count", kFirstGlyphAt + kCubicCountAt, 0x7FFFFFFF, 0},
        {"huge quadratic count", kFirstGlyphAt + kQuadCountAt, 0x10000000, 0},
        {"negative cubic count", kFirstGlyphAt + kCubicCountAt, 0xFFFFFFFF, 0},
        {"one cubic point too many", kFirstGlyphAt + kCubicCountAt, 3, 0},
        {"huge glyph count", kFirstGlyphAt - 4, 0x40000000, 0},
        {"huge range-name count", rangeNameCountAt, 0x7FFFFFF0, 0},
        {"cut in the font name", 0, 0, kFirstGlyphAt + 140},
        {"cut in the last point", 0, 0, good.size() - 3},
        {"cut in the range flags", 0, 0, 90},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        if (c.keep)
            bytes.resize(c.keep);
        else
            Put32(bytes, c.at, c.value);
        CTextField text;
        // Only this exception type passes. A count that sized an array before being checked
        // against the bytes left could end in std::bad_alloc, which fails the test.
        EXPECT_THROW(LoadBytes(text, bytes), CArchiveException) << c.what;
    }
}

TEST(TextRecord, FontNamesKeepAtMost31Bytes)
{
    const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    EXPECT_STREQ(CTextGlyph(longName, 10).GetFontName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    // 30 ASCII bytes and a two-byte character: the character goes whole.
    const std::string accented = std::string(30, 'x') + "\xC3\xA9z";
    // The two-byte character would take bytes 31 and 32. A plain cut at 31 would leave half of it,
    // so the name ends after byte 30.
    EXPECT_EQ(std::string(CTextGlyph(accented.c_str(), 10).GetFontName()), std::string(30, 'x'));

    // A stored name without its terminator ends at byte 31.
    CTextGlyph glyph("Sans", 10);
    Bytes bytes = StoreBytes(glyph);
    // Overwrites the whole name field, terminating zero included, so the loader has to end the
    // string itself.
    std::memset(bytes.data() + CTextGlyph::MinRecordBytes - CTextGlyph::FontNameBytes, 'N', CTextGlyph::FontNameBytes);
    CTextGlyph reloaded("", 0);
    LoadBytes(reloaded, bytes);
    EXPECT_EQ(std::string(reloaded.GetFontName()), std::string(31, 'N'));
}

TEST(TextOperations, CloneCopyAndEquality)
{
    // Clone and CopyFrom differ. A clone takes the alpha as well and is linked to no list.
    // CopyFrom keeps the target's own alpha, here 70, and resets its layout flags: flag 0 ends as
    // 0 although the source has 1.
    auto original = MakeBusyGlyph();
    std::unique_ptr<CTextGlyph> clone(original->Clone());
    EXPECT_TRUE(clone->IsEqual(*original));
    EXPECT_EQ(clone->m_alpha, 40);
    EXPECT_EQ(clone->GetNext(), nullptr);

    CTextGlyph copy("Arial", 1);
    copy.m_alpha = 70;
    copy.m_layoutFlags[1] = 1;
    copy.CopyFrom(*original);
    EXPECT_EQ(copy.m_alpha, 70);
    EXPECT_EQ(copy.m_layoutFlags[0], 0);
    EXPECT_EQ(copy.m_layoutFlags[1], 0);
    EXPECT_EQ(copy.m_quadPoints.size(), 3u);
    copy.m_alpha = original->m_alpha;
    copy.m_layoutFlags[0] = original->m_layoutFlags[0];
    EXPECT_TRUE(copy.IsEqual(*original));

    // Outline points count within the point tolerance; kinds and names exactly.
    copy.m_cubicPoints[2].x += 0.000001;
    EXPECT_TRUE(copy.IsEqual(*original));
    copy.m_cubicKinds[2] = kGlyphPointLine;
    EXPECT_FALSE(copy.IsEqual(*original));
    // Put back so that the font name is the only difference in the last check.
    copy.m_cubicKinds[2] = kGlyphPointBezier;
    copy.SetFontName("DejaVu Sans");
    EXPECT_FALSE(copy.IsEqual(*original));
}

// The text of small_text.hex as the given kind, without its glyph, with
// every stored value away from its default.
std::unique_ptr<CTextField> MakeFullText(int kind)
{
    auto text = MakeSmallText();
    text->GetGlyphs().DeleteAll();
    text->m_kind = kind;
    text->m_left = 5;
    text->m_top = 6;
    text->m_extraWidthTwips = 3;
    text->m_extraHeightTwips = 4;
    text->SetEditFlag1(1);
    text->m_editFlags = CTextField::AutoSize;
    text->m_reservedName = "r";
    text->m_reservedValue = 9;
    text->m_keptHtml = "<p>x</p>";
    text->m_keptHtmlWritten = "<P>x</P>";
    // Both lists need an entry, since the table of changes below writes to element 0.
    text->m_keptPlaces = {{1, 2}};
    text->m_keptPlacesLaid = {{3, 4}};
    return text;
}

// Each value a text stores or the export writes, changed alone, makes two
// texts of any kind unequal, the id aside; a copy of every value makes them
// equal again and keeps the copy's id.
TEST(TextOperations, EveryValueATextStoresCountsForEquality)
{
    using Change = std::function<void(CTextField&)>;
    // Each change must give a value other than the one the builders set, for each of the three
    // kinds. The first row therefore turns Html into Static and the other kinds into Html. A value
    // newly added to the record needs a row of its own here.
    const struct
    {
        const char* what;
        Change change;
    } changes[] = {
        {"kind", [](CTextField& t) { t.m_kind = t.m_kind == CTextField::Html ? CTextField::Static : CTextField::Html; }},
        {"left", [](CTextField& t) { ++t.m_left; }},
        {"top", [](CTextField& t) { ++t.m_top; }},
        {"right", [](CTextField& t) { ++t.m_right; }},
        {"bottom", [](CTextField& t) { ++t.m_bottom; }},
        {"extra width", [](CTextField& t) { ++t.m_extraWidthTwips; }},
        {"extra height", [](CTextField& t) { ++t.m_extraHeightTwips; }},
        {"selectable", [](CTextField& t) { t.SetEditFlag0(0); }},
        {"border", [](CTextField& t) { t.SetEditFlag1(0); }},
        {"editable", [](CTextField& t) { t.SetEditFlag2(0); }},
        {"line type", [](CTextField& t) { t.SetEditFlag3(CTextField::Password); }},
        {"edit flags", [](CTextField& t) { t.m_editFlags = CTextField::WordWrap; }},
        {"maximum characters", [](CTextField& t) { ++t.m_maxChars; }},
        {"variable", [](CTextField& t) { t.SetVariableName("w"); }},
        {"reserved name", [](CTextField& t) { t.m_reservedName = "other"; }},
        {"embedded characters", [](CTextField& t) { t.m_additionalChars = "abc"; }},
        {"range names", [](CTextField& t) { t.m_rangeNames.push_back(kTextRangeNames[1]); }},
        {"range flag", [](CTextField& t) { t.m_rangeFlags[1] = 1; }},
        {"reserved value", [](CTextField& t) { ++t.m_reservedValue; }},
        {"font", [](CTextField& t) { t.m_fontName = "Serif"; }},
        {"weight", [](CTextField& t) { t.m_weight = 400; }},
        {"italic", [](CTextField& t) { t.m_italic = 0; }},
        {"colour", [](CTextField& t) { t.m_color = 0x00FF00; }},
        {"size", [](CTextField& t) { ++t.m_fontSize; }},
        {"alignment", [](CTextField& t) { t.m_alignment = 4; }},
        {"left margin", [](CTextField& t) { ++t.m_leftMargin; }},
        {"right margin", [](CTextField& t) { ++t.m_rightMargin; }},
        {"indent", [](CTextField& t) { ++t.m_indent; }},
        {"line spacing", [](CTextField& t) { ++t.m_lineSpacing; }},
        {"link", [](CTextField& t) { t.m_url = "v"; }},
        {"link target", [](CTextField& t) { t.m_linkTarget = 3; }},
        {"kept HTML", [](CTextField& t) { t.m_keptHtml = "<p>y</p>"; }},
        {"HTML the kept HTML was written for", [](CTextField& t) { t.m_keptHtmlWritten = "<P>y</P>"; }},
        {"kept places", [](CTextField& t) { t.m_keptPlaces[0].x = 7; }},
        {"layout the places were kept for", [](CTextField& t) { t.m_keptPlacesLaid[0].baseline = 7; }},
        {"a glyph more", [](CTextField& t) { t.GetGlyphs().Append(MakeBusyGlyph().release()); }},
        {"a glyph's colour", [](CTextField& t) { t.GetGlyphs().GetHead()->m_color = 0x654321; }},
    };
    for (const int kind : {int(CTextField::Static), int(CTextField::Dynamic), int(CTextField::Html)}) {
        SCOPED_TRACE(kind);
        auto text = MakeFullText(kind);
        text->GetGlyphs().Append(MakeBusyGlyph().release());
        for (const auto& c : changes) {
            SCOPED_TRACE(c.what);
            std::unique_ptr<CTextField> copy = text->Clone();
            // Set before the first comparison, so the texts are equal although their ids, 3 and
            // 99, differ.
            copy->m_id = 99;
            EXPECT_TRUE(copy->IsEqual(*text));
            c.change(*copy);
            EXPECT_FALSE(copy->IsEqual(*text));
            EXPECT_FALSE(text->IsEqual(*copy));
            // Has to undo whichever change was made, which for the extra glyph means going from
            // two glyphs back to one, and must leave the id at 99.
            copy->CopyFrom(*text);
            EXPECT_TRUE(copy->IsEqual(*text));
            EXPECT_EQ(copy->m_id, 99);
        }
    }
}

// Two texts are equal exactly when they store the same record, the id
// aside, so that a value stored later is compared too: every byte of a
// record, changed, gives a text that stores differently and is unequal, or
// stores the same and is equal.
TEST(TextOperations, TextsAreEqualExactlyWhenTheyStoreTheSame)
{
    for (const int kind : {int(CTextField::Static), int(CTextField::Dynamic), int(CTextField::Html)}) {
        SCOPED_TRACE(kind);
        // This text has no glyph. One with an alpha of 40 would break the rule tested here: it
        // would load with 100 and compare unequal, yet store the same bytes.
        const auto text = MakeFullText(kind);
        const Bytes bytes = StoreBytes(*text, ProjectDataVersion);
        int differing = 0;
        // Starts after the 4 bytes of the id, which equality leaves out. Each later byte is tried
        // with its lowest and then its highest bit flipped.
        for (size_t at = sizeof(int32_t); at < bytes.size(); ++at)
            for (const uint8_t mask : {uint8_t(0x01), uint8_t(0x80)}) {
                Bytes changed = bytes;
                changed[at] ^= mask;
                CTextField reloaded;
                try {
                    LoadBytes(reloaded, changed, ProjectDataVersion);
                } catch (const CArchiveException&) {
                    // A record the loader rejects gives no text to compare.
                    continue;
                }
                // A changed byte can still store the same: a range flag of 1 turned into 0x81 is
                // written as 1 again, and the texts must then be equal.
                const bool same = StoreBytes(reloaded, ProjectDataVersion) == bytes;
                differing += same ? 0 : 1;
                EXPECT_EQ(reloaded.IsEqual(*text), same) << "byte " << at << " changed by " << int(mask);
            }
        // Without this the test would also pass if each changed record were rejected or stored as
        // before.
        EXPECT_GT(differing, 0) << "no changed byte loaded";
    }
}

TEST(TextOperations, LinkTargetNames)
{
    // Targets 0 to 3 have names; -1 and 4, just outside that range, give null.
    const struct
    {
        int target;
        const char* name;
    } cases[] = {{-1, nullptr}, {0, "_blank"}, {1, "_parent"}, {2, "_self"}, {3, "_top"}, {4, nullptr}};
    for (const auto& c : cases) {
        if (c.name)
            EXPECT_STREQ(GetLinkTargetName(c.target), c.name) << c.target;
        else
            EXPECT_EQ(GetLinkTargetName(c.target), nullptr) << c.target;
    }
}

// Each test decodes with a profile of its own.
class GlyphCodePage : public ::testing::Test
{
protected:
    void SetUp() override { SetProfileFile((MakeTestFolder() + "/profile.ini").c_str()); }
    void TearDown() override
    {
        // Comes before the profile is switched: setting the page writes to the profile in use,
        // which must still be the test's own.
        SetGlyphCodePage(DEFAULT_GLYPH_CODE_PAGE);
        SetProfileFile(CString());
    }
};

TEST_F(GlyphCodePage, WindowsWesternIsTheDefaultAndOtherPagesComeThroughIconv)
{
    // The bytes must make up exactly one character of the page. Two bytes in a one-byte page, a
    // lone GBK lead byte and the two characters AB all give the replacement character. Byte 0x81,
    // undefined in Windows-1252, decodes to its own value. An unknown page name decodes like
    // Windows-1252, so 0x80 is still the euro sign.
    const struct
    {
        const char* page;
        const char* bytes;
        int count;
        char16_t expected;
    } cases[] = {
        {"WINDOWS-1252", "A", 1, u'A'},
        {"WINDOWS-1252", "\x80", 1, 0x20AC},
        {"WINDOWS-1252", "\x81", 1, 0x0081},
        {"WINDOWS-1252", "\xE9", 1, 0x00E9},
        {"WINDOWS-1252", "\xD6\xD0", 2, kGlyphReplacementChar},
        {"GBK", "\xD6\xD0", 2, 0x4E2D},
        {"GBK", "A", 1, u'A'},
        {"GBK", "\xD6", 1, kGlyphReplacementChar},
        {"GBK", "AB", 2, kGlyphReplacementChar},
        {"SHIFT_JIS", "\x82\xA0", 2, 0x3042},
        {"KOI8-R", "\xC1", 1, 0x0430},
        {"no such page", "\x80", 1, 0x20AC},
    };
    for (const auto& c : cases) {
        CGlyphCodePage page(c.page);
        EXPECT_EQ(int(page.Decode(c.bytes, c.count)), int(c.expected)) << c.page << " " << c.count;
    }
    EXPECT_FALSE(CGlyphCodePage("no such page").IsNamedPage());
}

TEST_F(GlyphCodePage, TheProfileChoosesThePageAndDecodingStaysInsideTheGlyphBytes)
{
    EXPECT_EQ(GetGlyphCodePageName(), DEFAULT_GLYPH_CODE_PAGE);
    SetGlyphCodePage("GBK");
    EXPECT_EQ(GetProfileString("Option", GLYPH_CODE_PAGE_ENTRY), "GBK");

    CTextGlyph wide("Sans", 10);
    wide.m_glyphKind = CTextGlyph::DoubleByte;
    // The X must not matter: a double-byte glyph decodes two bytes of its array and a plain one
    // decodes one, whatever follows.
    std::memcpy(wide.m_character, "\xD6\xD0X", 3);
    EXPECT_EQ(int(wide.GetUnicode()), 0x4E2D);
    CTextGlyph narrow("Sans", 10);
    std::memcpy(narrow.m_character, "ABC", 3);
    EXPECT_EQ(narrow.GetUnicode(), u'A');
    CTextGlyph paragraph("Sans", 10);
    // The carriage return comes from the kind, as no character is set here.
    paragraph.m_glyphKind = CTextGlyph::ParagraphBreak;
    EXPECT_EQ(paragraph.GetUnicode(), u'\r');

    // The two bytes at the very end of a heap block: a read past them is
    // caught by the sanitizer build.
    auto block = std::make_unique<char[]>(2);
    std::memcpy(block.get(), "\xD6\xD0", 2);
    // Decoded with GBK, the page set above; under the default page these two bytes would give the
    // replacement character.
    EXPECT_EQ(int(DecodeGlyphBytes(block.get(), 2)), 0x4E2D);
    block[1] = 'A';
    // One byte is left from here to the end of the block, so a decoder that fetched two whatever
    // the count would read past it.
    EXPECT_EQ(int(DecodeGlyphBytes(block.get() + 1, 1)), 'A');
}

} // namespace
