// The Library pane driven with the mouse and its menu on a real stage view
// over a movie document whose undo steps are recorded: folders that open and
// close, drags into a folder and onto the stage, double clicks, the context
// menu's commands and the New Symbol dialog.

#include "LibraryPaneFixture.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/SymbolCommands.h"
#include "library/LibraryPane.h"
#include "library/LibraryTreeList.h"
#include "library/LibraryTreeModel.h"
#include "library/NewSymbolDlg.h"
#include "library/RenameDlg.h"
#include "panels/KindPictures.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace {

// Tests put folders and symbols straight into the model, call Baseline, and then act through the
// mouse, the menu or a button, so the steps counted afterwards come from the user's action alone.
// The helpers look rows up by item key at the moment of use, which keeps them right after the pane
// has rebuilt its rows.
class LibraryPane : public LibraryPaneFixture
{
protected:
    void SetUp() override
    {
        // The base hands m_library to the editing panes, so a refresh or command that goes through
        // those panes reaches this pane.
        LibraryPaneFixture::SetUp();
        // Beside the stage, as a docked pane stands.
        m_library.setGeometry(700, 0, 400, 400);
        m_library.show();
        // Row positions and mouse events need a window that is laid out and shown. A fatal failure
        // here makes GoogleTest skip the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_library));
    }
    static CMovieModel* Movie() { return GetCurrentMovie(); }
    // The library as it stands is what undo goes back to.
    void Baseline()
    {
        // Call this after the last Folder or Symbol: items written to the model need a refresh
        // before their rows can be clicked.
        RefreshLibraryPane();
        m_document->ResetHistory();
        // Cleared last, so that Steps() starts from zero for what the test does next.
        m_journal.clear();
    }
    CLibraryItemKey Symbol(const char* name, int folderId = 0, int kind = CElementRef::Graphic)
    {
        // The timeline holds the symbol's content and the library entry refers to it by m_id. Two
        // ids are therefore in play: the entry's own, which goes into the returned key, and the
        // timeline's, which GetFirstRef() gives.
        CTimelineModel* timeline = Movie()->NewTimeline(ElementKindToTimelineKind(kind), name);
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(kind, timeline->m_id, 0, 0);
        entry->m_itemName = name;
        // Name and folder are set while the entry is still owned here; the next line moves it into
        // the movie. Folder 0 is the top level.
        entry->m_reservedNumber = folderId;
        return {kind, AddSymbolToMovie(std::move(entry))};
    }
    int Folder(const char* name, int parentId = 0, bool closed = false)
    {
        auto ownedFolder = Movie()->NewFolder();
        // The plain pointer stays good after the move below, because the movie then owns the same
        // object; it is used once more to read the id.
        CLibFolder* folder = ownedFolder.get();
        folder->SetName(name);
        folder->SetParent(FindLibraryFolder(*Movie(), parentId));
        // The closed state is stored in the movie, and the tree takes it over when Baseline
        // refreshes the pane.
        SetLibraryFolderClosed(*folder, closed);
        Movie()->AddFolder(std::move(ownedFolder));
        return folder->GetId();
    }
    using StageViewFixture::Steps;
    // Every undo step recorded.
    int Steps() const
    {
        // A Steps declared here would hide the base's Steps(caption); the using declaration above
        // keeps both callable.
        return int(RecordedSteps().size());
    }
    // The centre of the item's row in the list's viewport.
    QPoint RowPoint(CLibraryItemKey item) const
    {
        // A missing node fails the test and gives the point (0, 0). An item inside a closed folder
        // has a node but no visible rectangle, so open its folders before asking for its point.
        const CLibraryTreeNode* node = m_library.GetModel()->FindNode(item);
        EXPECT_NE(node, nullptr);
        return node ? m_library.GetTree()->visualRect(m_library.GetModel()->IndexOf(node)).center() : QPoint();
    }
    // Item rectangles are in the viewport's coordinates, and the viewport is the widget that
    // receives the mouse, so events go there and not to the tree itself.
    QWidget* List() const { return m_library.GetTree()->viewport(); }
    void Click(CLibraryItemKey item) { QTest::mouseClick(List(), Qt::LeftButton, {}, RowPoint(item)); }
    void DoubleClick(CLibraryItemKey item)
    {
        // Worked out once, so that both clicks land on the same pixel whatever the first one
        // changes.
        const QPoint point = RowPoint(item);
        QTest::mouseClick(List(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(List(), Qt::LeftButton, {}, point);
    }
    // Drags the row and lets go at a point of the list's viewport.
    void Drag(CLibraryItemKey item, QPoint release)
    {
        // The release point was computed by the caller before the press, so it reflects the rows
        // as they stood before the drag. It may lie outside the list, as it does for a drop on the
        // stage.
        const QPoint start = RowPoint(item);
        QTest::mousePress(List(), Qt::LeftButton, {}, start);
        QTest::mouseMove(List(), start + QPoint(0, 6));
        QTest::mouseMove(List(), start + QPoint(0, 12));
        // Not fatal on purpose: a drag that did not start is reported here, and the release below
        // still happens, so the button is not left down.
        EXPECT_TRUE(m_library.GetTree()->IsDragging());
        QTest::mouseMove(List(), release);
        QTest::mouseRelease(List(), Qt::LeftButton, {}, release);
    }
    // Triggers the context menu's command with that text; whether it was
    // enabled.
    bool RunMenu(const QString& text, bool* checked = nullptr)
    {
        // The menu is built anew on each call, so enabled and checked states match the selection
        // of that moment. The text must match in full, with its mnemonic and dots, as in
        // "&Rename...".
        std::unique_ptr<QMenu> menu(m_library.CreateContextMenu());
        std::vector<QMenu*> menus{menu.get()};
        // Walks the submenus with a stack instead of recursion; the first action with the text
        // ends the search.
        while (!menus.empty()) {
            QMenu* current = menus.back();
            menus.pop_back();
            for (QAction* action : current->actions()) {
                if (action->menu())
                    menus.push_back(action->menu());
                if (action->text() != text)
                    continue;
                // Written before the enabled test, so the caller learns the check mark even of a
                // disabled command.
                if (checked)
                    *checked = action->isChecked();
                if (!action->isEnabled())
                    return false;
                // Runs the command before returning. With a modal dialog that means after the
                // dialog has closed, so its answers must be queued beforehand.
                action->trigger();
                return true;
            }
        }
        // A missing command is a failure and not just false; otherwise a mistyped text would
        // satisfy EXPECT_FALSE(RunMenu(...)).
        ADD_FAILURE() << "no command " << text.toStdString();
        return false;
    }
};

TEST_F(LibraryPane, SelectingAnItemOpensTheClosedFoldersAboveIt)
{
    const int outer = Folder("Outer", 0, true);
    const int inner = Folder("Inner", outer, true);
    // Two closed folders lie above the item, so opening just its direct parent would still leave
    // the row hidden.
    const CLibraryItemKey deep = Symbol("Deep", inner);
    Symbol("Top");
    Baseline();
    CLibraryTreeList* tree = m_library.GetTree();
    // Finds the index again on each call, because an index kept over RefreshLibraryPane could
    // point into rows that have been rebuilt.
    auto index = [&](int folder) {
        return m_library.GetModel()->IndexOf(m_library.GetModel()->FindNode({LibraryFolderType, folder}));
    };
    EXPECT_FALSE(tree->isExpanded(index(outer)));
    ASSERT_TRUE(m_library.SelectItem(deep.type, deep.id));
    EXPECT_TRUE(tree->isExpanded(index(outer)));
    EXPECT_TRUE(tree->isExpanded(index(inner)));
    EXPECT_EQ(SelectedNames(), QStringList{"Deep"});
    EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), outer))) << "the open state is stored";
    EXPECT_EQ(Steps(), 0) << "opening is no step";
    // The movie has no such sound: the call reports false and must leave the earlier selection
    // alone.
    EXPECT_FALSE(m_library.SelectItem(CElementRef::Sound, 42));
    EXPECT_EQ(SelectedNames(), QStringList{"Deep"});

    // Closing in the list stores the state; a rebuild keeps it.
    tree->collapse(index(outer));
    EXPECT_TRUE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), outer)));
    RefreshLibraryPane();
    EXPECT_FALSE(tree->isExpanded(index(outer)));
    EXPECT_TRUE(tree->isExpanded(index(inner))) << "the inner folder keeps its own state";
    EXPECT_TRUE(SelectedNames().isEmpty()) << "a hidden row is not selected";
    // The outer folder alone is closed now, a different start from the first selection, where both
    // were.
    ASSERT_TRUE(m_library.SelectItem(deep.type, deep.id));
    EXPECT_TRUE(tree->isExpanded(index(outer)));
}

