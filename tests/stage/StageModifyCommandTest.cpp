// The stage's UnGroup and Break Apart (of groups and texts) and the
// arrow-key nudge on a real view over a movie document whose undo steps are
// recorded: what the stage shows before and after, where the new elements
// land and what stays selected.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/MovieCommandIds.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "mordalen/fonts/SystemFontList.h"
#include "stage/DrawView.h"
#include "support/RequireInstalled.h"
#include "veltharn/UndoCaptionIds.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Elements are handed round as bare pointers while the frame owns them. A command that replaces an
// element, or an undo that puts another movie in the document, leaves such a pointer stale, so
// tests note the element's id first and look it up again afterwards.
class StageModifyCommands : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        BuildLayer(*Layer(), "E....");
    }

    // Asked of the current timeline on every call and not kept, so that Frame() and Elements()
    // still reach the live layer after an undo or redo.
    CLayerModel* Layer() const { return GetCurrentTimeline()->GetLayers().GetHead(); }
    // Frames count from 1. This stays frame 1 wherever the playhead stands, so a test can move the
    // playhead and still check the elements it placed.
    CFrameModel* Frame() const { return Layer()->GetFrame(1); }
    // The corners go into the shape, and the element's own translation is left as PlaceShape sets
    // it. The style and the shape are stored through m_movie, so after an undo m_movie must be
    // fetched again from the document before another box is made.
    CElementInst* Box(double l, double t, double r, double b, int color)
    {
        const int fill = m_movie->GetFillStyles().AddSolid(color, 100);
        return PlaceShape(*Frame(), m_movie->AddShape(MakeRectShape(l, t, r, b, fill)));
    }
    // Replaces the whole selection. The entries are built from ids, and the first element's entry
    // is the one whose last argument is true. An empty list just clears the selection, and front()
    // is then not reached.
    void Select(const std::vector<const CElementInst*>& elements)
    {
        CTimelineModel* timeline = GetCurrentTimeline();
        timeline->ClearSelection();
        for (const CElementInst* e : elements)
            timeline->AddSelection(std::make_unique<CSelEntry>(e->m_layerId, e->m_frameNumber, e->m_elementId, e == elements.front()));
    }
    // The elements selected are grouped by the stage's Group; the group.
    CElementInst* Group(const std::vector<const CElementInst*>& elements)
    {
        Select(elements);
        m_view->OnModifyGroup();
        // Relies on OnModifyGroup leaving the new group as the first selected entry. The check
        // below is an EXPECT because an ASSERT can't be used in a function that returns a value.
        CElementInst* group = GetSelectionEntryElement(GetSelectionList());
        EXPECT_TRUE(group && group->GetKind() == CElementRef::Group);
        return group;
    }
    // Takes a picture of the stage without selection marks. It clears the selection to do so, so a
    // test has to call Select again before it runs a command on the elements.
    QImage Stage()
    {
        GetCurrentTimeline()->ClearSelection();
        // Asks for the display to be built again before drawing, since tests write element fields
        // directly.
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
        // The copy has pixels of its own, so a later Redraw into the view's surface can't change a
        // picture taken earlier.
        return m_view->GetSurface().copy();
    }
    // Lists the ids in the order of the selection list, which lets a test compare the selection
    // with elements that may have been replaced.
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
            ids.push_back(e->m_elementId);
        return ids;
    }
    // A laid-out text of the characters in the face at the size, stored in
    // the movie and shown by a new element at (x, y), recorded as an undo
    // step of its own.
    CElementInst* Text(const char* characters, int size, double x, double y, int charPosition = CTextGlyph::Normal)
    {
        auto ownedText = std::make_unique<CTextField>();
        // The movie takes over the text further down, but its edges are still needed for the
        // element's bounds, so a plain pointer is kept.
        CTextField* text = ownedText.get();
        // The edges of the text's box are set before the layout runs, and the element's bounds are
        // later read from the same two fields.
        text->m_right = 600;
        text->m_bottom = 100;
        for (const char* c = characters; *c; ++c) {
            CTextGlyph* g = text->GetGlyphs().Append(new CTextGlyph("Liberation Sans", size));
            g->m_character[0] = *c;
            g->m_italic = 0;
            g->m_weight = 400;
            g->m_color = 0x2040A0;
            g->m_charPosition = charPosition;
        }
        // Runs when every glyph has its character, size and style, and before the text is handed
        // to the movie.
        LayoutTextField(*text);
        auto element = std::make_unique<CElementInst>();
        // Goes through the current movie and not m_movie, so a test can call this again after an
        // undo and redo without refreshing m_movie.
        element->AddRef(CElementRef::Text, GetCurrentMovie()->AddText(std::move(ownedText)));
        element->m_translateX = x;
        element->m_translateY = y;
        element->m_boundsBottomRight = CPointD(text->m_right, text->m_bottom);
        CElementInst* placed = Frame()->AddElement(std::move(element));
        // Gives the new text a step of its own, so undoing the command that follows comes back to
        // a movie that has the text in it.
        AddHistory(UNDO_CAPTION_NEW_TEXT);
        return placed;
    }
    std::vector<const CElementInst*> Elements() const
    {
        std::vector<const CElementInst*> elements;
        for (const CElementInst* e = Frame()->GetElements().GetHead(); e; e = e->GetNext())
            elements.push_back(e);
        return elements;
    }
    // Passing a CCmdUI to OnCmdMsg asks for the command's state, while the tests pass nullptr
    // there to run it. The id must be one the view handles, or the check on the return value
    // fails.
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(m_view->OnCmdMsg(id, &ui));
        return ui.m_enabled;
    }
};

