/*
 * Drives a movie's window through the main frame's commands and checks the outcome in the model,
 * the views and the undo history. Most tests make a new movie, which becomes the active one, and
 * then run command ids that the main frame passes on to the window's views and panes. The current
 * movie, timeline and views are program-wide state that follows the active window, so a test has
 * to activate a window before it relies on them. Tests that look at painting show the main frame
 * first and wait for it to be exposed, since hidden widgets are not painted. Modal dialogs are
 * closed by timers queued before the command that opens them.
 */
#include "../app/AppFixture.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/MovieCommandIds.h"
#include "editing/TextFromEditor.h"
#include "editing/ToolCommands.h"
#include "frame/UntitledFrame.h"
#include "library/ConvertToSymbolPane.h"
#include "library/LibraryPane.h"
#include "library/NewSymbolDlg.h"
#include "model/document/CurrentMovie.h"
#include "model/document/HistoryFile.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "panels/NumberEdit.h"
#include "panels/SplitterWndEx.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"
#include "stage/DrawView.h"
#include "stage/StageGlobals.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "stage/panes/GridPane.h"
#include "stage/tools/GridSnap.h"
#include "support/PaintCounter.h"
#include "timeline/MoviesBar.h"
#include "timeline/TimeLineView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>

namespace {

// Gives the tests a movie window, an orderly way to close it, and a cell selection for the
// commands that need one.
class MovieFrame : public AppFixture
{
protected:
    // The check inside only records a failure and the null is still returned, so tests that use
    // the frame assert on it again.
    CUntitledFrame* NewMovieFrame()
    {
        m_app->OnNewProject();
        CUntitledFrame* frame = GetActiveMovieFrame();
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Closes the frame's document without a prompt and lets the frame go.
    void Close(CUntitledFrame* frame)
    {
        // The document is fetched before closing starts, while the frame still has it.
        CDocument* document = frame->GetActiveDocument();
        frame->GetDocTemplate()->CloseDocument(document);
        // Without a running event loop the frame would wait for its deletion. Delivering it here
        // means that stale pointers to its views would show up in the lines that follow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame->SyncActiveChild();
    }
    // False means that the command was not carried out, as for a disabled one.
    bool Run(UINT id) { return m_frame->ExecuteCommand(id); }
    // The frame commands act on the selected cells: frame 1 of the top row.
    static void SelectFirstCell()
    {
        // The layout is rebuilt from the timeline first, since the cells have to exist before one
        // can be selected.
        CTimelineLayout& layout = GetCurrentTimeline()->GetLayout();
        layout.Rebuild(GetCurrentTimeline());
        layout.SelectCell(1, 1);
    }
};

// Compares positions rather than exact coordinates, because the sizes of bars and frames depend on
// the style. Exact numbers are used only where the window sets them itself.
TEST_F(MovieFrame, LaysOutLayersBesideTimelineAboveTheStage)
{
    m_frame->show();
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    QApplication::processEvents();
    CLayerView* layers = frame->GetLayerView();
    CTimeLineView* timeline = frame->GetTimelineView();
    CDrawView* stage = frame->GetStage();
    CMoviesBar* bar = frame->GetMoviesBarWindow();
    ASSERT_TRUE(layers && timeline && stage && bar);
    // All four positions are mapped to the same frame, as each view's own coordinates start at its
    // own corner.
    const QPoint layersAt = layers->mapTo(frame, QPoint(0, 0));
    const QPoint timelineAt = timeline->mapTo(frame, QPoint(0, 0));
    const QPoint stageAt = stage->mapTo(frame, QPoint(0, 0));
    const QPoint barAt = bar->mapTo(frame, QPoint(0, 0));
    EXPECT_LT(layersAt.x(), timelineAt.x());
    EXPECT_EQ(layersAt.y(), timelineAt.y());
    EXPECT_LT(barAt.y(), layersAt.y());
    EXPECT_GT(stageAt.y(), layersAt.y() + layers->height() - 1);
    // A new movie: a layer column of 250 and a timeline row of 130 pixels.
    EXPECT_EQ(layers->width(), 250);
    EXPECT_EQ(frame->GetOuterSplitter()->sizes().at(0), 130);
    // The layer column's bar, dragged with the mouse, stops at 108 and 600.
    CSplitterWndEx* inner = frame->GetInnerSplitter();
    // Handle 0 of a QSplitter is never shown. Handle 1 is the bar between the first two columns.
    QSplitterHandle* columnBar = inner->handle(1);
    // Takes x in the splitter's coordinates and converts it to the bar's at each call. The bar
    // moves during the drag, so a position fixed relative to it would drift.
    const auto dragBar = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPoint global = inner->mapToGlobal(QPoint(x, 40));
        QMouseEvent event(type, QPointF(columnBar->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(columnBar, &event);
    };
    // The bar offers itself only while the mouse is from 108 to 600.
    dragBar(QEvent::MouseMove, 100, Qt::NoButton);
    EXPECT_NE(columnBar->cursor().shape(), Qt::SplitHCursor);
    // The layer column is 250 wide, so 252 lies on the bar itself.
    dragBar(QEvent::MouseMove, 252, Qt::NoButton);
    EXPECT_EQ(columnBar->cursor().shape(), Qt::SplitHCursor);
    dragBar(QEvent::MouseButtonPress, 252, Qt::LeftButton);
    // Goes down in steps, onto the limit of 108 and then past it. The column has to stay at the
    // limit and not follow the mouse to 60 or 20.
    for (int x : {200, 120, 108, 60, 20})
        dragBar(QEvent::MouseMove, x, Qt::LeftButton);
    EXPECT_GE(layers->width(), CUntitledFrame::MinLayerColumnWidth);
    // Two pixels of play are allowed.
    EXPECT_LE(layers->width(), CUntitledFrame::MinLayerColumnWidth + 2);
    // Rightwards the timeline's own least width may stop it first.
    for (int x : {300, 590, 600, 700, 900})
        dragBar(QEvent::MouseMove, x, Qt::LeftButton);
    dragBar(QEvent::MouseButtonRelease, 900, Qt::NoButton);
    // Only a loose lower bound: the column must have grown past its old 250, but how far it gets
    // depends on the room the timeline needs.
    EXPECT_GT(layers->width(), 300);
    EXPECT_LE(layers->width(), CUntitledFrame::MaxLayerColumnWidth);
    // Window > Timeline hides the layer and timeline row, the stage taking
    // its room, and shows it again at its height.
    const int rowHeight = frame->GetOuterSplitter()->sizes().at(0);
    EXPECT_TRUE(Run(ID_MOVIE_WINDOW_TIMELINE));
    EXPECT_FALSE(frame->IsTimelineRowShown());
    EXPECT_FALSE(layers->isVisible());
    EXPECT_TRUE(stage->isVisible());
    // Row 0 of the outer splitter is the one with the layers and the timeline.
    EXPECT_EQ(frame->GetOuterSplitter()->GetHiddenColumn(), 0);
    EXPECT_TRUE(Run(ID_MOVIE_WINDOW_TIMELINE));
    EXPECT_TRUE(frame->IsTimelineRowShown());
    EXPECT_TRUE(layers->isVisible());
    // The height is remembered while the row is hidden, so showing it again does not fall back to
    // a default.
    EXPECT_EQ(frame->GetOuterSplitter()->sizes().at(0), rowHeight);
}

// The current views are kept as plain pointers outside the window. Each must follow the active
// window and must not outlive the window it belongs to.
TEST_F(MovieFrame, ActivationMakesItsViewsCurrentAndClosingForgetsThem)
{
    m_frame->show();
    CUntitledFrame* first = NewMovieFrame();
    CUntitledFrame* second = NewMovieFrame();
    ASSERT_NE(first, second);
    // Opening the second movie activated it, so everything current belongs to it without an
    // explicit call.
    EXPECT_EQ(GetCurrentStageView(), second->GetStage());
    EXPECT_EQ(GetCurrentTimelineView(), second->GetTimelineView());
    EXPECT_EQ(GetCurrentLayerView(), second->GetLayerView());
    EXPECT_EQ(GetCurrentMovie(), second->GetMovie());

    // Activating the first window again has to switch all the current pointers back.
    first->ActivateFrame();
    EXPECT_EQ(GetCurrentStageView(), first->GetStage());
    EXPECT_EQ(GetCurrentMovie(), first->GetMovie());

    // The second frame closes while the first is active: the first's views
    // stay current.
    const void* closedStage = static_cast<CStageViewBase*>(second->GetStage());
    Close(second);
    EXPECT_EQ(GetActiveMovieFrame(), first);
    EXPECT_EQ(GetCurrentStageView(), first->GetStage());
    // Compares addresses only. The closed stage no longer exists and must not be touched, and its
    // address was taken as the same base type so that the two can be compared.
    EXPECT_NE(static_cast<const void*>(GetCurrentStageView()), closedStage);

    // Commands still route to the remaining frame's views.
    SelectFirstCell();
    const int before = GetCurrentTimeline()->GetFrameCount();
    // Gives the stage the focus, so the command has a view to start from.
    first->GetStage()->setFocus();
    EXPECT_TRUE(Run(ID_MOVIE_INSERT_FRAME));
    EXPECT_EQ(GetCurrentTimeline()->GetFrameCount(), before + 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    QApplication::processEvents();
    {
        // The watch is in place before the redraw is asked for, so the paint cannot be missed.
        WholePaintWatch paint(first->GetStage());
        RedrawStage(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000)) << "the remaining stage repaints";
    }

    // The last frame closes: no pointer is left to any of its views.
    Close(first);
    EXPECT_EQ(GetCurrentStageView(), nullptr);
    EXPECT_EQ(GetCurrentTimelineView(), nullptr);
    EXPECT_EQ(GetCurrentLayerView(), nullptr);
    // With no window open these calls have nothing to draw on. The test passes when they return
    // without reaching for a view.
    RedrawStage(true);
    RedrawTimeline();
    RedrawLayers();
    UpdateMoviesBar(0);
}

// Each group of commands is recognised by a trace that only its owner leaves: a dialog, a changed
// list or an undo step.
TEST_F(MovieFrame, ForwardsCommandsToTheViewsAndPanesThatOwnThem)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    auto* library = dynamic_cast<CLibrary*>(GetEditingPanes().library);
    ASSERT_NE(library, nullptr);
    // Both open the pane's New Symbol dialog.
    int dialogs = 0;
    // The command blocks inside the dialog's own event loop, so the timer is queued before it and
    // fires once the dialog is up. Rejecting the dialog lets the command return.
    for (UINT id : {ID_MOVIE_NEW_SYMBOL, ID_LIBRARY_NEW_SYMBOL}) {
        QTimer::singleShot(0, [&dialogs] {
            if (auto* dialog = dynamic_cast<CNewSymbol*>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            }
        });
        EXPECT_TRUE(Run(id));
    }
    // Counts only dialogs of the right class, so a command that opened nothing or something else
    // would be noticed.
    EXPECT_EQ(dialogs, 2);
    // Activation showed the frame's movie in the Library pane.
    EXPECT_EQ(library->GetMovie(), frame->GetMovie());
    // The three import commands open the pane's import dialog; cancelled,
    // they change nothing.
    std::vector<CString> titles;
    // The handler writes into a local list, so it has to be taken away again before this test
    // ends.
    SetFileDialogHandler([&titles](const CFileDialogRequest& request) {
        titles.push_back(request.title);
        return std::vector<CString>();
    });
    EXPECT_TRUE(Run(ID_IMPORT));
    EXPECT_TRUE(Run(ID_IMPORT_TO_STAGE));
    EXPECT_TRUE(Run(ID_IMPORT_TO_LIBRARY));
    SetFileDialogHandler({});
    EXPECT_EQ(titles, (std::vector<CString>{"Import", "Import", "Import"}));
    EXPECT_FALSE(frame->GetMovieDocument()->IsModified());
    // Insert > Scene adds a scene through the movies bar.
    const int scenes = GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetCount();
    EXPECT_TRUE(Run(ID_MOVIE_INSERT_SCENE));
    EXPECT_EQ(GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetCount(), scenes + 1);
    // The bar's list is compared with the model, so a scene that was added without the bar being
    // refreshed would fail here.
    EXPECT_EQ(frame->GetMoviesBarWindow()->GetSceneItems().size(), static_cast<size_t>(scenes + 1));

    // The frame commands act on the timeline's frame selection.
    const int undoSteps = frame->GetMovieDocument()->GetHistoryIndex();
    // Without a selected cell the frame commands would have nothing to act on.
    SelectFirstCell();
    EXPECT_TRUE(Run(ID_MOVIE_INSERT_FRAME));
    // A new movie's timeline has one frame, and the inserted one makes two.
    EXPECT_EQ(GetCurrentTimeline()->GetFrameCount(), 2);
    EXPECT_TRUE(Run(ID_MOVIE_CREATE_MOTION_TWEEN));
    EXPECT_NE(GetCurrentLayer()->GetFrame(1)->m_tweenState, 0);
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), undoSteps + 2);

