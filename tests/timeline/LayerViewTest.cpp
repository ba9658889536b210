// The layer list as the user drives it: the show and lock columns and the
// header's show-all and lock-all, clicks and keys that select rows, a layer
// dragged into a folder, renames by double click and from the menu, and
// each command of the context menu as one undo step that the frame grid
// follows; the drag's cursor shows a drop that would change nothing as
// refused.

#include "FrameGridFixture.h"

#include "editing/LayerCommands.h"
#include "library/RenameDlg.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "support/PaintCounter.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// Sends mouse, key and menu events to the layer list and checks the layers, the selection, the
// undo journal and the repaints that follow. A test aims its clicks with RowY and the column
// constants, then reads the journal through TakeSteps, which also empties it, so the next
// comparison starts afresh. Choose and AnswerRename drive the context menu and the modal rename
// dialog. GridRepaintsAfter ties a command to a repaint of the frame grid, which must have been
// shown with ShowGrid. The drag tests use a derived fixture with nine linked layers.
class LayerView : public FrameGrid
{
protected:
    // The show and lock columns are counted from the right edge, so EyeX (193) and LockX (211) hit
    // them only while the view has this width.
    static constexpr int Width = 220;

    void SetUp() override
    {
        FrameGrid::SetUp();
        m_layerView->resize(Width, 200);
        m_layerView->Refresh();
    }
    // The centre line of a row; x on the name, the show and lock columns.
    static int RowY(int row) { return 23 + 19 * (row - 1) + 9; }
    static constexpr int NameX = 60;
    static constexpr int EyeX = Width - 27;
    static constexpr int LockX = Width - 9;

