// The tools pane on a real movie with counting views: its buttons select
// the tools, the lock keeps the tool, the shape fly-out picks the shape
// button's shape, Draw As and the shape parameters reach the settings.

#include "EditingFixture.h"
#include "ShapeBuilder.h"
#include "LayerBuilder.h"

#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextPanelBridge.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "platform/MessageBox.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "stage/panes/ToolIcons.h"
#include "stage/panes/ToolsPopMenuPane.h"
#include "support/PaintCounter.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {

// Puts a shown tools pane on top of the editing fixture and registers it as the tools pane, so
// that a test can press its buttons and compare the workspace's settings, the movie's settings and
// the stage. The pane is a member, so each test gets a new one.
class ToolsPane : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_pane.resize(60, 580);
        m_pane.show();
        // A fatal failure here makes gtest skip the test body; TearDown still runs, and it clears
        // the panes whether or not they were set.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_pane));
        CEditingPanes panes;
        panes.tools = &m_pane;
        SetEditingPanes(panes);
    }
    void TearDown() override
    {
        // Unregistered while the pane still exists: the member is destroyed only after TearDown,
        // with the fixture object.
        SetEditingPanes({});
        EditingFixture::TearDown();
    }

    // The workspace and the movie each hold tool settings, and a tool choice has to reach both, so
    // the tests read them separately. This one is a copy; the movie's is a reference.
    CToolSettings Settings() const { return GetWorkspace().m_toolSettings; }
    const CToolSettings& MovieSettings() const { return m_document->GetMovie()->m_toolSettings; }
    // Goes through a real mouse event, so a disabled button ignores it; PressButton on the pane is
    // the path a key takes.
    void Click(int id) { QTest::mouseClick(m_pane.GetButton(id), Qt::LeftButton); }
    // Matches a whole journal entry, and finds calls from before the step under test too unless
    // the journal is cleared first.
    bool Logged(const std::string& call) const
    {
        return std::find(m_journal.begin(), m_journal.end(), call) != m_journal.end();
    }
    // A shape on the current keyframe, selected.
    void SelectAShape()
    {
        CMovieModel* movie = m_document->GetMovie();
        CTimelineModel* timeline = movie->GetCurrentTimeline();
        CLayerModel* layer = timeline->GetCurrentLayer();
        const int fill = movie->GetFillStyles().AddSolid(0x0000FF, 100);
        CElementInst* element = PlaceShape(*layer->GetFrame(1), movie->AddShape(MakeRectShape(0, 0, 10, 10, fill)));
        // Selection entries live while their element is drawn.
        timeline->BuildDisplayLists(1, false);
        // The entry names the shape by layer id, frame 1 and element id, the same frame the shape
        // was placed on and the display list built for.
        timeline->AddSelection(std::make_unique<CSelEntry>(layer->m_id, 1, element->m_elementId, true));
    }
    std::vector<int> CheckedToolButtons() const
    {
        // The lock button ends the range and is left out, since it stays checked beside a tool.
        // Ids come in ascending order, so comparing with a one-element vector also proves that no
        // other tool is checked.
        std::vector<int> checked;
        for (int id = FirstToolButton; id < LockToolButton; ++id)
            if (m_pane.GetButton(id)->isChecked())
                checked.push_back(id);
        return checked;
    }

    CGraphicsToolDlg m_pane;
};