    // Insert Layer and Insert Layer Folder go to the layer list.
    const int layers = GetCurrentTimeline()->GetLayers().GetCount();
    EXPECT_TRUE(Run(ID_MOVIE_INSERT_LAYER));
    EXPECT_TRUE(Run(ID_MOVIE_INSERT_LAYER_FOLDER));
    EXPECT_EQ(GetCurrentTimeline()->GetLayers().GetCount(), layers + 2);
    EXPECT_TRUE(GetCurrentLayer() && GetCurrentLayer()->IsFolder()) << "the folder the layer list inserted";
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), undoSteps + 4);
}

// First compares the menu table with the expected ids in both directions, so a missing item fails
// just like an extra one. Then it checks which of them need a selection.
TEST_F(MovieFrame, ModifyMenuRunsTheArrangingCommandsAndConvertToSymbolWithASelection)
{
    const std::set<UINT> arranging = {ID_ALIGN_LEFT,         ID_ALIGN_TOP,        ID_ALIGN_BOTTOM,  ID_ALIGN_RIGHT,
                                      ID_ALIGN_CENTER,       ID_ALIGN_MIDDLE,     ID_SPACE_HORIZONTALLY,
                                      ID_SPACE_VERTICALLY,   ID_SAME_WIDTH,       ID_SAME_HEIGHT,   ID_SAME_SIZE,
                                      ID_BRING_TO_FRONT,     ID_SEND_TO_BACK,     ID_BRING_FORWARD, ID_SEND_BACKWARD};
    // The items of the Modify menu and its sub-menus.
    size_t count = 0;
    // The menus lie in one flat table, where a Popup entry opens a level and an End entry closes
    // it.
    const MenuEntry* menu = GetMainMenu(count);
    std::set<UINT> items;
    int depth = 0;
    // Depth 0 is outside Modify and 1 is directly inside it. A sub-menu raises it to 2 and its End
    // brings it back to 1, so only Modify's own End returns to 0 and stops the collecting.
    for (size_t i = 0; i < count; ++i) {
        if (depth == 0 && menu[i].kind == MenuEntryKind::Popup && QString::fromUtf8(menu[i].text) == "&Modify")
            depth = 1;
        else if (depth > 0 && menu[i].kind == MenuEntryKind::Popup)
            ++depth;
        else if (depth > 0 && menu[i].kind == MenuEntryKind::End)
            --depth;
        else if (depth > 0 && menu[i].kind == MenuEntryKind::Item)
            items.insert(menu[i].id);
    }
    std::set<UINT> expected = arranging;
    expected.insert(ID_MOVIE_CONVERT_TO_SYMBOL);
    EXPECT_EQ(items, expected);

    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CUntitledDoc* document = frame->GetMovieDocument();
    // The enabled state is worked out anew only here, so it has to be called before the actions
    // are looked at, and again after the selection changes.
    m_frame->UpdateCommandUI();
    for (UINT id : arranging)
        EXPECT_TRUE(m_frame->CommandAction(id)->isEnabled()) << id;
    EXPECT_FALSE(m_frame->CommandAction(ID_MOVIE_CONVERT_TO_SYMBOL)->isEnabled());
    // A disabled command is refused even when it is run directly and not from the menu.
    EXPECT_FALSE(Run(ID_MOVIE_CONVERT_TO_SYMBOL));
    // Without a selection an arranging command runs, moves nothing and
    // records no step.
    const unsigned steps = document->GetHistoryIndex();
    EXPECT_TRUE(Run(ID_ALIGN_LEFT));
    EXPECT_TRUE(Run(ID_BRING_FORWARD));
    EXPECT_EQ(document->GetHistoryIndex(), steps);

    CMovieModel* movie = GetCurrentMovie();
    CLayerModel* layer = GetCurrentTimeline()->GetLayers().GetHead();
    // An empty shape is enough, since only the presence of a selected element counts.
    auto made = std::make_unique<CElementInst>();
    made->AddRef(CElementRef::Shape, movie->AddShape(std::make_unique<CShapeModel>()));
    const CElementInst* element = layer->GetFrame(1)->AddElement(std::move(made));
    // The selection names the element by layer, frame and element id, so the element has to be on
    // its frame before this entry can be built.
    GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(layer->m_id, 1, element->m_elementId, true));
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(m_frame->CommandAction(ID_MOVIE_CONVERT_TO_SYMBOL)->isEnabled());
    // The frame hands the command to the stage, which opens the dialog.
    bool opened = false;
    // Queued ahead of the command, which does not return while its dialog is open. The flag shows
    // afterwards that the dialog really came up.
    QTimer::singleShot(0, [&] {
        auto* pane = dynamic_cast<CConvertToSymbolPane*>(QApplication::activeModalWidget());
        ASSERT_NE(pane, nullptr);
        opened = true;
        pane->reject();
    });
    EXPECT_TRUE(Run(ID_MOVIE_CONVERT_TO_SYMBOL));
    EXPECT_TRUE(opened);
}

