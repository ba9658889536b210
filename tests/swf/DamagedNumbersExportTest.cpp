// Numbers that a damaged project file may hold, far outside what SWF records
// hold, go out clamped to the records' ranges, and the written file reads
// back.

#include "BuilderFixtures.h"

#include "model/text/TextField.h"
#include "mordalen/Mordalen.h"
#include "mordalen/writer/SwfBuffer.h"
#include "swf/export/MovieBuilder.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The placements of the scene's first frames, whatever their layer.
std::vector<const CPlaceDesc*> ScenePlaces(const CMovieDesc& movie)
{
    // The pointers lead into the movie's own frame records, so the movie must outlive the returned
    // list. The at(0) throws when the movie has no scene.
    std::vector<const CPlaceDesc*> places;
    for (const auto& layer : movie.m_scenes.at(0)->m_layers)
        for (const CFrameDesc& frame : layer->m_frames)
            for (const CPlaceDesc& place : frame.m_places)
                places.push_back(&place);
    return places;
}

// Each test puts extreme numbers into the fixture's model and then checks the records that the
// builder makes of them, either read back from the written file or straight from memory.
class DamagedNumbersExportTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        m_path = MakeTestFolder() + "/damaged.swf";
    }

    // Builds and writes the movie, then reads the file back.
    std::unique_ptr<CMovieDesc> ExportAndReadBack()
    {
        CMovieBuilder builder(m_movie.get(), nullptr);
        builder.BuildMovie();
        // EXPECT and not ASSERT, because a fatal gtest check may only stand in a function that
        // returns void.
        EXPECT_EQ(builder.WriteSwf(m_path.c_str()), 1) << GetLastMovieFileError();
        // Starts as null, so that a read that fails without setting it gives an empty result;
        // callers check for that before they use the movie.
        CMovieDesc* read = nullptr;
        EXPECT_EQ(ReadMovieFile(&read, m_path.c_str(), nullptr), 1) << GetLastMovieFileError();
        return std::unique_ptr<CMovieDesc>(read);
    }

    std::string m_path;
};

} // namespace

TEST_F(DamagedNumbersExportTest, PositionsSizesAndFactorsAreClampedToTheirRecords)
{
    m_movie->m_stageWidth = INT_MAX;
    m_movie->m_stageHeight = INT_MAX;
    CFrameModel& frame = FirstFrame(*m_scene);
    const int square = Rect(0, 0, 10, 10, SolidFill(0x64FF0000));
    // Opposite signs put both ends of the range into one placement, and the pair of limits is how
    // the loop below recognises it.
    Place(frame, CElementRef::Shape, square, 1e12, -1e12);
    Place(frame, CElementRef::Shape, square)->m_scaleX = std::nan("");
    // A point and a line width far beyond their fields.
    Place(frame, CElementRef::Shape, Rect(0, 0, 1e12, 10, SolidFill(0x6400FF00), Line(5000.0f)));
    // A graphic of one still shape goes out as that shape, its matrix
    // composed with the graphic's.
    CTimelineModel* graphic = Symbol(CTimelineModel::Graphic, "g");
    // The offset of 1e6 is multiplied by the graphic's scale of 1e6 when the two matrices are
    // composed, so the position to clamp is 1e12, far larger than either number.
    Place(FirstFrame(*graphic), CElementRef::Shape, Rect(0, 0, 5, 5, SolidFill(0x640000FF)), 1e6, 0);
    CElementInst* scaled = Place(frame, CElementRef::Graphic, graphic->m_id);
    scaled->m_scaleX = 1e6;

    const std::unique_ptr<CMovieDesc> movie = ExportAndReadBack();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->m_header->m_width, kMaxCoordinate);
    EXPECT_EQ(movie->m_header->m_height, kMaxCoordinate);
    const std::vector<const CPlaceDesc*> places = ScenePlaces(*movie);
    // Three shapes placed directly and the graphic, which counts once because it goes out as its
    // one shape.
    ASSERT_EQ(places.size(), 4u);
    // Placements are recognised by their numbers and not by their order in the file. A count of
    // exactly one also catches a second placement that was wrongly clamped to the same values.
    int far = 0, notANumber = 0, composed = 0;
    for (const CPlaceDesc* place : places) {
        ASSERT_TRUE(place->m_matrix);
        const CMatrixDesc& m = *place->m_matrix;
        if (m.m_translateY == kMinCoordinate && m.m_translateX == kMaxCoordinate)
            ++far;
        // The vertical scale must still be 1: only the factor that is not a number becomes 0, not
        // the whole matrix.
        if (m.m_scaleX == 0.0f && m.m_scaleY == 1.0f)
            ++notANumber;
        // The factor itself is clamped to the 16.16 range.
        if (m.m_scaleX > 1000.0f && m.m_translateX == kMaxCoordinate)
            ++composed;
    }
    EXPECT_EQ(far, 1);
    EXPECT_EQ(notANumber, 1);
    EXPECT_EQ(composed, 1);

    // The largest values over all shapes are enough, since only one rectangle has an edge at 1e12
    // and only its line is wide.
    int widest = 0;
    uint16_t lineWidth = 0;
    for (const auto& character : movie->m_header->m_dictionary) {
        if (character->m_kind != kShapeCharacter)
            continue;
        // The cast is valid only after the check of the kind above.
        const auto& shape = static_cast<const CShapeDesc&>(*character);
        for (const CPathPointDesc& point : shape.m_points)
            widest = std::max(widest, point.m_x);
        for (const CLineStyleDesc& line : shape.m_lineStyles)
            lineWidth = std::max(lineWidth, line.m_width);
    }
    EXPECT_EQ(widest, kMaxCoordinate);
    // A width of 5000 pixels is 100000 twips, past the 65535 that 16 bits hold.
    EXPECT_EQ(lineWidth, UINT16_MAX);
}

