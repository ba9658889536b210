/*
 * Builds an application for each test and gives tests the files and commands to drive it. The path
 * and file helpers build on the folder SetUp makes, so they need SetUp first.
 */
#include "AppFixture.h"

#include "model/document/UntitledDoc.h"
#include "support/TestData.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

void WaitForIdleRefresh(CMDIFrameWnd* frame)
{
    auto* timer = frame->findChild<QTimer*>(QStringLiteral("IdleUpdate"));
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);
    // The spy counts from zero on each call. After ten seconds without a tick the ASSERT leaves
    // only this function, and the calling test runs on, marked as failed.
    while (ticks.count() < 2)
        ASSERT_TRUE(ticks.wait(10000));
}

QList<QAction*> OpenMenuEntries(QMenu* menu)
{
    // Emitted by hand, so a menu that fills itself on opening does so without being shown.
    emit menu->aboutToShow();
    QList<QAction*> entries;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            entries << action;
    return entries;
}

void AppFixture::SetUp()
{
    m_folder = MakeTestFolder();
    // Set before the application exists, because LoadStdProfileSettings below reads the profile.
    SetProfileFile(CString(m_folder.c_str()) + "/profile.ini");
    m_app = new CMainApp;
    m_app->LoadStdProfileSettings(4);
    m_app->CreateTemplates();
    ASSERT_TRUE(m_app->CreateMainFrame());
    m_frame = m_app->GetMainFrame();
}

void AppFixture::TearDown()
{
    // May be null when a test has already ended the program; delete then does nothing.
    delete m_app;
    SetProfileFile(CString());
}

CString AppFixture::PathOf(const char* name) const
{
    return CString(m_folder.c_str()) + "/" + name;
}

CString AppFixture::WriteProject(const char* name) const
{
    const CString path = PathOf(name);
    CUntitledDoc document;
    EXPECT_TRUE(document.OnNewDocument());
    EXPECT_TRUE(document.OnSaveDocument(path));
    return path;
}

CString AppFixture::WriteFile(const char* name, const QByteArray& bytes) const
{
    const CString path = PathOf(name);
    QFile file(path.ToQString());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

bool AppFixture::Run(UINT id)
{
    // Brings the enabled states up to date before isEnabled is asked.
    m_frame->UpdateCommandUI();
    QAction* action = m_frame->CommandAction(id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}