TEST_F(ToolsPane, EachButtonSelectsItsTool)
{
    struct Case
    {
        // The last three say whether the selection is gone after the click, whether the stage was
        // asked to redraw, and whether the Draw As buttons show.
        int button, type, subKind;
        bool clearsSelection, repaints, options;
    };
    // Transform, Reshape and the Eyedropper keep the selection, and the Eyedropper alone causes no
    // redraw. Button 1095 is a drawing tool as well, yet it shows no Draw As options.
    const Case cases[] = {
        {1088, ToolTransform, 0, false, true, false},   {1089, ToolReshape, 0, false, true, false},
        {1090, ToolDrawing, 1, true, true, true},       {1091, ToolDrawing, 6, true, true, true},
        {1092, ToolDrawing, 8, true, true, true},       {1093, ToolDrawing, 2, true, true, true},
        {1094, ToolDrawing, 7, true, true, true},       {1095, ToolDrawing, 10, true, true, false},
        {1096, ToolInkBottle, 0, true, true, false},    {1097, ToolPaintBucket, 0, true, true, false},
        {1098, ToolFillTransform, 0, true, true, false}, {1099, ToolEyedropper, 0, false, false, false},
        {1100, ToolZoomIn, 0, true, true, false},       {1101, ToolZoomOut, 0, true, true, false},
        {1102, ToolHand, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Start from the Hand (or the Transform tool for the Hand itself).
        m_pane.PressButton(c.button == 1102 ? 1088 : 1102);
        // Selected after the starting press, because choosing the Hand clears the selection. The
        // journal is emptied last, so that a logged redraw can come only from the click.
        SelectAShape();
        m_journal.clear();
        Click(c.button);
        EXPECT_EQ(Settings().m_tool, c.type);
        EXPECT_EQ(Settings().m_toolOption, c.subKind);
        EXPECT_EQ(MovieSettings().m_tool, c.type);
        EXPECT_EQ(MovieSettings().m_toolOption, c.subKind);
        EXPECT_EQ(CheckedToolButtons(), std::vector<int>{c.button});
        EXPECT_EQ(GetSelectionList() == nullptr, c.clearsSelection);
        EXPECT_EQ(Logged("stage.Redraw"), c.repaints);
        EXPECT_EQ(m_pane.GetButton(CGraphicsToolDlg::kDrawAsShapeButton)->isVisible(), c.options);
        // Some tools keep the selection, so it is dropped here to end each row with nothing
        // selected.
        ClearSelection();
    }
    // A key that presses a button does what the click does; a new movie
    // goes back to the Transform tool.
    m_pane.PressButton(1094);
    EXPECT_EQ(Settings().m_toolOption, 7);
    ResetToolsForNewMovie();
    EXPECT_EQ(Settings().m_tool, ToolTransform);
    EXPECT_EQ(CheckedToolButtons(), std::vector<int>{1088});
}

// Only the Text tool empties the text panel's instance name and variable,
// so that a new box takes neither from the text shown last; the panel's
// other options stay for it.
TEST_F(ToolsPane, TheTextToolEmptiesTheInstanceNameAndVariable)
{
    // Remembers what it was last shown. GetCurrentSettings hands back the stored options, so code
    // that reads them, empties the variable and shows them again leaves the other five values as
    // they were.
    struct NamePanel : CTextPanelBridge
    {
        void ReadAttributes(CTextAttributes*) override {}
        void ShowAttributes(const CTextAttributes&) override {}
        void ShowLink(const CString&, int) override {}
        void ShowInstanceName(const CString& name) override { m_name = name; }
        void ShowOptions(const CTextOptions& options) override { m_options = options; }
        void GetCurrentSettings(CTextOptions* options) override { *options = m_options; }
        CString m_name;
        CTextOptions m_options;
    } panel;
    SetTextPanelBridge(&panel);
    // 1090 is a drawing tool like 1095, so it shows that the type ToolDrawing alone does not empty
    // the fields.
    for (int button : {1088, 1090, 1095}) {
        SCOPED_TRACE(button);
        // Filled again for each button, so that what one click emptied cannot pass for the work of
        // the next.
        panel.m_name = "title";
        panel.m_options = {1, 1, 1, CTextField::Password, 8, "score"};
        Click(button);
        const bool text = button == 1095;
        EXPECT_EQ(panel.m_name, text ? "" : "title");
        EXPECT_EQ(panel.m_options,
                  (CTextOptions{1, 1, 1, CTextField::Password, 8, text ? CString() : CString("score")}));
    }
    // The panel is a local of this test, so the bridge must let go of it before it goes out of
    // scope.
    SetTextPanelBridge(nullptr);
}

TEST_F(ToolsPane, TooltipsNameTheToolAndItsKey)
{
    EXPECT_EQ(m_pane.GetButton(1088)->toolTip(), "Transform (V)");
    EXPECT_EQ(m_pane.GetButton(1093)->toolTip(), "Rectangle (R)");
    EXPECT_EQ(m_pane.GetButton(1099)->toolTip(), "Eyedropper Tool (B)");
    EXPECT_EQ(m_pane.GetButton(1103)->toolTip(), "Lock Current Tool (E)");
    EXPECT_EQ(m_pane.GetButton(CGraphicsToolDlg::kDrawAsGraphicButton)->toolTip(), "Draw as Graphics");
    // Kind 4 turns the shape button into the star: the tooltip of 1093 follows the shape it shows,
    // not its id.
    m_pane.SelectShapeKind(4);
    EXPECT_EQ(m_pane.GetButton(1093)->toolTip(), "Star (S)");
}

TEST_F(ToolsPane, LockKeepsTheToolInWorkspaceMovieAndStage)
{
    Click(LockToolButton);
    EXPECT_TRUE(m_pane.GetButton(LockToolButton)->isChecked());
    EXPECT_TRUE(Settings().m_keepTool);
    EXPECT_TRUE(MovieSettings().m_keepTool);
    EXPECT_TRUE(m_stage.IsToolKept());
    // The key (a press of the button) releases it; choosing tools leaves it.
    m_pane.PressButton(LockToolButton);
    EXPECT_FALSE(m_pane.GetButton(LockToolButton)->isChecked());
    EXPECT_FALSE(Settings().m_keepTool);
    EXPECT_FALSE(MovieSettings().m_keepTool);
    EXPECT_FALSE(m_stage.IsToolKept());
    // The lock was just released, so this toggle turns it on again before a tool is chosen.
    m_pane.ToggleKeepTool();
    Click(1090);
    EXPECT_TRUE(m_pane.GetButton(LockToolButton)->isChecked());
    EXPECT_TRUE(m_stage.IsToolKept());
}

TEST_F(ToolsPane, DrawAsModeReachesMovieAndStage)
{
    // The Draw As buttons show only with tools that have options, so such a tool is chosen first.
    Click(1092);
    Click(CGraphicsToolDlg::kDrawAsGraphicButton);
    EXPECT_EQ(MovieSettings().m_shapeDrawingMode, 1);
    EXPECT_EQ(m_stage.GetDrawMode(), 1);
    EXPECT_TRUE(m_pane.GetButton(CGraphicsToolDlg::kDrawAsGraphicButton)->isChecked());
    EXPECT_FALSE(m_pane.GetButton(CGraphicsToolDlg::kDrawAsShapeButton)->isChecked());
    Click(CGraphicsToolDlg::kDrawAsShapeButton);
    EXPECT_EQ(MovieSettings().m_shapeDrawingMode, 0);
    EXPECT_EQ(m_stage.GetDrawMode(), 0);

    // Showing the options again reads the movie's mode.
    m_document->GetMovie()->m_toolSettings.m_shapeDrawingMode = 1;
    // The mode was written straight into the movie while the pane still had Draw as Shape checked.
    // Transform hides the options and 1090 shows them again, which makes the pane read the movie.
    Click(1088);
    Click(1090);
    EXPECT_TRUE(m_pane.GetButton(CGraphicsToolDlg::kDrawAsGraphicButton)->isChecked());
    EXPECT_FALSE(m_pane.GetButton(CGraphicsToolDlg::kDrawAsShapeButton)->isChecked());
}

TEST_F(ToolsPane, ShapeKindsShowTheirParameterAndSelectTheirSubKind)
{
    struct Case
    {
        // The sub-kind is the kind plus one. For the rectangle, -1 stands for no option icon and 0
        // for no parameter edit.
        int kind, subKind, icon, optionIcon, edit;
    };
    // The rectangle comes last, so its row also checks that the star's icon, edit and slider are
    // hidden again.
    const Case cases[] = {
        {2, 3, ToolIcons::RoundRectangle, ToolIcons::CornerOption, CGraphicsToolDlg::kCornerRadiusEdit},
        {3, 4, ToolIcons::Polygon, ToolIcons::SidesOption, CGraphicsToolDlg::kPolygonSidesEdit},
        {4, 5, ToolIcons::Star, ToolIcons::SidesOption, CGraphicsToolDlg::kStarPointsEdit},
        {1, 2, ToolIcons::Rectangle, -1, 0},
    };
    const int edits[] = {CGraphicsToolDlg::kCornerRadiusEdit, CGraphicsToolDlg::kPolygonSidesEdit,
                         CGraphicsToolDlg::kStarPointsEdit};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_pane.SelectShapeKind(c.kind);
        EXPECT_EQ(m_pane.GetShapeKind(), c.kind);
        EXPECT_EQ(Settings().m_tool, ToolDrawing);
        EXPECT_EQ(Settings().m_toolOption, c.subKind);
        EXPECT_EQ(m_pane.GetIconIndex(ShapeToolButton), c.icon);
        EXPECT_TRUE(m_pane.GetButton(ShapeToolButton)->isChecked());
        EXPECT_EQ(m_pane.GetButton(CGraphicsToolDlg::kOptionIcon)->isVisible(), c.optionIcon >= 0);
        if (c.optionIcon >= 0) {
            EXPECT_EQ(m_pane.GetIconIndex(CGraphicsToolDlg::kOptionIcon), c.optionIcon);
        }
        // All three pairs are checked for each kind, since the pair of the kind before must go
        // when the new one shows.
        for (int edit : edits) {
            EXPECT_EQ(m_pane.GetParamEdit(edit)->isVisible(), edit == c.edit) << edit;
            EXPECT_EQ(m_pane.GetParamSlider(edit)->isVisible(), edit == c.edit) << edit;
        }
    }
    // Another tool hides the parameter; the shape button brings back the
    // kind it shows.
    m_pane.SelectShapeKind(3);
    // The pane keeps kind 3 while another tool is active, so the shape button then gives sub-kind
    // 4 and not the rectangle's 2.
    Click(1090);
    EXPECT_FALSE(m_pane.GetParamEdit(CGraphicsToolDlg::kPolygonSidesEdit)->isVisible());
    Click(ShapeToolButton);
    EXPECT_EQ(Settings().m_toolOption, 4);
    EXPECT_TRUE(m_pane.GetParamEdit(CGraphicsToolDlg::kPolygonSidesEdit)->isVisible());
}

