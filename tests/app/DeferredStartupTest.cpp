// Steps that start-up leaves for later still happen: the font scan on the
// first request for the list, the Actions panel with its script editors (and
// with them the editor module and QScintilla) when its pane is first shown,
// the panes the first window does not show when they are first shown, the
// property panels that follow the selection when their mode first shows (the
// text panel also when the text tool first asks for its values), the
// removal of ended sessions' snapshots beside start-up, the sound libraries
// only with the first sound. A program of its own, so that no earlier test
// has asked for the font list in this process.

#include "AppFixture.h"

#include "app/SingleInstance.h"
#include "editing/CommandLayer.h"
#include "editing/PaneCommands.h"
#include "editing/SceneCommands.h"
#include "library/LibraryPane.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/SelEntry.h"
#include "model/text/TextPanelBridge.h"
#include "model/document/HistoryFile.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/ElementPanel.h"
#include "panels/FramePanel.h"
#include "panels/NumberEdit.h"
#include "panels/TextPanel.h"
#include "panels/FontNameCombo.h"
#include "platform/MessageBox.h"
#include "platform/SingletonRegistry.h"
#include "script/ASEdit.h"
#include "script/ActionContext.h"
#include "script/ActionPanel.h"
#include "script/CompilerInfPanel.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "timeline/MovieExplorer.h"
#include "timeline/ScenePane.h"
#include "resources/AppCommands.h"
#include "support/LoadedLibrary.h"
#include "support/RequireInstalled.h"
#include "support/TestData.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kInstalled[] = "DejaVu Sans";
// The panes in front of their groups when the first window shows, and those
// behind.
constexpr UINT kShownAtStart[] = {IDP_TOOLS, IDP_PROPERTIES, IDP_SHAPE, IDP_TRANSFORM, IDP_LIBRARY};
constexpr UINT kHiddenAtStart[] = {IDP_SCENE, IDP_LAYOUT, IDP_MOVIE_EXPLORER, IDP_OUTPUT, IDP_COMPILER_INFORMATIONS};
constexpr char kEditorLibrary[] = "libqscintilla2_qt6.so.15";

class DeferredStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetProfileFile(CString(MakeTestFolder().c_str()) + "/profile.ini");
        ASSERT_TRUE(m_channel.Listen());
    }
    void TearDown() override
    {
        EndProgram();
        SetProfileFile(CString());
    }

    void StartProgram()
    {
        m_app = std::make_unique<CMainApp>();
        CMessageBoxCapture capture; // the template wizard is missing here
        ASSERT_TRUE(m_app->InitInstance({}, &m_channel));
        WaitForIdleRefresh(m_app->GetMainFrame());
    }
    void EndProgram()
    {
        if (!m_app)
            return;
        m_app->ExitInstance();
        m_app.reset();
    }

    // Picks the pane's tab in its group, as the user clicks it.
    static void ClickTab(CMainFrame* frame, UINT paneId)
    {
        const QString title = frame->GetPane(paneId)->windowTitle();
        for (QTabBar* bar : frame->findChildren<QTabBar*>()) {
            for (int tab = 0; tab < bar->count(); ++tab) {
                if (bar->tabText(tab) == title) {
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                    return;
                }
            }
        }
        ADD_FAILURE() << "no tab for " << title.toStdString();
    }
    // The Window menu's item, as the user picks it.
    static void RunCommand(CMainFrame* frame, UINT id)
    {
        frame->UpdateCommandUI();
        QAction* action = frame->CommandAction(id);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // The panes' classes have no meta-object of their own for findChildren.
    template <typename Widget>
    static bool HasWidgetOf(const QWidget* frame)
    {
        const QList<QWidget*> widgets = frame->findChildren<QWidget*>();
        return std::any_of(widgets.begin(), widgets.end(),
                           [](QWidget* widget) { return dynamic_cast<Widget*>(widget) != nullptr; });
    }
    static std::vector<std::string> TopLevelRows(const QTreeWidget* tree)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return rows;
    }

    CSingleInstance m_channel{QStringLiteral("kestrava-test-%1-deferred").arg(QCoreApplication::applicationPid())};
    std::unique_ptr<CMainApp> m_app;
};

