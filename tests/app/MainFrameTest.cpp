/*
 * Drives the real main frame through its panes, commands, menus, titles and closing, with the
 * application object and the frame taken from the shared fixture. A test usually opens or creates
 * a document, runs a command or changes a size, and then reads the state back from the Qt widgets.
 * The properties pane is switched in two steps: the mode is set, then a show-window notification
 * is sent for the pane, and only then is its window read. Titles and tabs are read after an idle
 * refresh, and geometry after the window is exposed and has reached its size, since these settle
 * in the event loop.
 */
#include "AppFixture.h"
#include "SwfFixture.h"

#include "app/AppStrings.h"
#include "editing/ToolCommands.h"
#include "library/LibraryPreview.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"
#include "support/PaintCounter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QDockWidget>
#include <QKeySequence>
#include <QStyle>
#include <QStyleOptionDockWidget>
#include <QAbstractButton>
#include <QScrollArea>

namespace {

using MainFrame = AppFixture;

// The loops over the panes use this list, so a pane added to the frame is tested by them only once
// its id stands here.
constexpr UINT kAllPanes[] = {IDP_TOOLS,  IDP_PROPERTIES, IDP_ACTION, IDP_COMPILER_INFORMATIONS,
                              IDP_OUTPUT, IDP_SHAPE,      IDP_SCENE,  IDP_TRANSFORM,
                              IDP_LAYOUT, IDP_LIBRARY,    IDP_MOVIE_EXPLORER};

TEST_F(MainFrame, PanesStartInTheirGroupsAndPlaces)
{
    // One expected tab group: the pane used to look the group up, the panes tabbed with it, and
    // the dock area they share. An empty list means that the pane stands alone.
    struct Group
    {
        UINT front;
        std::vector<UINT> others;
        Qt::DockWidgetArea area;
    };
    const Group groups[] = {
        {IDP_PROPERTIES, {IDP_ACTION, IDP_COMPILER_INFORMATIONS, IDP_OUTPUT}, Qt::BottomDockWidgetArea},
        {IDP_SHAPE, {IDP_SCENE}, Qt::RightDockWidgetArea},
        {IDP_TRANSFORM, {IDP_LAYOUT}, Qt::RightDockWidgetArea},
        {IDP_LIBRARY, {IDP_MOVIE_EXPLORER}, Qt::RightDockWidgetArea},
        {IDP_TOOLS, {}, Qt::LeftDockWidgetArea},
    };
    for (const Group& group : groups) {
        QDockWidget* front = m_frame->GetPane(group.front);
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(m_frame->dockWidgetArea(front), group.area) << group.front;
        std::vector<UINT> tabbed;
        // A pane's object name carries its id in decimal after the first four characters. A name
        // of another form reads as 0 and fails the comparison below.
        for (QDockWidget* other : m_frame->tabifiedDockWidgets(front))
            tabbed.push_back(static_cast<UINT>(other->objectName().mid(4).toUInt()));
        // Both lists are sorted because membership of the group counts here, not the order of the
        // tabs.
        std::sort(tabbed.begin(), tabbed.end());
        std::vector<UINT> expected = group.others;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tabbed, expected) << group.front;
    }
    EXPECT_EQ(m_frame->GetPane(IDP_SHAPE)->windowTitle(), "Shape");
    EXPECT_GE(m_frame->GetPaneWindow(IDP_TOOLS)->maximumWidth(), 60);
    EXPECT_EQ(m_frame->GetPaneWindow(IDP_PROPERTIES)->minimumSize(), QSize(650, 125));
    for (UINT id : kAllPanes)
        EXPECT_TRUE(m_frame->IsPaneOpen(id)) << id;
}