    void Press(int x, int y, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(m_layerView.get(), Qt::LeftButton, keys, QPoint(x, y));
    }
    // The undo steps recorded since the last look.
    std::vector<std::string> TakeSteps()
    {
        // The steps are copied out before the journal is cleared. A call whose result is ignored
        // just discards what was recorded so far.
        std::vector<std::string> steps = RecordedSteps();
        m_journal.clear();
        return steps;
    }
    // A list of exactly one entry, so comparing it with TakeSteps fails on a missing step, a wrong
    // caption and a second step alike.
    static std::vector<std::string> Step(int caption) { return {"AddHistory" + std::to_string(caption)}; }
    void ShowGrid()
    {
        m_grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
        // Handles the paint events still pending from showing the grid, so that a later watch is
        // less likely to take them for the command's repaint.
        QApplication::processEvents();
    }
    // Whether the frame grid, shown, repainted whole after the command.
    template <class Command>
    ::testing::AssertionResult GridRepaintsAfter(Command command)
    {
        // The watch has to exist before the command runs, or a repaint during the command itself
        // would be missed.
        WholePaintWatch paint(m_grid.get());
        command();
        // Updates of a widget are normally painted from the event loop, so this keeps the loop
        // running until the paint is seen or five seconds have passed.
        if (QTest::qWaitFor([&] { return paint.seen; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the frame grid was not repainted";
    }
    // Answers the rename dialog with the name once it shows.
    static void AnswerRename(const QString& name)
    {
        // Call this before the action that opens the dialog: that action blocks in the dialog's
        // own event loop, and the timer fires there. The name is captured by value because this
        // function has returned by then.
        QTimer::singleShot(0, [name] {
            auto* dialog = dynamic_cast<CRenameDlg*>(QApplication::activeModalWidget());
            // Also catches the case where no dialog or a different one is open, since the cast
            // then gives null. The assertion leaves just the lambda, not the test.
            ASSERT_NE(dialog, nullptr);
            dialog->GetEdit()->setText(name);
            dialog->OnOK();
        });
    }
    // Compares the whole text including the & of the shortcut, so "Cu&t Layer" must be spelled
    // that way. Without a match it records a failure and returns null, which the caller has to
    // check.
    QAction* MenuAction(QMenu& menu, const char* text)
    {
        for (QAction* action : menu.actions())
            if (action->text() == QString::fromUtf8(text))
                return action;
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
    // Chooses the item of the context menu as it stands now.
    void Choose(const char* text)
    {
        // A new menu is built for each choice, so its items and their enabled state match the
        // current selection. The menu must outlive the trigger, because the action is found in it.
        std::unique_ptr<QMenu> menu(m_layerView->CreateLayerMenu());
        QAction* action = MenuAction(*menu, text);
        // A disabled item fails here instead of being triggered without effect. The assertion
        // returns from Choose alone, and the calling test goes on.
        ASSERT_TRUE(action && action->isEnabled()) << text;
        action->trigger();
    }
};

TEST_F(LayerView, TheColumnsShowHideLockAndUnlockWithOneStepEachAndTheHeaderActsOnAll)
{
    Baseline();
    Press(EyeX, RowY(2));
    EXPECT_FALSE(Row(2)->IsVisible());
    EXPECT_TRUE(Row(1)->IsVisible());
    EXPECT_EQ(TakeSteps(), Step(UNDO_CAPTION_LAYER_STATE));
    Press(LockX, RowY(3));
    EXPECT_FALSE(Row(3)->IsEditable());
    EXPECT_EQ(TakeSteps(), Step(UNDO_CAPTION_LAYER_STATE));

    // Between the header's icons: nothing changes and nothing is recorded.
    m_document->SetModifiedFlag(false);
    // At x 175 the press falls left of the show column at 193, and y 10 is inside the header.
    Press(Width - 45, 10);
    EXPECT_TRUE(TakeSteps().empty());
    EXPECT_FALSE(m_document->IsModified());

    // Row 2 is still hidden from the first press, and one hidden row is enough for the header to
    // show all. With every row visible, the next press hides them all.
    Press(EyeX, 10);
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(Row(row)->IsVisible()) << "a partly hidden list is shown whole";
    Press(EyeX, 10);
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(Row(row)->IsVisible());
    Press(LockX, 10);
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(Row(row)->IsEditable());
    // Show all, hide all and lock all make one step each, however many rows they change.
    EXPECT_EQ(TakeSteps().size(), 3u);
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(LayerView, HidingAllPutsTheSelectionAsideAndShowingAllBringsBackWhatCanBeEdited)
{
    // Puts a shape into frame 1 of the layer and returns the id of the first element there, which
    // the selection entries below refer to.
    const auto showElement = [this](CLayerModel& layer) {
        ShowNewShape(*layer.GetFrame(1));
        return layer.GetFrame(1)->GetElements().GetHead()->m_elementId;
    };
    const int first = showElement(*Row(1));
    const int second = showElement(*Row(2));
    Scene()->AddSelection(std::make_unique<CSelEntry>(Row(1)->m_id, 1, first, true));
    Scene()->AddSelection(std::make_unique<CSelEntry>(Row(2)->m_id, 1, second, false));

    Press(EyeX, 10);
    EXPECT_EQ(Scene()->GetSelection().GetHead(), nullptr) << "hidden layers keep no selection";
    // Locks row 2 by its flag while its entry is set aside, without going through the lock column.
    // Show all then meets one layer that can be edited and one that can't.
    Row(2)->m_flags &= ~CLayerModel::Editable;
    Press(EyeX, 10);
    const CSelEntry* entry = Scene()->GetSelection().GetHead();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_elementId, first);
    EXPECT_EQ(entry->GetNext(), nullptr) << "the locked layer's element stays aside";
    // Unlocking that layer by its column brings it back.
    Press(LockX, RowY(2));
    entry = Scene()->GetSelection().GetHead();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_elementId, second);
}

TEST_F(LayerView, ClicksAndKeysSelectRowsAndTheCurrentLayerFollows)
{
    Press(NameX, RowY(1));
    EXPECT_EQ(GetCurrentLayer(), Row(1));
    // Shift extends from the row clicked before, so rows 1 to 3 are selected.
    Press(NameX, RowY(3), Qt::ShiftModifier);
    EXPECT_EQ(Layout().GetSelectedRows().size(), 3u);
    // A plain press inside the selection keeps it until the release.
    QTest::mousePress(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(2)));
    EXPECT_EQ(Layout().GetSelectedRows().size(), 3u);
    // No move came between press and release, so this counts as a click and narrows the selection
    // to row 2.
    QTest::mouseRelease(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(2)));
    ASSERT_EQ(Layout().GetSelectedRows().size(), 1u);
    EXPECT_EQ(GetCurrentLayer(), Row(2));
    Press(NameX, RowY(3), Qt::ControlModifier);
    EXPECT_TRUE(Layout().IsRowSelected(2) && Layout().IsRowSelected(3));
    // Control toggles one row: the first such click added row 3 to row 2, this one takes it out
    // again.
    Press(NameX, RowY(3), Qt::ControlModifier);
    EXPECT_FALSE(Layout().IsRowSelected(3));

    Press(NameX, RowY(1));
    QTest::keyClick(m_layerView.get(), Qt::Key_Down);
    EXPECT_EQ(GetCurrentLayer(), Row(2));
    EXPECT_TRUE(Layout().IsRowSelected(2));
    QTest::keyClick(m_layerView.get(), Qt::Key_Up);
    // The first Up goes from row 2 to row 1; this second one has no row above to go to.
    QTest::keyClick(m_layerView.get(), Qt::Key_Up);
    EXPECT_EQ(GetCurrentLayer(), Row(1)) << "the first row stays";
    EXPECT_TRUE(TakeSteps().empty()) << "selecting records nothing";
}

TEST_F(LayerView, ALayerDraggedOntoAFolderGoesIntoItInOneStep)
{
    SetCurrentLayer(Row(1)->m_id);
    RunLayerCommand(ID_LAYER_INSERT_FOLDER);
    ASSERT_TRUE(Row(1)->IsFolder());
    // The folder was inserted by a command and not through the view, so the list is refreshed
    // before the mouse aims at its rows.
    m_layerView->Refresh();
    Baseline();
    ShowGrid();
    // The new folder took row 1 and pushed the others down. The id is kept because the row number
    // changes with the drop.
    const int moved = Row(4)->m_id;
    QTest::mousePress(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(4)));
    QTest::mouseMove(m_layerView.get(), QPoint(NameX, RowY(1) + 5));
    // Row 1 spans y 23 to 41, with its centre at 32. The pointer at 37 is in its lower half, so
    // the line sits at the row's lower edge, 42.
    EXPECT_EQ(m_layerView->GetDropLineY(), 23 + 19) << "below the folder's row";
    EXPECT_TRUE(GridRepaintsAfter([&] {
        // The drop happens on the release, so the release has to run inside the watch. The move
        // before it just places the line.
        QTest::mouseRelease(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(1) + 5));
    })) << "the frame grid shows the new order";
    EXPECT_EQ(m_layerView->GetDropLineY(), 0);
    EXPECT_EQ(Row(2)->m_id, moved);
    EXPECT_EQ(Row(2)->m_parentId, Row(1)->m_id);
    EXPECT_EQ(Row(2)->m_depth, 1);
    EXPECT_TRUE(Layout().IsRowSelected(2)) << "the moved layer stays selected";
    EXPECT_EQ(TakeSteps(), Step(UNDO_CAPTION_MOVE_LAYERS));

    // The folder dropped onto its own layer is refused and records nothing.
    m_document->SetModifiedFlag(false);
    QTest::mousePress(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(1)));
    QTest::mouseMove(m_layerView.get(), QPoint(NameX, RowY(2) + 5));
    QTest::mouseRelease(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(2) + 5));
    EXPECT_EQ(Row(2)->m_id, moved);
    EXPECT_TRUE(TakeSteps().empty());
    EXPECT_FALSE(m_document->IsModified());
}

