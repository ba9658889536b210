/*
 * Checks how glyph outlines become path contours, how a whole text numbers and flags them, and how
 * an outline is painted. All tests but the display-list one start from a single glyph helper whose
 * small whole-number outline lets expected coordinates be worked out as place plus offset plus
 * outline point. The last two tests need a movie registered with the workspace: one builds a
 * frame's display list, the other selects a text element in a scene and applies the workspace's
 * current fill twice, changing the fill in between.
 */
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/geometry/PathContour.h"
#include "model/movie/SelEntry.h"
#include "model/text/TextField.h"
#include "model/document/Workspace.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// A glyph at (x, y) with offsets (1, 2) whose cubic outline is a 6 x 6
// square from (2, 2), closed by its last point, then a curved figure left
// open.
CTextGlyph* AddSquareGlyph(CTextField& text, char c, double x = 10, double y = 20)
{
    CTextGlyph* g = text.GetGlyphs().Append(new CTextGlyph("Sans", 12));
    g->m_character[0] = c;
    g->m_x = x;
    g->m_y = y;
    g->m_offsetX = 1;
    g->m_offsetY = 2;
    g->m_color = 0x3366CC;
    g->m_alpha = 40;
    // Nine points run in step with the nine kinds below. Points 0 to 4 are the square; points 5 to
    // 8 are a start and the three points of one cubic, which ends at (3, 0), away from its start
    // (0, 0).
    g->m_cubicPoints = {CPointD(2, 2), CPointD(8, 2), CPointD(8, 8), CPointD(2, 8), CPointD(2, 2),
                        CPointD(0, 0), CPointD(1, -1), CPointD(2, -1), CPointD(3, 0)};
    // Close is a flag ORed onto the kind of a figure's last point, whether or not that point lies
    // on the start.
    g->m_cubicKinds = {kGlyphPointMove,   kGlyphPointLine,   kGlyphPointLine,   kGlyphPointLine,
                       kGlyphPointLine | kGlyphPointClose,   kGlyphPointMove,   kGlyphPointBezier,
                       kGlyphPointBezier, kGlyphPointBezier | kGlyphPointClose};
    return g;
}

// The full outline stays, so a glyph that yields no contours is skipped for its kind and not for
// want of points.
CTextGlyph* AddGlyphOfKind(CTextField& text, uint8_t kind, char c)
{
    CTextGlyph* g = AddSquareGlyph(text, c);
    g->m_glyphKind = kind;
    return g;
}

// A contour's point is the glyph's place plus its offsets, (10 + 1, 20 + 2) = (11, 22). Outline
// points are added to that, so the square's first side runs from (13, 24) to (19, 24).
TEST(TextContours, AGlyphGivesOneContourPerFigureAtItsPlace)
{
    CTextField text;
    const CTextGlyph* g = AddSquareGlyph(text, 'a');
    CModelList<CPathContour> contours;
    g->BuildContours(contours);
    ASSERT_EQ(contours.GetCount(), 2);

    const CPathContour* square = contours.GetHead();
    EXPECT_EQ(square->m_kind, CPathContour::ShapePart);
    EXPECT_TRUE(square->IsFilled());
    EXPECT_TRUE(square->IsStroked());
    EXPECT_EQ(square->m_fill.m_type, CFillStyle::Solid);
    // The alpha of 40 goes into the top byte as it is, 40 = 0x28, above the colour 0x3366CC.
    EXPECT_EQ(uint32_t(square->m_fill.m_color), 0x283366CCu);
    EXPECT_EQ(uint32_t(square->m_line.m_color), 0x283366CCu);
    EXPECT_TRUE(square->m_view.point.IsEqual(CPointD(11, 22)));
    // Four sides and no fifth: the outline already ends on its start, so closing it must not add a
    // zero-length line.
    ASSERT_EQ(square->m_segments.GetCount(), 4);
    const CPathSegment* s = square->m_segments.GetHead();
    EXPECT_TRUE(s->IsStraight());
    EXPECT_TRUE(s->m_view.start.IsEqual(CPointD(13, 24)));
    EXPECT_TRUE(s->m_view.end.IsEqual(CPointD(19, 24)));
    EXPECT_TRUE(square->m_segments.GetTail()->m_view.end.IsEqual(CPointD(13, 24)));

    // The open curved figure gets a closing line back to its start.
    const CPathContour* curve = square->GetNext();
    ASSERT_EQ(curve->m_segments.GetCount(), 2);
    const CPathSegment* bezier = curve->m_segments.GetHead();
    EXPECT_FALSE(bezier->IsStraight());
    EXPECT_TRUE(bezier->m_view.cubic1.IsEqual(CPointD(12, 21)));
    EXPECT_TRUE(bezier->m_view.cubic2.IsEqual(CPointD(13, 21)));
    EXPECT_TRUE(bezier->m_view.end.IsEqual(CPointD(14, 22)));
    EXPECT_TRUE(curve->m_segments.GetTail()->IsStraight());
    EXPECT_TRUE(curve->m_segments.GetTail()->m_view.end.IsEqual(CPointD(11, 22)));
}