TEST_F(MainFrame, PanesAreEnabledOnlyWhileAMovieFrameIsActive)
{
    // No document is open yet, so the panes must start disabled.
    EXPECT_FALSE(m_frame->ArePanesEnabled());
    EXPECT_FALSE(m_frame->GetPaneWindow(IDP_LIBRARY)->isEnabled());
    m_app->OnNewProject();
    EXPECT_TRUE(m_frame->ArePanesEnabled());
    for (UINT id : kAllPanes)
        EXPECT_TRUE(m_frame->GetPaneWindow(id)->isEnabled()) << id;
    m_app->OnCloseAll();
    EXPECT_FALSE(m_frame->ArePanesEnabled());
    EXPECT_FALSE(m_frame->GetPaneWindow(IDP_OUTPUT)->isEnabled());
    // A script file alone (not openable yet) leaves them disabled.
    CMessageBoxCapture capture;
    m_app->OpenDocumentFile(WriteFile("s.as", "trace(1);"));
    EXPECT_FALSE(m_frame->ArePanesEnabled());
}

TEST_F(MainFrame, PropertiesPaneShowsTheWindowOfItsMode)
{
    // The window shown at the start is the one of mode 1; it is kept to be compared again at the
    // end.
    QWidget* movieWindow = m_frame->GetPaneWindow(IDP_PROPERTIES);
    m_frame->SetPropertiesMode(3);
    EXPECT_EQ(SendMessage(m_frame, XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_SHOWWINDOW, IDP_PROPERTIES), TRUE);
    QWidget* frameWindow = m_frame->GetPaneWindow(IDP_PROPERTIES);
    EXPECT_NE(frameWindow, movieWindow);
    // The replaced window is hidden and not destroyed: the same pointer must come back when mode 1
    // returns.
    EXPECT_TRUE(movieWindow->isHidden());
    EXPECT_EQ(frameWindow->minimumSize(), QSize(650, 125));

    // Another notification, another pane or a mode out of range change
    // nothing; back to mode 1 the movie window returns.
    EXPECT_EQ(SendMessage(m_frame, XTPWM_DOCKINGPANE_NOTIFY, 2, IDP_PROPERTIES), 0);
    // The show notification is answered with TRUE for any pane, here one with nothing to swap,
    // while the other notification code above gives 0.
    EXPECT_EQ(SendMessage(m_frame, XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_SHOWWINDOW, IDP_OUTPUT), TRUE);
    // Mode 7 has no window, so the following notification must leave the window of mode 3 in
    // place.
    m_frame->SetPropertiesMode(7);
    m_frame->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    EXPECT_EQ(m_frame->GetPaneWindow(IDP_PROPERTIES), frameWindow);
    m_frame->SetPropertiesMode(1);
    m_frame->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    EXPECT_EQ(m_frame->GetPaneWindow(IDP_PROPERTIES), movieWindow);
}

TEST_F(MainFrame, TextPropertiesCountOnlyWithTheFocusInThem)
{
    // Qt gives a widget the keyboard focus only in an active window, so the frame is shown and
    // activated before any focus is set.
    m_frame->show();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    // No movie is open, and a disabled window could not pass the focus to a child, so the panes
    // are enabled by hand.
    m_frame->EnablePanes(true);
    m_frame->SetPropertiesMode(4);
    m_frame->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    QWidget* textWindow = m_frame->GetPaneWindow(IDP_PROPERTIES);
    // The edit field only serves as a place for the focus inside the text window, which owns it as
    // its parent.
    auto* edit = new QLineEdit(textWindow);
    edit->show();
    edit->setFocus();
    EXPECT_TRUE(m_frame->IsTextPropertiesShown());
    m_frame->GetPaneWindow(IDP_OUTPUT)->setFocusPolicy(Qt::StrongFocus);
    m_frame->GetPaneWindow(IDP_OUTPUT)->setFocus();
    EXPECT_FALSE(m_frame->IsTextPropertiesShown()) << "the focus is elsewhere";
    // The focus goes back into the text window first, so that the change of mode is what turns the
    // answer to false.
    edit->setFocus();
    m_frame->SetPropertiesMode(3);
    m_frame->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    EXPECT_FALSE(m_frame->IsTextPropertiesShown()) << "the frame properties are shown";
}