// Pixels that differ by more than the rounding of the colour effects.
int CountDifferentPixels(const QImage& a, const QImage& b)
{
    // The loops run over the size of the first picture, so the second must be at least as large.
    // Pictures from Stage() fit as long as the view keeps its size.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // One channel is enough: a red of 100 against 103 counts as equal, 100 against 104 as
            // different, whatever green and blue do.
            if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3
                || std::abs(qBlue(p) - qBlue(q)) > 3)
                ++count;
        }
    return count;
}

TEST_F(StageModifyCommands, UngroupKeepsTheLookOfATransformedTintedGroup)
{
    CElementInst* back = Box(1900, 1900, 2000, 1980, 0x2060C0);
    CElementInst* front = Box(1950, 1940, 2040, 2030, 0xC04020);
    // The inner element has a transform and a colour effect of its own.
    front->m_scaleX = 0.8;
    // The matrix is neither a plain scale nor a plain turn, so joining it with the group's matrix
    // in the wrong order would show in the picture.
    front->m_matrixOn = 1;
    front->m_a = 0.9, front->m_b = 0.3, front->m_c = -0.2, front->m_d = 1.1;
    front->m_colorEffectOn = 1;
    front->m_color.greenMultiplier = 50;
    front->m_color.blueOffset = 60;
    CElementInst* group = Group({back, front});
    group->m_scaleX = 1.4, group->m_scaleY = 0.7;
    group->m_matrixOn = 1;
    group->m_a = 0.8, group->m_b = 0.5, group->m_c = 0.3, group->m_d = 0.9;
    group->m_translateX += 30, group->m_translateY -= 20;
    // Red gets both a multiplier and an offset here, while the inner element already changes green
    // and blue. Green is touched on both levels, so the ungrouped element has to carry the two
    // effects combined.
    group->m_colorEffectOn = 1;
    group->m_color.redMultiplier = 70;
    group->m_color.redOffset = 40;
    group->m_color.greenOffset = -30;
    // The fields above were written directly, so the item already built for the display has to be
    // dropped before the picture is taken.
    group->InvalidateDisplayItem();
    const int groupId = group->m_elementId;
    Select({group});
    const QImage before = Stage();

    // Stage() cleared the selection, and Ungroup is enabled only while a group is selected.
    Select({group});
    ASSERT_TRUE(Enabled(ID_STAGE_UNGROUP));
    // Grouping has already recorded steps. Clearing the journal here makes the count below that of
    // the ungroup alone.
    m_journal.clear();
    ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_UNGROUP, nullptr));

    EXPECT_EQ(Steps(UNDO_CAPTION_UNGROUP), 1);
    EXPECT_EQ(Frame()->FindElement(groupId), nullptr);
    ASSERT_EQ(Frame()->GetElementCount(), 2);
    EXPECT_EQ(SelectedIds().size(), 2u);
    const QImage after = Stage();
    // A group is a single colour before the change, so the test would pass
    // on an empty stage: both colours must show.
    EXPECT_GT(CountDifferentPixels(before, QImage(before.size(), before.format())), 1000);
    // A few pixels may differ along the edges, because the two shapes are now drawn through
    // combined matrices and no longer through a nested one.
    EXPECT_LE(CountDifferentPixels(before, after), 40) << "the ungrouped elements look as the group did";
}