// The preview's stage is the element's size, which a damaged file's numbers
// may put anywhere.
TEST_F(DamagedNumbersExportTest, APreviewStageIsClampedToTheHeader)
{
    CElementInst element;
    element.AddRef(CElementRef::Shape, Rect(0, 0, 10, 10, SolidFill(0x64FF0000)));
    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildPreviewMovie(&element, 1e12, std::nan(""));
    EXPECT_EQ(movie.m_header->m_width, kMaxCoordinate);
    // A value that is not a number compares false with both limits, so comparing alone does not
    // settle it; it is expected to become 0.
    EXPECT_EQ(movie.m_header->m_height, 0);
}

TEST_F(DamagedNumbersExportTest, TextSizesAndSpacingAreClampedToTheirRecords)
{
    auto text = std::make_unique<CTextField>();
    text->m_kind = CTextField::Static;
    text->m_right = INT_MAX;
    text->m_bottom = 20;
    auto* glyph = new CTextGlyph("Arial", 12);
    glyph->m_character[0] = 'A';
    glyph->m_letterSpacing = INT_MAX;
    glyph->m_lineHeight = INT_MIN;
    glyph->m_indent = INT_MIN;
    glyph->m_leftMargin = INT_MAX;
    text->GetGlyphs().Append(glyph);
    const int staticId = m_movie->AddText(std::move(text));
    Place(FirstFrame(*m_scene), CElementRef::Text, staticId);
    auto field = std::make_unique<CTextField>();
    field->m_kind = CTextField::Dynamic;
    field->m_right = 100;
    field->m_bottom = 20;
    field->m_fontSize = INT_MAX;
    field->m_indent = -5;
    Place(FirstFrame(*m_scene), CElementRef::Text, m_movie->AddText(std::move(field)));

    CMovieBuilder builder(m_movie.get(), nullptr);
    const CMovieDesc& movie = *builder.BuildMovie();
    // Null until a record of the kind is found, so that a text missing from the dictionary fails
    // the checks below.
    const CTextDesc* laid = nullptr;
    const CTextDesc* edit = nullptr;
    for (const auto& character : movie.m_header->m_dictionary)
        if (character->m_kind == kTextCharacter) {
            const auto* record = static_cast<const CTextDesc*>(character.get());
            (record->m_textKind == kStaticText ? laid : edit) = record;
        }
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->m_xMax, kMaxCoordinate);
    ASSERT_EQ(laid->m_paragraphs.size(), 1u);
    const CTextParagraphDesc& paragraph = laid->m_paragraphs[0];
    // The indent is held to the coordinate range, while the left margin and the line height have
    // the narrower range of 16 signed bits.
    EXPECT_EQ(paragraph.m_indent, kMinCoordinate);
    EXPECT_EQ(paragraph.m_leftMargin, INT16_MAX);
    ASSERT_EQ(paragraph.m_runs.size(), 1u);
    const CTextRunDesc& run = paragraph.m_runs[0];
    EXPECT_EQ(run.m_letterSpacing, kMaxCoordinate);
    EXPECT_EQ(run.m_lineHeight, INT16_MIN);
    // An ordinary size passes unclamped: 12 points times 20 is 240.
    EXPECT_EQ(run.m_fontSize, 240);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_fontHeight, UINT16_MAX);
    // The dynamic field's indent of -5 becomes 0, unlike the static text's, which may stay
    // negative.
    EXPECT_EQ(edit->m_indent, 0);
    // The clamped records must also be accepted by the writer; this file is not read back.
    EXPECT_EQ(builder.WriteSwf(m_path.c_str()), 1) << GetLastMovieFileError();
}