TEST_F(MainFrame, HidePanelsTwiceAndResetRestoreTheArrangement)
{
    m_frame->show();
    QAction* hide = m_frame->CommandAction(ID_HIDE_PANELS);
    m_frame->TogglePane(IDP_SCENE); // closed before hiding: stays closed
    EXPECT_FALSE(m_frame->IsPaneOpen(IDP_SCENE));

    EXPECT_TRUE(m_frame->ExecuteCommand(ID_HIDE_PANELS));
    for (UINT id : kAllPanes)
        EXPECT_FALSE(m_frame->IsPaneOpen(id)) << id;
    m_frame->UpdateCommandUI();
    // One command both hides and shows, and its text names what the next use will do.
    EXPECT_EQ(hide->text(), LoadResString(IDS_SHOW_PANELS).ToQString());

    EXPECT_TRUE(m_frame->ExecuteCommand(ID_HIDE_PANELS));
    // The comparison expects true for every pane but Scene: ten of the eleven are open again, and
    // the one closed beforehand is not.
    for (UINT id : kAllPanes)
        EXPECT_EQ(m_frame->IsPaneOpen(id), id != IDP_SCENE) << id;
    EXPECT_EQ(hide->text(), LoadResString(IDS_HIDE_PANELS).ToQString());

    // Moving panes about, then Reset Panel Locations: the start-up
    // arrangement returns, and the toolbar keeps its state and its place.
    m_frame->addDockWidget(Qt::LeftDockWidgetArea, m_frame->GetPane(IDP_LIBRARY));
    // Output was open, so this closes it. With Scene still closed, the reset has two panes to
    // reopen and the Library to move back.
    m_frame->TogglePane(IDP_OUTPUT);
    auto* toolBar = m_frame->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    m_frame->addToolBar(Qt::RightToolBarArea, toolBar);
    // The toolbar starts visible, so this hides it; the unchecked action below shows that the
    // reset did not bring it back.
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_RESET_PANEL_LOCATIONS));
    EXPECT_EQ(m_frame->dockWidgetArea(m_frame->GetPane(IDP_LIBRARY)), Qt::RightDockWidgetArea);
    for (UINT id : kAllPanes)
        EXPECT_TRUE(m_frame->IsPaneOpen(id)) << id;
    m_frame->UpdateCommandUI();
    EXPECT_FALSE(m_frame->CommandAction(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_EQ(m_frame->toolBarArea(toolBar), Qt::RightToolBarArea);
}

TEST_F(MainFrame, ShowingAPaneOpensItWithoutTakingTheFocusUnasked)
{
    m_frame->show();
    m_frame->TogglePane(IDP_OUTPUT);
    ASSERT_FALSE(m_frame->IsPaneOpen(IDP_OUTPUT));
    m_frame->ShowOutputPane(false);
    EXPECT_TRUE(m_frame->IsPaneOpen(IDP_OUTPUT));
    EXPECT_TRUE(m_frame->GetPane(IDP_OUTPUT)->isVisible()) << "in front of its group";
    EXPECT_FALSE(m_frame->GetPaneWindow(IDP_OUTPUT)->hasFocus());
    // A second call on an open pane must leave it open, unlike TogglePane, which would close it.
    m_frame->ShowOutputPane(false);
    EXPECT_TRUE(m_frame->IsPaneOpen(IDP_OUTPUT)) << "showing never closes";
}

// A pane's own window that copies.
class CCopyingPane : public QWidget, public CCmdTarget
{
public:
    // Counts the copy commands that reach this window. It accepts the focus because a test needs
    // it to be the focused pane for the command to be offered to it.
    CCopyingPane()
    {
        OnCommand(ID_EDIT_COPY, [this] { ++m_copies; });
        setFocusPolicy(Qt::StrongFocus);
    }
    int m_copies = 0;
};

TEST_F(MainFrame, PaneWindowsTakeTheirPlaceAndTheirCommands)
{
    m_frame->show();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    auto* library = new CCopyingPane;
    // The frame receives a bare pointer, and the test does not delete the window itself.
    m_frame->SetPaneWindow(IDP_LIBRARY, library);
    EXPECT_EQ(m_frame->GetPaneWindow(IDP_LIBRARY), library);
    // A window put in later takes over the state the panes have at that moment.
    EXPECT_FALSE(library->isEnabled()) << "no movie yet";
    m_frame->EnablePanes(true);
    EXPECT_TRUE(library->isEnabled());

    // With the focus in the pane, the pane takes the command first.
    library->setFocus();
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_EDIT_COPY));
    EXPECT_EQ(library->m_copies, 1);
    m_frame->GetPaneWindow(IDP_OUTPUT)->setFocusPolicy(Qt::StrongFocus);
    m_frame->GetPaneWindow(IDP_OUTPUT)->setFocus();
    // False means that no handler took the command. The count staying at 1 shows that the
    // Library's window is passed over while the focus is in another pane.
    EXPECT_FALSE(m_frame->ExecuteCommand(ID_EDIT_COPY)) << "nobody else copies yet";
    EXPECT_EQ(library->m_copies, 1);

    // A property window replaces its mode's empty one and shows with it.
    auto* text = new CCopyingPane;
    // The window is registered for mode 4 while mode 1 is showing, so it must not appear until the
    // mode is set and the notification sent.
    m_frame->SetPropertiesWindow(4, text);
    EXPECT_NE(m_frame->GetPaneWindow(IDP_PROPERTIES), text);
    m_frame->SetPropertiesMode(4);
    m_frame->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    EXPECT_EQ(m_frame->GetPaneWindow(IDP_PROPERTIES), text);
    // CCopyingPane sets no minimum size of its own, so this one comes from the frame.
    EXPECT_EQ(text->minimumSize(), QSize(650, 125));
}