TEST_F(StageModifyCommands, UngroupOfAMovedGroupShiftsItsElementsAndKeepsTheirOrder)
{
    const CElementInst* back = Box(1900, 1900, 1950, 1950, 0x102030);
    const CElementInst* front = Box(1940, 1940, 1990, 1990, 0x405060);
    // Read before grouping, since grouping takes the two elements off the frame and the pointers
    // can't be relied on afterwards.
    const int backShape = back->GetFirstRef()->m_id, frontShape = front->GetFirstRef()->m_id;
    CElementInst* group = Group({back, front});
    const double shiftX = 100, shiftY = -50;
    // The group gets a move and nothing else, so the elements that come out should need neither a
    // matrix nor a colour effect.
    group->m_translateX += shiftX, group->m_translateY += shiftY;
    Select({group});
    m_view->OnModifyUngroup();

    ASSERT_EQ(Frame()->GetElementCount(), 2);
    // The list starts with the frontmost element: the box placed last comes first, as the left
    // edges checked below confirm.
    const CElementInst* newFront = Frame()->GetElements().GetHead();
    const CElementInst* newBack = newFront->GetNext();
    // The boxes' own origins lie at 0: the translation is where they moved.
    EXPECT_DOUBLE_EQ(newFront->m_translateX, shiftX);
    EXPECT_DOUBLE_EQ(newFront->m_translateY, shiftY);
    EXPECT_EQ(newFront->m_matrixOn, 0);
    EXPECT_EQ(newFront->m_colorEffectOn, 0);
    // The new elements have shapes of their own: editing them leaves the
    // group's symbol alone.
    EXPECT_NE(newFront->GetFirstRef()->m_id, frontShape);
    EXPECT_NE(newBack->GetFirstRef()->m_id, backShape);
    // The move is kept in the element and not in the shape: the front box's shape still starts at
    // 1940, and with the translation of 100 it shows at 2040.
    EXPECT_EQ(m_movie->FindShape(newFront->GetFirstRef()->m_id)->m_left, 1940);
    EXPECT_EQ(m_movie->FindShape(newBack->GetFirstRef()->m_id)->m_left, 1900);
}

TEST_F(StageModifyCommands, UngroupIsEnabledForOneSelectedGroupOnly)
{
    const CElementInst* box = Box(1900, 1900, 1950, 1950, 0x102030);
    // A single element can be grouped too, which leaves the frame with two elements: the loose box
    // and this group.
    const CElementInst* group = Group({Box(1960, 1960, 1990, 1990, 0x405060)});
    const int groupId = group->m_elementId;
    struct Case
    {
        const char* what;
        std::vector<const CElementInst*> selection;
        bool enabled;
    };
    for (const Case& c : {Case{"nothing", {}, false}, Case{"a shape", {box}, false},
                          Case{"a group", {group}, true}, Case{"a group and a shape", {group, box}, false}}) {
        // Each case replaces the selection of the one before, and the question about the command's
        // state changes nothing on the frame.
        Select(c.selection);
        EXPECT_EQ(Enabled(ID_STAGE_UNGROUP), c.enabled) << c.what;
    }
    // Two entries: nothing changes even when the command comes.
    Select({group, box});
    // Called directly, so the command's enabled state is not asked and the handler itself has to
    // turn down a selection of two.
    m_view->OnModifyUngroup();
    EXPECT_NE(Frame()->FindElement(groupId), nullptr);
    EXPECT_EQ(Frame()->GetElementCount(), 2);
    EXPECT_EQ(Steps(UNDO_CAPTION_UNGROUP), 0);
}