TEST_F(LayerView, RenamesByDoubleClickAndFromTheMenuAreEachOneStep)
{
    Baseline();
    Press(NameX, RowY(2));
    m_journal.clear();
    // Has to be armed before the double click, which opens the dialog and doesn't return until it
    // is answered.
    AnswerRename("Sky");
    QTest::mouseDClick(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(2)));
    EXPECT_STREQ(Row(2)->m_name.GetString(), "Sky");
    EXPECT_EQ(TakeSteps(), Step(UNDO_CAPTION_RENAME_LAYER));

    m_document->SetModifiedFlag(false);
    AnswerRename("Sea");
    Choose("&Rename...");
    EXPECT_STREQ(Row(2)->m_name.GetString(), "Sea");
    EXPECT_EQ(TakeSteps(), Step(UNDO_CAPTION_RENAME_LAYER));
    EXPECT_TRUE(m_document->IsModified()) << "the rename is kept on close";
    // Takes back the second rename alone: the name returns to "Sky" and not to the one the layer
    // had at the start.
    UndoLastStep();
    EXPECT_STREQ(Row(2)->m_name.GetString(), "Sky");
}

TEST_F(LayerView, TheContextMenuOpensOnTheRowTheRightButtonChose)
{
    Press(NameX, RowY(1));
    QString firstItem;
    // Runs inside the popup's event loop, reads the first item and closes the menu so that
    // sendEvent can return. Without a popup firstItem stays empty and the comparison below fails.
    QTimer::singleShot(0, [&firstItem] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            firstItem = menu->actions().value(0)->text();
            menu->close();
        }
    });
    // Row 1 is selected at this point, so finding row 3 selected and current afterwards shows that
    // the event moved the selection.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(NameX, RowY(3)), m_layerView->mapToGlobal(QPoint(NameX, RowY(3))));
    QApplication::sendEvent(m_layerView.get(), &event);
    EXPECT_EQ(firstItem, QStringLiteral("&Insert Layer"));
    EXPECT_EQ(GetCurrentLayer(), Row(3));
    ASSERT_EQ(Layout().GetSelectedRows().size(), 1u);
    EXPECT_TRUE(Layout().IsRowSelected(3));
}