TEST_F(LibraryPane, DraggingAnItemIntoAFolderAndOntoTheStage)
{
    const int folder = Folder("Folder");
    const CLibraryItemKey ball = Symbol("Ball");
    Baseline();
    Click(ball);
    // The folder's row is the drop target; the row's place in the list does not matter, just which
    // item lies under the release point.
    Drag(ball, RowPoint({LibraryFolderType, folder}));
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), ball), folder);
    EXPECT_EQ(Steps(UNDO_CAPTION_MOVE_TO_FOLDER), 1);
    EXPECT_EQ(SelectedNames(), QStringList{"Ball"}) << "the moved row is selected again";

    // Onto the stage: an instance where the mouse let go.
    m_journal.clear();
    const QPoint stagePoint(300, 200);
    // The list receives the whole drag, so the stage point goes through screen coordinates into
    // the list's own, where it lies outside the viewport.
    Drag(ball, List()->mapFromGlobal(m_view->mapToGlobal(stagePoint)));
    const CFrameModel* frame = GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    ASSERT_EQ(frame->GetElements().GetCount(), 1);
    const CElementInst* placed = frame->GetElements().GetHead();
    // A placed instance refers to the symbol's timeline and not to its library entry, so the entry
    // is looked up first and its first reference compared.
    EXPECT_TRUE(placed->RefersTo(CElementRef::Graphic, Movie()->FindLibrarySymbol(ball.id)->GetFirstRef()->m_id));
    EXPECT_EQ(Steps(UNDO_CAPTION_PLACE_LIBRARY_ITEM), 1);
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), ball), folder) << "the row stays where it was";

    // A drop on a symbol's row does nothing.
    const CLibraryItemKey other = Symbol("Other");
    Baseline();
    Click(other);
    // Ball lies in the folder by now, so a drop that wrongly took over the target row's folder
    // would show as a folder other than 0.
    Drag(other, RowPoint(ball));
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), other), 0);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(LibraryPane, APlainClickSelectsOneRowAndDeletingAFullFolderAsks)
{
    const int folder = Folder("Pictures");
    const CLibraryItemKey inside = Symbol("Inside", folder);
    const CLibraryItemKey ball = Symbol("Ball");
    Baseline();
    Click({LibraryFolderType, folder});
    QTest::mouseClick(List(), Qt::LeftButton, Qt::ControlModifier, RowPoint(ball));
    QTest::mouseClick(List(), Qt::LeftButton, Qt::ControlModifier, RowPoint(inside));
    // The clicks went folder, Ball, Inside; the names come back in row order.
    ASSERT_EQ(SelectedNames(), (QStringList{"Pictures", "Inside", "Ball"}));

    // A plain click on one of them leaves it alone selected: Delete then
    // takes only that row.
    Click(ball);
    EXPECT_EQ(SelectedNames(), QStringList{"Ball"});
    // Answers No to whatever box appears. Ball is deleted all the same, which together with the
    // empty list of texts shows that nothing was asked.
    CMessageBoxCapture boxes(IDNO);
    m_library.GetDeleteButton()->click();
    EXPECT_EQ(Movie()->FindLibrarySymbol(ball.id), nullptr);
    EXPECT_NE(Movie()->FindLibrarySymbol(inside.id), nullptr);
    EXPECT_TRUE(boxes.Texts().empty());

    // A folder chosen with all it holds goes only when the user says so.
    Click({LibraryFolderType, folder});
    // Shift extends the selection from the folder clicked before to its child, the row right below
    // it.
    QTest::mouseClick(List(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(inside));
    ASSERT_EQ(SelectedNames(), (QStringList{"Pictures", "Inside"}));
    m_library.GetDeleteButton()->click();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts().front().Find("Pictures") >= 0) << boxes.Texts().front().GetString();
    EXPECT_NE(Movie()->FindLibrarySymbol(inside.id), nullptr);
    EXPECT_NE(FindLibraryFolder(*Movie(), folder), nullptr);
    // The refusal left the selection in place, so the same button is pressed again with the other
    // answer and no new clicks.
    boxes.SetAnswer(IDYES);
    m_library.GetDeleteButton()->click();
    EXPECT_EQ(Movie()->FindLibrarySymbol(inside.id), nullptr);
    EXPECT_EQ(FindLibraryFolder(*Movie(), folder), nullptr);
}