TEST_F(StageModifyCommands, BreakApartTakesApartEverySelectedGroup)
{
    // Two boxes in the first group and one in the second, so that the total of three below can
    // come about only when both groups are taken apart.
    CElementInst* first = Group({Box(1900, 1900, 1920, 1920, 0x102030), Box(1930, 1900, 1950, 1920, 0x203040)});
    CElementInst* second = Group({Box(1900, 1960, 1920, 1980, 0x304050)});
    const int firstId = first->m_elementId, secondId = second->m_elementId;
    Select({first, second});
    ASSERT_TRUE(Enabled(ID_STAGE_BREAK_APART));
    m_journal.clear();
    ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_BREAK_APART, nullptr));

    EXPECT_EQ(Frame()->FindElement(firstId), nullptr);
    EXPECT_EQ(Frame()->FindElement(secondId), nullptr);
    EXPECT_EQ(Frame()->GetElementCount(), 3);
    EXPECT_EQ(SelectedIds().size(), 3u);
    // Both groups go in one step, so a single undo would bring both back. The step has the caption
    // of Ungroup, although the command was Break Apart.
    EXPECT_EQ(Steps(UNDO_CAPTION_UNGROUP), 1);
}

TEST_F(StageModifyCommands, BreakApartWithoutAFrameAtThePlayheadKeepsTheSelection)
{
    CElementInst* group = Group({Box(1900, 1900, 1920, 1920, 0x102030)});
    const int groupId = group->m_elementId;
    Select({group});
    // The layer has five frames: nothing can be placed at the tenth.
    GetCurrentTimeline()->SetCurrentFrame(10);
    // The handler has to find out that nothing can be placed before it removes anything: the
    // group, its selection and the journal must all come through unchanged.
    m_journal.clear();
    m_view->OnModifyBreakApart();

    EXPECT_NE(Frame()->FindElement(groupId), nullptr);
    EXPECT_EQ(Frame()->GetElementCount(), 1);
    EXPECT_EQ(SelectedIds(), std::vector<int>{groupId});
    EXPECT_EQ(Steps(UNDO_CAPTION_UNGROUP), 0);
}

// Each visible glyph of a text becomes a graphic symbol that shows where
// the glyph showed, also in a scaled and turned text; the text's own glyphs
// stay as they were, and undo and redo go between the text and the glyphs.
// Pixels that one picture inks solidly (more than half way from the other
// picture's empty stage to full colour) where the other leaves the empty
// stage nearly untouched: smoothed and unsmoothed edges of the same outline
// are neither, a shifted or missing outline is.
int CountInkMismatches(const QImage& empty, const QImage& a, const QImage& b)
{
    // How far a pixel is from the empty stage, taken as the largest difference of its three
    // channels, so that a colour strong in one channel still counts as ink.
    const auto coverage = [&empty](const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y), q = empty.pixel(x, y);
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    };
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ca = coverage(a, x, y), cb = coverage(b, x, y);
            // Coverages of 150 and 10 are a mismatch, 150 and 60 are not. The second pair is what
            // smoothing makes of the same edge, and a pixel adds at most one to the count.
            count += (ca > 100 && cb < 25) || (cb > 100 && ca < 25);
        }
    return count;
}

