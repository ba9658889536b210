// The toolbar's customisation sheet, the drops it takes, and the toolbar's
// state kept from one run to the next.

#include "AppFixture.h"

#include "app/AppStrings.h"
#include "app/CommandBars.h"
#include "app/CustomizeSheet.h"
#include "app/LockKeyIndicators.h"
#include "frame/UntitledFrame.h"
#include "model/document/HistoryFile.h"
#include "model/document/UntitledDoc.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

void PrintTo(const CToolbarControl& control, std::ostream* out)
{
    *out << EncodeToolbarControls({control}).toStdString();
}

void PrintTo(const CToolbarPlace& place, std::ostream* out)
{
    *out << "area " << place.area;
    if (place.floating)
        *out << " floating at " << place.geometry.x() << "," << place.geometry.y() << " " << place.geometry.width()
             << "x" << place.geometry.height() << (place.orientation == Qt::Vertical ? " vertical" : "");
}

namespace {

CToolbarControl Command(UINT id)
{
    return {ToolbarControlKind::Command, id, -1, {}};
}

QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : OpenMenuEntries(menu))
        texts << action->text();
    return texts;
}

class Customize : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_bars = m_frame->GetCommandBars();
        m_toolBar = m_frame->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        ASSERT_NE(m_toolBar, nullptr);
        // The drops are placed by the buttons' laid-out places, all on the
        // bar.
        m_frame->resize(2600, 800);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    }

    // The sheet open from the command, with `inside` run while it is open;
    // false when the command did not open it.
    bool WithSheetOpen(const std::function<void(CCustomizeSheet&)>& inside)
    {
        bool opened = false;
        QTimer::singleShot(0, m_frame, [&] {
            auto* sheet = m_frame->findChild<CCustomizeSheet*>(QStringLiteral("CustomizeSheet"));
            if (!sheet)
                return;
            opened = true;
            inside(*sheet);
            sheet->reject();
        });
        m_frame->UpdateCommandUI();
        return m_frame->ExecuteCommand(ID_CUSTOMIZE) && opened;
    }

    // What the commands list carries when `name` of `category` is dragged
    // (of two of that name, the one of command `id`).
    static std::unique_ptr<QMimeData> Dragged(CCustomizeSheet& sheet, const QString& category, const QString& name,
                                              UINT id = 0)
    {
        const auto categories = sheet.GetCategories()->findItems(category, Qt::MatchExactly);
        EXPECT_EQ(categories.size(), 1) << category.toStdString();
        if (categories.size() != 1)
            return nullptr;
        sheet.GetCategories()->setCurrentItem(categories.front());
        auto items = sheet.GetCommands()->findItems(name, Qt::MatchExactly);
        if (id)
            items.removeIf([id](const QListWidgetItem* item) {
                return DecodeToolbarControls(item->data(Qt::UserRole).toString()) != std::vector{Command(id)};
            });
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        if (items.size() != 1)
            return nullptr;
        const QModelIndex index = sheet.GetCommands()->indexFromItem(items.front());
        return std::unique_ptr<QMimeData>(sheet.GetCommands()->model()->mimeData({index}));
    }

    // A point on the toolbar before (or, with `after`, behind) control i.
    QPoint At(size_t i, bool after = false) const
    {
        const QRect place = m_toolBar->widgetForAction(m_bars->GetControlAction(i))->geometry();
        return after ? QPoint(place.right() - 1, place.center().y()) : QPoint(place.left() + 1, place.center().y());
    }
    QPoint On(size_t i) const
    {
        return m_toolBar->widgetForAction(m_bars->GetControlAction(i))->geometry().center();
    }
    QToolButton* Button(size_t i) const
    {
        return qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_bars->GetControlAction(i)));
    }
    size_t IndexOf(UINT id) const
    {
        const auto& controls = m_bars->GetControls();
        return static_cast<size_t>(std::find(controls.begin(), controls.end(), Command(id)) - controls.begin());
    }

    // The main frame closes, keeping its state in the profile, and the
    // program ends; then it starts again on the same profile.
    void Stop()
    {
        ASSERT_TRUE(m_frame->close());
        delete m_app;
        m_app = nullptr;
    }
    void Start()
    {
        m_app = new CMainApp;
        m_app->LoadStdProfileSettings(4);
        m_app->CreateTemplates();
        ASSERT_TRUE(m_app->CreateMainFrame());
        m_frame = m_app->GetMainFrame();
        m_bars = m_frame->GetCommandBars();
        m_toolBar = m_frame->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        ASSERT_NE(m_toolBar, nullptr);
    }
    void Restart()
    {
        ASSERT_NO_FATAL_FAILURE(Stop());
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    // Where the bar stands, as the main window has it.
    CToolbarPlace ShownPlace() const
    {
        CToolbarPlace place{m_frame->toolBarArea(m_toolBar), m_toolBar->isFloating(), {}, Qt::Horizontal};
        if (place.floating) {
            place.geometry = m_toolBar->geometry();
            place.orientation = m_toolBar->orientation();
        }
        return place;
    }

    // Drags the bar by its handle and lets it go at `drop` (screen
    // coordinates), as the user tears it off its edge.
    void DragToolbarTo(QPoint drop)
    {
        QStyleOptionToolBar option;
        option.initFrom(m_toolBar);
        option.features = QStyleOptionToolBar::Movable;
        if (m_toolBar->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        const QRect handle = m_toolBar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, m_toolBar);
        ASSERT_TRUE(handle.isValid());
        const auto send = [this](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, m_toolBar->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(m_toolBar, &event);
        };
        send(QEvent::MouseButtonPress, m_toolBar->mapToGlobal(handle.center()), Qt::LeftButton);
        send(QEvent::MouseMove, drop, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, drop, Qt::NoButton);
    }

    CCommandBars* m_bars = nullptr;
    QToolBar* m_toolBar = nullptr;
};