TEST_F(LibraryPane, DraggingSeveralRowsIntoAFolderMovesThemAll)
{
    const int folder = Folder("Folder");
    const CLibraryItemKey ball = Symbol("Ball");
    const CLibraryItemKey box = Symbol("Box");
    Baseline();
    Click(ball);
    QTest::mouseClick(List(), Qt::LeftButton, Qt::ControlModifier, RowPoint(box));
    ASSERT_EQ(SelectedNames(), (QStringList{"Ball", "Box"}));
    // The press lands on a row that is already selected. The selection must survive it until the
    // movement tells a drag from a click; if the press reduced it at once, Box would stay behind.
    Drag(ball, RowPoint({LibraryFolderType, folder}));
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), ball), folder);
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), box), folder);
    // Two items moved, one step: a single undo takes the whole drop back.
    EXPECT_EQ(Steps(UNDO_CAPTION_MOVE_TO_FOLDER), 1);
    EXPECT_EQ(SelectedNames(), (QStringList{"Ball", "Box"}));

    // A press that moves too little for a drag is a click: its row alone.
    const QPoint start = RowPoint(box);
    // Both rows are still selected here. The move is 2 pixels across and 1 down, against 12 down
    // in Drag, and the release then reduces the selection to the pressed row.
    QTest::mousePress(List(), Qt::LeftButton, {}, start);
    QTest::mouseMove(List(), start + QPoint(2, 1));
    QTest::mouseRelease(List(), Qt::LeftButton, {}, start + QPoint(2, 1));
    EXPECT_FALSE(m_library.GetTree()->IsDragging());
    EXPECT_EQ(SelectedNames(), QStringList{"Box"});
}