TEST_F(StageModifyCommands, BreakApartOfATextMakesAGraphicPerGlyphWhereTheGlyphsShowed)
{
    KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont("Liberation Sans"),
                               "Liberation Sans is not installed");
    struct Case
    {
        const char* name;
        double scaleX, scaleY, a, b, c, d;
    };
    const double turn = 0.3;
    for (const Case& k : {Case{"plain", 1, 1, 1, 0, 0, 1},
                          Case{"scaled and turned", 1.3, 0.8, std::cos(turn), std::sin(turn), std::sin(turn),
                               std::cos(turn)}}) {
        SCOPED_TRACE(k.name);
        // The round before leaves its glyph graphics on the frame. They have to go before the
        // empty stage is taken as the base for this round's pictures.
        Frame()->GetElements().DeleteAll();
        const QImage empty = Stage();
        CElementInst* text = Text("Bo ij", 48, 1900, 1900);
        text->m_scaleX = k.scaleX, text->m_scaleY = k.scaleY;
        // The plain case has a = 1 and leaves the matrix off. In the turned case a is cos(0.3),
        // about 0.955, which switches it on.
        text->m_matrixOn = k.a != 1;
        text->m_a = k.a, text->m_b = k.b, text->m_c = k.c, text->m_d = k.d;
        text->InvalidateDisplayItem();
        // Text() recorded its step before the scale and matrix were set. This second step records
        // them, so the undo below comes back to the text as the picture before shows it.
        AddHistory(UNDO_CAPTION_NEW_TEXT);
        GetCurrentTimeline()->SetCurrentFrame(1);
        const int textId = text->m_elementId;
        // Points at the text in the movie and not at the element, and is read again after the
        // command has removed the element.
        const CTextField* field = FindText(text->GetFirstRef()->m_id);
        // The points are copied by value, since the comparison would say nothing if it looked at
        // the same lists twice.
        std::vector<std::vector<CPointD>> glyphPoints;
        for (const CTextGlyph* g = field->GetGlyphs().GetHead(); g; g = g->GetNext())
            glyphPoints.push_back(g->m_quadPoints);
        const QImage before = Stage();

        Select({text});
        ASSERT_TRUE(Enabled(ID_STAGE_BREAK_APART));
        m_journal.clear();
        ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_BREAK_APART, nullptr));

        EXPECT_EQ(Frame()->FindElement(textId), nullptr);
        // B, o, i and j: the space gives nothing.
        ASSERT_EQ(Elements().size(), 4u);
        for (const CElementInst* e : Elements()) {
            EXPECT_EQ(e->GetKind(), CElementRef::Graphic);
            // The text's scale goes to each graphic's element and is not worked into the outlines.
            EXPECT_EQ(e->m_scaleX, k.scaleX);
        }
        EXPECT_EQ(SelectedIds().size(), 4u);
        EXPECT_EQ(Steps(UNDO_CAPTION_UNGROUP), 1);
        int g = 0;
        // Just the number of points per glyph is compared here. The test of a subscript compares
        // the points themselves.
        for (const CTextGlyph* glyph = field->GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext(), ++g)
            EXPECT_EQ(glyph->m_quadPoints.size(), glyphPoints[size_t(g)].size()) << "the text keeps its glyphs";
        const QImage after = Stage();
        const int ink = CountDifferentPixels(empty, before);
        // Without this a text that failed to draw would match equally blank glyphs and the
        // comparison below would pass.
        EXPECT_GT(ink, 1000) << "the text shows";
        // Turned edges round differently; a glyph out of place mismatches
        // nearly all its ink.
        EXPECT_LE(CountInkMismatches(empty, before, after), ink / 20) << "the glyphs show where the text did";

        // From here on the element pointers from before are stale, so the checks ask Elements()
        // again.
        UndoAndRefresh(m_document.get(), 1);
        ASSERT_EQ(Elements().size(), 1u);
        EXPECT_EQ(Elements()[0]->GetKind(), CElementRef::Text);
        // No pixel may differ here, unlike in the comparison above, because the same text is drawn
        // by the same means both times.
        EXPECT_EQ(CountDifferentPixels(before, Stage()), 0) << "undo shows the text again";
        RedoAndRefresh(m_document.get(), 1);
        EXPECT_EQ(Elements().size(), 4u);
        EXPECT_EQ(CountDifferentPixels(after, Stage()), 0) << "redo shows the glyphs again";
    }
}

// A subscript glyph's graphic is halved; the text that other instances and
// undo still show keeps its glyph's points as they were.
TEST_F(StageModifyCommands, BreakApartOfASubscriptLeavesTheTextsGlyphsAsTheyWere)
{
    KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont("Liberation Sans"),
                               "Liberation Sans is not installed");
    // One glyph is enough, and it makes the element and the graphic found below unambiguous.
    CElementInst* text = Text("x", 40, 1900, 1900, CTextGlyph::Subscript);
    GetCurrentTimeline()->SetCurrentFrame(1);
    const CTextField* field = FindText(text->GetFirstRef()->m_id);
    // Has to be a copy. A reference would follow any change the command made to the glyph, and the
    // comparison would still pass.
    const std::vector<CPointD> points = field->GetGlyphs().GetHead()->m_quadPoints;
    ASSERT_FALSE(points.empty());
    double left = points[0].x, right = points[0].x;
    // The glyph's width is the span of its points from left to right, measured before the command
    // runs.
    for (const CPointD& p : points)
        left = std::min(left, p.x), right = std::max(right, p.x);
    Select({text});
    m_view->OnModifyBreakApart();

    const std::vector<CPointD>& kept = field->GetGlyphs().GetHead()->m_quadPoints;
    ASSERT_EQ(kept.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(kept[i].IsEqual(points[i])) << i;
    ASSERT_EQ(Elements().size(), 1u);
    const CTimelineModel* symbol = m_movie->FindTimeline(CTimelineModel::Graphic, Elements()[0]->GetFirstRef()->m_id);
    ASSERT_NE(symbol, nullptr);
    // Follows the graphic down to its outline: the element names a timeline, whose first layer
    // holds one element on frame 1, and that element names the shape.
    const CShapeModel* shape =
        m_movie->FindShape(symbol->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead()->GetFirstRef()->m_id);
    ASSERT_NE(shape, nullptr);
    // A glyph whose points span 20 units must give a shape 10 wide. The halving is found in the
    // shape's own edges and not in the element's scale.
    EXPECT_DOUBLE_EQ(shape->m_right - shape->m_left, (right - left) / 2) << "the graphic is half the glyph";
}