TEST_F(MovieFrame, TheEditMenusCutCopyAndPasteRunOnTheStage)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    // The element count of this frame is followed through the commands: 1 at the start, 0 after
    // the cut, 1 after the first paste and 2 after the copy and second paste.
    CFrameModel* record = GetCurrentLayer()->GetFrame(1);
    auto made = std::make_unique<CElementInst>();
    made->AddRef(CElementRef::Shape, GetCurrentMovie()->AddShape(MakeRectShape(0, 0, 10, 10, 0)));
    const CElementInst* element = record->AddElement(std::move(made));
    // Cut works on the selection, so the element is selected first.
    GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(element->m_layerId, 1, element->m_elementId, true));
    EXPECT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(record->GetElementCount(), 0);
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(record->GetElementCount(), 2);
}

TEST_F(MovieFrame, TheStageMenusRulersAndGridReachTheFramesHandlers)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    // A global shared by all windows, so the test sets a known start and puts it back to 0 at the
    // end.
    g_GridShow = 0;
    // The caller owns the menu, so it is held by a smart pointer and deleted with its actions.
    std::unique_ptr<QMenu> menu(frame->GetStage()->CreateEditMenu());
    QAction* rulers = nullptr;
    QMenu* grid = nullptr;
    // The items are found by their text, with the & that marks the access key, because the menu is
    // built anew at each call.
    for (QAction* action : menu->actions()) {
        if (action->text() == "R&ulers")
            rulers = action;
        if (action->menu() && action->text() == "G&rid")
            grid = action->menu();
    }
    ASSERT_TRUE(rulers && grid);
    EXPECT_TRUE(rulers->isEnabled());
    EXPECT_TRUE(rulers->isChecked()) << "the rulers show at the start";
    EXPECT_TRUE(grid->menuAction()->isEnabled());
    // Triggered like a click. The change of the global shows that the stage's own menu reaches the
    // window's handler.
    grid->actions().at(0)->trigger();
    EXPECT_EQ(g_GridShow, 1) << "Show Grid ran the frame's handler";
    g_GridShow = 0;
}