TEST_F(LibraryPane, DoubleClickEditsASymbolAndOpensAFolder)
{
    const int folder = Folder("Folder", 0, true);
    const CLibraryItemKey ball = Symbol("Ball", folder);
    const CLibraryItemKey top = Symbol("Top");
    Baseline();
    // Must come first: until the folder is open, Ball has no visible row to double click.
    DoubleClick({LibraryFolderType, folder});
    EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), folder)));
    DoubleClick(ball);
    const CElementRef* ref = Movie()->FindLibrarySymbol(ball.id)->GetFirstRef();
    ASSERT_NE(GetCurrentTimeline(), nullptr);
    // Editing a symbol means that its own timeline becomes the current one.
    EXPECT_EQ(GetCurrentTimeline()->m_id, ref->m_id);
    EXPECT_NE(top.id, ball.id);
}

TEST_F(LibraryPane, ContextMenuCommandsRecordOneStepEach)
{
    const CLibraryItemKey ball = Symbol("Ball");
    Baseline();
    Click(ball);
    EXPECT_FALSE(RunMenu("&Paste")) << "nothing copied yet";
    ASSERT_TRUE(RunMenu("&Copy"));
    EXPECT_EQ(Steps(), 0);

    ASSERT_TRUE(RunMenu("D&uplicate"));
    EXPECT_EQ(Steps(UNDO_CAPTION_PLACE_LIBRARY_ITEM), 1);
    // The copy, not Ball, is now selected, so the commands that follow act on it.
    EXPECT_EQ(SelectedNames(), QStringList{"Ball copy"});

    bool checked = false;
    // The result is ignored, since the check mark is what counts here.
    RunMenu("&Graphic", &checked);
    EXPECT_TRUE(checked) << "the type of the row is checked";
    EXPECT_EQ(Steps(UNDO_CAPTION_SYMBOL_TYPE), 0) << "already a graphic";
    ASSERT_TRUE(RunMenu("&Button"));
    EXPECT_EQ(Steps(UNDO_CAPTION_SYMBOL_TYPE), 1);
    ASSERT_EQ(m_library.GetSelectedItems().size(), 1u);
    // The kind is part of an item's key, so the key is read again after the type change; one made
    // before would still say Graphic.
    const CLibraryItemKey copy = m_library.GetSelectedItems().front();
    EXPECT_EQ(copy.type, CElementRef::Button);

    // Opening the dialog blocks RunMenu below, so the answer is queued first and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CRenameDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetEdit()->setText("Knob");
        dialog->OnOK();
    });
    ASSERT_TRUE(RunMenu("&Rename..."));
    EXPECT_EQ(GetLibraryItemName(*Movie(), copy), CString("Knob"));
    EXPECT_EQ(Steps(UNDO_CAPTION_RENAME_LIBRARY_ITEM), 1);

    // The movie holds the copied symbol already: the paste merges it and
    // adds nothing, so no step.
    const int symbols = Movie()->GetLibrarySymbols().GetCount();
    ASSERT_TRUE(RunMenu("&Paste"));
    EXPECT_EQ(Movie()->GetLibrarySymbols().GetCount(), symbols);
    // Still the one step that Duplicate recorded under this same caption.
    EXPECT_EQ(Steps(UNDO_CAPTION_PLACE_LIBRARY_ITEM), 1);

    ASSERT_TRUE(RunMenu("&Delete"));
    EXPECT_EQ(Movie()->FindLibrarySymbol(copy.id), nullptr);
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_DELETE), 1);
    UndoAndRefresh(m_document.get(), 1);
    // Undo restores the symbol under its old id, so the key read before the deletion is valid
    // again.
    EXPECT_NE(Movie()->FindLibrarySymbol(copy.id), nullptr);

    // The new folder becomes the selection, which is what the two refused commands below are tried
    // on.
    ASSERT_TRUE(RunMenu("Ne&w Folder"));
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_NEW_FOLDER), 1);
    ASSERT_EQ(m_library.GetSelectedItems().size(), 1u);
    ASSERT_EQ(m_library.GetSelectedItems().front().type, LibraryFolderType);
    EXPECT_FALSE(RunMenu("D&uplicate")) << "folders are not copied";
    EXPECT_FALSE(RunMenu("&Button")) << "a folder has no type";
}

