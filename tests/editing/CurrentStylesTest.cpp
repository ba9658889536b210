// The current tool, line and fill: what choosing a tool does to the
// selection and the stage, how the colour mixer follows the selection, the
// workspace and the movie, how the current styles reach the selection with
// their undo steps, and which panels the Properties and Transform panes show.

#include "EditingFixture.h"
#include "SavedWorkspace.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "SwatchRecorder.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CurrentStyles.h"
#include "editing/PaneCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/HistoryFile.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/LineStyle.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "model/text/TextPanelBridge.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds small elements in frame 1 of the current layer, selects them and reads back what a style
// or tool change did to them. Styles are checked on three sides: in the workspace, in the movie's
// tables and in what the mixer fake was shown.
class CurrentStyles : public EditingFixture
{
protected:
    CMovieModel* Movie() const { return GetCurrentMovie(); }
    // Frames count from 1. The current layer and its first frame must exist, since neither pointer
    // is checked.
    CFrameModel& Frame() const { return *GetCurrentLayer()->GetFrame(1); }

    // A box with a solid fill and a line of the movie's tables.
    CElementInst* Box(double l, double t, double r, double b, COLORREF fill = 0x123456, int lineId = 0)
    {
        // The shape refers to its fill by id, so the colour goes into the movie's table first, at
        // alpha 100.
        auto shape = MakeRectShape(l, t, r, b, Movie()->GetFillStyles().AddSolid(static_cast<int>(fill), 100));
        // Set while the shape is still owned here; the next line moves it into the movie. An id of
        // 0 means no line.
        shape->m_lineStyleId = lineId;
        return PlaceShape(Frame(), Movie()->AddShape(std::move(shape)));
    }
    // A text of one square glyph in the colour.
    CElementInst* Text(COLORREF color, uint8_t alpha)
    {
        auto* glyph = new CTextGlyph("Liberation Sans", 12);
        glyph->m_character[0] = 'A';
        // Points and kinds are parallel lists: one move and three lines, the last also closing the
        // outline, give a 10 by 10 square whatever the character is.
        glyph->m_cubicPoints = {CPointD(0, 0), CPointD(10, 0), CPointD(10, 10), CPointD(0, 10)};
        glyph->m_cubicKinds = {kGlyphPointMove, kGlyphPointLine, kGlyphPointLine,
                               static_cast<uint8_t>(kGlyphPointLine | kGlyphPointClose)};
        glyph->m_color = color;
        glyph->m_alpha = alpha;
        auto text = std::make_unique<CTextField>();
        text->GetGlyphs().Append(glyph);
        auto element = std::make_unique<CElementInst>();
        // The movie takes the text over and returns the id that the element refers to.
        element->AddRef(CElementRef::Text, Movie()->AddText(std::move(text)));
        return Frame().AddElement(std::move(element));
    }
    // An instance of a graphic symbol the library does not hold.
    CElementInst* Instance()
    {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(CElementRef::Graphic, 999);
        return Frame().AddElement(std::move(element));
    }
    // Selects the elements at frame 1 (the first primary) with the display
    // lists built, as a click leaves them.
    void Select(const std::vector<CElementInst*>& elements)
    {
        // The entries below name frame 1, so the playhead goes there first. Moving it can refresh
        // views, which is why tests that compare the journal exactly clear it afterwards.
        GoToFrame(1);
        CTimelineModel* timeline = GetCurrentTimeline();
        // Drops what an earlier call selected, so an empty list leaves nothing selected.
        timeline->ClearSelection();
        bool primary = true;
        for (CElementInst* element : elements) {
            timeline->AddSelection(std::make_unique<CSelEntry>(element->m_layerId, 1, element->m_elementId, primary));
            // From the second element on, entries are not primary.
            primary = false;
        }
    }
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (const CSelEntry* e = GetCurrentTimeline()->GetSelection().GetHead(); e; e = e->GetNext())
            ids.push_back(e->m_elementId);
        // Sorted, so that comparisons do not depend on the order of the linked list.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Style colours carry the alpha percentage in the top byte: 0x6400FF00 is alpha 100 (0x64)
    // with the colour 0x00FF00. The mask leaves the colour.
    static COLORREF ColorOf(int styleColor) { return static_cast<COLORREF>(styleColor) & 0xFFFFFF; }
    // Meant for elements whose first reference is a shape; the reference must exist, as it is
    // followed unchecked.
    const CShapeModel* ShapeOf(const CElementInst* element) const { return FindShape(element->GetFirstRef()->m_id); }
    bool Logged(const std::string& entry) const
    {
        // Matches whole entries, so "stage.Redraw" is not found in "stage.Redraw+rebuild".
        return std::find(m_journal.begin(), m_journal.end(), entry) != m_journal.end();
    }