TEST_F(Customize, TheCommandOpensTheSheetWhileTheRestOfTheProgramWaits)
{
    m_app->OnNewProject();
    QAction* newFile = m_bars->GetControlAction(IndexOf(ID_FILE_NEW));
    QSignalSpy news(newFile, &QAction::triggered);
    auto* undoList = m_frame->findChild<QMenu*>(QStringLiteral("HistoryList%1").arg(ID_TOOLBAR_UNDO));
    ASSERT_NE(undoList, nullptr);
    ASSERT_TRUE(WithSheetOpen([&](CCustomizeSheet& sheet) {
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(m_frame->IsCustomizing());
        // The categories: the menu bar's menus, then the three of the sheet.
        QStringList categories;
        for (int row = 0; row < sheet.GetCategories()->count(); ++row)
            categories << sheet.GetCategories()->item(row)->text();
        EXPECT_EQ(categories, (QStringList{"File", "Edit", "View", "Insert", "Modify", "Control", "Tools", "Window",
                                           "Help", "All Commands", "Built-in Menus", "New Menu"}));
        sheet.GetCategories()->setCurrentRow(1);
        EXPECT_EQ(sheet.GetCommands()->item(0)->text(), "Undo");
        sheet.GetCategories()->setCurrentRow(10);
        EXPECT_EQ(sheet.GetCommands()->count(), 9);
        // Every command, the toolbar's own and the step lists included.
        sheet.GetCategories()->setCurrentRow(9);
        for (const char* name : {"Zoom In", "New", "Import", "Publish Settings...", "[UNDO]", "[REDO]"})
            EXPECT_EQ(sheet.GetCommands()->findItems(name, Qt::MatchExactly).size(), 1) << name;

        // A click on a button customises instead of running its command,
        // the window stays open, and the undo list shows its placeholder.
        QTest::mouseClick(Button(IndexOf(ID_FILE_NEW)), Qt::LeftButton);
        EXPECT_EQ(news.count(), 0);
        EXPECT_FALSE(m_frame->close());
        EXPECT_EQ(MenuTexts(undoList), QStringList{"[UNDO]"});
    }));
    EXPECT_FALSE(m_frame->IsCustomizing());
    QTest::mouseClick(Button(IndexOf(ID_FILE_NEW)), Qt::LeftButton);
    EXPECT_EQ(news.count(), 1) << "the button works again";
    EXPECT_TRUE(MenuTexts(undoList).isEmpty()) << "a fresh movie has no steps";
}