TEST_F(MovieFrame, ActivationLeavesTheViewsPaintsToTheEventLoop)
{
    m_frame->show();
    CUntitledFrame* first = NewMovieFrame();
    CUntitledFrame* second = NewMovieFrame();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    // Lets the paints still waiting from opening the windows happen before the counters are
    // installed.
    QApplication::processEvents();
    // Installed as event filters, so they count the paint events that each view really receives.
    PaintCounter stage, timeline, layers;
    first->GetStage()->installEventFilter(&stage);
    first->GetTimelineView()->installEventFilter(&timeline);
    first->GetLayerView()->installEventFilter(&layers);
    // The tool reset and the refreshes each ask for a paint: none comes
    // while the frame is being activated.
    first->ActivateFrame();
    EXPECT_EQ(GetCurrentStageView(), first->GetStage());
    // Activation returns without having painted. Painting at each request inside it would draw the
    // views several times in half-changed states.
    EXPECT_EQ(stage.paints, 0);
    EXPECT_EQ(timeline.paints, 0);
    EXPECT_EQ(layers.paints, 0);
    // Updates that were held back have to be on again, or the paints awaited below would never
    // come.
    EXPECT_TRUE(first->updatesEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stage.paints > 0 && timeline.paints > 0 && layers.paints > 0; }));
}

