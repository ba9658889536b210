/*
 * Checks how font and text tags come out of ReadSwf. The helpers write tag bodies; the tests add a
 * font first, then text that names it by its file id, and compare runs, styles and UTF-8 strings
 * in the description. Static text records hold glyph indexes and not characters, so their expected
 * strings come from the font's code table. Fonts take no place in the dictionary; the last test
 * finds them in the header's m_embeddedFonts instead.
 */
#include "SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A DefineFont2 or DefineFont3 body with empty glyph shapes and 16-bit codes.
CSwfBuffer Font2(uint16_t id, const char* name, uint8_t flags, const std::vector<uint16_t>& codes)
{
    CSwfBuffer f;
    f.WriteU16(id);
    // The callers do not pass the layout flag 0x80, so the tag ends after the codes. The offsets
    // are 16 bits wide because 0x08 is clear as well.
    f.WriteU8(flags | 0x04);   // wide codes
    f.WriteU8(0);
    f.WriteU8(static_cast<uint32_t>(std::strlen(name)));
    f.WriteBytes(name, std::strlen(name));
    f.WriteU16(static_cast<uint32_t>(codes.size()));
    // Offsets to one end-of-shape byte per glyph, then the code table.
    size_t tableSize = codes.size() * 2 + 2;
    // Offsets count from the start of the offset table, whose last entry is the place of the
    // codes. With two glyphs tableSize is 2 * 2 + 2 = 6, so the shapes are at 6 and 7 and the
    // codes at 8.
    for (size_t i = 0; i < codes.size(); ++i)
        f.WriteU16(static_cast<uint32_t>(tableSize + i));
    f.WriteU16(static_cast<uint32_t>(tableSize + codes.size()));
    for (size_t i = 0; i < codes.size(); ++i)
        f.WriteU8(0);
    for (uint16_t code : codes)
        f.WriteU16(code);
    return f;
}

// Writes one text record. A negative fontId, x or y or a null rgb leaves the field out and its
// flag clear, so the value from the record before stays in force. alpha is negative for
// DefineText, which stores three colour bytes, and given for DefineText2, which stores four.
// height counts only along with a font.
void GlyphRecord(CSwfBuffer& t, int fontId, const uint8_t* rgb, int alpha, int x, int y, int height,
                 const std::vector<int>& glyphs)
{
    uint32_t flags = 0x80 | (fontId >= 0 ? 0x08 : 0) | (rgb ? 0x04 : 0) | (y >= 0 ? 0x02 : 0) | (x >= 0 ? 0x01 : 0);
    t.WriteU8(flags);
    if (fontId >= 0)
        t.WriteU16(static_cast<uint32_t>(fontId));
    if (rgb) {
        t.WriteBytes(rgb, 3);
        if (alpha >= 0)
            t.WriteU8(static_cast<uint32_t>(alpha));
    }
    // The height comes after x and y, although it belongs to the font id written further up; this
    // order is the format's and not that of the flag bits.
    if (x >= 0)
        t.WriteU16(static_cast<uint32_t>(x));
    if (y >= 0)
        t.WriteU16(static_cast<uint32_t>(y));
    if (fontId >= 0)
        t.WriteU16(static_cast<uint32_t>(height));
    t.WriteU8(static_cast<uint32_t>(glyphs.size()));
    for (int glyph : glyphs) {
        // The widths 2 and 8 must match the two bytes that TextHeader writes. Two bits allow the
        // glyph indexes 0 to 3, and an advance of 100 fits into 8 signed bits.
        t.WriteBits(static_cast<uint32_t>(glyph), 2);
        t.WriteSignedBits(100, 8);
    }
    // The next record begins on a whole byte: two glyphs take 20 bits, filled up to 3 bytes.
    t.FlushBits();
}

void TextHeader(CSwfBuffer& t, uint16_t id)
{
    t.WriteU16(id);
    t.WriteRect(-20, 2000, -300, 700);
    t.WriteIdentityMatrix();
    t.WriteU8(2);   // glyph bits
    t.WriteU8(8);   // advance bits
}

} // namespace

