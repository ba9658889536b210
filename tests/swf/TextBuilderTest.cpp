// Texts in the description: HTML of HTML texts, runs of static texts and the
// options of edit texts.

#include "BuilderFixtures.h"

#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "swf/export/MovieBuilder.h"
#include "swf/ui/ExportMovie.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

namespace {

// Checks how CMovieBuilder writes the three kinds of text field: HTML, static runs with a place
// for each character, and dynamic fields with their options. A GlyphRun describes characters of
// one look; NewText spreads the runs into single glyphs and hands the field to the fixture's
// movie. A test then changes the field or its glyphs where needed, and only after that builds the
// record, since BuildText reads the state of that moment. The last test goes further, through an
// exported file and back. Sizes and places go in as pixels and come out as twips, 20 to the pixel.
struct GlyphRun
{
    const char* characters;   // one glyph per byte; '\r' a paragraph break
    const char* font = "Arial";
    int size = 12;
    int weight = 400;
    int italic = 0;
    COLORREF color = 0;
    const char* url = "";
    // Link target 0 is written as _blank; -1 stands for no target.
    int target = -1;
    // Alignment codes of the model are 1 for left, 2 for centre and 4 for right, and differ from
    // the codes of the record.
    int alignment = 1;
    // In percent: 50 comes out as alpha 127 of 255.
    uint8_t alpha = 100;
    int position = CTextGlyph::Normal;
};

class TextBuilderTest : public BuilderTest
{
protected:
    // The returned field belongs to the movie, so it must not be deleted by the test or used after
    // the movie is gone. Glyphs follow the order of the runs, and a run with an empty string adds
    // none.
    CTextField& NewText(int kind, const std::vector<GlyphRun>& glyphRuns)
    {
        auto ownedText = std::make_unique<CTextField>();
        // Taken before the move below empties ownedText; the object itself stays where it is.
        CTextField* text = ownedText.get();
        text->m_kind = kind;
        text->m_right = 100;
        text->m_bottom = 20;
        for (const GlyphRun& glyphRun : glyphRuns)
            for (const char* c = glyphRun.characters; *c; ++c) {
                auto* glyph = new CTextGlyph(glyphRun.font, glyphRun.size);
                // A break is told by its glyph kind, but keeps its character and the look of its
                // run, which later gives an empty paragraph its size.
                if (*c == '\r')
                    glyph->m_glyphKind = CTextGlyph::ParagraphBreak;
                glyph->m_character[0] = *c;
                glyph->m_weight = glyphRun.weight;
                glyph->m_italic = uint8_t(glyphRun.italic);
                glyph->m_color = glyphRun.color;
                glyph->SetUrl(glyphRun.url);
                glyph->m_linkTarget = glyphRun.target;
                glyph->m_alignment = uint8_t(glyphRun.alignment);
                glyph->m_alpha = glyphRun.alpha;
                glyph->m_charPosition = glyphRun.position;
                text->GetGlyphs().Append(glyph);
            }
        m_movie->AddText(std::move(ownedText));
        return *text;
    }
};

} // namespace