TEST_F(LibraryPane, NewSymbolLandsInTheSelectedFolder)
{
    const int folder = Folder("Folder", 0, true);
    Symbol("Taken");
    Baseline();
    // The selected row decides where the new symbol goes. The folder starts closed, so its being
    // open at the end is the command's doing.
    Click({LibraryFolderType, folder});
    // The queued lambda holds this by reference. That holds good because the click below does not
    // return until the dialog has closed.
    CMessageBoxCapture boxes;
    QTimer::singleShot(0, [&boxes] {
        auto* dialog = dynamic_cast<CNewSymbol*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetGraphic()->click();
        // Names are compared without regard to case, and a refused name
        // keeps the dialog open.
        dialog->GetNameEdit()->setText("  TAKEN ");
        // The name differs from "Taken" in case and in the spaces around it, and is refused with
        // one message.
        dialog->OnOK();
        EXPECT_EQ(boxes.Texts().size(), 1u);
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetNameEdit()->setText("Ball");
        dialog->OnOK();
    });
    m_library.GetNewSymbolButton()->click();
    const CElementInst* entry = Movie()->GetLibrarySymbols().GetTail();
    ASSERT_EQ(entry->m_itemName, CString("Ball"));
    EXPECT_EQ(entry->GetKind(), CElementRef::Graphic);
    // m_elementId is the entry's id in the library; the timeline's id, compared at the end, comes
    // from GetFirstRef().
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), {CElementRef::Graphic, entry->m_elementId}), folder);
    EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), folder)));
    // With the next line this shows that the folder's opening and the change of timeline recorded
    // no step of their own.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Steps(UNDO_CAPTION_NEW_SYMBOL), 1);
    EXPECT_EQ(GetCurrentTimeline()->m_id, entry->GetFirstRef()->m_id) << "opened for editing";
}

