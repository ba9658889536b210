// The grid dialog: its controls edit a copy of the grid settings; OK puts
// them into the settings that every stage paints and snaps with, Cancel
// leaves them; spacings out of range are refused with their message.

#include "LayerBuilder.h"
#include "TestMovie.h"

#include "editing/CommandLayer.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "platform/MessageBox.h"
#include "stage/DrawView.h"
#include "stage/StageGlobals.h"
#include "stage/panes/GridPane.h"
#include "stage/tools/GridSnap.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr COLORREF kGreen = 0x00FF00; // COLORREF: blue, green, red from the top

// The grid settings as a test found them, put back afterwards.
struct GridGlobals
{
    // The initializers read the globals, so declaring an object takes a snapshot at that moment.
    uint8_t show = g_GridShow, x = g_GridSpacingX, y = g_GridSpacingY, snap = g_GridSnapMode;
    COLORREF color = g_GridColor;
    // Writes the variables only; a stage already painted keeps its old grid until something
    // redraws it.
    void Restore() const
    {
        g_GridShow = show;
        g_GridSpacingX = x;
        g_GridSpacingY = y;
        g_GridSnapMode = snap;
        g_GridColor = color;
    }
    bool operator==(const GridGlobals&) const = default;
};

QPushButton* DialogButton(CGridPane* dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

// Leaves the text uncommitted: the caller presses Return or clicks OK, whichever road it tests.
// The Backspace empties the field even when text is "", for which keyClicks sends nothing.
void TypeInto(CNumberEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Tests of the dialog over a real movie and stage view. The settings are globals shared by the
// whole process, so each test may change them freely and TearDown puts them back.
class GridDialog : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        m_movie->SetCurrentTimeline(m_scene);
    }
    void TearDown() override
    {
        // The view from ShowStage is a local of the test body and is gone by now, so the command
        // layer must drop it before the base fixture tears down the movie.
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_saved.Restore();
        ModelTwoLayerScene::TearDown();
    }

    // A shown stage view of the current movie, current for the command
    // layer, its first paint done.
    std::unique_ptr<CDrawView> ShowStage()
    {
        auto view = std::make_unique<CDrawView>();
        view->resize(640, 480);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Being exposed is not enough: the view fits the movie and sets the scene's view in later
        // events, so this runs the event loop until both are done, for at most 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->PaintState().m_fitted && m_scene->m_viewSet; }, 10000));
        SetCurrentViews(view.get(), nullptr, nullptr);
        view->Redraw();
        return view;
    }

    // Runs Edit Grid Settings; the dialog, once shown, is handed to act.
    bool RunDialog(const std::function<void(CGridPane*)>& act)
    {
        bool acted = false;
        // OpenGridSettings does not return until the dialog closes, so the work is queued first
        // and runs from the dialog's own event loop. The captured locals are still alive then, as
        // this function is waiting in that call.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CGridPane*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            acted = true;
            act(dialog);
            // A failed ASSERT in act returns from act alone and may leave the dialog open; without
            // this reject the modal loop would never end and the test would hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        const bool accepted = OpenGridSettings(nullptr);
        // An ASSERT in the timer's lambda leaves only the lambda, so the flag shows here whether
        // act was reached.
        EXPECT_TRUE(acted);
        return accepted;
    }

    // Filled when gtest constructs the fixture, anew for each test, so it holds the settings from
    // before SetUp and the test body.
    GridGlobals m_saved;
};

TEST_F(GridDialog, ShownBeforeTheDialogTheGridHasItsStartSpacing)
{
    // The grid starts at 24 x 24 (every test puts back the settings it
    // found), so showing it paints a grid, not every pixel.
    g_GridShow = 1;
    g_GridColor = kGreen;
    const auto view = ShowStage();
    RedrawStageAll(true);
    const CGridSnapState grid = view->GetGridSnapState();
    EXPECT_EQ(grid.m_gridStepX, 24);
    EXPECT_EQ(grid.m_gridStepY, 24);
    const QImage& s = view->GetSurface();
    const int lineX = grid.m_gridFirstX + grid.m_gridStepX;
    const int y = grid.m_gridFirstY + grid.m_gridStepY + 5;
    EXPECT_EQ(s.pixel(lineX, y), 0xFF00FF00);
    EXPECT_NE(s.pixel(lineX + 1, y), 0xFF00FF00);
}