TEST(SwfReaderText, StaticTextLinesBecomeParagraphsOfStyledRuns)
{
    CSwfTestFile file(5);
    CSwfBuffer font;
    font.WriteU16(5);
    // DefineFont stores no glyph count; the first offset gives it. A table of 6 bytes holds three
    // 16-bit offsets, so there are 3 glyphs.
    const uint16_t offsets[] = {6, 7, 8};
    for (uint16_t offset : offsets)
        font.WriteU16(offset);
    font.WriteU8(0);
    font.WriteU8(0);
    font.WriteU8(0);
    file.AddTag(kTagDefineFont, font);
    CSwfBuffer info;
    info.WriteU16(5);
    info.WriteU8(6);
    info.WriteBytes("Caf\xE9s\0", 6);    // Latin-1; a counted terminator is dropped
    info.WriteU8(0x08 | 0x04 | 0x02);     // ANSI, italic, bold; 8-bit codes
    const uint8_t codes[] = {'H', 'i', 0xE9};
    info.WriteBytes(codes, 3);
    file.AddTag(kTagDefineFontInfo, info);

    CSwfBuffer text;
    TextHeader(text, 6);
    const uint8_t red[] = {255, 0, 0};
    const uint8_t blue[] = {0, 0, 255};
    GlyphRecord(text, 5, red, -1, 0, 100, 240, {0, 1});
    GlyphRecord(text, -1, nullptr, -1, 500, -1, 0, {2});    // same line, same style
    GlyphRecord(text, -1, blue, -1, -1, 400, 0, {0, 3});    // next line; glyph 3 has no code
    text.WriteU8(0);
    file.AddTag(kTagDefineText, text);

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    ASSERT_EQ(movie->m_header->m_dictionary.size(), 1u);   // fonts are no characters
    const CTextDesc& t = CharacterAt<CTextDesc>(*movie, 0, kTextCharacter);
    EXPECT_EQ(t.m_textKind, kStaticText);
    EXPECT_EQ(t.m_xMin, -20);
    EXPECT_EQ(t.m_xMax, 2000);
    EXPECT_EQ(t.m_yMin, -300);
    EXPECT_EQ(t.m_yMax, 700);
    ASSERT_EQ(t.m_paragraphs.size(), 2u);
    // The first two records differ only in x, so their glyphs join into one run.
    ASSERT_EQ(t.m_paragraphs[0].m_runs.size(), 1u);
    const CTextRunDesc& first = t.m_paragraphs[0].m_runs[0];
    EXPECT_EQ(first.m_fontName, "Caf\xC3\xA9s");
    EXPECT_EQ(first.m_style, kFontBold | kFontItalic);
    EXPECT_EQ(first.m_red, 255);
    EXPECT_EQ(first.m_alpha, 255);
    EXPECT_EQ(first.m_fontSize, 240);
    EXPECT_EQ(first.m_text, "Hi\xC3\xA9");   // Latin-1 of SWF 5 read as UTF-8
    // Counts characters and not bytes: the last of the three takes two bytes in UTF-8, which makes
    // the string 4 bytes long.
    EXPECT_EQ(first.m_charCount, 3);
    ASSERT_EQ(t.m_paragraphs[1].m_runs.size(), 1u);
    EXPECT_EQ(t.m_paragraphs[1].m_runs[0].m_blue, 255);
    EXPECT_EQ(t.m_paragraphs[1].m_runs[0].m_text, "H");
    EXPECT_EQ(t.m_paragraphs[1].m_runs[0].m_charCount, 1);
}

TEST(SwfReaderText, FontInfo2GivesUnicodeCodes)
{
    CSwfTestFile file(6);
    CSwfBuffer font;
    font.WriteU16(5);
    // A first offset of 4 means 2 glyphs, with their shapes at 4 and 5.
    font.WriteU16(4);
    font.WriteU16(5);
    font.WriteU8(0);
    font.WriteU8(0);
    file.AddTag(kTagDefineFont, font);
    CSwfBuffer info;
    info.WriteU16(5);
    info.WriteU8(4);
    info.WriteBytes("Mono", 4);
    // The wide-code flag 0x01 is clear, yet the codes below take 16 bits; the reader is expected
    // to read them so for this tag.
    info.WriteU8(0x04);   // italic
    info.WriteU8(1);      // language
    info.WriteU16('x');
    info.WriteU16(0x263A);
    file.AddTag(kTagDefineFontInfo2, info);
    CSwfBuffer text;
    TextHeader(text, 6);
    GlyphRecord(text, 5, nullptr, -1, 0, 0, 200, {0, 1});
    text.WriteU8(0);
    file.AddTag(kTagDefineText, text);

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CTextRunDesc& run =
        CharacterAt<CTextDesc>(*movie, 0, kTextCharacter).m_paragraphs.at(0).m_runs.at(0);
    EXPECT_EQ(run.m_fontName, "Mono");
    EXPECT_EQ(run.m_style, kFontItalic);
    // U+263A becomes the three bytes E2 98 BA, so 4 bytes stand for 2 characters.
    EXPECT_EQ(run.m_text, "x\xE2\x98\xBA");
    EXPECT_EQ(run.m_charCount, 2);
}