TEST_F(Customize, CommandsDraggedOntoTheToolbarBecomeButtonsMoveAndGo)
{
    CCustomizeSheet sheet(*m_bars, m_toolBar, m_frame);
    const size_t count = m_bars->GetControls().size();

    // Zoom In dropped before the first button.
    auto zoomIn = Dragged(sheet, "View", "Zoom In");
    ASSERT_TRUE(zoomIn);
    ASSERT_TRUE(sheet.Drop(zoomIn.get(), At(0)));
    ASSERT_EQ(m_bars->GetControls().size(), count + 1);
    EXPECT_EQ(m_bars->GetControls()[0], Command(ID_MOVIE_ZOOM_IN));
    EXPECT_EQ(Button(0)->text(), "Zoom In");
    // It routes its command as the menu item does.
    m_frame->UpdateCommandUI();
    EXPECT_EQ(m_bars->GetControlAction(0)->isEnabled(), m_frame->CommandAction(ID_MOVIE_ZOOM_IN)->isEnabled());

    // Moved behind the last button, then within the bar to the third place.
    std::unique_ptr<QMimeData> moved(sheet.ControlMimeData(0));
    ASSERT_TRUE(sheet.Drop(moved.get(), At(count, true)));
    sheet.ControlDragEnded(0, true);
    EXPECT_EQ(m_bars->GetControls().back(), Command(ID_MOVIE_ZOOM_IN));
    EXPECT_EQ(m_bars->GetControls().front(), Command(ID_FILE_NEW));
    moved.reset(sheet.ControlMimeData(count));
    ASSERT_TRUE(sheet.Drop(moved.get(), At(2)));
    EXPECT_EQ(IndexOf(ID_MOVIE_ZOOM_IN), 2u);
    ASSERT_EQ(m_bars->GetControls().size(), count + 1);

    // Dragged off the bar, it goes; the Undo button too, and from the list
    // it comes back as a split button with its step list.
    sheet.ControlDragEnded(2, false);
    EXPECT_EQ(m_bars->GetControls().size(), count);
    EXPECT_EQ(IndexOf(ID_MOVIE_ZOOM_IN), count);
    sheet.ControlDragEnded(IndexOf(ID_TOOLBAR_UNDO), false);
    EXPECT_EQ(m_frame->findChild<QMenu*>(QStringLiteral("HistoryList%1").arg(ID_TOOLBAR_UNDO)), nullptr);
    auto undo = Dragged(sheet, "All Commands", "Undo", ID_TOOLBAR_UNDO);
    ASSERT_TRUE(undo);
    ASSERT_TRUE(sheet.Drop(undo.get(), At(0)));
    EXPECT_EQ(Button(0)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_NE(m_frame->findChild<QMenu*>(QStringLiteral("HistoryList%1").arg(ID_TOOLBAR_UNDO)), nullptr);
}

TEST_F(Customize, TheStepListsDropOnlyIntoDropDowns)
{
    m_app->OnNewProject();
    GetActiveMovieFrame()->GetMovieDocument()->AddHistory(191);
    CCustomizeSheet sheet(*m_bars, m_toolBar, m_frame);
    const std::vector<CToolbarControl> before = m_bars->GetControls();
    auto undoList = Dragged(sheet, "All Commands", "[UNDO]");
    ASSERT_TRUE(undoList);
    EXPECT_FALSE(sheet.CanDrop(undoList.get(), At(0)));
    EXPECT_FALSE(sheet.Drop(undoList.get(), At(0)));
    EXPECT_EQ(m_bars->GetControls(), before) << "refused on the bar";

    // A menu of the user's own takes it, and commands, into its drop-down.
    auto newMenu = Dragged(sheet, "New Menu", "New Menu");
    ASSERT_TRUE(newMenu);
    ASSERT_TRUE(sheet.Drop(newMenu.get(), At(0)));
    auto saveAll = Dragged(sheet, "File", "Save All");
    ASSERT_TRUE(saveAll);
    ASSERT_TRUE(sheet.CanDrop(undoList.get(), On(0)));
    ASSERT_TRUE(sheet.Drop(undoList.get(), On(0)));
    ASSERT_TRUE(sheet.Drop(saveAll.get(), On(0)));
    ASSERT_EQ(m_bars->GetControls().size(), before.size() + 1);
    EXPECT_EQ(m_bars->GetControls()[0].items, (std::vector<UINT>{ID_UNDO_PLACEHOLDER, ID_SAVE_ALL}));
    QToolButton* button = Button(0);
    EXPECT_EQ(button->text(), "New Menu");
    QMenu* menu = m_bars->GetControlAction(0)->menu();
    ASSERT_NE(menu, nullptr);
    const QString step = GetActiveMovieFrame()->GetMovieDocument()->GetHistory().back()->GetCaption().ToQString();
    EXPECT_EQ(MenuTexts(menu), (QStringList{step, "Save All"}));

    // A built-in menu drops as a drop-down of that menu's items.
    auto edit = Dragged(sheet, "Built-in Menus", "Edit");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(sheet.Drop(edit.get(), At(0)));
    EXPECT_EQ(Button(0)->text(), "Edit");
    menu = m_bars->GetControlAction(0)->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MenuTexts(menu).contains("Cu&t"));
}