TEST_F(MainFrame, TogglesCheckTheirPanes)
{
    QAction* library = m_frame->CommandAction(ID_VIEW_LIBRARY);
    ASSERT_NE(library, nullptr);
    // The check mark follows the pane's state when the command UI is updated, so it is brought up
    // to date before the first reading.
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(library->isChecked());
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_VIEW_LIBRARY));
    // No update is called in between: the mark must already be right when ExecuteCommand returns.
    EXPECT_FALSE(library->isChecked());
    EXPECT_FALSE(m_frame->IsPaneOpen(IDP_LIBRARY));
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_VIEW_LIBRARY));
    EXPECT_TRUE(m_frame->IsPaneOpen(IDP_LIBRARY));
}

TEST_F(MainFrame, MenuKeysAgreeWithTheAcceleratorTable)
{
    size_t menuCount = 0;
    const MenuEntry* menu = GetMainMenu(menuCount);
    size_t keyCount = 0;
    const AcceleratorEntry* keys = GetMainAccelerators(keyCount);
    for (size_t i = 0; i < menuCount; ++i) {
        // Only items and check items carry a command; the other kinds of entry have no key to
        // compare.
        if (menu[i].kind != MenuEntryKind::Item && menu[i].kind != MenuEntryKind::Check)
            continue;
        const QString text = QString::fromUtf8(menu[i].text);
        // The key is what follows the tab in the menu text: "Save\tCtrl+S" gives "Ctrl+S". A text
        // without a tab gives an empty string.
        const QString named = text.contains('\t') ? text.section('\t', 1) : QString();
        QString key;
        // The search does not stop at the first hit, so with several keys for one command the last
        // in the table is the one the menu must name.
        for (size_t k = 0; k < keyCount; ++k)
            if (keys[k].id == menu[i].id)
                key = QString::fromUtf8(keys[k].key);
        EXPECT_EQ(named, key) << menu[i].text;
        QAction* action = m_frame->CommandAction(menu[i].id);
        ASSERT_NE(action, nullptr) << menu[i].text;
        // The table's keys are read in Qt's portable notation, which does not depend on the
        // language or platform. An empty key gives an empty sequence, which equals the shortcut of
        // an action that has none.
        EXPECT_EQ(action->shortcut(), QKeySequence(key, QKeySequence::PortableText)) << menu[i].text;
    }
}