TEST_F(DeferredStartup, TheFirstFontChoiceAfterStartUpListsTheInstalledFonts)
{
    StartProgram();
    EXPECT_EQ(CSingletonRegistry::Instance().Find("CSystemFontList"), nullptr) << "scanned during start-up";

    CFontNameCombo combo;
    combo.FillFonts(QString::fromLatin1(kInstalled));
    const CSystemFontList* fonts = CSystemFontList::GetInstance();
    KESTRAVA_REQUIRE_INSTALLED(fonts && fonts->FindFont(kInstalled), "needs the DejaVu fonts (fonts-dejavu-core)");
    EXPECT_EQ(combo.currentText(), QString::fromLatin1(kInstalled));
}

TEST_F(DeferredStartup, TheActionsPanelIsMadeWithTheCurrentScriptWhenItsPaneIsFirstShown)
{
    StartProgram();
    CMainFrame* frame = m_app->GetMainFrame();
    EXPECT_EQ(FindActionPanel(), nullptr);
    EXPECT_TRUE(frame->findChildren<CASEdit*>().isEmpty()) << "a script editor made at start-up";
    EXPECT_FALSE(IsLibraryLoaded(kEditorLibrary)) << "the script editor's library loaded at start-up";
    for (const char* soundLibrary : {"libQt6Multimedia.so.6", "libmpg123.so.0", "libmp3lame.so.0"})
        EXPECT_FALSE(IsLibraryLoaded(soundLibrary)) << soundLibrary << " loaded at start-up";

    // The script changes while there is no panel to tell.
    CFrameModel* keyframe = GetActiveKeyFrame();
    ASSERT_NE(keyframe, nullptr);
    keyframe->m_actions = "stop();";
    NotifyActionContextChanged();

    frame->ShowActionPane(false);
    QElapsedTimer waited;
    waited.start();
    while (!FindActionPanel() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    CActionPanel* panel = FindActionPanel();
    ASSERT_NE(panel, nullptr) << "showing the pane made no panel";
    ASSERT_NE(panel->GetActionEditor()->GetControlWidget(), nullptr)
        << panel->GetActionEditor()->LoadError().toStdString();
    EXPECT_TRUE(IsLibraryLoaded(kEditorLibrary));
    EXPECT_EQ(panel->GetActionEditor()->GetText(), CString("stop();"));
    EXPECT_EQ(panel->GetTargetKind(), CActionPanel::KeyFrameTarget);
    EXPECT_TRUE(panel->GetActionEditor()->isEnabled());
    EXPECT_TRUE(panel->isVisible());
}

// Remembers whether a pane was built when it was first painted.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(CMainFrame* frame, UINT paneId) : m_frame(frame), m_paneId(paneId)
    {
        frame->GetPane(paneId)->installEventFilter(this);
        frame->GetShownPaneWindow(paneId)->installEventFilter(this);
    }
    bool Painted() const { return m_painted; }
    bool BuiltWhenPainted() const { return m_builtWhenPainted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            m_builtWhenPainted = m_frame->IsPaneBuilt(m_paneId);
        }
        return false;
    }

private:
    CMainFrame* m_frame;
    UINT m_paneId;
    bool m_painted = false;
    bool m_builtWhenPainted = false;
};