    SavedWorkspace m_saved;
    // Refers to a member of the base class, which is constructed before this one.
    FakeColorMixer& m_mixer = m_panes.colorMixer;
};

TEST_F(CurrentStyles, ChoosingAToolTrimsTheSelectionAndSetsUpTheStage)
{
    // One tool choice with what should survive it. The box has no flag because it stays selected
    // whenever the selection is not cleared as a whole.
    struct Case
    {
        int type, subKind;
        bool clearSelection, repaint;
        bool keepsText, keepsInstance;
        bool clearsFillTarget;
    };
    // The rows differ in what a tool leaves selected: Ink Bottle drops the text, Reshape drops
    // text and instance, and Fill Transform drops the text but keeps the stage's fill target. The
    // last row clears the selection by request.
    const Case cases[] = {
        {ToolTransform, 0, false, true, true, true, true},
        {ToolDrawing, TextToolSubKind, false, false, true, true, true},
        {ToolInkBottle, 0, false, true, false, true, true},
        {ToolReshape, 0, false, false, false, false, true},
        {ToolFillTransform, 0, false, false, false, true, false},
        {ToolDrawing, 8, true, true, false, false, true},
    };
    CElementInst* box = Box(0, 0, 10, 10);
    CElementInst* text = Text(0x0000FF, 100);
    CElementInst* instance = Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subKind));
        // Puts the same tool in front of every row, so the result does not depend on the row
        // before.
        SelectTool(ToolTransform, 0, false, false);
        // The former row may have trimmed the selection, so it is built anew.
        Select({box, text, instance});
        m_journal.clear();
        SelectTool(c.type, c.subKind, c.clearSelection, c.repaint);

        std::vector<int> expected;
        if (!c.clearSelection) {
            expected.push_back(box->m_elementId);
            if (c.keepsText)
                expected.push_back(text->m_elementId);
            if (c.keepsInstance)
                expected.push_back(instance->m_elementId);
        }
        // SelectedIds returns sorted ids, so the expected ones are sorted too.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SelectedIds(), expected);
        // The tool type is kept in the workspace, the sub kind in the movie's own tool settings.
        EXPECT_EQ(GetWorkspace().m_toolSettings.m_tool, c.type);
        EXPECT_EQ(Movie()->m_toolSettings.m_toolOption, c.subKind);
        EXPECT_TRUE(Logged("stage.UpdateToolCursor"));
        EXPECT_EQ(Logged("stage.ClearFillTarget"), c.clearsFillTarget);
        // The exact entry is wanted: a repaint here neither rebuilds the display nor the
        // background.
        EXPECT_EQ(Logged("stage.Redraw"), c.repaint);
    }
    // The Eyedropper picks for the stage and returns to the tool before it.
    SelectTool(ToolDrawing, 6, false, false);
    // The 6 in the expected entry is the sub kind chosen on the line before, so the stage learns
    // which tool was active.
    SelectTool(ToolEyedropper, 0, false, false);
    EXPECT_TRUE(Logged("stage.BeginColorPick 3/6"));
}