TEST_F(MainFrame, FileWindowAndTestCommandsAreEnabledWithAMovie)
{
    m_app->OnNewProject();
    m_frame->UpdateCommandUI();
    for (UINT id : {ID_CUSTOMIZE, ID_FILE_SAVE, ID_SAVE_ALL, ID_CLOSE_ALL, ID_NEW_PROJECT, ID_VIEW_OUTPUT, ID_OPTIONS,
                    ID_TEST_MOVIE, ID_IMPORT, ID_IMPORT_TO_STAGE, ID_IMPORT_TO_LIBRARY})
        EXPECT_TRUE(m_frame->CommandAction(id)->isEnabled()) << id;
}

TEST_F(MainFrame, CloseStoresToolbarAndLayoutAndAsksAboutChanges)
{
    m_app->OnNewProject();
    m_app->GetMovieTemplate()->GetDocuments()[0]->SetModifiedFlag();
    // Hides the toolbar, so that the stored value can be told from the visible default.
    m_frame->ExecuteCommand(ID_VIEW_TOOLBAR);
    {
        CMessageBoxCapture capture(IDCANCEL);
        // Cancel refuses the close, and the document must still be open below.
        EXPECT_FALSE(m_frame->close());
        EXPECT_EQ(capture.Texts().size(), 1u);
    }
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
    // The values are read after the cancelled close, so they are stored even when the window
    // stays. The default passed is 1, so a 0 can only come from the profile.
    EXPECT_EQ(GetProfileInt("CommandBars", "Toolbar Visible", 1), 0);
    std::vector<uint8_t> layout;
    EXPECT_TRUE(GetProfileBinary("DockingPaneLayouts", "NormalLayout", layout));
    {
        // With No the changes are dropped, and the same close now goes through.
        CMessageBoxCapture capture(IDNO);
        EXPECT_TRUE(m_frame->close());
    }
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
}

TEST_F(MainFrame, ExitAsksForEveryModifiedDocumentImportsIncluded)
{
    ASSERT_NE(m_app->OpenDocumentFile(WriteSwf(PathOf("clip.swf"), false)), nullptr);
    // Opened and left unchanged, this document must not cause a question.
    ASSERT_NE(m_app->OpenDocumentFile(WriteProject("kept.kvp")), nullptr);
    CDocument* changed = m_app->OpenDocumentFile(WriteProject("changed.kvp"));
    ASSERT_NE(changed, nullptr);
    changed->SetModifiedFlag(); // as a font substitution does
    CMessageBoxCapture capture(IDNO);
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_APP_EXIT));
    // Three documents are open and two questions come, in the order of opening: the import counts
    // as modified without a call to SetModifiedFlag. The assertion also protects the two indexed
    // reads below.
    ASSERT_EQ(capture.Texts().size(), 2u);
    EXPECT_EQ(capture.Texts()[0], FormatResString(IDS_DOC_ASK_TO_SAVE, "~clip"));
    EXPECT_EQ(capture.Texts()[1], FormatResString(IDS_DOC_ASK_TO_SAVE, "changed.kvp"));
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
}

TEST_F(MainFrame, TheTitleAndTheTabMarkAModifiedDocument)
{
    const CString path = WriteProject("marked.kvp");
    CDocument* document = m_app->OpenDocumentFile(path);
    ASSERT_NE(document, nullptr);
    auto* tabs = m_frame->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    struct Step
    {
        bool modified;
        const char* tab;
    };
    // The steps depend on their order: the first marks the document, and the second saves it,
    // which must take the mark away again.
    for (const Step step : {Step{true, "marked.kvp*"}, Step{false, "marked.kvp"}}) {
        if (step.modified)
            document->SetModifiedFlag();
        else
            ASSERT_TRUE(document->DoFileSave());
        // The window's state and the tab's text are brought up to date by the idle refresh, not by
        // the calls above.
        WaitForIdleRefresh(m_frame);
        EXPECT_EQ(m_frame->isWindowModified(), step.modified);
        EXPECT_EQ(tabs->tabText(0), QString::fromUtf8(step.tab));
    }
}