TEST_F(Customize, ARestartRestoresTheToolbarAsCustomised)
{
    std::vector<CToolbarControl> customised;
    {
        CCustomizeSheet sheet(*m_bars, m_toolBar, m_frame);
        auto zoomIn = Dragged(sheet, "View", "Zoom In");
        auto newMenu = Dragged(sheet, "New Menu", "New Menu");
        auto redoList = Dragged(sheet, "All Commands", "[REDO]");
        ASSERT_TRUE(zoomIn && newMenu && redoList);
        ASSERT_TRUE(sheet.Drop(zoomIn.get(), At(3)));
        sheet.ControlDragEnded(IndexOf(ID_APP_ABOUT), false);
        ASSERT_TRUE(sheet.Drop(newMenu.get(), At(0)));
        ASSERT_TRUE(sheet.Drop(redoList.get(), On(0)));
        ASSERT_TRUE(sheet.Drop(zoomIn.get(), On(0)));
        sheet.GetToolbars()->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(m_toolBar->isHidden());
        customised = m_bars->GetControls();
    }

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(m_bars->GetControls(), customised);
    EXPECT_TRUE(m_toolBar->isHidden());
    EXPECT_EQ(m_toolBar->actions().size(), static_cast<qsizetype>(customised.size()));
    auto* redo = m_frame->findChild<QMenu*>(QStringLiteral("NewMenu"));
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(MenuTexts(redo), QStringList{"Zoom In"}) << "no steps to redo";

    // Reset puts the first buttons back.
    CCustomizeSheet again(*m_bars, m_toolBar, m_frame);
    again.GetResetButton()->click();
    EXPECT_EQ(m_bars->GetControls(), DefaultToolbarControls());
}

TEST_F(Customize, ARestartPutsTheToolbarBackWhereTheUserLeftIt)
{
    // Docked on the left edge.
    m_frame->addToolBar(Qt::LeftToolBarArea, m_toolBar);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(ShownPlace(), (CToolbarPlace{Qt::LeftToolBarArea, false, {}, Qt::Horizontal}));
    EXPECT_EQ(m_toolBar->orientation(), Qt::Vertical);
    EXPECT_TRUE(m_toolBar->isVisibleTo(m_frame));

    // Torn off the edge and let go over the middle of the window, on the
    // screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_frame->setGeometry(screen);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    ASSERT_NO_FATAL_FAILURE(DragToolbarTo(m_frame->geometry().intersected(screen).center()));
    const CToolbarPlace floating = ShownPlace();
    ASSERT_TRUE(floating.floating) << "the drag let the bar go outside every edge";
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(ShownPlace(), floating);
    EXPECT_EQ(m_bars->GetControls(), DefaultToolbarControls());
    m_frame->setGeometry(screen);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_toolBar->isVisible(); }))
        << "a floating bar shows with its main window";

    // As one just torn off, it docks again where it is dragged to.
    ASSERT_NO_FATAL_FAILURE(DragToolbarTo(m_frame->mapToGlobal(QPoint(2, m_frame->height() / 2))));
    // The bar docks when its glide into the edge ends.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_toolBar->isFloating(); }));
    EXPECT_EQ(ShownPlace(), (CToolbarPlace{Qt::LeftToolBarArea, false, {}, Qt::Horizontal}));
}