TEST_F(LayerView, EachMenuCommandRecordsItsStepAndTheFrameGridFollows)
{
    Baseline();
    ShowGrid();
    struct Case
    {
        int row;
        const char* item;
        // 0 stands for a command that records no undo step; for those the grid's repaint isn't
        // checked either.
        int caption;
        std::function<bool()> done;
    };
    const int layers = Scene()->GetLayers().GetCount();
    // The cases run in order on one scene, and each relies on the state the earlier ones left.
    // Insert and delete take the count to layers + 1 and back, then paste and cut do the same with
    // the copied layer. "M&asked" and "&Mask" chosen a second time turn the layer back to Normal.
    // Moving or removing a case can break those after it.
    const Case cases[] = {
        {1, "&Insert Layer", UNDO_CAPTION_INSERT_LAYER, [&] { return Scene()->GetLayers().GetCount() == layers + 1; }},
        {1, "&Delete Layer", UNDO_CAPTION_DELETE_LAYER, [&] { return Scene()->GetLayers().GetCount() == layers; }},
        {1, "&Copy Layer", 0, [] { return GetWorkspace().GetLayerClip() != nullptr; }},
        {2, "&Paste Layer", UNDO_CAPTION_INSERT_LAYER, [&] { return Scene()->GetLayers().GetCount() == layers + 1; }},
        {2, "Cu&t Layer", UNDO_CAPTION_DELETE_LAYER, [&] { return Scene()->GetLayers().GetCount() == layers; }},
        {1, "&Note Layer", UNDO_CAPTION_LAYER_STATE, [] { return Row(1)->IsNoteLayer(); }},
        {1, "&Mask", UNDO_CAPTION_LAYER_STATE, [] { return Row(1)->m_type == CLayerModel::Mask; }},
        {2, "M&asked", UNDO_CAPTION_LAYER_STATE, [] { return Row(2)->m_type == CLayerModel::Masked; }},
        {2, "M&asked", UNDO_CAPTION_LAYER_STATE, [] { return Row(2)->m_type == CLayerModel::Normal; }},
        {3, "&Guide", UNDO_CAPTION_LAYER_STATE, [] { return Row(3)->m_type == CLayerModel::Guide; }},
        {1, "&Mask", UNDO_CAPTION_LAYER_STATE, [] { return Row(1)->m_type == CLayerModel::Normal; }},
        {1, "Insert &Folder", UNDO_CAPTION_INSERT_LAYER, [] { return Row(1)->IsFolder(); }},
        {1, "C&ollapse Folder", 0, [] { return Row(1)->m_collapsed; }},
        {1, "&Expand Folder", 0, [] { return !Row(1)->m_collapsed; }},
        {1, "Delete Folde&r", UNDO_CAPTION_DELETE_LAYER, [] { return !Row(1)->IsFolder(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Press(NameX, RowY(c.row));
        m_journal.clear();
        if (c.caption)
            EXPECT_TRUE(GridRepaintsAfter([&] { Choose(c.item); }));
        else
            Choose(c.item);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(TakeSteps(), c.caption ? Step(c.caption) : std::vector<std::string>{});
    }
    // Each step undoes on its own: the last one brings the folder back.
    UndoLastStep();
    EXPECT_TRUE(Row(1)->IsFolder());
}

TEST_F(LayerView, TheButtonsFollowTheMenusRulesAndDeleteTheCurrentLayerWhenNoRowIsChosen)
{
    Baseline();
    m_layerView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_layerView.get()));
    // As after an open or an undo: a current layer, and no row chosen.
    Layout().ClearRowSelection(true);
    Layout().ClearFrameSelection();
    // The two selections were cleared directly in the layout, so the view is refreshed before its
    // buttons are looked at.
    m_layerView->Refresh();
    // The id is kept instead of the pointer, because the layer is about to be deleted and is
    // looked up again afterwards.
    const int current = GetCurrentLayer()->m_id;
    const int layers = Scene()->GetLayers().GetCount();
    QToolButton* deleteLayer = m_layerView->GetButton(2);
    ASSERT_TRUE(deleteLayer->isEnabled());
    QTest::mouseClick(deleteLayer, Qt::LeftButton);
    EXPECT_EQ(Scene()->GetLayers().GetCount(), layers - 1);
    EXPECT_EQ(Scene()->FindLayer(current), nullptr);
    EXPECT_EQ(TakeSteps(), Step(UNDO_CAPTION_DELETE_LAYER));

    // A folder current: Delete Layer is not offered, so the button leaves
    // the folder alone; Delete Folder stays in the menu.
    QTest::mouseClick(m_layerView->GetButton(1), Qt::LeftButton);
    ASSERT_TRUE(GetCurrentLayer() && GetCurrentLayer()->IsFolder());
    // Discards the step of inserting the folder, so that the check below sees just what the
    // disabled button does.
    TakeSteps();
    EXPECT_FALSE(deleteLayer->isEnabled());
    QTest::mouseClick(deleteLayer, Qt::LeftButton);
    EXPECT_TRUE(GetCurrentLayer() && GetCurrentLayer()->IsFolder());
    EXPECT_TRUE(TakeSteps().empty());

    // Another layer current again: the button is offered again.
    Press(NameX, RowY(2));
    ASSERT_FALSE(GetCurrentLayer()->IsFolder());
    EXPECT_TRUE(deleteLayer->isEnabled());
}

TEST_F(LayerView, TheDropLineRepaintsOnlyTheStripsItLeavesAndEnters)
{
    m_layerView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_layerView.get()));
    {
        // The press selects the row: the list paints it whole first.
        WholePaintWatch paint(m_layerView.get());
        QTest::mousePress(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(3)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000));
    }
    QApplication::processEvents();
    PaintRegions paints;
    m_layerView->installEventFilter(&paints);
    // Sets the first line, at the top edge of row 1. Its paint is awaited and thrown away, so the
    // next move has one strip to leave and one to enter.
    QTest::mouseMove(m_layerView.get(), QPoint(NameX, RowY(1) - 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.rects.empty(); }, 5000));
    paints.rects.clear();
    QTest::mouseMove(m_layerView.get(), QPoint(NameX, RowY(2) + 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.rects.empty(); }, 5000));
    // The line goes from above row 1 to below row 2. One repaint spanning both places would be
    // about 38 pixels high, far over the limit of 2.
    for (const QRect& r : paints.rects)
        EXPECT_LE(r.height(), 2) << "only the lines' strips";
    // The release repaints for its own reasons, so recording stops before it.
    m_layerView->removeEventFilter(&paints);
    QTest::mouseRelease(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(2) + 5));
}