TEST_F(ToolsPane, ShapeParametersReachTheSettings)
{
    // The shape button sends the three start values.
    Click(ShapeToolButton);
    // In order: corner radius, polygon sides and star points, as the table below pairs them with
    // their edits.
    EXPECT_EQ(MovieSettings().m_shapeToolParam1, 1);
    EXPECT_EQ(MovieSettings().m_shapeToolParam2, 6);
    EXPECT_EQ(MovieSettings().m_shapeToolParam3, 5);

    // Values add up from row to row: after 12 for the radius, the polygon row expects 12, 9, 5 and
    // the star row 12, 9, 50. The rows therefore depend on their order.
    const struct
    {
        int kind, edit;
        const char* typed;
        int param1, param2, param3;
    } cases[] = {
        {2, CGraphicsToolDlg::kCornerRadiusEdit, "12", 12, 6, 5},
        {3, CGraphicsToolDlg::kPolygonSidesEdit, "9", 12, 9, 5},
        {4, CGraphicsToolDlg::kStarPointsEdit, "50", 12, 9, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        m_pane.SelectShapeKind(c.kind);
        // Leaves the shape tool first, so that finding it active after the commit can only be the
        // commit's doing.
        Click(1088);
        CNumberEdit* edit = m_pane.GetParamEdit(c.edit);
        // Selecting the old text makes the typed digits replace it instead of joining it.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(MovieSettings().m_shapeToolParam1, c.param1);
        EXPECT_EQ(MovieSettings().m_shapeToolParam2, c.param2);
        EXPECT_EQ(MovieSettings().m_shapeToolParam3, c.param3);
        EXPECT_EQ(m_pane.GetParamSlider(c.edit)->GetPos(), std::atoi(c.typed));
        // A committed value chooses the shape tool again.
        EXPECT_EQ(Settings().m_tool, ToolDrawing);
        EXPECT_EQ(Settings().m_toolOption, c.kind + 1);
    }

    // Out of range: refused with its message, the setting stays.
    CMessageBoxCapture boxes;
    CNumberEdit* points = m_pane.GetParamEdit(CGraphicsToolDlg::kStarPointsEdit);
    points->selectAll();
    QTest::keyClicks(points, "2");
    QTest::keyClick(points, Qt::Key_Return);
    // Still the 50 that the last row of the table committed.
    EXPECT_EQ(MovieSettings().m_shapeToolParam3, 50);
    EXPECT_FALSE(boxes.Texts().empty());

    // A text typed but not committed never reaches the movie.
    points->selectAll();
    QTest::keyClicks(points, "0");
    // The shape button sends the parameters, as at the start of this test, so it has to send the
    // committed 50 and not the text now in the edit.
    m_pane.PressButton(ShapeToolButton);
    EXPECT_EQ(MovieSettings().m_shapeToolParam3, 50);
}

TEST_F(ToolsPane, DisabledPaneRefusesClicks)
{
    m_pane.EnablePane(false);
    Click(1092);
    // 8 is the sub-kind of button 1092, so the same click that does nothing here takes effect once
    // the pane is enabled again.
    EXPECT_NE(Settings().m_toolOption, 8);
    EXPECT_FALSE(m_pane.GetButton(LockToolButton)->isEnabled());
    m_pane.EnablePane(true);
    Click(1092);
    EXPECT_EQ(Settings().m_toolOption, 8);
}

TEST_F(ToolsPane, ReapplyTakesThePanesToolBackIntoTheMovie)
{
    Click(1096);
    // Changes the tool without a press on the pane, which still holds the Ink Bottle. Reapplying
    // must then overwrite the Transform tool in both the workspace and the movie.
    SelectTool(ToolTransform, 0, false, false);
    m_pane.ReapplyActiveTool();
    EXPECT_EQ(Settings().m_tool, ToolInkBottle);
    EXPECT_EQ(MovieSettings().m_tool, ToolInkBottle);
}

class ShapeFlyOut : public ToolsPane
{
protected:
    // Gives the fly-out, or null when it never appeared. The wait inside fails without stopping
    // the test, so callers assert on the result before they use it.
    CToolsPopMenuPane* Open()
    {
        // Held down for 300 ms, the shape button asks for its fly-out.
        QAbstractButton* shape = m_pane.GetButton(ShapeToolButton);
        // The button stays down while qWaitFor runs the event loop, which lets the hold time pass.
        // The release comes after the wait even if that timed out, so the button is never left
        // pressed.
        QTest::mousePress(shape, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_pane.GetShapeMenu() && m_pane.GetShapeMenu()->isVisible(); }));
        QTest::mouseRelease(shape, Qt::LeftButton);
        return m_pane.GetShapeMenu();
    }
};