TEST_F(CurrentStyles, TheMixerShowsThePrimarySelectionAndLeavesTheWorkspace)
{
    const int redLine = Movie()->GetLineStyles().FindOrAdd(3.0f, 0x0000FF, 40);
    // The top bytes 0x64 and 0x32 are alpha 100 and 50, so the gradient runs from opaque black to
    // half transparent white.
    const CGradientStop stops[] = {{0, 0x64000000}, {255, 0x32FFFFFF}};
    auto ownedGradient = MakeRectShape(0, 0, 10, 10, Movie()->GetFillStyles().AddGradient(2, 2, stops));
    CElementInst* gradientBox = PlaceShape(Frame(), Movie()->AddShape(std::move(ownedGradient)));
    CElementInst* lined = Box(20, 0, 30, 10, 0x00FF00, redLine);
    CElementInst* bare = Box(40, 0, 50, 10, 0x00FF00);
    CElementInst* text = Text(0x00FFFF, 70);
    // Remembered to show at the end that displaying a selection leaves the workspace's styles
    // alone.
    const int workspaceFill = GetWorkspace().m_fillType;
    const COLORREF workspaceColor = GetWorkspace().m_fillColor;

    struct Case
    {
        const char* name;
        CElementInst* primary;
        float lineWidth;
        COLORREF lineColor;
        int lineAlpha;
        int fillKind;
        COLORREF fillColor;
        int fillAlpha;
    };
    // Without a line the mixer gets width 0, white and alpha 100. A text lends its glyph colour
    // and alpha to both line and fill. The last two zeros of the gradient row are not compared.
    const Case cases[] = {
        {"line and solid fill", lined, 3.0f, 0x0000FF, 40, 1, 0x00FF00, 100},
        {"no line", bare, 0.0f, 0xFFFFFF, 100, 1, 0x00FF00, 100},
        {"text", text, 1.0f, 0x00FFFF, 70, 1, 0x00FFFF, 70},
        {"gradient", gradientBox, 0.0f, 0xFFFFFF, 100, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second element follows the primary one; its green fill and missing line must not show
        // up in the text, line or gradient rows.
        Select({c.primary, bare});
        RefreshColorMixerFromSelection();
        EXPECT_FLOAT_EQ(m_mixer.m_lineWidth, c.lineWidth);
        EXPECT_EQ(m_mixer.m_lineColor, c.lineColor);
        EXPECT_EQ(m_mixer.m_lineAlpha, c.lineAlpha);
        EXPECT_EQ(m_mixer.m_fillKind, c.fillKind);
        // Colour and alpha are passed only with a solid fill, so for a gradient the fake still
        // holds values from an earlier row.
        if (c.fillKind == 1) {
            EXPECT_EQ(m_mixer.m_fillColor, c.fillColor);
            EXPECT_EQ(m_mixer.m_shownFillAlpha, c.fillAlpha);
        }
        EXPECT_EQ(m_journal.back(), "mixer.Locate");
    }
    // Works after the loop because the gradient row comes last; the stops keep their alpha byte.
    EXPECT_EQ(m_mixer.m_stops, (std::vector<std::pair<int, COLORREF>>{{0, 0x64000000}, {255, 0x32FFFFFF}}));
    EXPECT_EQ(GetWorkspace().m_fillType, workspaceFill);
    EXPECT_EQ(GetWorkspace().m_fillColor, workspaceColor);

    // Nothing selected, or an instance first: the workspace's own styles.
    for (const std::vector<CElementInst*>& selection : {std::vector<CElementInst*>{}, {Instance(), lined}}) {
        // Emptied first, so that the fill set next cannot reach the elements of the previous pass.
        ClearSelection();
        SetCurrentFillStyle(1, 0xABCDEF, 60, 0, nullptr, nullptr, 0, false);
        Select(selection);
        RefreshColorMixerFromSelection();
        // For the second selection this proves that the instance decides: the lined box behind it
        // is green, yet the workspace colour is shown.
        EXPECT_EQ(m_mixer.m_fillColor, 0xABCDEFu);
        EXPECT_EQ(m_mixer.m_shownFillAlpha, 60);
    }
}

TEST_F(CurrentStyles, StylesSetFromTheMixerReachTheSelectionAsOneUndoStep)
{
    CElementInst* first = Box(0, 0, 10, 10);
    CElementInst* second = Box(20, 0, 30, 10, 0x654321);
    // Stays unselected, to show that a style change is limited to the selection.
    CElementInst* aside = Box(40, 0, 50, 10);
    const int asideFill = ShapeOf(aside)->m_fillStyleId;
    Select({first, second});
    // Ids are kept instead of pointers, because the check after the undo has to look the shape up
    // again.
    const int shapeId = first->GetFirstRef()->m_id;
    const int oldFill = ShapeOf(first)->m_fillStyleId;
    // The boxes are drawn: the step undo comes back to.
    AddHistory(UNDO_CAPTION_DRAW);
    const size_t steps = m_document->GetHistory().size();

    m_journal.clear();
    // Alpha 50 is 0x32, so the style's packed colour becomes 0x3200AA00.
    SetCurrentFillStyle(1, 0x00AA00, 50, 0, nullptr, nullptr, 0, true);
    const CFillStyle* fill = FindFillStyle(ShapeOf(first)->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_color, 0x3200AA00);
    // Both shapes refer to one style, although their former fills differed.
    EXPECT_EQ(ShapeOf(second)->m_fillStyleId, fill->m_id);
    EXPECT_EQ(ShapeOf(aside)->m_fillStyleId, asideFill);
    // Two shapes changed, yet there is one repaint and one step, with the step recorded last.
    EXPECT_EQ(m_journal, (Journal{"stage.Redraw+rebuild", "AddHistory198"}));

    // Alpha 80 is 0x50, which gives 0x50FF0000 below.
    SetCurrentLineStyle(true, 4.0f, 0xFF0000, 80, true);
    const CLineStyle* line = FindLineStyle(ShapeOf(first)->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->m_width, 4.0f);
    EXPECT_EQ(line->m_color, 0x50FF0000);
    // One step per call. The size is asserted because the next lines index into the history.
    ASSERT_EQ(m_document->GetHistory().size(), steps + 2);
    EXPECT_EQ(m_document->GetHistory()[steps]->GetCaption(), "Change Fill");
    EXPECT_EQ(m_document->GetHistory()[steps + 1]->GetCaption(), "Change Stroke");

    // Without record (a drag in the mixer) or without a selection: no step.
    SetCurrentFillStyle(1, 0x00BB00, 50, 0, nullptr, nullptr, 0, false);
    ClearSelection();
    // Switches the line off with width 9; the width is not taken over, and with nothing selected
    // no step is made.
    SetCurrentLineStyle(false, 9.0f, 0, 0, true);
    EXPECT_EQ(m_document->GetHistory().size(), steps + 2);
    EXPECT_FLOAT_EQ(GetWorkspace().m_lineWidth, 4.0f) << "a line turned off keeps its width";

    // Undo goes back over the last steps, to the fill the shape had.
    UndoAndRefresh(m_document.get(), 2);
    ASSERT_NE(FindShape(shapeId), nullptr);
    EXPECT_EQ(FindShape(shapeId)->m_fillStyleId, oldFill);
    EXPECT_EQ(FindShape(shapeId)->m_lineStyleId, 0);
}

TEST_F(CurrentStyles, InkBottleAndPaintBucketApplyWithoutSteps)
{
    CElementInst* box = Box(0, 0, 10, 10);
    // Goes to the workspace directly, so the selected box is untouched until the Apply calls.
    GetWorkspace().SetCurrentLine(true, 2.0f, 0x0000FF, 100, false);
    GetWorkspace().SetCurrentFill(1, 0x00FF00, 100, 0, nullptr, nullptr, 0, false);
    Select({box});
    m_journal.clear();
    // The fill is applied before the line, because applying the line empties the selection and
    // would leave the fill nothing to work on.
    ApplyFillStyleToSelection();
    // Alpha 100 is 0x64 in the top byte.
    EXPECT_EQ(FindFillStyle(ShapeOf(box)->m_fillStyleId)->m_color, 0x6400FF00);
    EXPECT_TRUE(m_journal.empty()) << "the Paint Bucket repaints and records itself";
    ApplyLineStyleToSelection();
    EXPECT_EQ(FindLineStyle(ShapeOf(box)->m_lineStyleId)->m_color, 0x640000FF);
    EXPECT_TRUE(GetCurrentTimeline()->GetSelection().IsEmpty());
    // One redraw in total and no AddHistory entry: applying the line repaints but leaves the undo
    // step to its caller.
    EXPECT_EQ(m_journal, (Journal{"stage.Redraw+rebuild"}));
}

// More stops than a gradient record holds: the 15 kept are the ones the
// look depends on, both ends among them, and the movie saves and reads back.
TEST_F(CurrentStyles, AGradientOfManyStopsKeepsItsEndsAndItsTurns)
{
    std::vector<int> ratios;
    std::vector<COLORREF> colors;
    for (int i = 0; i < 20; ++i) {
        // Integer division spreads 20 ratios over 0 to 255: stop 1 is at 13, stop 10 at 134 and
        // stop 19 at exactly 255.
        ratios.push_back(i * 255 / 19);
        // A grey ramp, with one red stop in the middle.
        const int grey = i * 255 / 19;
        // Red sits in the low byte of a COLORREF, so 0x640000FF is opaque red. It breaks the
        // straight ramp, while most grey stops lie on a line and can be left out with little
        // change.
        colors.push_back(i == 10 ? 0x640000FFu : 0x64000000u | RGB(grey, grey, grey));
    }
    CElementInst* box = Box(0, 0, 10, 10);
    Select({box});
    SetCurrentFillStyle(2, 0, 100, 20, ratios.data(), colors.data(), 0, true);
    // The workspace keeps the 20 stops; the reduction shows in the movie's style.
    EXPECT_EQ(GetWorkspace().m_gradientStopCount, 20);
    const CFillStyle* fill = FindFillStyle(ShapeOf(box)->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    const CGradientDef& gradient = fill->m_gradient;
    ASSERT_EQ(gradient.GetStopCount(), CGradientDef::MaxStops);
    EXPECT_EQ(gradient.GetStop(0).ratio, 0);
    // With 15 stops the last index is 14, and it has to hold the former stop 19.
    EXPECT_EQ(gradient.GetStop(14).ratio, 255);
    EXPECT_EQ(gradient.GetStop(14).color, static_cast<int>(colors[19]));
    // The stops lie in a plain array, so the end for the searches is computed from the count.
    const CGradientStop* stopsEnd = gradient.GetStops() + gradient.GetStopCount();
    EXPECT_NE(std::find_if(gradient.GetStops(), stopsEnd,
                           [&](const CGradientStop& s) { return s.color == static_cast<int>(colors[10]); }),
              stopsEnd)
        << "the red turn stays";
    // Both neighbours of the red stop stay too: the ramp meets it there.
    for (int neighbour : {9, 11})
        EXPECT_NE(std::find_if(gradient.GetStops(), stopsEnd,
                               [&](const CGradientStop& s) { return s.ratio == ratios[neighbour]; }),
                  stopsEnd)
            << neighbour;
    // Choosing the same fill again finds that style instead of adding one.
    const int count = Movie()->GetFillStyles().GetCount();
    // The same 20 stops must reduce to the same 15, otherwise the lookup would miss and the table
    // would grow.
    SetCurrentFillStyle(2, 0, 100, 20, ratios.data(), colors.data(), 0, true);
    // An unchanged count shows that the existing style was reused.
    EXPECT_EQ(Movie()->GetFillStyles().GetCount(), count);
}

TEST_F(CurrentStyles, MovieStylesBecomeTheCurrentOnesThroughTheMixer)
{
    CMovieModel* movie = Movie();
    // A new movie's last styles are its first ones: the defaults.
    SetCurrentFillStyle(1, 0x112233, 90, 0, nullptr, nullptr, 0, false);
    // Removes the entries of the setup, so the last entry belongs to the refresh.
    m_journal.clear();
    RefreshColorMixerForMovie();
    EXPECT_EQ(GetWorkspace().m_fillType, 1);
    // The style holds a packed colour, the workspace a plain one with the alpha apart, so the
    // alpha byte is masked off first.
    EXPECT_EQ(GetWorkspace().m_fillColor, ColorOf(FindFillStyle(1)->m_color));
    EXPECT_EQ(m_mixer.m_fillColor, GetWorkspace().m_fillColor);
    // For the bitmap grid -1 means that nothing is chosen, and the dirty flag asks for it to be
    // drawn anew.
    EXPECT_EQ(m_mixer.m_bitmapSelection, -1);
    EXPECT_TRUE(m_mixer.m_bitmapGridDirty);
    EXPECT_EQ(m_journal.back(), "movie.FromMovie");

    // The styles it used last come back as the current ones.
    movie->GetLineStyles().FindOrAdd(6.0f, 0x00FF00, 30);
    // Added last, so this is the fill the movie refresh has to pick up.
    movie->GetFillStyles().FindOrAdd(1, 0x445566, 20, 0, nullptr, 0);
    // Gives the workspace another colour, so that finding 0x445566 afterwards proves it came from
    // the movie's table.
    SetCurrentFillStyle(1, 0x112233, 90, 0, nullptr, nullptr, 0, false);
    RefreshColorMixerForMovie();
    // A reference, so the later checks read the workspace as it is then.
    const CWorkspace& w = GetWorkspace();
    EXPECT_EQ(w.m_fillColor, 0x445566u);
    EXPECT_EQ(w.m_fillAlpha, 20);
    EXPECT_FLOAT_EQ(w.m_lineWidth, 6.0f);
    EXPECT_EQ(w.m_lineColor, 0x00FF00u);
    EXPECT_EQ(w.m_lineAlpha, 30);
    EXPECT_FLOAT_EQ(m_mixer.m_lineWidth, 6.0f);

    // Ids that name no style: a hidden white line and no fill; the line's
    // on flag stays.
    ShowStylesInColorMixer(777, 778);
    EXPECT_FLOAT_EQ(m_mixer.m_lineWidth, 0.0f);
    EXPECT_EQ(m_mixer.m_fillKind, 0);
    EXPECT_EQ(w.m_fillType, 0);
    EXPECT_EQ(w.m_fillColor, 0xFFFFFFu);
    EXPECT_EQ(w.m_fillAlpha, 100);
    EXPECT_EQ(w.m_lineColor, 0xFFFFFFu);
    // Only the look of the line is replaced: width 0 hides it in the mixer, and the switch stays
    // on.
    EXPECT_TRUE(w.m_lineOn);

    // A gradient style's stops become the current stops.
    const CGradientStop stops[] = {{10, 0x64010203}, {200, 0x64040506}, {250, 0x64070809}};
    const int gradientId = movie->GetFillStyles().AddGradient(3, 3, stops);
    // Line id 0 names no line style, so this call is about the fill alone.
    ShowStylesInColorMixer(gradientId, 0);
    EXPECT_EQ(w.m_fillType, 3);
    ASSERT_EQ(w.m_gradientStopCount, 3);
    // The third stop arrives with its alpha byte, 0x64, still in place.
    EXPECT_EQ(w.GetGradientStops()[2].color, 0x64070809);
    EXPECT_EQ(m_mixer.m_fillKind, 3);
    EXPECT_EQ(m_mixer.m_stops.size(), 3u);
}

TEST_F(CurrentStyles, TheBitmapGridFollowsTheMoviesBitmaps)
{
    // A value the refresh has to replace, so the -1 below cannot be left over from the start.
    m_mixer.m_bitmapSelection = 3;
    RefreshColorMixerBitmaps();
    EXPECT_EQ(m_mixer.m_bitmapSelection, -1);
    EXPECT_EQ(m_mixer.m_fillKind, 1) << "no bitmap to fill with: solid";

    auto item = std::make_unique<CBitmapItem>();
    const int bitmapId = Movie()->AddBitmap(std::move(item));
    // Lowered by hand, so a raised flag afterwards is the work of the refresh.
    m_mixer.m_bitmapGridDirty = false;
    RefreshColorMixerBitmaps();
    // With one bitmap in the movie the selection moves from none to the first index.
    EXPECT_EQ(m_mixer.m_bitmapSelection, 0);
    EXPECT_TRUE(m_mixer.m_bitmapGridDirty);
    EXPECT_EQ(m_journal.back(), "mixer.Grid");

    // Choosing a bitmap concerns the fill, so the mixer has to leave line editing by itself.
    m_mixer.m_editsLine = true;
    SelectBitmapFillInColorMixer(bitmapId);
    EXPECT_FALSE(m_mixer.m_editsLine);
    EXPECT_EQ(m_mixer.m_fillKind, 4);
    // The grid selects by position, so the id is turned into an index.
    EXPECT_EQ(m_mixer.m_bitmapSelection, Movie()->GetBitmapIndex(bitmapId));

    // A new movie starts with no bitmap chosen and the Transform tool.
    struct Tools : CToolsPaneBase
    {
        void PressButton(int id) override { pressed.push_back(id); }
        void SelectShapeKind(int) override {}
        void ReapplyActiveTool() override {}
        void ShowKeepTool(bool) override {}
        std::vector<int> pressed;
    } tools;
    // Works on a copy of the registered set, so the other fakes stay registered when the tools
    // pane is added.
    CEditingPanes panes = GetEditingPanes();
    panes.tools = &tools;
    SetEditingPanes(panes);
    m_mixer.m_bitmapGridDirty = false;
    ResetToolsForNewMovie();
    EXPECT_EQ(m_mixer.m_bitmapSelection, -1);
    EXPECT_TRUE(m_mixer.m_bitmapGridDirty);
    EXPECT_EQ(tools.pressed, std::vector<int>{TransformToolButton});
    // The local tools object ends with this test, so its pointer is taken out of the registered
    // set first.
    panes.tools = nullptr;
    SetEditingPanes(panes);
}

TEST_F(CurrentStyles, ColoursPickedOrTypedGoWhereTheMixerPoints)
{
    // The eyedropper's colour: onto the line being edited, else a solid fill;
    // the mixer applies its style at once.
    m_mixer.m_editsLine = true;
    SetColorMixerColor(0x102030);
    EXPECT_EQ(m_mixer.m_lineColor, 0x102030u);
    // The entry carries the colour in decimal: 0x102030 is logged as "mixer.Values 1056816". Apply
    // comes last, after the colour is shown.
    EXPECT_EQ(m_journal, (Journal{"mixer.ControlStates", "mixer.Values " + std::to_string(0x102030), "mixer.Locate", "mixer.Apply"}));
    m_journal.clear();
    m_mixer.m_editsLine = false;
    // Starts from a radial fill, so the change to kind 1 is visible.
    m_mixer.m_fillKind = 3;
    SetColorMixerColor(0x405060);
    EXPECT_EQ(m_mixer.m_fillKind, 1);
    EXPECT_EQ(m_mixer.m_fillColor, 0x405060u);
    // On the fill side the fill type is updated where the line side updated the control states;
    // the rest of the order is the same.
    EXPECT_EQ(m_journal, (Journal{"mixer.FillType", "mixer.Values " + std::to_string(0x405060), "mixer.Locate", "mixer.Apply"}));

    // A text colour: a solid fill at the mixer's own alpha, and the
    // workspace's fill colour; the text panel's swatch follows its own road.
    m_mixer.m_fillAlpha = 40;
    SetColorMixerFillColor(0x0A0B0C);
    // The call passes a colour alone, so the 40 can only come from the mixer's own alpha.
    EXPECT_EQ(m_mixer.m_shownFillAlpha, 40);
    EXPECT_EQ(GetWorkspace().m_fillColor, 0x0A0B0Cu);
    SwatchRecorder swatch;
    SetTextPanelBridge(&swatch);
    SetTextPanelColorSwatch(0x778899);
    // The recorder is a local object, so the bridge is removed before it ends.
    SetTextPanelBridge(nullptr);
    EXPECT_EQ(swatch.color, 0x778899u);

    // Back to solid: what the mixer shows (opaque) is what new shapes get.
    GetWorkspace().SetCurrentFill(2, 0, 30, 0, nullptr, nullptr, 0, false);
    GetWorkspace().m_lineOn = false;
    // Starts from a gradient at alpha 30 with the line off, so the three workspace checks below
    // each need a real change.
    ResetColorMixerToSolid();
    EXPECT_TRUE(GetWorkspace().m_lineOn);
    EXPECT_EQ(GetWorkspace().m_fillType, 1);
    EXPECT_EQ(GetWorkspace().m_fillAlpha, 100);
    EXPECT_EQ(m_mixer.m_shownFillAlpha, 100);
}

TEST_F(CurrentStyles, ThePropertiesPaneShowsThePanelOfTheSelection)
{
    CElementInst* box = Box(0, 0, 10, 10);
    CElementInst* text = Text(0, 100);
    // A selection and a context with the panel they should lead to. The default for goneEntry lets
    // most rows leave it out.
    struct Case
    {
        const char* name;
        std::vector<CElementInst*> selection;
        ActionContextKind contextKind;
        int mode;
        bool transformEnabled;
        // An entry first whose element is gone.
        bool goneEntry = false;
    };
    // On the stage the selection decides: texts alone get the text panel, a shape among them the
    // element panel, nothing the movie panel. In the layer list or the frame grid the frame panel
    // wins, even with a shape selected. Entries without an element do not count.
    const Case cases[] = {
        {"nothing", {}, ActionContextKind::Stage, PropertiesMovie, false},
        {"a shape", {box}, ActionContextKind::Stage, PropertiesElement, true},
        {"texts only", {text}, ActionContextKind::Stage, PropertiesText, true},
        {"a text and a shape", {text, box}, ActionContextKind::Stage, PropertiesElement, true},
        {"a frame", {}, ActionContextKind::LayerList, PropertiesFrame, true},
        {"a frame's script", {box}, ActionContextKind::FrameGrid, PropertiesFrame, true},
        {"a gone element and a text", {text}, ActionContextKind::Stage, PropertiesText, true, true},
        {"a gone element alone on the stage", {}, ActionContextKind::Stage, PropertiesMovie, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the entry without an element that the row before may have added.
        Select(c.selection);
        if (c.goneEntry)
            GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(box->m_layerId, 1, 9999, false));
        m_journal.clear();
        SetActionContext(c.contextKind);
        // The Transform values follow every selection.
        EXPECT_NE(std::find(m_journal.begin(), m_journal.end(), "transform.Update"), m_journal.end());
        // The mode and the enabled flag are end states, so they hold whatever number of calls led
        // there.
        EXPECT_EQ(m_panes.propertiesHost.m_mode, c.mode);
        EXPECT_EQ(m_panes.transform.m_enabled, c.transformEnabled);
        EXPECT_EQ(GetCurrentTimeline()->m_actionsContext, c.contextKind);
    }

    // The switch notifies the main frame only when the mode changes; the
    // Transform pane follows every call; other modes change nothing.
    struct ModeCase
    {
        int from, to;
        bool notified;
        bool transformEnabled;
    };
    // Of the modes 1 to 4, mode 1 disables the Transform pane and the others enable it, also when
    // the mode stays the same, as in 2 to 2.
    const ModeCase modes[] = {
        {1, 1, false, false}, {1, 2, true, true}, {2, 2, false, true},
        {3, 4, true, true},   {4, 1, true, false}, {2, 3, true, true},
    };
    for (const ModeCase& c : modes) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Set on the fake directly, so that preparing the row sends no notification.
        m_panes.propertiesHost.m_mode = c.from;
        m_journal.clear();
        SetPropertiesPaneMode(c.to);
        EXPECT_EQ(m_panes.propertiesHost.m_mode, c.to);
        // The entry holds the mode at the time of the notification, so finding the new one there
        // proves that it was stored first.
        EXPECT_EQ(Logged("host.Notify 1/4007 mode " + std::to_string(c.to)), c.notified);
        EXPECT_EQ(m_panes.transform.m_enabled, c.transformEnabled);
    }
    m_journal.clear();
    for (int mode : {0, 5})
        SetPropertiesPaneMode(mode);
    // Modes outside 1 to 4 return early, before even the Transform pane is touched.
    EXPECT_TRUE(m_journal.empty());
}

// The panel's settings go to the keyframe that holds each range's first
// frame and to the keyframes inside the range, not to the playhead's.
TEST_F(CurrentStyles, TheFramePanelsTweenGoesToTheKeyframesOfTheSelectedFrames)
{
    CLayerModel* layer = GetCurrentLayer();
    // K starts a keyframe and a dot continues it, so the keyframes are frames 1, 4 and 7, holding
    // three frames each.
    BuildLayer(*layer, "K..K..K..", 1);
    const int soundId = Movie()->AddSound(std::make_unique<CSoundItem>());
    // Stands for the user's choice, which the command reads back through ReadTweenSettings and
    // GetSelectedSoundId.
    m_panes.frameProperties.m_chosen.moveKind = 2;
    m_panes.frameProperties.m_chosen.turns = 3;
    m_panes.frameProperties.m_chosen.colorEase = -20;
    m_panes.frameProperties.m_chosenSound = soundId;
    // Frame 8 belongs to keyframe 7, outside the range below, so an implementation that followed
    // the playhead would fail.
    SetCurrentFrame(8);
    CTimelineLayout layout;
    // The layout needs the timeline's rows before cells can be selected in it.
    layout.Rebuild(GetCurrentTimeline());
    layout.SelectCell(1, 2);
    // The range covers frames 2 to 5. Frame 2 is held by keyframe 1 and keyframe 4 lies inside, so
    // those two should change.
    layout.AddFrameRange(0, 1, 1, 2, 5);
    ASSERT_TRUE(ApplyFramePropertiesToSelection(true, layout));
    for (int n : {1, 4}) {
        const CFrameModel* key = layer->GetFrame(n);
        EXPECT_TRUE(key->IsTweened()) << n;
        EXPECT_EQ(key->m_moveMode, 2) << n;
        EXPECT_EQ(key->m_rotations, 3) << n;
        EXPECT_EQ(key->m_colorEase, -20) << n;
        EXPECT_EQ(key->m_sound.m_soundId, soundId) << n;
    }
    EXPECT_FALSE(layer->GetFrame(7)->IsTweened()) << "outside the range, though at the playhead";
    // A sound id of 0 means no sound, so the panel's sound did not reach this keyframe either.
    EXPECT_EQ(layer->GetFrame(7)->m_sound.m_soundId, 0);
    EXPECT_TRUE(m_panes.frameProperties.m_boxTicked);
    EXPECT_TRUE(Logged("frame.TweenControls"));

    // The same range with false takes the tween off both keyframes again and unticks the box.
    ASSERT_TRUE(ApplyFramePropertiesToSelection(false, layout));
    EXPECT_FALSE(layer->GetFrame(1)->IsTweened());
    EXPECT_FALSE(layer->GetFrame(4)->IsTweened());
    EXPECT_FALSE(m_panes.frameProperties.m_boxTicked);
}

TEST_F(CurrentStyles, TheFramePanelShowsTheKeyframeOfTheSelectedFrame)
{
    CLayerModel* layer = GetCurrentLayer();
    // One keyframe that holds frames 1 to 3.
    BuildLayer(*layer, "K..", 1);
    CFrameModel* key = layer->GetFrame(1);
    // Values that differ from one another, so a mix-up of two fields would show in the vector
    // below.
    key->m_tweenState = 2;
    key->m_moveMode = 3;
    key->m_rotateEase = -40;
    key->m_rotations = 2;
    key->m_colorEase = 7;
    m_panes.propertiesHost.m_mode = PropertiesMovie;
    // Frame 3 has no keyframe of its own; the panel should show the one at frame 1 that holds it.
    GetCurrentTimeline()->SetSelectedFrame(3);
    ShowFrameProperties();
    EXPECT_EQ(m_panes.propertiesHost.m_mode, PropertiesFrame);
    EXPECT_TRUE(m_panes.transform.m_enabled);
    // In order: tween on, move kind 3 with ease 0, rotate kind 1 with ease -40 and 2 turns, scale
    // kind 1 with ease 0, colour kind 1 with ease 7. The kinds of 1 come from fields this test
    // leaves alone.
    EXPECT_EQ(m_panes.frameProperties.m_tween, (std::vector<int>{1, 3, 0, 1, -40, 2, 1, 0, 1, 7}));
    EXPECT_TRUE(Logged("frame.Sound"));

    // Beyond the layer's last frame the panel is disabled.
    m_journal.clear();
    // The layer ends at frame 3, so no keyframe holds frame 4.
    GetCurrentTimeline()->SetSelectedFrame(4);
    ShowFrameProperties();
    // The mode is already that of the frame panel, so the main frame gets no notification, while
    // the Transform pane is still enabled by the call. No tween or sound entry follows.
    EXPECT_EQ(m_journal, (Journal{"transform.Enable", "frame.Disable"}));
}

} // namespace
