// Steps that start-up leaves for later still happen: the font scan on the
// first request for the list, the removal of ended sessions' snapshots
// beside start-up. A program of its own, so that no earlier test has asked
// for the font list in this process.

#include "AppFixture.h"

#include "app/SingleInstance.h"
#include "model/document/HistoryFile.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/FontNameCombo.h"
#include "platform/MessageBox.h"
#include "platform/SingletonRegistry.h"
#include "support/RequireInstalled.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <memory>

namespace {

constexpr char kInstalled[] = "DejaVu Sans";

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