TEST_F(StageModifyCommands, BreakApartIsEnabledWhenEverySelectedElementIsAGroupOrText)
{
    const CElementInst* box = Box(1900, 1900, 1950, 1950, 0x102030);
    const CElementInst* group = Group({Box(1960, 1960, 1990, 1990, 0x405060)});
    auto text = std::make_unique<CElementInst>();
    // The text and the graphic are bare elements with a kind and an id, as the enabled state is
    // decided by kind. No text is laid out, so this test doesn't need the font installed.
    text->AddRef(CElementRef::Text, 1);
    const CElementInst* textElement = Frame()->AddElement(std::move(text));
    auto graphic = std::make_unique<CElementInst>();
    graphic->AddRef(CElementRef::Graphic, 1);
    const CElementInst* graphicElement = Frame()->AddElement(std::move(graphic));
    struct Case
    {
        const char* what;
        std::vector<const CElementInst*> selection;
        bool enabled;
    };
    for (const Case& c : {Case{"nothing", {}, false}, Case{"a group", {group}, true},
                          Case{"a group and a text", {group, textElement}, true},
                          Case{"a group and a shape", {group, box}, false},
                          Case{"a graphic", {graphicElement}, false}}) {
        // One element of another kind is enough to disable the command, even beside a group that
        // could be taken apart.
        Select(c.selection);
        EXPECT_EQ(Enabled(ID_STAGE_BREAK_APART), c.enabled) << c.what;
    }
}

TEST_F(StageModifyCommands, ArrowKeysMoveTheSelectionByOneUnitWhateverTheZoom)
{
    CElementInst* box = Box(1900, 1900, 1950, 1950, 0x102030);
    const int id = box->m_elementId;
    // The key events go to the view itself, which has the focus as it would when a user presses an
    // arrow.
    m_view->setFocus();
    struct Case
    {
        int zoomPercent;
        Qt::Key key;
        double dx, dy;
    };
    // At 200 percent one unit is two pixels and at 50 percent half a pixel, so a nudge counted in
    // pixels would miss the expected distance of one unit in three of the four cases.
    for (const Case& c : {Case{100, Qt::Key_Left, -1, 0}, Case{200, Qt::Key_Up, 0, -1},
                          Case{50, Qt::Key_Right, 1, 0}, Case{400, Qt::Key_Down, 0, 1}}) {
        m_view->SetZoomPercent(c.zoomPercent);
        // The element is looked up by id in each round and again after the key, so the test
        // doesn't depend on the move keeping the same object.
        Select({Frame()->FindElement(id)});
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
        const CElementInst* element = Frame()->FindElement(id);
        const double x = element->m_translateX, y = element->m_translateY;
        m_journal.clear();
        QTest::keyClick(m_view.get(), c.key);
        element = Frame()->FindElement(id);
        EXPECT_DOUBLE_EQ(element->m_translateX - x, c.dx) << c.zoomPercent;
        EXPECT_DOUBLE_EQ(element->m_translateY - y, c.dy) << c.zoomPercent;
        EXPECT_EQ(Steps(UNDO_CAPTION_MOVE), 1) << c.zoomPercent;
    }
}