TEST_F(ShapeFlyOut, OpensBesideTheButtonAndPicksTheShape)
{
    CToolsPopMenuPane* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The pane is 60 pixels wide, so x = 61 puts the menu just outside its right edge.
    EXPECT_EQ(menu->pos(), m_pane.mapToGlobal(QPoint(61, 70)));
    EXPECT_TRUE(menu->IsCheckShown(1));

    // A click on the polygon row: its check mark alone, the sides edit
    // shows, sub-kind 4.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->RowRect(2).center());
    // RowRect counts rows from 0 and the check marks count kinds from 1, so the click on
    // RowRect(2) picks kind 3.
    EXPECT_TRUE(menu->IsCheckShown(3));
    EXPECT_FALSE(menu->IsCheckShown(1));
    EXPECT_EQ(Settings().m_toolOption, 4);
    EXPECT_EQ(m_pane.GetIconIndex(ShapeToolButton), ToolIcons::Polygon);
    EXPECT_TRUE(m_pane.GetParamEdit(CGraphicsToolDlg::kPolygonSidesEdit)->isVisible());
    // A pick leaves the menu open, and the key press below relies on that.
    EXPECT_TRUE(menu->isVisible());

    // The keys pick too.
    QTest::keyClick(menu, Qt::Key_S);
    EXPECT_TRUE(menu->IsCheckShown(4));
    EXPECT_FALSE(menu->IsCheckShown(3));
    EXPECT_EQ(Settings().m_toolOption, 5);
    EXPECT_EQ(m_pane.GetShapeKind(), 4);

    // Closed, it is kept and shows the last pick at the next opening.
    menu->close();
    // Open waits for a visible menu, so it has to be hidden here or the second opening would prove
    // nothing.
    EXPECT_FALSE(menu->isVisible());
    // The same pointer shows that closing hides the menu and does not replace it.
    EXPECT_EQ(Open(), menu);
    EXPECT_TRUE(menu->IsCheckShown(4));
    menu->close();
}