TEST_F(TextBuilderTest, HtmlTextsWriteTheirTagsAndEscapes)
{
    struct Case
    {
        const char* name;
        std::vector<GlyphRun> glyphs;
        const char* html;
        // Counts the font entries of the record. A new entry comes with each change of font or
        // weight, so regular, bold, regular gives 3, while a change of colour or a link adds none.
        size_t fonts;
    };
    GlyphRun bold{"bold"};
    bold.weight = 700;
    GlyphRun link{"go"};
    link.url = "http://x.org/?a=1&b=\"2\"";
    link.target = 0;
    GlyphRun oddFont{"z"};
    oddFont.font = "A\"B<C>";
    GlyphRun red{"r"};
    red.color = 0x0000FF;
    GlyphRun centred{"c\r"};
    centred.alignment = 2;
    // Its closing break comes from another run, aligned left, yet the paragraph is expected on the
    // right: the alignment is that of the paragraph's first glyph.
    GlyphRun italicRight{"i"};
    italicRight.italic = 1;
    italicRight.alignment = 4;
    // Of two spaces in a row the second becomes a non-breaking one, as HTML would fold them into
    // one. A colour change nests a font tag with the colour alone. The last break of a text ends
    // its paragraph and does not open another.
    const Case cases[] = {
        {"escapes", {{"a<b"}}, "<p align=\"left\"><font face=\"Arial\" size=\"12\" color=\"#000000\">a&lt;b</font></p>", 1},
        {"spaces", {{"a  b"}}, "<p align=\"left\"><font face=\"Arial\" size=\"12\" color=\"#000000\">a &nbsp;b</font></p>", 1},
        {"bold word",
         {{"x "}, bold, {" y"}},
         "<p align=\"left\"><font face=\"Arial\" size=\"12\" color=\"#000000\">x <b>bold</b> y</font></p>",
         3},
        {"link with escaped address",
         {{"a"}, link},
         "<p align=\"left\"><font face=\"Arial\" size=\"12\" color=\"#000000\">a<a "
         "href=\"http://x.org/?a=1&amp;b=&quot;2&quot;\" target=\"_blank\">go</a></font></p>",
         1},
        {"escaped font name", {oddFont},
         "<p align=\"left\"><font face=\"A&quot;B&lt;C&gt;\" size=\"12\" color=\"#000000\">z</font></p>", 1},
        {"colour change", {{"k"}, red},
         "<p align=\"left\"><font face=\"Arial\" size=\"12\" color=\"#000000\">k<font color=\"#FF0000\">r</font></font></p>",
         1},
        {"paragraphs", {centred, italicRight, {"\r"}},
         "<p align=\"center\"><font face=\"Arial\" size=\"12\" color=\"#000000\">c</font></p>"
         "<p align=\"right\"><font face=\"Arial\" size=\"12\" color=\"#000000\"><i>i</i></font></p>",
         2},
        {"a paragraph of a break alone", {{"\r"}}, "<p align=\"left\"></p>", 0},
    };
    for (const Case& c : cases) {
        CMovieBuilder builder(m_movie.get(), nullptr);
        const auto record = builder.BuildText(NewText(CTextField::Html, c.glyphs));
        EXPECT_EQ(record->m_textKind, kHtmlEditText) << c.name;
        EXPECT_EQ(record->m_text.Str(), c.html) << c.name;
        EXPECT_EQ(record->m_htmlFonts.size(), c.fonts) << c.name;
        // NewText gives the field no font of its own, so the record takes that of the first glyph.
        // A text of a break alone has no font entry to compare.
        if (c.fonts > 0) {
            EXPECT_EQ(record->m_fontName.Str(), c.glyphs[0].font) << c.name;
        }
    }
}

TEST_F(TextBuilderTest, StaticTextRunsSplitAtEveryLookChange)
{
    GlyphRun bold{"BB"};
    bold.weight = 700;
    // Same font and size as the first run, so the opacity alone has to split it off.
    GlyphRun faint{"ff"};
    faint.alpha = 50;
    GlyphRun second{"2"};
    second.alignment = 4;
    const auto record = CMovieBuilder(m_movie.get(), nullptr)
                            .BuildText(NewText(CTextField::Static, {{"aa"}, bold, faint, {"\r"}, second}));
    ASSERT_EQ(record->m_paragraphs.size(), 2u);
    const auto& runs = record->m_paragraphs[0].m_runs;
    // The break ends the paragraph without a run or a character of its own.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].m_text, "aa");
    EXPECT_EQ(runs[0].m_charCount, 2);
    EXPECT_EQ(runs[0].m_style, 0);
    EXPECT_EQ(runs[0].m_fontSize, 240);
    EXPECT_EQ(runs[1].m_style, kFontBold);
    EXPECT_EQ(runs[2].m_text, "ff");
    EXPECT_EQ(runs[2].m_alpha, 127);
    EXPECT_EQ(record->m_paragraphs[0].m_alignment, kAlignLeft);
    EXPECT_EQ(record->m_paragraphs[1].m_alignment, kAlignRight);
    EXPECT_EQ(record->m_paragraphs[1].m_runs[0].m_text, "2");
}