TEST_F(MainFrame, IdleRefreshLeavesAnUnchangedTabUnpainted)
{
    ASSERT_NE(m_app->OpenDocumentFile(WriteProject("still.kvp")), nullptr);
    m_frame->show();
    // A window that is not exposed gets no paint events, and the count of zero would then prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    auto* tabs = m_frame->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // This first refresh settles what opening the document left to do. The counter is installed
    // only afterwards, so those paints are not counted.
    WaitForIdleRefresh(m_frame);
    PaintCounter paints;
    tabs->installEventFilter(&paints);
    WaitForIdleRefresh(m_frame);
    EXPECT_EQ(paints.paints, 0) << "nothing changed, nothing to repaint";
}

TEST_F(MainFrame, ToolsPaneTitleShowsWholeAtItsFirstWidth)
{
    m_frame->resize(1400, 1000);
    m_frame->show();
    m_app->OnNewProject();
    QDockWidget* tools = m_frame->GetPane(IDP_TOOLS);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    // Exposure of the frame does not ensure that the dock layout has given the pane its width, so
    // that is waited for too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools->isVisible() && tools->width() > 0; }, 5000));
    // The title bar as a docked pane paints it: its full width, less its
    // buttons.
    QStyleOptionDockWidget option;
    option.initFrom(tools);
    // Only the width of the text area is compared in the end; the height is just the font's height
    // plus 8 pixels.
    option.rect = QRect(0, 0, tools->width(), tools->fontMetrics().height() + 8);
    option.title = tools->windowTitle();
    // The style takes the room of the close and float buttons off the text area according to these
    // flags, so they must match the pane's real features.
    option.closable = tools->features().testFlag(QDockWidget::DockWidgetClosable);
    option.floatable = tools->features().testFlag(QDockWidget::DockWidgetFloatable);
    option.movable = tools->features().testFlag(QDockWidget::DockWidgetMovable);
    // The style answers with the part of the title bar left for text, which must be at least as
    // wide as the title drawn in the pane's font.
    const QRect text = tools->style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, tools);
    EXPECT_GE(text.width(), tools->fontMetrics().horizontalAdvance(tools->windowTitle()))
        << "pane " << tools->width() << " px wide";
}

// On a 1366 x 768 screen the window, less its title bar, is at most 738
// pixels tall: every pane fits in it, and a pane shorter than its window
// scrolls to the rest.
TEST_F(MainFrame, WindowAndPanesFitASmallScreen)
{
    m_app->OnNewProject();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    const QSize small(1366, 738);
    m_frame->resize(small);
    // A window cannot shrink below the minimum its layout asks for. If the panes needed more room,
    // the size would never be reached, and the message tells where it stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->size() == small; }, 5000))
        << "held at " << m_frame->width() << " x " << m_frame->height();
    // These are the Tools pane and the front pane of each tab group; the panes tabbed behind them
    // are not on screen.
    for (UINT id : {IDP_TOOLS, IDP_PROPERTIES, IDP_SHAPE, IDP_TRANSFORM, IDP_LIBRARY}) {
        QDockWidget* pane = m_frame->GetPane(id);
        ASSERT_TRUE(pane->isVisible()) << id;
        // The pane's corner is mapped into the frame's coordinates, because its own position may
        // be relative to another parent.
        const QRect inFrame(pane->mapTo(m_frame, QPoint(0, 0)), pane->size());
        EXPECT_TRUE(m_frame->rect().contains(inFrame)) << "pane " << id << " outside the window";
    }
    // The last of the tools is reached by scrolling the tools pane.
    auto* tools = m_frame->GetPane(IDP_TOOLS)->findChild<QScrollArea*>();
    ASSERT_NE(tools, nullptr);
    auto* toolsPane = dynamic_cast<CGraphicsToolDlg*>(m_frame->GetPaneWindow(IDP_TOOLS));
    ASSERT_NE(toolsPane, nullptr);
    QWidget* lock = toolsPane->GetButton(LockToolButton);
    ASSERT_NE(lock, nullptr);
    tools->ensureWidgetVisible(lock);
    // Measured after the scrolling and relative to the viewport, so the button must lie wholly
    // inside the part that shows.
    const QRect lockInView(lock->mapTo(tools->viewport(), QPoint(0, 0)), lock->size());
    EXPECT_TRUE(tools->viewport()->rect().contains(lockInView));
}

