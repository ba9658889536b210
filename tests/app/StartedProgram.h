#pragma once

// The program started as main starts it, on a profile and a hand-over
// channel of its own, with a check that a document is the one in front.

#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "platform/Document.h"
#include "platform/Profile.h"
#include "platform/ui/Frames.h"
#include "resources/AppCommands.h"
#include "support/TestData.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

class StartedProgram : public AppFixture
{
protected:
    void SetUp() override
    {
        m_folder = MakeTestFolder();
        SetProfileFile(CString(m_folder.c_str()) + "/profile.ini");
        m_channelName = QStringLiteral("kestrava-test-%1-started").arg(QCoreApplication::applicationPid());
        m_channel = std::make_unique<CSingleInstance>(m_channelName);
        ASSERT_TRUE(m_channel->Listen());
        m_app = new CMainApp;
    }
    void TearDown() override
    {
        m_app->ExitInstance();
        AppFixture::TearDown();
        m_channel.reset();
    }

    // The document is the active one: the frame, the window title, its tab
    // and the document commands say so.
    void ExpectInFront(const CDocument* document, const QString& title) const
    {
        ASSERT_NE(document, nullptr);
        CMainFrame* frame = m_app->GetMainFrame();
        ASSERT_NE(frame->MDIGetActive(), nullptr) << "no active child";
        EXPECT_EQ(frame->MDIGetActive()->GetActiveDocument(), document);
        EXPECT_EQ(GetActiveDocument(), document);
        EXPECT_TRUE(frame->windowTitle().startsWith(title + QStringLiteral("[*] - ")))
            << frame->windowTitle().toStdString();
        auto* tabs = frame->GetMdiArea()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        EXPECT_TRUE(tabTexts.contains(title) || tabTexts.contains(title + QLatin1Char('*')))
            << tabTexts.join(QLatin1Char('|')).toStdString();
        for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_TEST_MOVIE, ID_PUBLISH_SETTINGS, ID_OPTIONS})
            EXPECT_TRUE(frame->CommandAction(id)->isEnabled()) << "command " << id;
    }

    QString m_channelName;
    std::unique_ptr<CSingleInstance> m_channel;
};