// A paragraph of a break alone keeps the break's size in a run without
// characters, so that its line is as high as the stage shows it: at full
// size even in sub- or superscript, which the stage's line heights ignore.
TEST_F(TextBuilderTest, AnEmptyStaticParagraphKeepsItsBreaksSize)
{
    for (const int position : {int(CTextGlyph::Normal), int(CTextGlyph::Subscript), int(CTextGlyph::Superscript)}) {
        SCOPED_TRACE(position);
        GlyphRun big{"\r"};
        big.size = 30;
        big.position = position;
        // The first break closes the paragraph of the a, so the big one stands alone between two
        // breaks and makes the middle paragraph.
        const auto record = CMovieBuilder(m_movie.get(), nullptr)
                                .BuildText(NewText(CTextField::Static, {{"a\r"}, big, {"b"}}));
        ASSERT_EQ(record->m_paragraphs.size(), 3u);
        const auto& runs = record->m_paragraphs[1].m_runs;
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].m_charCount, 0);
        EXPECT_EQ(runs[0].m_text, "");
        // 600 twips in all three positions; sub- and superscript characters would be written at
        // half, 300.
        EXPECT_EQ(runs[0].m_fontSize, 30 * 20);
        EXPECT_EQ(record->m_paragraphs[2].m_runs.at(0).m_text, "b");
    }
}

// The file keeps the stage's layout: each character where the stage draws
// it, the pen at its outline origin and the baseline its ascent below.
TEST_F(TextBuilderTest, StaticTextCharactersKeepTheirStagePlaces)
{
    CTextField& text = NewText(CTextField::Static, {{"ab\r"}, {"c"}});
    const struct
    {
        double x, y;
        int offsetX, offsetY;
        double ascent;
    } placed[] = {{3, 2.5, 0, 0, 10.875}, {10, 2.5, 1, -2, 10.875}, {0, 0, 0, 0, 0}, {3.5, 17.25, 0, 0, 9}};
    int i = 0;
    for (CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext(), ++i) {
        glyph->m_x = placed[i].x;
        glyph->m_y = placed[i].y;
        glyph->m_offsetX = placed[i].offsetX;
        glyph->m_offsetY = placed[i].offsetY;
        glyph->m_ascent = placed[i].ascent;
    }
    const auto record = CMovieBuilder(m_movie.get(), nullptr).BuildText(text);
    ASSERT_EQ(record->m_paragraphs.size(), 2u);
    const auto& first = record->m_paragraphs[0].m_runs.at(0).m_places;
    // Two places for three glyphs: the break gets none.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].m_x, 60);
    EXPECT_EQ(first[0].m_baseline, 268);   // (2.5 + 10.875) px, rounded to twips
    EXPECT_EQ(first[1].m_x, 220);
    EXPECT_EQ(first[1].m_baseline, 228);
    const auto& second = record->m_paragraphs[1].m_runs.at(0).m_places;
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].m_x, 70);
    EXPECT_EQ(second[0].m_baseline, 525);
}