TEST(SwfReaderText, Text2RunsCarryAlphaAndUnicodeCharacters)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineFont2, Font2(8, "Sans", 0x00, {'A', 0x4E2D}));
    CSwfBuffer text;
    TextHeader(text, 9);
    const uint8_t green[] = {0, 128, 0};
    // Glyph 1 comes before glyph 0, so the text has to follow the order of the record and not that
    // of the font.
    GlyphRecord(text, 8, green, 128, 0, 0, 400, {1, 0});
    const uint8_t black[] = {0, 0, 0};
    GlyphRecord(text, -1, black, 255, 300, -1, 0, {0});   // new colour: a new run
    text.WriteU8(0);
    file.AddTag(kTagDefineText2, text);

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CTextDesc& t = CharacterAt<CTextDesc>(*movie, 0, kTextCharacter);
    ASSERT_EQ(t.m_paragraphs.size(), 1u);
    ASSERT_EQ(t.m_paragraphs[0].m_runs.size(), 2u);
    // The literal is split because a hex escape swallows every hex digit after it; written in one
    // piece, the A would belong to the escape before it.
    EXPECT_EQ(t.m_paragraphs[0].m_runs[0].m_text, "\xE4\xB8\xAD" "A");
    EXPECT_EQ(t.m_paragraphs[0].m_runs[0].m_alpha, 128);
    EXPECT_EQ(t.m_paragraphs[0].m_runs[0].m_fontName, "Sans");
    EXPECT_EQ(t.m_paragraphs[0].m_runs[0].m_style, 0);
    EXPECT_EQ(t.m_paragraphs[0].m_runs[1].m_text, "A");
}

TEST(SwfReaderText, EditTextOptionsMapToTheDescription)
{
    CSwfTestFile file(8);
    file.AddTag(kTagDefineFont3, Font2(3, "Verdana", 0x01, {'a', 'b'}));
    CSwfBuffer edit;
    edit.WriteU16(4);
    edit.WriteRect(0, 2000, 0, 400);
    // First byte: text 0x80, word wrap 0x40, multiline 0x20, read-only 0x08, colour 0x04, length
    // limit 0x02, font 0x01. Second byte: layout 0x20, no select 0x10, border 0x08, HTML 0x02,
    // outlines 0x01. The fields after them must match the set bits, in the order written here.
    edit.WriteU8(0x80 | 0x40 | 0x20 | 0x08 | 0x04 | 0x02 | 0x01);
    edit.WriteU8(0x20 | 0x10 | 0x08 | 0x02 | 0x01);
    edit.WriteU16(3);
    edit.WriteU16(300);
    const uint8_t rgba[] = {1, 2, 3, 4};
    edit.WriteBytes(rgba, 4);
    edit.WriteU16(50);
    edit.WriteU8(2);          // centre in the file's codes
    edit.WriteU16(20);
    edit.WriteU16(40);
    edit.WriteU16(60);
    edit.WriteU16(static_cast<uint16_t>(-10));
    edit.WriteString("myVar");
    edit.WriteString("<p>hi</p>");
    file.AddTag(kTagDefineEditText, edit);
    // A password field whose tag ends before its variable name.
    CSwfBuffer bare;
    bare.WriteU16(5);
    bare.WriteRect(0, 100, 0, 100);
    bare.WriteU8(0x10);
    bare.WriteU8(0x00);
    file.AddTag(kTagDefineEditText, bare);

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CTextDesc& t = CharacterAt<CTextDesc>(*movie, 0, kTextCharacter);
    EXPECT_EQ(t.m_textKind, kHtmlEditText);
    EXPECT_EQ(t.m_selectable, 0);   // the file's NoSelect flag is set
    EXPECT_EQ(t.m_showBorder, 1);
    // The file flags read-only and the description holds editable, so the sense is turned round,
    // as it is for m_selectable.
    EXPECT_EQ(t.m_editable, 0);
    EXPECT_EQ(t.m_lineType, kMultiline);
    EXPECT_EQ(t.m_textFlags, 0);
    EXPECT_EQ(t.m_maxChars, 50);
    EXPECT_EQ(t.m_fontName, "Verdana");
    EXPECT_EQ(t.m_fontStyle, kFontBold);
    EXPECT_EQ(t.m_fontHeight, 300);
    EXPECT_EQ(t.m_red, 1);
    EXPECT_EQ(t.m_alpha, 4);
    EXPECT_EQ(t.m_alignment, kAlignCenter);
    EXPECT_EQ(t.m_leftMargin, 20);
    EXPECT_EQ(t.m_rightMargin, 40);
    EXPECT_EQ(t.m_indent, 60);
    EXPECT_EQ(t.m_lineSpacing, 0);   // negative leading
    EXPECT_EQ(t.m_variableName, "myVar");
    EXPECT_EQ(t.m_text, "<p>hi</p>");
    // The codes of font 3, in the order of its table.
    EXPECT_EQ(t.m_embedChars, "ab");
    EXPECT_EQ(t.m_xMax, 2000);

    const CTextDesc& bareText = CharacterAt<CTextDesc>(*movie, 1, kTextCharacter);
    EXPECT_EQ(bareText.m_textKind, kPlainEditText);
    EXPECT_EQ(bareText.m_lineType, kPassword);
    EXPECT_EQ(bareText.m_selectable, 1);
    EXPECT_EQ(bareText.m_editable, 1);
    EXPECT_EQ(bareText.m_showBorder, 0);
    // The name that the tag is too short to hold reads as empty and does not fail the whole file.
    EXPECT_TRUE(bareText.m_variableName.IsEmpty());
    EXPECT_TRUE(bareText.m_fontName.IsEmpty());
}

