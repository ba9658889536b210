#pragma once

// An application with its templates and main frame, on a profile of its own.

#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "platform/Profile.h"
#include "platform/String.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <string>

class CMDIFrameWnd;
class QAction;
class QMenu;

// Waits for two refreshes of the frame's idle update: what they make of the
// window is what the user sees.
void WaitForIdleRefresh(CMDIFrameWnd* frame);
// The entries a drop-down shows when it opens.
QList<QAction*> OpenMenuEntries(QMenu* menu);

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A saved movie project at folder/name.
    CString WriteProject(const char* name) const;
    // A file of the given bytes at folder/name.
    CString WriteFile(const char* name, const QByteArray& bytes) const;
    CString PathOf(const char* name) const;
    // The menu item or toolbar button as the user picks it; false, without
    // running it, when it is missing or its update rule disables it.
    bool Run(UINT id);

    std::string m_folder;
    CMainApp* m_app = nullptr;
    CMainFrame* m_frame = nullptr;
};
