/*
 * Checks that choosing a tool or an option reaches the workspace, the movie's stored tool settings
 * and the stage together. The stage is observed through the fixture's journal or its own getters.
 * The mapping from button ids to tools needs no movie, so it is tested without the fixture.
 */
#include "EditingFixture.h"

#include "editing/ToolCommands.h"
#include "model/movie/MovieModel.h"

#include <algorithm>

namespace {

class ToolCommands : public EditingFixture
{
protected:
    // Looks for an exact entry anywhere in the journal and says nothing about order. To show that
    // a call did not happen, the journal must be cleared first.
    bool Logged(const std::string& call) const
    {
        return std::find(m_journal.begin(), m_journal.end(), call) != m_journal.end();
    }
};

TEST_F(ToolCommands, SelectedToolIsStoredInWorkspaceAndMovieAndStageFollows)
{
    SelectTool(ToolDrawing, 8, false, true);
    int type = 0, subKind = 0, p1 = 0, p2 = 0, p3 = 0;
    GetToolSettings(&type, &subKind, &p1, &p2, &p3);
    EXPECT_EQ(type, ToolDrawing);
    EXPECT_EQ(subKind, 8);
    EXPECT_EQ(m_document->GetMovie()->m_toolSettings.m_tool, ToolDrawing);
    EXPECT_EQ(m_document->GetMovie()->m_toolSettings.m_toolOption, 8);
    EXPECT_TRUE(Logged("stage.UpdateToolCursor"));
    EXPECT_TRUE(Logged("stage.ClearFillTarget"));
    EXPECT_TRUE(Logged("stage.Redraw"));

    // The Fill Transform tool keeps the fill it is editing.
    m_journal.clear();
    SelectTool(ToolFillTransform, 0, false, false);
    EXPECT_FALSE(Logged("stage.ClearFillTarget"));
    EXPECT_FALSE(Logged("stage.Redraw"));
}

TEST_F(ToolCommands, EyedropperReturnsToThePreviousTool)
{
    SelectTool(ToolDrawing, 6, false, false);
    SelectTool(ToolEyedropper, 0, false, false);
    // The stage is given the tool that was active before the eyedropper; the 6 is the sub-kind
    // selected one call earlier.
    EXPECT_TRUE(Logged("stage.BeginColorPick 3/6"));
}

TEST_F(ToolCommands, OptionsReachTheMovieAndTheStage)
{
    SetShapeToolParam1(12);
    SetShapeToolParam2(7);
    SetShapeToolParam3(9);
    SetShapeDrawingMode(1);
    // This is a reference into the movie, so the checks further down see later changes without
    // fetching the settings again.
    const CToolSettings& stored = m_document->GetMovie()->m_toolSettings;
    EXPECT_EQ(stored.m_shapeToolParam1, 12);
    EXPECT_EQ(stored.m_shapeToolParam2, 7);
    EXPECT_EQ(stored.m_shapeToolParam3, 9);
    EXPECT_EQ(stored.m_shapeDrawingMode, 1);
    EXPECT_EQ(m_stage.GetDrawMode(), 1);

    // Setting the keep-tool flag twice leaves stage and movie agreeing.
    SetKeepToolMode(true);
    // If the setter merely toggled the flag, the second call would switch it off again.
    SetKeepToolMode(true);
    EXPECT_TRUE(m_stage.IsToolKept());
    EXPECT_TRUE(stored.m_keepTool);
    SetKeepToolMode(false);
    EXPECT_FALSE(m_stage.IsToolKept());
}

TEST(ToolButtons, EachButtonNamesItsTool)
{
    struct Case
    {
        int button, type, subKind;
    };
    const Case cases[] = {
        {1088, ToolTransform, 0},   {1089, ToolReshape, 0},    {1090, ToolDrawing, 1},
        {1091, ToolDrawing, 6},     {1092, ToolDrawing, 8},    {1093, ToolDrawing, 2},
        {1094, ToolDrawing, 7},     {1095, ToolDrawing, 10},   {1096, ToolInkBottle, 0},
        {1097, ToolPaintBucket, 0}, {1098, ToolFillTransform, 0}, {1099, ToolEyedropper, 0},
        {1100, ToolZoomIn, 0},      {1101, ToolZoomOut, 0},    {1102, ToolHand, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1, which no row expects, makes a lookup that returns true without writing
        // its results fail.
        int type = -1, subKind = -1;
        ASSERT_TRUE(ToolForButton(c.button, &type, &subKind)) << c.button;
        EXPECT_EQ(type, c.type) << c.button;
        EXPECT_EQ(subKind, c.subKind) << c.button;
    }
    // The lock button and ids around the row select no tool.
    int type = -1, subKind = -1;
    for (int button : {1087, LockToolButton, 1104, 0})
        EXPECT_FALSE(ToolForButton(button, &type, &subKind)) << button;
    // A failed lookup leaves the caller's tool type as it was.
    EXPECT_EQ(type, -1);
}

} // namespace