TEST_F(MovieFrame, UndoAndRedoByStepsRefreshEveryView)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CUntitledDoc* document = frame->GetMovieDocument();
    // Three steps, each with a visible result: a scene more in the movie and in the bar's list.
    for (int i = 0; i < 3; ++i) {
        GetCurrentMovie()->NewScene(CString());
        AddHistory(UNDO_CAPTION_NEW_SCENE);
    }
    ASSERT_EQ(document->GetHistoryIndex(), 3u);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    QApplication::processEvents();
    // Each command repaints every view whole over the movie it restored.
    const auto runAndWatch = [&](UINT command) {
        // New watches for each command, so a paint left over from the command before cannot count
        // for this one.
        WholePaintWatch stage(frame->GetStage()), timeline(frame->GetTimelineView()), layers(frame->GetLayerView());
        EXPECT_TRUE(Run(command));
        EXPECT_TRUE(QTest::qWaitFor([&] { return stage.seen && timeline.seen && layers.seen; }, 5000))
            << "command " << command << ": stage " << stage.seen << ", timeline " << timeline.seen << ", layers "
            << layers.seen;
    };
    // The undo list's third entry undoes three steps.
    runAndWatch(ID_UNDO_LIST_FIRST + 2);
    // The entries count from the newest step, so entry n undoes n + 1 steps: FIRST + 2 goes from 3
    // back to 0.
    EXPECT_EQ(document->GetHistoryIndex(), 0u);
    // An undo restores the movie as a whole, so the current movie has to be the one the document
    // now holds.
    EXPECT_EQ(GetCurrentMovie(), document->GetMovie());
    // The scene menu shows the movie as the undo left it.
    EXPECT_EQ(frame->GetMoviesBarWindow()->GetSceneItems().size(), 1u);
    // The redo list counts in the same way: FIRST + 1 redoes two steps, from 0 to 2, which leaves
    // the first scene and two more.
    runAndWatch(ID_REDO_LIST_FIRST + 1);
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(frame->GetMoviesBarWindow()->GetSceneItems().size(), 3u);
    // The single-step commands come last, going from 2 to 1 and back to 2.
    runAndWatch(ID_EDIT_UNDO_STEP);
    EXPECT_EQ(document->GetHistoryIndex(), 1u);
    runAndWatch(ID_TOOLBAR_REDO);
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
}

// Undo with a text open in place ends the edit first. An edit that left its
// text as it was records no step: the undo takes back the step before it,
// and that one alone. An edit that changed the text is the step undone.
TEST_F(MovieFrame, UndoWithATextOpenInPlaceTakesBackOneStep)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    QApplication::processEvents();
    CUntitledDoc* document = frame->GetMovieDocument();
    CDrawView* stage = frame->GetStage();
    // Makes a text as the text tool would, by way of the editor, and records its step, so each
    // call adds exactly one to the history.
    const auto addText = [](const char* characters, int y) {
        CTextEditor typing;
        typing.m_fontName = "Liberation Sans";
        typing.m_fontSize = 12;
        typing.InsertText(QString::fromUtf8(characters));
        AddTextElement(BuildTextFromEditor(typing), 40, y);
        AddHistory(UNDO_CAPTION_NEW_TEXT);
    };
    // Looks the text up again at each call, because an undo may have replaced the objects that an
    // older pointer refers to.
    const auto firstText = [] {
        const CElementInst* element = GetCurrentLayer()->GetFrame(1)->GetElements().GetHead();
        return element ? FindText(element->GetFirstRef()->m_id) : nullptr;
    };
    addText("Hi", 50);
    addText("Ho", 150);
    const unsigned twoTexts = document->GetHistoryIndex();

    // Opens the first text, although the last step added the second. If closing the editor
    // recorded an empty step, the undo would take back that step and both texts would remain.
    ASSERT_TRUE(stage->OpenTextEditor(GetCurrentLayer()->GetFrame(1)->GetElements().GetHead(), 0, 0, 0, 0, false));
    EXPECT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(stage->GetTextEditor(), nullptr);
    EXPECT_EQ(document->GetHistoryIndex(), twoTexts - 1) << "the second text's step, alone";
    EXPECT_EQ(GetCurrentLayer()->GetFrame(1)->GetElementCount(), 1);

    ASSERT_TRUE(stage->OpenTextEditor(GetCurrentLayer()->GetFrame(1)->GetElements().GetHead(), 0, 0, 0, 0, false));
    // Typing changes the text, so ending the edit records a step, which raises the index to
    // twoTexts. The undo takes back that one and ends at twoTexts - 1 again.
    stage->OnChar(U'x');
    EXPECT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(document->GetHistoryIndex(), twoTexts - 1) << "the edit's own step";
    ASSERT_NE(firstText(), nullptr);
    // Two glyphs, the H and i of the original, so the typed x is gone.
    EXPECT_EQ(firstText()->GetGlyphs().GetCount(), 2);
}