// An imported static text writes the places its file gave its glyphs while
// the layout places them as at the import; once a glyph moves, every glyph
// takes the layout's place.
TEST_F(TextBuilderTest, AnImportedStaticTextWritesItsFilesPlacesUntilAGlyphMoves)
{
    CTextField& text = NewText(CTextField::Static, {{"ab\r"}, {"c"}});
    double x = 3;
    // The break takes a step as well: a, b and c stand at 3, 10 and 24 px.
    for (CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext(), x += 7)
        glyph->m_x = x;
    // Differs on purpose from what the layout gives: its x values are 60, 200 and 480 twips, so
    // the result shows which source was used. There is one entry per character and none for the
    // break.
    text.m_keptPlaces = {{61, 250}, {203, 251}, {75, 530}};
    // The layout at the import, taken after the glyphs are placed. The kept places hold only while
    // the layout still gives these same values.
    text.m_keptPlacesLaid = LaidGlyphPlaces(text);
    ASSERT_EQ(text.m_keptPlacesLaid.size(), 3u);
    // Builds the text anew on each call and flattens the places of all paragraphs and runs into
    // one list, in the order of the kept ones.
    const auto placesOf = [&] {
        const auto record = CMovieBuilder(m_movie.get(), nullptr).BuildText(text);
        std::vector<CGlyphPlace> places;
        for (const CTextParagraphDesc& paragraph : record->m_paragraphs)
            for (const CTextRunDesc& run : paragraph.m_runs)
                for (const CGlyphPlaceDesc& place : run.m_places)
                    places.push_back({place.m_x, place.m_baseline});
        return places;
    };
    EXPECT_EQ(placesOf(), text.m_keptPlaces);

    // One pixel is enough: b goes from 10 to 11 px, which is 220 twips.
    text.GetGlyphs().GetHead()->GetNext()->m_x += 1;
    const std::vector<CGlyphPlace> laid = placesOf();
    // The unmoved glyphs change over too: the first goes back from the file's 61 to 60.
    EXPECT_EQ(laid, LaidGlyphPlaces(text));
    EXPECT_EQ(laid[1].x, 220);
}

// Sub- and superscript runs are written as the stage draws them: at half
// size, with the baseline half their ascent below the outline origin.
TEST_F(TextBuilderTest, SubAndSuperscriptRunsTakeTheSizeAndBaselineTheStageDraws)
{
    const struct
    {
        int size, position;
        int16_t fontSize;
        int32_t baseline;
    } cases[] = {
        {12, CTextGlyph::Subscript, 120, 159},   // (2.5 + 10.875 / 2) px
        {12, CTextGlyph::Superscript, 120, 159},
        {13, CTextGlyph::Subscript, 130, 159},   // half of an odd size keeps its half point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", position " + std::to_string(c.position));
        GlyphRun middle{"2"};
        middle.size = c.size;
        middle.position = c.position;
        CTextField& text = NewText(CTextField::Static, {{"H"}, middle, {"O"}});
        // All three glyphs get one place and one full ascent, so differences between the runs come
        // from size and position alone.
        for (CTextGlyph* glyph = text.GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
            glyph->m_x = 4;
            glyph->m_y = 2.5;
            glyph->m_ascent = 10.875;
        }
        const auto record = CMovieBuilder(m_movie.get(), nullptr).BuildText(text);
        ASSERT_EQ(record->m_paragraphs.size(), 1u);
        const auto& runs = record->m_paragraphs[0].m_runs;
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].m_fontSize, c.fontSize);
        EXPECT_EQ(runs[1].m_places.at(0).m_x, 80) << "the pen stays at the outline origin";
        EXPECT_EQ(runs[1].m_places.at(0).m_baseline, c.baseline);
        // The runs before and after the small one, H and O.
        for (const size_t normal : {0, 2}) {
            EXPECT_EQ(runs[normal].m_fontSize, 240) << "the text around it keeps its size";
            EXPECT_EQ(runs[normal].m_places.at(0).m_baseline, 268);   // (2.5 + 10.875) px
        }
    }
}