// G guiding g1 and g2, M masking m1 and m2, folder F holding f1, and N.
class LayerDrag : public LayerView
{
protected:
    // The text LayerOrder gives for the starting scene: ">" is followed by the guide or mask a
    // layer belongs to, "/" by its folder and "@" by its depth. So f1/F@1 lies in F at depth 1,
    // and G or N has no link.
    static constexpr const char* Start = "G g1>G g2>G M m1>M m2>M F f1/F@1 N";

    void SetUp() override
    {
        LayerView::SetUp();
        // Six layers added to the three of the base fixture make the nine rows named below.
        for (int i = 0; i < 6; ++i)
            Scene()->InsertLayer("", 1, true);
        const struct
        {
            const char* name;
            int type;
        } rows[] = {{"G", CLayerModel::Guide},  {"g1", CLayerModel::Guided}, {"g2", CLayerModel::Guided},
                    {"M", CLayerModel::Mask},   {"m1", CLayerModel::Masked}, {"m2", CLayerModel::Masked},
                    {"F", CLayerModel::Folder}, {"f1", CLayerModel::Normal}, {"N", CLayerModel::Normal}};
        for (int row = 1; row <= 9; ++row) {
            Row(row)->m_name = rows[row - 1].name;
            Row(row)->m_type = rows[row - 1].type;
        }
        // The types alone don't form groups: each guided or masked layer also holds the id of its
        // guide or mask, and f1 needs both its folder's id and the matching depth.
        Row(2)->m_guideId = Row(3)->m_guideId = Row(1)->m_id;
        Row(5)->m_maskId = Row(6)->m_maskId = Row(4)->m_id;
        Row(8)->m_parentId = Row(7)->m_id;
        Row(8)->m_depth = 1;
        m_layerView->resize(Width, 260);
        // Names, types and links were written straight into the layers, so the view has to be
        // refreshed.
        m_layerView->Refresh();
        Baseline();
        // A fatal failure in SetUp keeps the test body from running, so no drag is tried on a
        // scene that differs from Start.
        ASSERT_EQ(LayerOrder(*Scene()), Start);
    }
    // A point in the upper or the lower half of a row.
    static QPoint DropPoint(int row, bool above) { return QPoint(NameX, RowY(row) + (above ? -5 : 5)); }
    Qt::CursorShape Cursor() const { return m_layerView->cursor().shape(); }
};