// Play is a toggle: the same command starts the timer and stops it again, and a timer id of 0
// means that none is running.
TEST_F(MovieFrame, PlayStartsTheStageTimerAndStopsIt)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CDrawView* stage = frame->GetStage();
    CUntitledDoc* document = frame->GetMovieDocument();
    const size_t steps = document->GetHistory().size();
    frame->GetMovie()->m_frameRate = 12.0f;
    EXPECT_TRUE(Run(ID_MOVIE_PLAY));
    EXPECT_TRUE(stage->PaintState().m_playing);
    EXPECT_NE(stage->GetPlayTimerId(), 0);
    // Whole milliseconds: 1000 / 12 is 83.
    EXPECT_EQ(stage->GetPlayPeriod(), 1000 / 12);
    // With the playhead on the last (only) frame, play first rewinds, which
    // leaves the playhead where it was: no step.
    EXPECT_EQ(document->GetHistory().size(), steps);
    EXPECT_TRUE(Run(ID_MOVIE_PLAY));
    EXPECT_FALSE(stage->PaintState().m_playing);
    EXPECT_EQ(stage->GetPlayTimerId(), 0);
}

TEST_F(MovieFrame, ThePlayPeriodHasAtLeastOneFramePerSecond)
{
    EXPECT_EQ(CUntitledFrame::PlayPeriodFor(12.0f), 83);
    // The rate loses its fraction before the division: 24.9 counts as 24, and 1000 / 24 gives 41.
    // Dividing by 24.9 itself would give 40.
    EXPECT_EQ(CUntitledFrame::PlayPeriodFor(24.9f), 41);
    EXPECT_EQ(CUntitledFrame::PlayPeriodFor(1.0f), 1000);
    // 0.5 becomes 0 once its fraction is dropped and is then raised to 1. The same floor keeps a
    // rate of 0 from dividing by zero.
    EXPECT_EQ(CUntitledFrame::PlayPeriodFor(0.5f), 1000);
    EXPECT_EQ(CUntitledFrame::PlayPeriodFor(0.0f), 1000);
}

// The ruler width belongs to the timeline and is either 22 or 0. Running the command changes it,
// while the update of the menu state may only read it.
TEST_F(MovieFrame, RulersToggleTheCurrentTimelinesWidthAndTheRuleOnlyChecks)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CTimelineModel* timeline = GetCurrentTimeline();
    ASSERT_NE(timeline, nullptr);
    CDrawView* stage = frame->GetStage();
    ASSERT_EQ(timeline->m_rulerWidth, 22);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    QApplication::processEvents();
    // Taken while the rulers show, for comparison with the stage once they are gone.
    const QImage withRulers = stage->grab().toImage();
    {
        // The update rule repaints nothing (a repaint of the stage paints
        // before it returns).
        WholePaintWatch paint(stage);
        // Update rules run again and again while the program is idle, so one that painted would
        // keep the stage repainting.
        for (int i = 0; i < 3; ++i)
            m_frame->UpdateCommandUI();
        EXPECT_FALSE(paint.seen);
    }
    {
        WholePaintWatch paint(stage);
        EXPECT_TRUE(Run(ID_MOVIE_RULERS));
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000));
    }
    EXPECT_EQ(timeline->m_rulerWidth, 0);
    EXPECT_EQ(stage->GetRulerWidth(), 0);
    EXPECT_TRUE(timeline->m_viewSet);
    // Only the strip that held the top ruler is compared, so a change elsewhere on the stage
    // cannot pass for the rulers going away.
    const QRect topRuler(0, 0, stage->width(), 22);
    EXPECT_NE(stage->grab().toImage().copy(topRuler), withRulers.copy(topRuler)) << "the rulers are gone";
    EXPECT_TRUE(Run(ID_MOVIE_RULERS));
    EXPECT_EQ(timeline->m_rulerWidth, 22);
}