// Sub- and superscript glyphs show at half size, as the text editor draws
// them and the file keeps them, scaled about their outline origin.
TEST(TextContours, SubAndSuperscriptGlyphsAreHalfSizeAboutTheirOrigin)
{
    // In the outline the first side runs from (2, 2) to (8, 2). Halved it is (1, 1) to (4, 1), and
    // the unscaled origin (11, 22) makes that (12, 23) to (15, 23). Sub- and superscript expect
    // the same numbers: the contours add no vertical shift for the position.
    const struct
    {
        int position;
        CPointD start, end;   // the square's first side
    } cases[] = {
        {CTextGlyph::Normal, CPointD(13, 24), CPointD(19, 24)},
        {CTextGlyph::Subscript, CPointD(12, 23), CPointD(15, 23)},
        {CTextGlyph::Superscript, CPointD(12, 23), CPointD(15, 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        CTextField text;
        CTextGlyph* g = AddSquareGlyph(text, 'a');
        g->m_charPosition = c.position;
        CModelList<CPathContour> contours;
        g->BuildContours(contours);
        ASSERT_EQ(contours.GetCount(), 2);
        const CPathContour* square = contours.GetHead();
        EXPECT_TRUE(square->m_view.point.IsEqual(CPointD(11, 22)));
        const CPathSegment* side = square->m_segments.GetHead();
        EXPECT_TRUE(side->m_view.start.IsEqual(c.start));
        EXPECT_TRUE(side->m_view.end.IsEqual(c.end));
    }
}
// A contour's number is its glyph's place in the text, counted from 1 with skipped glyphs
// included. Glyphs 2 and 3 give nothing, so the two contours each of glyphs 1 and 4 are numbered
// 1, 1, 4, 4.
TEST(TextContours, ParagraphBreaksAndSpacesAddNoContourButCountInTheNumbering)
{
    CTextField text;
    EXPECT_EQ(text.BuildContours(*std::make_unique<CModelList<CPathContour>>()), nullptr);

    AddSquareGlyph(text, 'a');
    AddSquareGlyph(text, ' ');
    AddGlyphOfKind(text, CTextGlyph::ParagraphBreak, CTextGlyph::ParagraphBreakChar);
    // A double-byte glyph is not a space even when its first byte is one, so it keeps its
    // contours.
    AddGlyphOfKind(text, CTextGlyph::DoubleByte, ' ');
    CModelList<CPathContour> contours;
    const CPathContour* first = text.BuildContours(contours);
    EXPECT_EQ(first, contours.GetHead());
    ASSERT_EQ(contours.GetCount(), 4);
    const int numbers[] = {1, 1, 4, 4};
    int i = 0;
    for (const CPathContour* c = contours.GetHead(); c; c = c->GetNext(), ++i) {
        EXPECT_EQ(c->m_kind, CPathContour::TextGlyph);
        EXPECT_EQ(c->m_id, numbers[i]);
        EXPECT_EQ(c->m_textBox, 0);
    }
}

TEST(TextContours, OnlyAnEditTextThatShowsItsBorderAsksForTheWhiteBox)
{
    // Text kinds 1 and 2 ask for the box while the border flag is on; kind 0 or a cleared flag
    // leaves it at 0.
    const struct
    {
        uint8_t textKind;
        uint8_t showBorder;
        int box;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {0, 1, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        CTextField text;
        text.SetEditFlag1(c.showBorder);
        AddSquareGlyph(text, 'a')->m_textKind = c.textKind;
        AddSquareGlyph(text, 'b');
        CModelList<CPathContour> contours;
        text.BuildContours(contours);
        EXPECT_EQ(contours.GetHead()->m_textBox, c.box) << int(c.textKind) << int(c.showBorder);
        EXPECT_EQ(contours.GetTail()->m_textBox, 0);
    }
}

TEST(TextContours, FillOutlineClippedFillsInTheGlyphColourWithinTheClip)
{
    CTextField text;
    CTextGlyph* g = AddSquareGlyph(text, 'a');
    // Screen points: the square scaled to (10, 10)-(40, 40), then a sliver.
    std::vector<CPointD> points;
    for (const CPointD& p : g->m_cubicPoints)
        points.emplace_back(p.x * 5, p.y * 5);
    // COLORREF keeps red in its low byte, so 0x0000FF is drawn as pure red. A white glyph is not
    // drawn white but in (0x99, 0x33, 0x00).
    const struct
    {
        COLORREF color;
        QRgb drawn;
    } cases[] = {{0x0000FF, qRgb(255, 0, 0)}, {0xFFFFFF, qRgb(0x99, 0x33, 0x00)}};
    for (const auto& c : cases) {
        g->m_color = c.color;
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter dc(&image);
        g->FillOutlineClipped(dc, points, 0, 0, 30, 60);
        dc.end();
        // An opaque fill is drawn at alpha 254 of 255.
        const QRgb inside = image.pixel(20, 20);
        // The summed channel differences may reach 3, which covers rounding. The glyph's own alpha
        // of 40 is not applied; it would give a far paler colour and fail here.
        EXPECT_LE(std::abs(qRed(inside) - qRed(c.drawn)) + std::abs(qGreen(inside) - qGreen(c.drawn))
                      + std::abs(qBlue(inside) - qBlue(c.drawn)),
                  3)
            << std::hex << c.color;
        // x = 35 lies inside the square, which reaches 40, but past the clip's edge at 30, so only
        // the clip keeps it white.
        EXPECT_EQ(image.pixel(35, 20), qRgb(255, 255, 255)) << "outside the clip";
        EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "outside the outline";
    }
}

using TextBoxCorners = ModelWithCurrentMovie;

// The contours are added by hand with no corners set, so the values found later come from the
// item's four handles, which BuildDisplayList copies. The shape in the same frame shows that a
// contour of another kind keeps 0.
TEST_F(TextBoxCorners, TheFrameCopiesTheItemCornersOntoTextContours)
{
    CFrameModel frame;
    auto* textElement = frame.GetElements().Append(new CElementInst);
    textElement->AddRef(CElementRef::Text, m_movie->AddText(std::make_unique<CTextField>()));
    auto* shapeElement = frame.GetElements().Append(new CElementInst);
    shapeElement->AddRef(CElementRef::Shape,
                         m_movie->AddShape(MakeRectShape(0, 0, 10, 10, m_movie->GetFillStyles().AddSolid(0, 100))));

    const std::shared_ptr<CDisplayItem>& textItem = textElement->GetDisplayItem();
    textItem->m_contours.Append(new CPathContour)->m_kind = CPathContour::TextGlyph;
    textItem->m_contours.Append(new CPathContour)->m_kind = CPathContour::TextGlyph;
    for (int i = 0; i < 4; ++i) {
        textItem->m_handleX[i] = 100 + i;
        textItem->m_handleY[i] = 200 + i;
    }
    std::vector<std::weak_ptr<CDisplayItem>> items;
    frame.BuildDisplayList(items);
    ASSERT_EQ(items.size(), 2u);
    for (const CPathContour* c = textItem->m_contours.GetHead(); c; c = c->GetNext())
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c->m_textBoxX[i], 100 + i);
            EXPECT_EQ(c->m_textBoxY[i], 200 + i);
        }
    const CPathContour* shapeContour = shapeElement->GetDisplayItem()->GetFirstContour();
    ASSERT_NE(shapeContour, nullptr);
    EXPECT_EQ(shapeContour->m_textBoxX[2], 0);
}

} // namespace