TEST_F(DeferredStartup, PanesBehindOthersAreBuiltWhenFirstShownWithTheMovieAsItIsThen)
{
    StartProgram();
    CMainFrame* frame = m_app->GetMainFrame();
    for (UINT id : kShownAtStart) {
        EXPECT_TRUE(frame->IsPaneBuilt(id)) << id;
        EXPECT_TRUE(frame->GetPane(id)->isVisible()) << id;
    }
    EXPECT_NE(dynamic_cast<CLibrary*>(frame->GetShownPaneWindow(IDP_LIBRARY)), nullptr);
    EXPECT_NE(dynamic_cast<CGraphicsToolDlg*>(frame->GetShownPaneWindow(IDP_TOOLS)), nullptr);
    for (UINT id : kHiddenAtStart)
        EXPECT_FALSE(frame->IsPaneBuilt(id)) << id << " built at start-up";
    EXPECT_FALSE(HasWidgetOf<CMovieexplorer>(frame));
    EXPECT_FALSE(HasWidgetOf<CScene>(frame));
    EXPECT_EQ(FindCompilerInfPanel(), nullptr);

    // Commands that refresh the explorer and the Scene pane run while
    // neither exists, and build neither.
    EXPECT_EQ(GetEditingPanes().explorer, nullptr);
    EXPECT_EQ(GetEditingPanes().scene, nullptr);
    CMovieModel* movie = GetCurrentMovie();
    ASSERT_NE(movie, nullptr);
    const std::string firstScene = movie->GetCurrentTimeline()->m_name.GetString();
    movie->NewTimeline(CTimelineModel::MovieClip, "Hero clip");
    RebuildMovieExplorer();
    ASSERT_NE(InsertScene(), nullptr);
    const std::string secondScene = movie->GetCurrentTimeline()->m_name.GetString();
    EXPECT_FALSE(frame->IsPaneBuilt(IDP_MOVIE_EXPLORER));
    EXPECT_FALSE(frame->IsPaneBuilt(IDP_SCENE));

    // Its tab shows the explorer, built from the movie, and refreshed from
    // then on.
    ClickTab(frame, IDP_MOVIE_EXPLORER);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->IsPaneBuilt(IDP_MOVIE_EXPLORER); }, 5000));
    auto* explorer = dynamic_cast<CMovieexplorer*>(frame->GetShownPaneWindow(IDP_MOVIE_EXPLORER));
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(GetEditingPanes().explorer, explorer);
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_TRUE(explorer->isEnabled());
    std::vector<std::string> rows = TopLevelRows(explorer->GetTree());
    for (const std::string& row : {secondScene, std::string("Hero clip")})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    movie->NewTimeline(CTimelineModel::Button, "Knob");
    RebuildMovieExplorer();
    rows = TopLevelRows(explorer->GetTree());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Knob"), rows.end());

    // The Window menu closes the Scene pane, which stays unbuilt, and opens
    // it again, built with both scenes.
    RunCommand(frame, ID_VIEW_SCENE);
    EXPECT_FALSE(frame->IsPaneOpen(IDP_SCENE));
    EXPECT_FALSE(frame->IsPaneBuilt(IDP_SCENE));
    RunCommand(frame, ID_VIEW_SCENE);
    EXPECT_TRUE(frame->IsPaneOpen(IDP_SCENE));
    auto* scenes = dynamic_cast<CScene*>(frame->GetShownPaneWindow(IDP_SCENE));
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(GetEditingPanes().scene, scenes);
    auto* list = scenes->findChild<QListWidget*>(QStringLiteral("SceneList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), firstScene);
    EXPECT_EQ(list->item(1)->text().toStdString(), secondScene);

    // The compiler pane comes with the first request for it.
    CCompilerInfPanel* compiler = GetCompilerInfPanel();
    ASSERT_NE(compiler, nullptr);
    EXPECT_EQ(frame->GetShownPaneWindow(IDP_COMPILER_INFORMATIONS), compiler);
}

TEST_F(DeferredStartup, APaneThatARestoredLayoutShowsIsBuiltBeforeItIsPainted)
{
    // The layout that Show Panels takes back: the explorer in front of the
    // Library.
    StartProgram();
    m_app->GetMainFrame()->ShowPane(IDP_MOVIE_EXPLORER, false);
    const QByteArray layout = m_app->GetMainFrame()->saveState();
    WriteProfileBinary("DockingPaneLayouts", "SaveCloseLayout", std::vector<uint8_t>(layout.begin(), layout.end()));
    EndProgram();

    StartProgram();
    CMainFrame* frame = m_app->GetMainFrame();
    ASSERT_FALSE(frame->IsPaneBuilt(IDP_MOVIE_EXPLORER)) << "start-up shows its own arrangement";
    GetCurrentMovie()->NewTimeline(CTimelineModel::MovieClip, "Hero clip");
    FirstPaintWatch watch(frame, IDP_MOVIE_EXPLORER);
    frame->OnHidePanels();
    frame->OnHidePanels();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Painted(); }, 5000));
    EXPECT_TRUE(watch.BuiltWhenPainted());
    auto* explorer = dynamic_cast<CMovieexplorer*>(frame->GetShownPaneWindow(IDP_MOVIE_EXPLORER));
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(explorer->isVisible());
    const std::vector<std::string> rows = TopLevelRows(explorer->GetTree());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Hero clip"), rows.end());
}