TEST_F(LayerDrag, ADropThatWouldChangeNothingShowsAsRefusedWhileDraggedAndChangesNothing)
{
    struct Case
    {
        const char* name;
        // The row dragged and the row under the pointer at the release; above picks the half of
        // that row.
        int row, toRow;
        bool above;
        bool refused;
        const char* after;
    };
    // Dragging G or M takes its whole group along, and a group may not land inside another one or
    // inside itself. A single layer can leave its group: g2 dropped above G loses its ">G". N
    // dropped on the lower half of F becomes the folder's first child at depth 1.
    const Case cases[] = {
        {"a guide group inside a masked group", 1, 5, false, true, Start},
        {"a folder into itself", 7, 8, false, true, Start},
        {"a mask above the middle of its masked layers", 4, 6, true, true, Start},
        {"a mask group below a guide", 4, 1, false, true, Start},
        {"a layer onto its own row", 9, 9, true, true, Start},
        {"a guided layer above its guide", 3, 1, true, false, "g2 G g1>G M m1>M m2>M F f1/F@1 N"},
        {"a layer into the folder", 9, 7, false, false, "G g1>G g2>G M m1>M m2>M F N/F@1 f1/F@1"},
        {"a mask group below the last layer", 4, 9, false, false, "G g1>G g2>G F f1/F@1 N M m1>M m2>M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row alone is selected, then dragged.
        Press(NameX, RowY(c.row));
        m_document->SetModifiedFlag(false);
        m_journal.clear();
        QTest::mousePress(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(c.row)));
        QTest::mouseMove(m_layerView.get(), DropPoint(c.toRow, c.above));
        // Read while the button is still down, because the refusal has to be visible before the
        // drop.
        EXPECT_EQ(Cursor(), c.refused ? Qt::ForbiddenCursor : Qt::ArrowCursor);
        QTest::mouseRelease(m_layerView.get(), Qt::LeftButton, {}, DropPoint(c.toRow, c.above));
        EXPECT_EQ(Cursor(), Qt::ArrowCursor) << "the drag's cursor goes with it";
        EXPECT_EQ(LayerOrder(*Scene()), c.after);
        EXPECT_EQ(TakeSteps(), c.refused ? std::vector<std::string>{} : Step(UNDO_CAPTION_MOVE_LAYERS));
        EXPECT_EQ(m_document->IsModified(), !c.refused);
        // A refused drop recorded no step, so there is nothing of this case to undo.
        if (c.refused)
            continue;
        UndoLastStep();
        // Every case expects to begin from Start, so the table stops here if the undo didn't
        // restore it.
        ASSERT_EQ(LayerOrder(*Scene()), Start);
    }
}