namespace {

// A DefineFont2 or DefineFont3 body named "Arial" with one glyph for 'A': a
// rectangle 500 wide and 700 high in 1024 units per em, advance 600; the
// glyph's place in the tag damaged when asked.
CSwfBuffer OneGlyphFont(int version, bool damaged)
{
    // DefineFont3 stores coordinates 20 times finer, so a width of 500 is written as 10000 and is
    // expected back as 500.
    const int32_t scale = version >= 3 ? 20 : 1;
    CSwfBuffer glyph;
    RectangleGlyph(glyph, 500 * scale, 700 * scale, 16);
    CSwfBuffer font;
    font.WriteU16(1);
    font.WriteU8(0x80 | 0x01);   // layout, bold
    font.WriteU8(1);
    font.WriteU8(5);
    font.WriteBytes("Arial", 5);
    font.WriteU16(1);
    // Damaged: the glyph starts after the code table.
    font.WriteU16(static_cast<uint32_t>(damaged ? 4 + glyph.Size() + 1 : 4));
    // The two 16-bit offsets take 4 bytes, so an undamaged glyph starts at 4 and the code table
    // right behind it.
    font.WriteU16(static_cast<uint32_t>(4 + glyph.Size()));
    font.Append(glyph);
    if (version >= 3)
        font.WriteU16('A');
    else
        font.WriteU8('A');
    // The layout part: ascent, descent and leading, then the glyph's advance and bounding box, and
    // last a kerning count of 0.
    font.WriteU16(static_cast<uint32_t>(800 * scale));
    font.WriteU16(static_cast<uint32_t>(200 * scale));
    font.WriteU16(static_cast<uint32_t>(10 * scale));
    font.WriteU16(static_cast<uint32_t>(600 * scale));
    font.WriteRect(0, 0, 0, 0);
    font.WriteU16(0);
    return font;
}

} // namespace

// Fonts a file embeds keep their glyphs and metrics for the writer, in
// 1024 units per em whichever tag held them; a font whose glyphs cannot be
// read is not kept.
TEST(SwfReaderText, EmbeddedFontsKeepTheirGlyphsAndMetrics)
{
    // Only the first entry spells out std::pair; the type of the whole list is deduced from it.
    for (const auto& [code, damaged] : {std::pair{kTagDefineFont2, false}, {kTagDefineFont3, false},
                                        {kTagDefineFont2, true}}) {
        CSwfTestFile file(8);
        file.AddTag(code, OneGlyphFont(code == kTagDefineFont3 ? 3 : 2, damaged));
        file.AddShowFrame();
        std::unique_ptr<CMovieDesc> movie;
        ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk) << code;
        const auto& fonts = movie->m_header->m_embeddedFonts;
        if (damaged) {
            // Damage costs only the font: the read as a whole has still succeeded.
            EXPECT_TRUE(fonts.empty());
            continue;
        }
        ASSERT_EQ(fonts.size(), 1u) << code;
        EXPECT_EQ(fonts[0].m_name, "Arial");
        EXPECT_EQ(fonts[0].m_style, kFontBold);
        EXPECT_EQ(fonts[0].m_ascent, 800);
        EXPECT_EQ(fonts[0].m_descent, 200);
        EXPECT_EQ(fonts[0].m_leading, 10);
        ASSERT_EQ(fonts[0].m_glyphs.size(), 1u);
        const CEmbeddedFontDesc::CGlyph& glyph = fonts[0].m_glyphs[0];
        EXPECT_EQ(glyph.m_code, u'A');
        EXPECT_EQ(glyph.m_advance, 600);
        // Five points for the four sides of a rectangle, as the outline comes back to its start. y
        // runs downwards, which puts the top edge at -700.
        ASSERT_EQ(glyph.m_outline.size(), 5u) << code;
        EXPECT_EQ(glyph.m_outline[1].m_x, 500);
        EXPECT_EQ(glyph.m_outline[2].m_y, -700);
        EXPECT_EQ(glyph.m_outline[4].m_x, 0);
    }
}