// With the bottom panes made as tall as they go, the Library's Play / Back
// Color row keeps its height and "No preview available" shows whole above
// it: the preview takes what is left.
TEST_F(MainFrame, ATallerBottomDockLeavesTheLibrarysPlayRowWhole)
{
    m_app->OnNewProject();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    auto* preview = m_frame->GetPaneWindow(IDP_LIBRARY)->findChild<CLibraryPreview*>();
    ASSERT_NE(preview, nullptr);
    auto* text = preview->GetNoPreview()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    QDockWidget* properties = m_frame->GetPane(IDP_PROPERTIES);
    for (const QSize window : {QSize(1366, 738), QSize(1600, 970)}) {
        SCOPED_TRACE(testing::Message() << window.width() << "x" << window.height());
        m_frame->resize(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->size() == window; }, 5000));
        // Taken anew for each window size, after the resize, so that the wait below sees the
        // growth caused by resizeDocks.
        const int before = properties->height();
        // Asks for the whole height of the window, more than the dock can get, so the layout gives
        // it as much as the minimum sizes of the others allow.
        m_frame->resizeDocks({properties}, {window.height()}, Qt::Vertical);
        ASSERT_TRUE(QTest::qWaitFor([&] { return properties->height() > before; }, 5000)) << "the dock grew";
        // Delivers the pending layout requests at once; otherwise the geometry read below could
        // still be the one from before the dock grew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QPushButton* button : {preview->GetPlayStopButton(), preview->GetBackColorButton()})
            EXPECT_EQ(button->height(), button->sizeHint().height()) << "the row keeps its height";
        const int rowTop = preview->GetPlayStopButton()->y();
        // The bottom of a QRect is its last row inside, hence the 1: in a preview 200 pixels high
        // the row may reach 199.
        EXPECT_LE(preview->GetPlayStopButton()->geometry().bottom(), preview->height() - 1);
        const QRect view = preview->GetNoPreview()->geometry();
        EXPECT_LT(view.bottom(), rowTop);
        EXPECT_GE(text->height(), text->fontMetrics().height()) << "the text shows whole";
    }
}

// A window made larger after it was shown gives the Library the largest
// share of the right column, as the panes are arranged, and a split the
// user set is kept in proportion.
TEST_F(MainFrame, TheRightColumnKeepsItsSharesWhenTheWindowGrows)
{
    m_app->OnNewProject();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    const QSize large(1600, 1000);
    m_frame->resize(large);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->size() == large; }, 5000));
    QDockWidget* shape = m_frame->GetPane(IDP_SHAPE);
    QDockWidget* transform = m_frame->GetPane(IDP_TRANSFORM);
    QDockWidget* library = m_frame->GetPane(IDP_LIBRARY);
    // Used in the failure messages, which are built only when a check fails, so it reports the
    // heights at that moment.
    auto heights = [&] {
        return QString("shape %1, transform %2, library %3")
            .arg(shape->height())
            .arg(transform->height())
            .arg(library->height())
            .toStdString();
    };
    // Waited for, since the shares may be set after the window has its new size.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return library->height() > shape->height() && shape->height() > transform->height(); }, 5000))
        << heights();
    EXPECT_GE(library->height(), 300) << heights();

    // The user's split: a quarter each for Shape and Transform, half for
    // the Library; a shorter window keeps it.
    m_frame->resizeDocks({shape, transform, library}, {200, 200, 400}, Qt::Vertical);
    // The exact ratio would be 400 / 200 = 2; 1.8 leaves room for rounding and minimum sizes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->height() > 1.8 * shape->height(); }, 5000)) << heights();
    const QSize shorter(1600, 850);
    m_frame->resize(shorter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->size() == shorter; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The divisor is at least 1, so a pane of no height cannot cause a division by zero
            // while the layout is changing. Heights of 380 and 190 give 2.0 and pass; 300 and 200
            // give 1.5 and do not.
            const double ratio = double(library->height()) / std::max(1, shape->height());
            return ratio > 1.8 && ratio < 2.2 && std::abs(shape->height() - transform->height()) <= 2;
        },
        5000))
        << heights();
}

} // namespace
