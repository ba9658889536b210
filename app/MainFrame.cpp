#include "app/MainFrame.h"

#include "app/AppStrings.h"
#include "app/CommandBars.h"
#include "app/CustomizeSheet.h"
#include "app/LockKeyIndicators.h"
#include "app/MainApp.h"
#include "app/OutputPanel.h"
#include "model/text/TextPanelBridge.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/ui/RecentFileList.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"
#include "script/ActionPanel.h"
#include "script/CompilerInfPanel.h"
#include "script/ScriptFrame.h"
#include "swf/ui/PreviewDlg.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <vector>

namespace {

CMainFrame* g_mainFrame = nullptr;

constexpr const char* kLayoutsSection = "DockingPaneLayouts";
constexpr int kRecentSlots = 4;

// The help topic in the program folder.
CString HelpTopicPath()
{
    return MakeAppPath("Help/welcome.htm");
}

} // namespace

CMainFrame* GetMainFrame()
{
    return g_mainFrame;
}

CMainFrame::CMainFrame()
{
    g_mainFrame = this;
    setObjectName(QStringLiteral("Ambleway-Pendrick"));
    m_messageMap.On(XTPWM_DOCKINGPANE_NOTIFY,
                    [this](WPARAM wParam, LPARAM lParam) { return OnDockingPaneNotify(wParam, lParam); });
}

CMainFrame::~CMainFrame()
{
    SetPreviewHost({});
    SetActionPanelMaker({});
    SetCompilerInfPanelMaker({});
    SetTextPanelBridgeMaker({});
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

bool CMainFrame::Create()
{
    setWindowTitle(LoadResString(IDS_APP_TITLE).ToQString());
    m_statusText = new QLabel(this);
    statusBar()->addWidget(m_statusText, 1);
    m_lockKeys = CLockKeyIndicators::Create(statusBar());
    CreateMenus();
    CreateToolBar();
    CreatePanes();
    ArrangePanes();
    // Reset Panel Locations puts back the arrangement stored as "RunLayout"
    // when the profile holds one, else the one just built.
    std::vector<uint8_t> stored;
    m_resetLayout = GetProfileBinary(kLayoutsSection, "RunLayout", stored) && !stored.empty()
                        ? QByteArray(reinterpret_cast<const char*>(stored.data()), static_cast<int>(stored.size()))
                        : SaveLayout();
    EnablePanes(false);
    AddCommandHandlers();
    SetPreviewHost({[this] { return static_cast<QWidget*>(this); },
                    [this](const CString& text) {
                        ShowOutputPane(false);
                        if (m_outputPanel)
                            m_outputPanel->AppendText(text);
                    },
                    [this] {
                        if (m_outputPanel)
                            m_outputPanel->Clear();
                    }});
    // The placement of a frame that is not maximised: (100, 100), the
    // screen less 300 pixels each way.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        setGeometry(available.left() + 100, available.top() + 100, available.width() - 300,
                    available.height() - 300);
    }
    return true;
}

