#include "platform/ui/Frames.h"

#include "platform/Document.h"
#include "platform/ui/DialogActivation.h"
#include "platform/ui/FieldCommandKeys.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

namespace {

// How often the actions' state is refreshed while the program is idle.
constexpr int kIdleUpdateMs = 200;

// A document's title with the place where a window shows that it was
// modified ("*"); a "[*]" of the title itself stays as it is.
QString ModifiableTitle(const CString& title)
{
    return title.ToQString().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) + QStringLiteral("[*]");
}

} // namespace

CMDIChildWnd::CMDIChildWnd()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd()
{
    if (m_document && GetActiveDocument() == ::GetActiveDocument())
        SetActiveDocument(nullptr);
}

void CMDIChildWnd::Attach(CDocument* document, CView* view, CMultiDocTemplate* docTemplate)
{
    m_document = document;
    m_view = view;
    m_docTemplate = docTemplate;
    view->m_document = document;
    setWidget(view);
    OnCreateClient();
    OnUpdateFrameTitle();
}

void CMDIChildWnd::ActivateFrame()
{
    if (QMdiArea* area = mdiArea()) {
        area->setActiveSubWindow(this);
        if (auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(area->window()))
            mainFrame->SyncActiveChild();
    } else
        show();
}

void CMDIChildWnd::OnUpdateFrameTitle()
{
    if (!m_document)
        return;
    const QString title = ModifiableTitle(m_document->GetTitle());
    if (windowTitle() != title)
        setWindowTitle(title);
    // Set only on a change: the MDI area repaints the tab at every setting,
    // and the idle refresh comes five times a second.
    if (isWindowModified() != m_document->IsModified())
        setWindowModified(m_document->IsModified());
}

bool CMDIChildWnd::OnCmdMsg(UINT id, CCmdUI* ui)
{
    if (m_view && m_view->OnCmdMsg(id, ui))
        return true;
    if (CCmdTarget::OnCmdMsg(id, ui))
        return true;
    if (m_document) {
        if (auto* target = dynamic_cast<CCmdTarget*>(m_document); target && target->OnCmdMsg(id, ui))
            return true;
        if (m_docTemplate && m_docTemplate->OnDocumentCommand(m_document, id, ui))
            return true;
    }
    return false;
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    if (m_closingWithDocument || !m_document || !m_docTemplate) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!m_document->SaveModified()) {
        event->ignore();
        return;
    }
    // This frame is closing already: the document must not close it again.
    m_closingWithDocument = true;
    m_docTemplate->CloseDocument(m_document);
    QMdiSubWindow::closeEvent(event);
}

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), m_idleTimer(new QTimer(this))
{
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    m_mdiArea->setTabsClosable(true);
    m_mdiArea->setTabsMovable(true);
    m_mdiArea->setDocumentMode(true);
    setCentralWidget(m_mdiArea);
    setAcceptDrops(true);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { SyncActiveChild(); });
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        SyncActiveChild();
        UpdateCommandUI();
        UpdateFrameTitle();
    });
    // Named, so that tests can wait for a refresh.
    m_idleTimer->setObjectName(QStringLiteral("IdleUpdate"));
    m_idleTimer->start(kIdleUpdateMs);
    new CDialogActivation(this);
    new CFieldCommandKeys(this);
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The children go first, while the frame they report to still exists.
    disconnect(m_mdiArea, nullptr, this, nullptr);
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    m_mdiArea->addSubWindow(child);
    child->showMaximized();
    m_mdiArea->setActiveSubWindow(child);
    SyncActiveChild();
}

void CMDIFrameWnd::SyncActiveChild()
{
    QMdiSubWindow* current = CurrentSubWindow();
    if (current == m_lastActive && current)
        return;
    m_lastActive = current;
    OnMDIActivate(dynamic_cast<CMDIChildWnd*>(current));
}

QMdiSubWindow* CMDIFrameWnd::CurrentSubWindow() const
{
    if (QMdiSubWindow* current = m_mdiArea->currentSubWindow())
        return current;
    // The area forgets its active child when the window is shown or
    // activated while no child has the focus (a document opened before the
    // window first shows, or handed over into it): the child last made
    // current stays current, and else the one most recently active.
    QMdiSubWindow* latest = nullptr;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (window->isHidden())
            continue;
        if (window == m_lastActive)
            return window;
        latest = window;
    }
    return latest;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    return dynamic_cast<CMDIChildWnd*>(CurrentSubWindow());
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const
{
    std::vector<CMDIChildWnd*> children;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* child = dynamic_cast<CMDIChildWnd*>(window))
            children.push_back(child);
    return children;
}

QAction* CMDIFrameWnd::CommandAction(UINT id) const
{
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMDIFrameWnd::RegisterCommandAction(UINT id, QAction* action)
{
    m_actions.emplace(id, action);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
}

void CMDIFrameWnd::UnregisterCommandAction(QAction* action)
{
    std::erase_if(m_actions, [action](const auto& entry) { return entry.second == action; });
    disconnect(action, &QAction::triggered, this, nullptr);
}

bool CMDIFrameWnd::ExecuteCommand(UINT id)
{
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui) || !ui.m_enabled)
        return false;
    OnCmdMsg(id, nullptr);
    UpdateCommandUI();
    return true;
}

void CMDIFrameWnd::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions) {
        CCmdUI ui(id);
        const bool handled = OnCmdMsg(id, &ui);
        action->setEnabled(handled && ui.m_enabled);
        if (action->isCheckable())
            action->setChecked(ui.m_checked);
        if (ui.m_hasText)
            action->setText(ui.m_text.ToQString());
    }
}

bool CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI* ui)
{
    if (RouteToPanes(id, ui))
        return true;
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, ui))
        return true;
    if (CCmdTarget::OnCmdMsg(id, ui))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, ui);
}

bool CMDIFrameWnd::RouteToPanes(UINT, CCmdUI*)
{
    return false;
}

void CMDIFrameWnd::OnMDIActivate(CMDIChildWnd* child)
{
    SetActiveDocument(child ? child->GetActiveDocument() : nullptr);
    if (child)
        child->OnChildActivate();
    UpdateFrameTitle();
    UpdateCommandUI();
}

void CMDIFrameWnd::UpdateFrameTitle()
{
    // Every tab follows its document, also one renamed while another tab
    // was in front.
    for (CMDIChildWnd* child : GetChildren())
        child->OnUpdateFrameTitle();
    const QString application = QApplication::applicationName();
    CMDIChildWnd* child = MDIGetActive();
    const CDocument* document = child ? child->GetActiveDocument() : nullptr;
    const QString title =
        document ? ModifiableTitle(document->GetTitle()) + QStringLiteral(" - ") + application : application;
    if (windowTitle() != title)
        setWindowTitle(title);
    const bool modified = document && document->IsModified();
    if (isWindowModified() != modified)
        setWindowModified(modified);
}

void CMDIFrameWnd::OnDropFiles(const std::vector<CString>& paths)
{
    activateWindow();
    CWinApp* app = AfxGetApp();
    for (const CString& path : paths)
        if (app)
            app->OpenDocumentFile(path);
}

bool CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return true;
    if (!app->SaveAllModified())
        return false;
    app->CloseAllDocuments();
    return true;
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    if (OnClose())
        event->accept();
    else
        event->ignore();
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event)
{
    const std::vector<CString> paths = DroppedFilePaths(event->mimeData());
    event->acceptProposedAction();
    OnDropFiles(paths);
}

std::vector<CString> DroppedFilePaths(const QMimeData* data)
{
    std::vector<CString> paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(CString::FromQString(url.toLocalFile()));
    return paths;
}