TEST_F(LayerDrag, TheCursorFollowsTheTargetAndADragGivenUpDropsNothing)
{
    Press(NameX, RowY(4));
    m_journal.clear();
    QTest::mousePress(m_layerView.get(), Qt::LeftButton, {}, QPoint(NameX, RowY(4)));
    // The lower half of row 2 is the gap between g1 and g2, where a mask group can't go.
    QTest::mouseMove(m_layerView.get(), DropPoint(2, false));
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor) << "inside the guided group";
    QTest::mouseMove(m_layerView.get(), DropPoint(9, false));
    EXPECT_EQ(Cursor(), Qt::ArrowCursor) << "below the last layer";
    QTest::mouseMove(m_layerView.get(), DropPoint(6, true));
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor) << "inside its own group";
    // A menu opened over the list takes the focus and the release.
    QFocusEvent lost(QEvent::FocusOut, Qt::PopupFocusReason);
    // The event is sent directly, without opening a menu. It has to end the drag on its own,
    // taking away both the cursor and the drop line.
    QApplication::sendEvent(m_layerView.get(), &lost);
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    EXPECT_EQ(m_layerView->GetDropLineY(), 0);
    // Below the last layer is a place where this same group would be accepted, so an unchanged
    // order shows that the drag had really ended.
    QTest::mouseMove(m_layerView.get(), DropPoint(9, false));
    QTest::mouseRelease(m_layerView.get(), Qt::LeftButton, {}, DropPoint(9, false));
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    EXPECT_EQ(LayerOrder(*Scene()), Start);
    EXPECT_TRUE(TakeSteps().empty());
}

} // namespace