TEST_F(GridDialog, OkPutsTheValuesIntoThePainterAndTheSnapping)
{
    // The clicks below toggle, so both check boxes must start unticked for one click to turn them
    // on.
    g_GridShow = 0;
    g_GridSnapMode = SnapOff;
    g_GridColor = 0;
    const auto view = ShowStage();
    const bool accepted = RunDialog([](CGridPane* dialog) {
        EXPECT_EQ(dialog->GetWidthEdit()->text(), QString::number(g_GridSpacingX));
        TypeInto(dialog->GetWidthEdit(), "10");
        // Return commits the number to the slider, as checked below, and leaves the dialog open.
        QTest::keyClick(dialog->GetWidthEdit(), Qt::Key_Return);
        TypeInto(dialog->GetHeightEdit(), "16");
        QTest::keyClick(dialog->GetHeightEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog->GetWidthSlider()->GetPos(), 10);
        EXPECT_EQ(dialog->GetHeightSlider()->GetPos(), 16);
        QTest::mouseClick(dialog->GetShowCheck(), Qt::LeftButton);
        QTest::mouseClick(dialog->GetSnapCheck(), Qt::LeftButton);
        // Must follow the click on the snap box: the radio buttons are disabled while snapping is
        // off.
        QTest::mouseClick(dialog->GetExactRadio(), Qt::LeftButton);
        // The colour through the pop-up: Enter picks its current colour.
        QTest::mouseClick(dialog->GetColorButton(), Qt::LeftButton);
        CColorPalatteDLG* palette = dialog->GetPalette();
        ASSERT_NE(palette, nullptr);
        EXPECT_FALSE(palette->IsNoColorBoxShown());
        palette->SetColor(kGreen);
        QTest::keyClick(palette, Qt::Key_Return);
        EXPECT_EQ(dialog->GetColorButton()->GetColor(), kGreen);
        QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(g_GridSpacingX, 10);
    EXPECT_EQ(g_GridSpacingY, 16);
    EXPECT_EQ(g_GridShow, 1);
    EXPECT_EQ(g_GridSnapMode, SnapExact);
    EXPECT_EQ(g_GridColor, kGreen);

    // The stage was repainted with the new grid, and snaps to it.
    const CGridSnapState grid = view->GetGridSnapState();
    EXPECT_EQ(grid.m_gridStepX, 10);
    EXPECT_EQ(grid.m_gridStepY, 16);
    EXPECT_EQ(grid.m_snapMode, SnapExact);
    const QImage& s = view->GetSurface();
    // A crossing of two lines. Three pixels below it only the vertical line can be hit, three to
    // the right only the horizontal one, and three off both ways lies inside a cell. The test
    // itself has not redrawn since the dialog closed.
    const int lineX = grid.m_gridFirstX + 2 * grid.m_gridStepX;
    const int lineY = grid.m_gridFirstY + 2 * grid.m_gridStepY;
    EXPECT_EQ(s.pixel(lineX, lineY + 3), 0xFF00FF00);
    EXPECT_EQ(s.pixel(lineX + 3, lineY), 0xFF00FF00);
    EXPECT_NE(s.pixel(lineX + 3, lineY + 3), 0xFF00FF00);
    // Just under half a step away on each axis: 4 of 10 and 7 of 16. Both exceed a third of the
    // step, so these points tell the exact mode from the normal one.
    int x = lineX + 4, y = lineY - 7;
    SnapPointToGrid(grid, &x, &y);
    EXPECT_EQ(x, lineX);
    EXPECT_EQ(y, lineY);
}

TEST_F(GridDialog, CancelLeavesEverythingAsItWas)
{
    // Values unlike those the dialog is given below, so an edit that got through Cancel would
    // show.
    g_GridShow = 1;
    g_GridSpacingX = 20;
    g_GridSpacingY = 30;
    g_GridSnapMode = SnapNormal;
    g_GridColor = 0x123456;
    const auto view = ShowStage();
    const CGridSnapState before = view->GetGridSnapState();
    // Taken after the assignments above, so it holds this test's settings, not those the fixture
    // saved.
    const GridGlobals was;
    const bool accepted = RunDialog([](CGridPane* dialog) {
        TypeInto(dialog->GetWidthEdit(), "8");
        QTest::keyClick(dialog->GetWidthEdit(), Qt::Key_Return);
        QTest::mouseClick(dialog->GetShowCheck(), Qt::LeftButton);
        QTest::mouseClick(dialog->GetSnapCheck(), Qt::LeftButton);
        QTest::mouseClick(dialog->GetColorButton(), Qt::LeftButton);
        dialog->GetPalette()->SetColor(kGreen);
        QTest::keyClick(dialog->GetPalette(), Qt::Key_Return);
        // Proves that the dialog's copy did change, without which the unchanged globals after
        // Cancel would mean little.
        EXPECT_EQ(dialog->GetColor(), kGreen);
        QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_FALSE(accepted);
    // The temporary is a second snapshot, read from the globals now and compared member by member
    // with the first.
    EXPECT_TRUE(GridGlobals() == was);
    const CGridSnapState after = view->GetGridSnapState();
    EXPECT_EQ(after.m_gridStepX, before.m_gridStepX);
    EXPECT_EQ(after.m_snapMode, before.m_snapMode);
}

TEST_F(GridDialog, SpacingOutOfRangeIsRefusedWithItsMessage)
{
    g_GridSpacingX = 20;
    CMessageBoxCapture boxes;
    const bool accepted = RunDialog([&boxes](CGridPane* dialog) {
        // One above the range, one below it, and no number at all.
        for (const char* typed : {"41", "3", ""}) {
            SCOPED_TRACE(typed);
            boxes.Clear();
            TypeInto(dialog->GetWidthEdit(), typed);
            // A click on OK keeps the typed text for the dialog to check.
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible());
            // Comparing the whole list also demands that the message came up exactly once in this
            // pass, which is why the capture is cleared each time.
            EXPECT_EQ(boxes.Texts(), std::vector<CString>{"Please enter a number between 4 and 40."});
            EXPECT_EQ(dialog->GetSpacingWidth(), 20);
        }
        // The upper bound itself is accepted, and OK takes the typed text without a Return before
        // it.
        TypeInto(dialog->GetWidthEdit(), "40");
        QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(g_GridSpacingX, 40);
}

// Needs no movie, view or globals: the dialog gets its settings through the constructor and is
// read through its getters.
TEST(GridDialogSnap, CheckBoxAndRadioButtonsGiveTheSnapMode)
{
    // Opened with each mode: what the controls show.
    const struct
    {
        uint8_t mode;
        bool snapTicked, exact, radiosEnabled;
    } opened[] = {
        {SnapOff, false, false, false},
        {SnapNormal, true, false, true},
        {SnapExact, true, true, true},
    };
    for (const auto& c : opened) {
        CGridPane dialog(0, 24, 24, c.mode, 0);
        EXPECT_EQ(dialog.GetSnapCheck()->isChecked(), c.snapTicked) << int(c.mode);
        EXPECT_EQ(dialog.GetExactRadio()->isChecked(), c.exact) << int(c.mode);
        EXPECT_EQ(dialog.GetNormalRadio()->isEnabled(), c.radiosEnabled) << int(c.mode);
        EXPECT_EQ(dialog.GetExactRadio()->isEnabled(), c.radiosEnabled) << int(c.mode);
    }

    // One dialog walked through its states: ticking snap starts in the normal mode, the exact
    // radio changes it, and unticking gives SnapOff although Exact was the last radio picked.
    CGridPane dialog(0, 24, 24, SnapOff, 0);
    dialog.show();
    QTest::mouseClick(dialog.GetSnapCheck(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetSnapMode(), SnapNormal);
    EXPECT_TRUE(dialog.GetExactRadio()->isEnabled());
    QTest::mouseClick(dialog.GetExactRadio(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetSnapMode(), SnapExact);
    QTest::mouseClick(dialog.GetSnapCheck(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetSnapMode(), SnapOff);
    EXPECT_FALSE(dialog.GetNormalRadio()->isEnabled());
    EXPECT_FALSE(dialog.GetExactRadio()->isEnabled());
    QTest::mouseClick(dialog.GetShowCheck(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetShow(), 1);
}

} // namespace