TEST_F(StageModifyCommands, NudgesInOneDirectionUndoAsOneMove)
{
    CElementInst* box = Box(1900, 1900, 1950, 1950, 0x102030);
    const int id = box->m_elementId;
    const double x0 = box->m_translateX, y0 = box->m_translateY;
    // The nudge moves what the stage shows selected.
    auto selectShown = [this, id] {
        Select({Frame()->FindElement(id)});
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
    };
    selectShown();
    m_view->setFocus();
    // Leaves one entry in the history, the starting state, from which the sizes below are counted.
    m_document->ResetHistory();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateX, x0 + 10);
    // Ten keys to the right give 1 + 1 entries and not 1 + 10: each nudge after the first is
    // folded into the step before it.
    ASSERT_EQ(m_document->GetHistory().size(), 2u) << "the start and one merged move";
    EXPECT_TRUE(m_document->IsModified());
    // Another direction is a move of its own.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    ASSERT_EQ(m_document->GetHistory().size(), 3u);

    // Takes back the move down alone: y returns to its start while x keeps the ten units.
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateY, y0);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateX, x0 + 10);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateX, x0) << "one undo takes back all ten";
    RedoAndRefresh(m_document.get(), 1);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateX, x0 + 10);

    // After an undo the next nudge is a new step, not folded into the
    // step that was undone.
    UndoAndRefresh(m_document.get(), 1);
    // The undo put other elements in place, so the box has to be selected and drawn again before
    // the view can nudge it.
    selectShown();
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateX, x0 + 1);
    // The history held the start, the merged move and the move down, with the position back at the
    // start. The new nudge drops both undone steps and adds its own, which makes two.
    ASSERT_EQ(m_document->GetHistory().size(), 2u);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_DOUBLE_EQ(Frame()->FindElement(id)->m_translateX, x0);
}

// Each stage command is one step when it changes the movie and none when it
// has nothing to change.
TEST_F(StageModifyCommands, StageCommandsRecordOneStepOrNone)
{
    struct Case
    {
        const char* what;
        // The handler is called through this pointer and not through OnCmdMsg, so a disabled
        // command still runs and has to notice by itself that there is nothing to do.
        void (CDrawView::*command)();
        int caption;
        bool withSelection;
        int steps;
    };
    for (const Case& c : {Case{"delete", &CDrawView::OnEditDelete, UNDO_CAPTION_CUT_OR_DELETE, true, 1},
                          Case{"cut", &CDrawView::OnEditCut, UNDO_CAPTION_CUT_OR_DELETE, true, 1},
                          Case{"delete without a selection", &CDrawView::OnEditDelete, UNDO_CAPTION_CUT_OR_DELETE,
                               false, 0},
                          Case{"remove effect without one", &CDrawView::OnRemoveEffect, UNDO_CAPTION_REMOVE_EFFECT,
                               true, 0},
                          Case{"break apart of a shape", &CDrawView::OnModifyBreakApart, UNDO_CAPTION_UNGROUP, true,
                               0}}) {
        SCOPED_TRACE(c.what);
        // Boxes of earlier rounds are still on the frame, which is why the checks go by this box's
        // id and not by the number of elements.
        CElementInst* box = Box(100, 100, 150, 150, 0x405060);
        const int id = box->m_elementId;
        if (c.withSelection)
            Select({box});
        else
            GetCurrentTimeline()->ClearSelection();
        // Placing and selecting the box comes first. Resetting the history and the modified flag
        // afterwards means that whatever is counted below comes from the command.
        m_document->ResetHistory();
        m_document->SetModifiedFlag(false);
        m_journal.clear();
        (m_view.get()->*c.command)();
        EXPECT_EQ(Steps(c.caption), c.steps);
        EXPECT_EQ(m_document->GetHistory().size(), size_t(1 + c.steps));
        EXPECT_EQ(m_document->IsModified(), c.steps == 1);
        // The two commands that record a step, delete and cut, both remove the box. In the cases
        // with no step it must still be there.
        EXPECT_EQ(Frame()->FindElement(id) == nullptr, c.steps == 1);
        if (c.steps == 1) {
            UndoAndRefresh(m_document.get(), 1);
            EXPECT_TRUE(Frame()->FindElement(id)) << "undo brings it back";
            // Undo put a new movie in the document.
            m_movie = m_document->GetMovie();
        }
    }
}

} // namespace