TEST_F(TextBuilderTest, EditTextsKeepTheirOptionsAndAlignment)
{
    const struct { int alignment; uint8_t code; } alignments[] = {
        {1, kAlignLeft}, {2, kAlignCenter}, {4, kAlignRight}};
    for (const auto& a : alignments) {
        CTextField& text = NewText(CTextField::Dynamic, {{"hi!"}});
        // Set on the field while its glyphs keep alignment 1: an edit text follows the field.
        text.m_alignment = a.alignment;
        text.m_showBorder = 1;
        text.m_editable = 1;
        text.m_lineType = CTextField::Password;
        text.m_maxChars = 12;
        text.m_variableName = "score";
        // The glyphs are in Arial, 12 px and black. The record must take font, size and colour
        // from the field instead.
        text.m_fontName = "Verdana";
        text.m_weight = 700;
        text.m_italic = 1;
        text.m_fontSize = 16;
        // A COLORREF, with red in the low byte: 0x40 is red and 0xFF blue.
        text.m_color = 0x00FF8040;
        const auto record = CMovieBuilder(m_movie.get(), nullptr).BuildText(text);
        EXPECT_EQ(record->m_alignment, a.code) << a.alignment;
        EXPECT_EQ(record->m_showBorder, 1);
        EXPECT_EQ(record->m_lineType, kPassword);
        EXPECT_EQ(record->m_maxChars, 12);
        EXPECT_EQ(record->m_variableName, "score");
        EXPECT_EQ(record->m_fontName, "Verdana");
        EXPECT_EQ(record->m_fontStyle, kFontBold | kFontItalic);
        EXPECT_EQ(record->m_fontHeight, 320);
        EXPECT_EQ(record->m_red, 0x40);
        EXPECT_EQ(record->m_blue, 0xFF);
        EXPECT_EQ(record->m_text, "hi!");
        // The 100 x 20 px box of NewText in twips.
        EXPECT_EQ(record->m_xMax, 2000);
        EXPECT_EQ(record->m_yMax, 400);
    }
}

TEST_F(TextBuilderTest, AnHtmlTextsOwnFontIsTheFieldsFont)
{
    // Bold text in a field of a regular font: the field stays regular, the
    // HTML fonts name the bold one. Without a font of its own the field
    // takes the first font of its text.
    GlyphRun bold{"b"};
    bold.font = "Verdana";
    bold.weight = 700;
    // With an empty name the style comes from the text together with the font, so the field turns
    // bold although its own weight is 400.
    for (const char* own : {"Verdana", ""}) {
        CTextField& text = NewText(CTextField::Html, {bold});
        text.m_fontName = own;
        text.m_weight = 400;
        const auto record = CMovieBuilder(m_movie.get(), nullptr).BuildText(text);
        EXPECT_EQ(record->m_fontName, "Verdana") << own;
        EXPECT_EQ(record->m_fontStyle, *own ? 0 : kFontBold) << own;
        ASSERT_EQ(record->m_htmlFonts.size(), 1u) << own;
        EXPECT_EQ(record->m_htmlFonts[0].m_style, kFontBold) << own;
    }
}

// An imported HTML field writes the file's own HTML while its glyphs would
// be written as at the import; once a glyph changes, the glyphs are written.
TEST_F(TextBuilderTest, AnImportedHtmlTextWritesItsFilesHtmlUntilEdited)
{
    CTextField& text = NewText(CTextField::Html, {{"one"}});
    // A list item is markup the glyphs would not be written as, so finding it in the record proves
    // that the kept text was used.
    text.m_keptHtml = "<li>one</li>\n";
    // What the glyphs give at the import. The builder compares against it to notice an edit, so it
    // has to be taken before the glyph changes below.
    text.m_keptHtmlWritten = WrittenHtml(text);
    EXPECT_EQ(CMovieBuilder(m_movie.get(), nullptr).BuildText(text)->m_text, "<li>one</li>\n");

    // Only the first letter turns bold, but the whole text is written from the glyphs and the kept
    // list item is gone.
    text.GetGlyphs().GetHead()->m_weight = 700;
    const auto edited = CMovieBuilder(m_movie.get(), nullptr).BuildText(text);
    EXPECT_EQ(edited->m_text.Str(), "<p align=\"left\"><font face=\"Arial\" size=\"12\" color=\"#000000\"><b>o</b>ne</font></p>");
}