namespace {

using TextFillColour = ModelWithCurrentMovie;

// The first argument of SetCurrentFill picks the kind of fill. Kind 2 leaves the glyph at
// 0x3366CC; kind 1, the solid one, gives its colour and its alpha of 60 to both glyphs.
TEST_F(TextFillColour, ASolidCurrentFillColoursEveryGlyphOfASelectedText)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CLayerModel* layer = scene->GetLayers().GetHead();
    auto ownedText = std::make_unique<CTextField>();
    // Ownership moves to the movie below. Moving the unique_ptr does not move the text itself, so
    // this pointer still reaches it.
    CTextField* text = ownedText.get();
    AddSquareGlyph(*text, 'a');
    AddSquareGlyph(*text, 'b');
    auto* element = layer->GetFrame(1)->GetElements().Append(new CElementInst);
    // The selection entry names the element by layer id, frame 1 and this id, so the 5 here and in
    // CSelEntry must agree.
    element->m_elementId = 5;
    element->AddRef(CElementRef::Text, m_movie->AddText(std::move(ownedText)));
    scene->AddSelection(std::make_unique<CSelEntry>(layer->m_id, 1, 5, true));

    GetWorkspace().SetCurrentFill(2, 0x0000FF, 60, 0, nullptr, nullptr, 0, false);
    scene->ApplyCurrentFillToSelection();
    EXPECT_EQ(text->GetGlyphs().GetHead()->m_color, 0x3366CCu);

    GetWorkspace().SetCurrentFill(1, 0x0000FF, 60, 0, nullptr, nullptr, 0, false);
    scene->ApplyCurrentFillToSelection();
    for (const CTextGlyph* g = text->GetGlyphs().GetHead(); g; g = g->GetNext()) {
        EXPECT_EQ(g->m_color, 0x0000FFu);
        EXPECT_EQ(g->m_alpha, 60);
    }
}

} // namespace
