// Steps that start-up leaves for later still happen: the font scan on the
// first request for the list, the Actions panel with its script editors (and
// with them the editor module and QScintilla) when its pane is first shown, the removal of ended sessions' snapshots beside
// start-up, the sound libraries only with the first sound. A program of its own, so that no earlier test has asked
// for the font list in this process.

#include "AppFixture.h"

#include "app/SingleInstance.h"
#include "editing/CommandLayer.h"
#include "model/movie/FrameModel.h"
#include "model/document/HistoryFile.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/FontNameCombo.h"
#include "platform/MessageBox.h"
#include "platform/SingletonRegistry.h"
#include "script/ASEdit.h"
#include "script/ActionContext.h"
#include "script/ActionPanel.h"
#include "support/LoadedLibrary.h"
#include "support/RequireInstalled.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <memory>

namespace {

constexpr char kInstalled[] = "DejaVu Sans";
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