TEST_F(ShapeFlyOut, HighlightFollowsTheRowsAndStaysInTheGaps)
{
    CToolsPopMenuPane* menu = Open();
    ASSERT_NE(menu, nullptr);
    QTest::mouseMove(menu, menu->RowRect(1).center());
    // GetHoveredRow counts from 1, with 0 for no row, so RowRect(1) is row 2.
    EXPECT_EQ(menu->GetHoveredRow(), 2);
    const QImage row2 = menu->grab().toImage();
    EXPECT_EQ(row2.pixel(menu->RowRect(1).left() + 1, menu->RowRect(1).top()), CToolsPopMenuPane::kHighlight);
    // Installed after the first grab, because a grab paints the menu and would be counted.
    PaintCounter paints;
    menu->installEventFilter(&paints);
    // The gap below row 2: no row, no new highlight.
    QTest::mouseMove(menu, QPoint(40, menu->RowRect(1).bottom() + 1));
    EXPECT_EQ(menu->GetHoveredRow(), 0);
    // Read before the next grab for the same reason: up to here only the mouse move could have
    // caused a paint.
    EXPECT_EQ(paints.paints, 0);
    const QImage gap = menu->grab().toImage();
    EXPECT_EQ(gap.pixel(menu->RowRect(1).left() + 1, menu->RowRect(1).top()), CToolsPopMenuPane::kHighlight);
    // Back onto row 2 repaints it (the hovered row had become none).
    QTest::mouseMove(menu, menu->RowRect(3).center());
    // RowRect(3) is the fourth row, so the hovered row goes from none to 4.
    EXPECT_EQ(menu->GetHoveredRow(), 4);
    EXPECT_GT(paints.paints, 0);
    // The counter is a local while the menu lives on with the pane, so the filter comes off before
    // the counter goes.
    menu->removeEventFilter(&paints);
    menu->close();
}

TEST_F(ShapeFlyOut, StaysOnTheScreen)
{
    // A menu of its own, placed directly through SetPosition, so neither the button nor the hold
    // is involved.
    CToolsPopMenuPane menu(&m_pane);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // A negative x sends the menu to the corner, dropping the y of 300 as well. Past the right or
    // bottom edge only that coordinate moves: on a screen 800 wide, a menu 100 wide asked for at
    // 795 lands at 700. The bottom also keeps kBottomMargin free.
    const struct
    {
        QPoint asked, placed;
    } cases[] = {
        {{10, 20}, {10, 20}},
        {{-1, 300}, {0, 0}},
        {{screen.width() - 5, 20}, {screen.width() - menu.width(), 20}},
        {{10, screen.height() - 40}, {10, screen.height() - menu.height() - CToolsPopMenuPane::kBottomMargin}},
    };
    for (const auto& c : cases) {
        menu.SetPosition(c.asked.x(), c.asked.y());
        // One menu serves all the rows, so each placement also has to override the position left
        // by the row before.
        EXPECT_EQ(menu.pos(), c.placed) << c.asked.x() << "," << c.asked.y();
    }
}

} // namespace