void CMainFrame::CreateMenus()
{
    menuBar()->setWindowTitle(LoadResString(IDS_MENUBAR).ToQString());
    size_t count = 0;
    const MenuEntry* entries = GetMainMenu(count);
    std::vector<QMenu*> open;
    for (size_t i = 0; i < count; ++i) {
        const MenuEntry& entry = entries[i];
        switch (entry.kind) {
        case MenuEntryKind::Popup: {
            QMenu* menu = open.empty() ? menuBar()->addMenu(QString::fromUtf8(entry.text))
                                       : open.back()->addMenu(QString::fromUtf8(entry.text));
            // Before a menu shows, its items' state is brought up to date.
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
            open.push_back(menu);
            break;
        }
        case MenuEntryKind::End: open.pop_back(); break;
        case MenuEntryKind::Separator: open.back()->addSeparator(); break;
        case MenuEntryKind::Recent: {
            QMenu* recentMenu = open.back();
            std::vector<QAction*> recentActions;
            for (int slot = 0; slot < kRecentSlots; ++slot) {
                QAction* action = recentMenu->addAction(QString());
                RegisterCommandAction(ID_FILE_MRU_FILE1 + static_cast<UINT>(slot), action);
                recentActions.push_back(action);
            }
            connect(recentMenu, &QMenu::aboutToShow, this, [recentActions] {
                const CRecentFileList* list = AfxGetApp() ? AfxGetApp()->GetRecentFileList() : nullptr;
                for (size_t slot = 0; slot < recentActions.size(); ++slot)
                    recentActions[slot]->setVisible(list && static_cast<int>(slot) < list->GetCount());
            });
            break;
        }
        case MenuEntryKind::Item:
        case MenuEntryKind::Check: {
            QAction* action = CommandAction(entry.id);
            if (!action) {
                action = new QAction(this);
                RegisterCommandAction(entry.id, action);
                // Keys work while the menus are closed.
                addAction(action);
            }
            action->setText(MenuLabel(entry.text));
            action->setCheckable(entry.kind == MenuEntryKind::Check);
            open.back()->addAction(action);
            break;
        }
        }
    }
    size_t keyCount = 0;
    const AcceleratorEntry* keys = GetMainAccelerators(keyCount);
    for (size_t i = 0; i < keyCount; ++i)
        if (QAction* action = CommandAction(keys[i].id))
            action->setShortcut(QKeySequence(QString::fromUtf8(keys[i].key), QKeySequence::PortableText));
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(LoadResString(IDS_TOOLBAR).ToQString());
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_commandBars = std::make_unique<CCommandBars>(this, m_toolBar, menuBar());
    m_commandBars->Load();
}

void CMainFrame::OnCustomize()
{
    CCustomizeSheet sheet(*m_commandBars, m_toolBar, this);
    sheet.Run();
}

bool CMainFrame::IsCustomizing() const
{
    return m_commandBars && m_commandBars->IsCustomizing();
}

void CMainFrame::AddCommandHandlers()
{
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_commandBars->SetVisible(!m_commandBars->IsVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_commandBars->IsVisible()); });
    OnCommand(ID_CUSTOMIZE, [this] { OnCustomize(); });
    OnCommand(ID_HIDE_PANELS, [this] { OnHidePanels(); });
    OnUpdateCommand(ID_HIDE_PANELS, [this](CCmdUI& ui) {
        ui.SetText(LoadResString(m_panesHidden ? IDS_SHOW_PANELS : IDS_HIDE_PANELS));
    });
    OnCommand(ID_RESET_PANEL_LOCATIONS, [this] { OnResetPanelLocations(); });
    OnCommand(ID_HELP_CONTENTS, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(HelpTopicPath().ToQString()));
    });
    OnUpdateCommand(ID_HELP_CONTENTS,
                    [](CCmdUI& ui) { ui.Enable(QFileInfo::exists(HelpTopicPath().ToQString())); });
    OnCommand(ID_APP_EXIT, [this] { close(); });
}

void CMainFrame::SetStatusText(const CString& text)
{
    m_statusText->setText(text.ToQString());
}

bool CMainFrame::OnClose()
{
    m_commandBars->Save();
    const QByteArray layout = SaveLayout();
    WriteProfileBinary(kLayoutsSection, "NormalLayout", std::vector<uint8_t>(layout.begin(), layout.end()));
    return CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDropFiles(const std::vector<CString>& paths)
{
    activateWindow();
    for (const CString& path : paths)
        AfxGetApp()->OpenDocumentFile(path);
}

void CMainFrame::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool CMainFrame::event(QEvent* event)
{
    if (m_messageMap.Dispatch(event))
        return true;
    // The dock layout gives a window's new height to its panes in equal
    // parts; the right column keeps its panes' shares instead, read before
    // the layout changes them.
    if (event->type() == QEvent::Resize && isVisible()) {
        const std::vector<int> shares = RightColumnShares();
        const bool handled = CMDIFrameWnd::event(event);
        QTimer::singleShot(0, this, [this, shares] { ShareRightColumn(shares); });
        return handled;
    }
    return CMDIFrameWnd::event(event);
}

void CMainFrame::OnMDIActivate(CMDIChildWnd* child)
{
    CMDIFrameWnd::OnMDIActivate(child);
    if (!child) {
        EnablePanes(false);
    } else if (dynamic_cast<CScriptFrame*>(child)) {
        // Only the compiler pane serves a script document.
        EnablePanes(false);
        EnableCompilerInfPanel(true);
    }
}