TEST_F(LibraryPane, EachRowShowsThePictureOfItsKind)
{
    auto sound = std::make_unique<CSoundItem>();
    sound->m_name = "Beep";
    auto photo = std::make_unique<CBitmapItem>();
    photo->m_name = "Photo";
    // The items are made while this table is initialised, so Baseline has to follow it. The folder
    // is created open but holds nothing, and is expected with the FolderClosed picture.
    const struct
    {
        CLibraryItemKey item;
        CPicture picture;
    } rows[] = {
        {{LibraryFolderType, Folder("Folder")}, CPicture::FolderClosed},
        {Symbol("Graphic"), CPicture::Graphic},
        {Symbol("Button", 0, CElementRef::Button), CPicture::Button},
        {Symbol("Clip", 0, CElementRef::MovieClip), CPicture::MovieClip},
        {{CElementRef::Sound, Movie()->AddSound(std::move(sound))}, CPicture::Sound},
        {{CElementRef::Bitmap, Movie()->AddBitmap(std::move(photo))}, CPicture::Image},
    };
    Baseline();
    for (const auto& row : rows) {
        const QModelIndex index = m_library.GetModel()->IndexOf(m_library.GetModel()->FindNode(row.item));
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull()) << "type " << row.item.type;
        // Icons have no comparison of their own, so both sides are turned into images and compared
        // pixel by pixel.
        EXPECT_EQ(icon.pixmap(16).toImage(), GetPicture(row.picture).toImage()) << "type " << row.item.type;
        for (const auto& other : rows)
            if (other.picture != row.picture) {
                // Were two kinds to share a picture, the check above could not notice the pane
                // mixing them up.
                EXPECT_NE(GetPicture(other.picture).toImage(), GetPicture(row.picture).toImage());
            }
        EXPECT_FALSE(index.siblingAtColumn(CLibraryTreeModel::TypeColumn).data(Qt::DecorationRole).isValid());
    }
}

TEST_F(LibraryPane, LeftAndRightMoveTheCurrentColumnAndLeaveFoldersAsTheyAre)
{
    const int folder = Folder("Folder");
    Symbol("Ball", folder);
    Baseline();
    // Narrower than the columns, so that the last one lies out of view.
    m_library.resize(220, 300);
    CLibraryTreeList* tree = m_library.GetTree();
    Click({LibraryFolderType, folder});
    ASSERT_EQ(tree->currentIndex().column(), 0);
    ASSERT_TRUE(tree->isExpanded(tree->currentIndex()));
    // From column 0 the keys lead to 1, 2 and 3; the fourth Right finds no further column and
    // stays at 3, and Left goes back to 2.
    const int keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left};
    const int columns[] = {1, 2, 3, 3, 2};
    for (size_t i = 0; i < std::size(keys); ++i) {
        QTest::keyClick(tree, Qt::Key(keys[i]));
        EXPECT_EQ(tree->currentIndex().column(), columns[i]) << "key " << i;
        if (columns[i] == 3) {
            EXPECT_GT(tree->horizontalScrollBar()->value(), 0) << "the column is scrolled into view";
        }
    }
    // Enter brings the current cell back into view.
    tree->horizontalScrollBar()->setValue(0);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_GT(tree->horizontalScrollBar()->value(), 0);
    // One press more than needed: 2 to 1, 1 to 0, and a third at column 0, where a plain QTreeView
    // can take Left as the order to collapse an open folder.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tree, Qt::Key_Left);
    EXPECT_EQ(tree->currentIndex().column(), 0);
    EXPECT_TRUE(tree->isExpanded(tree->currentIndex().siblingAtColumn(0))) << "Left closes no folder";
    EXPECT_EQ(SelectedNames(), QStringList{"Folder"});
    EXPECT_EQ(Steps(), 0);
}