TEST_F(TextBuilderTest, TextsAreFoundInTheBuildersMovie)
{
    // The movie is nobody's current movie: its texts still export.
    CTextField& text = NewText(CTextField::Static, {{"t"}});
    // BuildMovie is expected to reach the text through this element in the first frame; the
    // element carries the instance name, not the text.
    Place(FirstFrame(*m_scene), CElementRef::Text, text.m_id)->m_instanceName = "label";
    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    const auto& place = movie.m_scenes[0]->m_layers[0]->m_frames[0].m_places[0];
    // Characters are numbered from 1 in the built movie, whatever id the text has in the model.
    ASSERT_EQ(place.m_characterId, 1);
    EXPECT_EQ(Character<CTextDesc>(movie, 1).m_paragraphs.at(0).m_runs.at(0).m_text, "t");
    EXPECT_EQ(place.m_instanceName, "label");
}

// An editable field is written selectable whatever its own option says, as
// a project file may hold it unselectable: a player gives a field that
// cannot be selected no keys. A field that is not editable keeps its option.
TEST_F(TextBuilderTest, AnEditableFieldIsWrittenSelectable)
{
    struct Case
    {
        int kind;
        uint8_t selectable, editable, written;
    };
    // The written value is selectable or editable: only a field with both options off stays
    // unselectable.
    const Case cases[] = {
        {CTextField::Dynamic, 0, 0, 0}, {CTextField::Dynamic, 1, 0, 1}, {CTextField::Dynamic, 0, 1, 1},
        {CTextField::Dynamic, 1, 1, 1}, {CTextField::Html, 0, 1, 1},    {CTextField::Html, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CTextField& text = NewText(cases[i].kind, {{"hi"}});
        text.m_selectable = cases[i].selectable;
        text.m_editable = cases[i].editable;
        // The variable name carries the case number through the file, so the check below does not
        // depend on the order of the characters.
        text.m_variableName.Format("field%d", int(i));
        Place(FirstFrame(*m_scene), CElementRef::Text, text.m_id);
    }
    const std::string path = MakeTestFolder() + "/fields.swf";
    // Has to exist before the export to catch the message boxes it might show.
    CMessageBoxCapture boxes;
    ASSERT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 1));
    EXPECT_TRUE(boxes.Texts().empty());
    CMovieDesc* read = nullptr;
    ASSERT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
    // Takes over the movie the reader returned through a plain pointer, so it is freed even when a
    // later assertion ends the test.
    const std::unique_ptr<CMovieDesc> movie(read);
    ASSERT_TRUE(movie->m_header);
    int found = 0;
    for (const std::unique_ptr<CCharacterDesc>& character : movie->m_header->m_dictionary) {
        // The dictionary can have empty entries and characters of other kinds; the kind must be
        // checked before the cast.
        if (!character || character->m_kind != kTextCharacter)
            continue;
        const auto& field = static_cast<const CTextDesc&>(*character);
        // Skips the five letters of the name's prefix: field3 gives case 3.
        const int i = std::atoi(field.m_variableName.GetString() + 5);
        ASSERT_TRUE(i >= 0 && i < int(std::size(cases))) << field.m_variableName.GetString();
        SCOPED_TRACE(field.m_variableName.GetString());
        EXPECT_EQ(field.m_selectable, cases[i].written);
        // The editable option itself comes back as it was set; only the selectable one is
        // adjusted.
        EXPECT_EQ(field.m_editable, cases[i].editable);
        ++found;
    }
    // Without this count a field lost on the way would go unnoticed, as the loop checks only those
    // it meets.
    EXPECT_EQ(found, int(std::size(cases)));
}