// A movie saved where its window was larger reopens with its stage in the
// view: the view it was saved with left the stage below and right of this
// one.
TEST_F(MovieFrame, AMovieSavedFromALargerWindowReopensWithItsStageInTheView)
{
    const CString path = PathOf("Large.kvp");
    QSize movie;
    {
        // The document is made without a window and goes away at the end of this block, so the
        // file on disk is all that the application opens later.
        CUntitledDoc document;
        ASSERT_TRUE(document.OnNewDocument());
        movie = QSize(document.GetMovie()->m_stageWidth, document.GetMovie()->m_stageHeight);
        CTimelineModel* scene = document.GetMovie()->GetCurrentTimeline();
        ASSERT_NE(scene, nullptr);
        // The stage's corner 4000 pixels right of and below the view's.
        scene->SetViewTransform(1000, 1000, 1000 - 4000, 1000 - 4000, 1.0, 22);
        ASSERT_TRUE(document.OnSaveDocument(path));
    }
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    ASSERT_TRUE(m_app->OpenDocumentFile(path));
    CUntitledFrame* frame = GetActiveMovieFrame();
    ASSERT_NE(frame, nullptr);
    CDrawView* stage = frame->GetStage();
    // The view is adjusted only once the stage has its real size, so the test waits for the mark
    // that this has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage->isVisible() && stage->PaintState().m_fitted; }, 10000));
    QApplication::processEvents();
    const CStageViewport view = CStageViewport::Of(*GetCurrentTimeline());
    // The rulers take the first 22 pixels at the left and the top, so the visible part starts
    // after them.
    const QRect visible(22, 22, view.VisibleWidth(stage->size()), view.VisibleHeight(stage->size()));
    // The stage's corner lies at (1000, 1000) in the movie's coordinates. At a zoom of 1.0 its
    // size in pixels equals the movie's own size.
    const QRect shown(QPoint(int(view.ToPixelsX(1000)), int(view.ToPixelsY(1000))), movie);
    ASSERT_GT(visible.width(), 0);
    // As much of the stage as the view holds, its top-left corner among it.
    EXPECT_TRUE(visible.contains(shown.topLeft())) << "stage at " << shown.x() << ", " << shown.y();
    // In each direction the smaller of stage and view: a view narrower than the movie has to be
    // filled, and a larger one has to show all of it.
    EXPECT_EQ(visible.intersected(shown).size(), shown.size().boundedTo(visible.size()));
}

TEST_F(MovieFrame, ANewProjectStartsWithTheTransformTool)
{
    ASSERT_NE(NewMovieFrame(), nullptr);
    auto* tools = dynamic_cast<CGraphicsToolDlg*>(m_frame->GetPaneWindow(IDP_TOOLS));
    ASSERT_NE(tools, nullptr);
    // Both commands make a new movie, so both have to reset the tool.
    for (UINT command : {ID_NEW_PROJECT, ID_FILE_NEW}) {
        // Picks the neighbouring tool first. If Transform were still pressed from the last round,
        // a command that reset nothing would pass unnoticed.
        tools->PressButton(TransformToolButton + 1);
        ASSERT_FALSE(tools->GetButton(TransformToolButton)->isChecked());
        EXPECT_TRUE(Run(command));
        EXPECT_TRUE(tools->GetButton(TransformToolButton)->isChecked()) << command;
        // The button and the movie's stored setting are two separate records of the tool and have
        // to agree.
        EXPECT_EQ(GetCurrentMovie()->m_toolSettings.m_tool, ToolTransform) << command;
    }
}

TEST_F(MovieFrame, ShowGridAndSnapToGridToggleAndCheck)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    // Both settings are global to the program, so they are saved here and put back at the end for
    // the tests that follow.
    const uint8_t show = g_GridShow, snap = g_GridSnapMode;
    g_GridShow = 0;
    g_GridSnapMode = SnapOff;
    QAction* showAction = m_frame->CommandAction(ID_MOVIE_SHOW_GRID);
    QAction* snapAction = m_frame->CommandAction(ID_MOVIE_SNAP_TO_GRID);
    ASSERT_NE(showAction, nullptr);
    ASSERT_NE(snapAction, nullptr);

    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    QApplication::processEvents();
    // Taken with the grid off, as the picture that the stage must differ from afterwards.
    const QImage noGrid = frame->GetStage()->grab().toImage();
    {
        WholePaintWatch paint(frame->GetStage());
        EXPECT_TRUE(Run(ID_MOVIE_SHOW_GRID));
        ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000));
    }
    EXPECT_EQ(g_GridShow, 1);
    EXPECT_NE(frame->GetStage()->grab().toImage(), noGrid) << "the grid shows";
    // The check mark does not change with the command itself, only when the command states are
    // updated.
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(showAction->isChecked());
    EXPECT_TRUE(Run(ID_MOVIE_SHOW_GRID));
    m_frame->UpdateCommandUI();
    EXPECT_FALSE(showAction->isChecked());

    // Off and loose snapping turn to normal; normal, wide and exact turn off.
    const struct {
        uint8_t from, to;
    } snaps[] = {{SnapOff, SnapNormal}, {SnapLoose, SnapNormal}, {SnapNormal, SnapOff}, {SnapWide, SnapOff},
                 {SnapExact, SnapOff}};
    for (const auto& c : snaps) {
        g_GridSnapMode = c.from;
        EXPECT_TRUE(Run(ID_MOVIE_SNAP_TO_GRID));
        EXPECT_EQ(g_GridSnapMode, c.to) << int(c.from);
        m_frame->UpdateCommandUI();
        // Just the normal mode shows the check mark, so the result Off leaves the item unchecked.
        EXPECT_EQ(snapAction->isChecked(), c.to == SnapNormal) << int(c.from);
    }
    g_GridShow = show;
    g_GridSnapMode = snap;
}