TEST_F(LibraryPane, ADragShowsItsPictureScrollsAtTheEdgeAndOpensAClosedFolder)
{
    const int folder = Folder("Closed", 0, true);
    Symbol("Inside", folder);
    std::vector<CLibraryItemKey> symbols;
    // Far more rows than the pane's 400 pixels can show, which gives the vertical scroll bar a
    // range.
    for (int i = 0; i < 40; ++i)
        symbols.push_back(Symbol(("Symbol " + std::to_string(i)).c_str()));
    Baseline();
    CLibraryTreeList* tree = m_library.GetTree();
    Click(symbols[0]);
    const QPoint start = RowPoint(symbols[0]);
    // Done by hand and not with Drag, because the checks below need the button to stay down
    // between the moves.
    QTest::mousePress(List(), Qt::LeftButton, {}, start);
    QTest::mouseMove(List(), start + QPoint(0, 6));
    QTest::mouseMove(List(), start + QPoint(0, 12));
    ASSERT_TRUE(tree->IsDragging());
    ASSERT_NE(tree->GetDragImage(), nullptr);
    EXPECT_TRUE(tree->GetDragImage()->isVisible());
    EXPECT_FALSE(tree->GetDragImage()->pixmap().isNull());

    // Resting on the closed folder opens it, in the movie too.
    const QModelIndex folderIndex = m_library.GetModel()->IndexOf(m_library.GetModel()->FindNode({LibraryFolderType, folder}));
    QTest::mouseMove(List(), RowPoint({LibraryFolderType, folder}));
    // No further move is sent: the opening comes with time, so the wait has to keep the event loop
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->isExpanded(folderIndex); }, 5000));
    EXPECT_FALSE(IsLibraryFolderClosed(*FindLibraryFolder(*Movie(), folder)));

    // Resting at the bottom edge scrolls line by line; at the top back.
    QScrollBar* bar = tree->verticalScrollBar();
    // The wait below asks for a value above 1, which a shorter range could never reach.
    ASSERT_GT(bar->maximum(), 1);
    QTest::mouseMove(List(), QPoint(40, List()->height() - 4));
    // Above 1 and not just above 0 shows that scrolling goes on while the mouse rests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 1; }, 5000));
    QTest::mouseMove(List(), QPoint(40, 4));
    QTest::qWaitFor([&] { return bar->value() == 0; }, 5000);
    // Fatal, since the folder's row must be back in view for the drop. The wait's own result is
    // not needed because this checks the value itself.
    ASSERT_EQ(bar->value(), 0);

    // The drop ends the drag and its picture; the drop itself is the usual.
    QTest::mouseMove(List(), RowPoint({LibraryFolderType, folder}));
    QTest::mouseRelease(List(), Qt::LeftButton, {}, RowPoint({LibraryFolderType, folder}));
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(tree->GetDragImage(), nullptr);
    EXPECT_EQ(GetLibraryItemFolder(*Movie(), symbols[0]), folder);
    EXPECT_EQ(Steps(UNDO_CAPTION_MOVE_TO_FOLDER), 1);
}

} // namespace