TEST_F(Customize, AStoredPlaceThatNoScreenShowsOrNoneAtAllPutsTheToolbarAtTheTop)
{
    QRect screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens |= screen->geometry();
    const QString beyond = QStringLiteral("%1 %2 400 40").arg(screens.right() + 1000).arg(screens.top());
    const CToolbarPlace top;
    const std::vector<CToolbarControl> mine{Command(ID_FILE_NEW), {ToolbarControlKind::Separator, 0, -1, {}},
                                            Command(ID_SAVE_ALL)};
    const struct
    {
        const char* what;
        std::vector<std::pair<CString, CString>> entries;
        CToolbarPlace place;
    } cases[] = {
        // Kept before the bar's place was: the controls alone.
        {"no place", {}, top},
        {"off every screen",
         {{"Toolbar Area", "Left"},
          {"Toolbar Floating", "1"},
          {"Toolbar Floating Geometry", CString::FromQString(beyond)},
          {"Toolbar Floating Orientation", "Vertical"}},
         top},
        {"unreadable",
         {{"Toolbar Area", "Aside"}, {"Toolbar Floating", "1"}, {"Toolbar Floating Geometry", "9 9"}},
         top},
        {"right edge", {{"Toolbar Area", "Right"}, {"Toolbar Floating", "0"}},
         {Qt::RightToolBarArea, false, {}, Qt::Horizontal}},
        {"floating",
         {{"Toolbar Area", "Bottom"},
          {"Toolbar Floating", "1"},
          {"Toolbar Floating Geometry", "20 30 200 400"},
          {"Toolbar Floating Orientation", "Vertical"}},
         {Qt::BottomToolBarArea, true, {20, 30, 200, 400}, Qt::Vertical}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Stop());
        auto entries = c.entries;
        entries.emplace_back("Toolbar Controls", CString::FromQString(EncodeToolbarControls(mine)));
        ASSERT_TRUE(WriteProfileSection("CommandBars", entries));
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(ShownPlace(), c.place);
        m_frame->UpdateCommandUI();
        EXPECT_TRUE(m_frame->CommandAction(ID_VIEW_TOOLBAR)->isChecked());
        EXPECT_EQ(m_bars->GetControls(), mine);
    }
}