TEST_F(DeferredStartup, ThePanelsThatFollowTheSelectionAreBuiltWhenFirstNeededAndShowWhatTheyWereGiven)
{
    StartProgram();
    CMainFrame* frame = m_app->GetMainFrame();
    EXPECT_TRUE(frame->IsPropertiesWindowBuilt(PropertiesMovie));
    for (int mode : {PropertiesElement, PropertiesFrame, PropertiesText})
        EXPECT_FALSE(frame->IsPropertiesWindowBuilt(mode)) << mode << " built at start-up";
    EXPECT_FALSE(HasWidgetOf<CProperties1>(frame));
    EXPECT_FALSE(HasWidgetOf<CProperties2>(frame));
    EXPECT_FALSE(HasWidgetOf<CProperties3>(frame));
    // The focus check of the stage asks nothing of a panel that is not there.
    EXPECT_FALSE(IsTextPanelInUse());
    EXPECT_FALSE(frame->IsPropertiesWindowBuilt(PropertiesText));

    // The text tool reads the panel's values before the panel was ever
    // shown (its size field starts at 30), and what the editor shows in it
    // meanwhile is there once it shows.
    CTextAttributes attributes;
    ReadTextPanelAttributes(&attributes);
    EXPECT_EQ(attributes.fontSize, 30);
    ASSERT_TRUE(frame->IsPropertiesWindowBuilt(PropertiesText));
    auto* textPanel = dynamic_cast<CProperties3*>(GetEditingPanes().textProperties);
    ASSERT_NE(textPanel, nullptr);
    EXPECT_EQ(GetTextPanelBridge(), textPanel);
    EXPECT_FALSE(textPanel->isVisible());
    attributes.fontSize = 44;
    ShowTextAttributesInPanel(attributes);
    SetPropertiesPaneMode(PropertiesText);
    EXPECT_EQ(frame->GetShownPaneWindow(IDP_PROPERTIES), textPanel);
    EXPECT_TRUE(textPanel->isVisible());
    EXPECT_EQ(textPanel->GetEdit(CProperties3::kEditSize)->text(), "44");

    // The frame panel comes with the first selected frame, showing its tween.
    CFrameModel* keyframe = GetActiveKeyFrame();
    ASSERT_NE(keyframe, nullptr);
    keyframe->m_tweenState = 1;
    ShowFrameProperties();
    auto* framePanel = dynamic_cast<CProperties2*>(frame->GetShownPaneWindow(IDP_PROPERTIES));
    ASSERT_NE(framePanel, nullptr);
    EXPECT_EQ(GetEditingPanes().frameProperties, framePanel);
    EXPECT_TRUE(framePanel->isEnabled());
    EXPECT_TRUE(framePanel->GetTweenBox()->isChecked());

    // The element panel comes with the first selected element.
    CTimelineModel* clip = GetCurrentMovie()->NewTimeline(CTimelineModel::MovieClip, "Hero clip");
    auto placed = std::make_unique<CElementInst>();
    placed->AddRef(CElementRef::MovieClip, clip->m_id);
    CElementInst* instance = keyframe->AddElement(std::move(placed));
    instance->m_instanceName = "hero";
    CTimelineModel* timeline = GetCurrentTimeline();
    timeline->ClearSelection();
    timeline->AddSelection(std::make_unique<CSelEntry>(GetCurrentLayer()->m_id, 1, instance->m_elementId, true));
    SetActionContext(ActionContextKind::Stage);
    auto* elementPanel = dynamic_cast<CProperties1*>(frame->GetShownPaneWindow(IDP_PROPERTIES));
    ASSERT_NE(elementPanel, nullptr);
    EXPECT_EQ(GetEditingPanes().selectionProperties, elementPanel);
    EXPECT_EQ(elementPanel->GetKindText(), "Movie Clip");
    EXPECT_EQ(elementPanel->GetNameEdit()->text(), "hero");
}

TEST_F(DeferredStartup, SnapshotsOfAnEndedSessionAreGoneOnceTheProgramEnds)
{
    const QDir root = QFileInfo(CHistoryFile::GetFolder().ToQString()).dir();
    ASSERT_TRUE(root.mkpath(QStringLiteral("killed")));
    QFile snapshot(root.filePath(QStringLiteral("killed/~Movie0.kvp")));
    ASSERT_TRUE(snapshot.open(QIODevice::WriteOnly));
    snapshot.close();
    // The lock of a process long gone (its id is past any that runs).
    QFile lock(root.filePath(QStringLiteral("killed.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArrayLiteral("2147483646\nkestrava\n") + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    StartProgram();
    EndProgram();
    EXPECT_FALSE(root.exists(QStringLiteral("killed")));
    EXPECT_FALSE(root.exists(QStringLiteral("killed.lock")));
}

} // namespace