// Starts from values whose double or half would cross a limit, so that the clamping is tested and
// not just the arithmetic.
TEST_F(MovieFrame, ZoomDoublesUpToTenAndHalvesDownToATenth)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CTimelineModel* timeline = GetCurrentTimeline();
    ASSERT_NE(timeline, nullptr);
    // Doubled this would be 12, so it stops at 10. At the limit itself the command is refused.
    timeline->m_zoom = 6.0;
    EXPECT_TRUE(Run(ID_MOVIE_ZOOM_IN));
    EXPECT_DOUBLE_EQ(timeline->m_zoom, 10.0);
    EXPECT_EQ(frame->GetMoviesBarWindow()->GetZoomText(), QStringLiteral("1000%"));
    EXPECT_FALSE(Run(ID_MOVIE_ZOOM_IN));
    // Halved this would be 0.075, so it stops at 0.1, and a further zoom out is refused.
    timeline->m_zoom = 0.15;
    EXPECT_TRUE(Run(ID_MOVIE_ZOOM_OUT));
    EXPECT_DOUBLE_EQ(timeline->m_zoom, 0.1);
    EXPECT_EQ(frame->GetMoviesBarWindow()->GetZoomText(), QStringLiteral("10%"));
    EXPECT_FALSE(Run(ID_MOVIE_ZOOM_OUT));
}

// The tool state lives in three places: the pane's buttons, the stage and each movie's own
// settings. The test switches between two windows to see that all three follow the active movie.
TEST_F(MovieFrame, ToolsPaneAndGridDialogServeTheMovie)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    // The Tools pane shows the tools, enabled with the movie frame, and the
    // command layer presses its buttons.
    auto* tools = dynamic_cast<CGraphicsToolDlg*>(m_frame->GetPaneWindow(IDP_TOOLS));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(GetEditingPanes().tools, tools);
    EXPECT_TRUE(tools->isEnabled());
    tools->SelectShapeKind(3);
    EXPECT_EQ(m_frame->m_currentShapeKind, 3);
    // The movie stores the shape kind plus one: kind 3 is kept as option 4.
    EXPECT_EQ(GetCurrentMovie()->m_toolSettings.m_toolOption, 4);
    ResetToolsForNewMovie();
    EXPECT_EQ(GetCurrentMovie()->m_toolSettings.m_tool, ToolTransform);

    // Each movie keeps its own keep-tool flag: activating its window hands it
    // to the stage and the lock button, and picks the Transform tool.
    QAbstractButton* lock = tools->GetButton(LockToolButton);
    // Pressing the lock button keeps the tool for this movie alone. The stage has to learn of it
    // at once.
    tools->PressButton(LockToolButton);
    ASSERT_TRUE(frame->GetStage()->IsToolKept());
    CUntitledFrame* second = NewMovieFrame();
    ASSERT_NE(second, nullptr);
    second->ActivateFrame();
    // A new movie starts without the flag, and neither the stage nor the button may carry it over
    // from the first.
    EXPECT_FALSE(second->GetStage()->IsToolKept());
    EXPECT_FALSE(lock->isChecked());
    // Leaves another tool pressed, so that the activation below has something to change back to
    // Transform.
    tools->PressButton(TransformToolButton + 1);
    frame->ActivateFrame();
    EXPECT_TRUE(frame->GetStage()->IsToolKept());
    EXPECT_TRUE(lock->isChecked());
    EXPECT_TRUE(tools->GetButton(TransformToolButton)->isChecked());
    // The button was set to checked by the activation and not by a click. Pressing it now has to
    // clear the flag, which shows that the button and the movie agree.
    tools->PressButton(LockToolButton);
    EXPECT_FALSE(GetCurrentMovie()->m_toolSettings.m_keepTool) << "the lock toggles from the shown state";

    // Edit Grid Settings opens the grid dialog on the current settings.
    int shownWidth = -1;
    // Fires inside the modal dialog's event loop, reads the width the dialog shows and closes it
    // without applying anything. If no dialog came up, the width would stay at -1 and the
    // comparison would fail.
    QTimer::singleShot(0, [&shownWidth] {
        auto* dialog = dynamic_cast<CGridPane*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownWidth = dialog->GetSpacingWidth();
        dialog->reject();
    });
    EXPECT_TRUE(Run(ID_MOVIE_EDIT_GRID_SETTINGS));
    EXPECT_EQ(shownWidth, g_GridSpacingX);
}

} // namespace