// What a window manager stacks a floating bar above its main window by:
// the bar's window is a tool window, transient for the main window's, it
// shows no sooner than the main window's own window (else the manager does
// not take it for the main window's), and it is raised whenever it shows.
TEST_F(Customize, AFloatingBarStandsAboveItsMainWindow)
{
    // Every show and raise of the bar, from its making on.
    class Watch : public QObject
    {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* bar = qobject_cast<QToolBar*>(watched);
            if (!bar || bar->objectName() != QLatin1String("Toolbar"))
                return false;
            const QWindow* frame = bar->parentWidget()->windowHandle();
            if (event->type() == QEvent::Show && !(frame && frame->isVisible()))
                ++shownBeforeFrame;
            if (event->type() == QEvent::ZOrderChange)
                ++raised;
            return false;
        }
        int shownBeforeFrame = 0;
        int raised = 0;
    } watch;
    qApp->installEventFilter(&watch);
    ASSERT_NO_FATAL_FAILURE(Stop());
    ASSERT_TRUE(WriteProfileSection("CommandBars", {{"Toolbar Area", "Top"},
                                                    {"Toolbar Floating", "1"},
                                                    {"Toolbar Floating Geometry", "20 30 300 40"}}));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(m_toolBar->isFloating());
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(m_frame->CommandAction(ID_VIEW_TOOLBAR)->isChecked()) << "the bar shows with the main window";
    m_frame->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_toolBar->isVisible(); }));
    EXPECT_EQ(watch.shownBeforeFrame, 0);
    EXPECT_EQ(m_toolBar->windowType(), Qt::Tool);
    ASSERT_NE(m_toolBar->windowHandle(), nullptr);
    EXPECT_EQ(m_toolBar->windowHandle()->transientParent(), m_frame->windowHandle());
    EXPECT_GE(watch.raised, 1) << "restored";

    // Window > Toolbar off and on, over a main window raised meanwhile.
    m_frame->raise();
    watch.raised = 0;
    ASSERT_TRUE(Run(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(m_toolBar->isVisible());
    ASSERT_TRUE(Run(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(m_toolBar->isVisible());
    EXPECT_EQ(m_toolBar->windowHandle()->transientParent(), m_frame->windowHandle());
    EXPECT_GE(watch.raised, 1) << "toggled";
    qApp->removeEventFilter(&watch);
}

// A floating bar, restored, dragged off its edge or shown, lies on the
// screen whole, or from the screen's left or top edge where it is larger.
TEST_F(Customize, AFloatingBarStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto onScreen = [this, &screen]() -> testing::AssertionResult {
        const QRect bar = m_toolBar->geometry();
        const auto within = [](int first, int last, int start, int end) {
            return first >= start && (last <= end || first == start);
        };
        if (within(bar.left(), bar.right(), screen.left(), screen.right())
            && within(bar.top(), bar.bottom(), screen.top(), screen.bottom()))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "at " << bar.x() << "," << bar.y() << " " << bar.width() << "x"
                                           << bar.height();
    };
    // Restored from the middle of the screen and past its bottom right.
    for (const QPoint at : {screen.center(), screen.bottomRight() - QPoint(20, 10)}) {
        ASSERT_NO_FATAL_FAILURE(Stop());
        const QString geometry = QStringLiteral("%1 %2 %3 40").arg(at.x()).arg(at.y()).arg(screen.width() / 2);
        ASSERT_TRUE(WriteProfileSection("CommandBars",
                                        {{"Toolbar Area", "Top"},
                                         {"Toolbar Floating", "1"},
                                         {"Toolbar Floating Geometry", CString::FromQString(geometry)}}));
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(m_toolBar->isFloating());
        EXPECT_TRUE(onScreen()) << "restored";
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
        EXPECT_TRUE(onScreen()) << "shown with the main window";
    }

    // Docked, then torn off and let go at the middle of the screen.
    m_frame->addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_frame->setGeometry(QGuiApplication::primaryScreen()->geometry());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    ASSERT_NO_FATAL_FAILURE(DragToolbarTo(screen.center()));
    ASSERT_TRUE(m_toolBar->isFloating());
    QTest::qWaitFor([&] { return bool(onScreen()); });
    EXPECT_TRUE(onScreen()) << "dragged";

    // Hidden, moved off the screen, and shown again.
    ASSERT_TRUE(Run(ID_VIEW_TOOLBAR));
    m_toolBar->move(screen.right() - 10, screen.top());
    ASSERT_TRUE(Run(ID_VIEW_TOOLBAR));
    QTest::qWaitFor([&] { return bool(onScreen()); });
    EXPECT_TRUE(onScreen()) << "shown";
}

TEST(ToolbarControls, StoredTextsKeepWhatTheProgramKnows)
{
    const CToolbarControl separator{ToolbarControlKind::Separator, 0, -1, {}};
    const CToolbarControl edit{ToolbarControlKind::BuiltInMenu, 0, 1, {}};
    const CToolbarControl mine{ToolbarControlKind::NewMenu, 0, -1, {ID_SAVE_ALL, ID_REDO_PLACEHOLDER}};
    struct Case
    {
        const char* stored;
        std::vector<CToolbarControl> controls;
    };
    const Case cases[] = {
        {"57600 | M1 N32988,33238", {Command(ID_FILE_NEW), separator, edit, mine}},
        {"", {}},
        // Unknown commands and menus, and text, are left out.
        {"99999 57600 M99 M-1 Mx abc", {Command(ID_FILE_NEW)}},
        {"N1,32988", {{ToolbarControlKind::NewMenu, 0, -1, {ID_SAVE_ALL}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeToolbarControls(QString::fromUtf8(c.stored)), c.controls) << c.stored;
    const std::vector<CToolbarControl> defaults = DefaultToolbarControls();
    EXPECT_EQ(DecodeToolbarControls(EncodeToolbarControls(defaults)), defaults);
}

TEST_F(Customize, NoLockIndicatorsWhereThePlatformTellsNoLockState)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "runs on the offscreen platform";
    EXPECT_EQ(m_frame->GetLockKeyIndicators(), nullptr);
    EXPECT_EQ(m_frame->statusBar()->findChild<QLabel*>(QStringLiteral("Caps Lock")), nullptr);
}

} // namespace
