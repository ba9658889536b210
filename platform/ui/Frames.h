#pragma once

// The windows of the document/view framework: a view shows a document, an
// MDI child frame holds one view of one document, and the MDI main frame
// hosts the child frames as tabs, routes commands and keeps the actions'
// state up to date.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/ui/CmdTarget.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

class CDocument;
class CMultiDocTemplate;
class QAction;
class QMdiArea;
class QMimeData;
class QTimer;

class KESTRAVA_EXPORT CView : public QWidget, public CCmdTarget
{
public:
    explicit CView(QWidget* parent = nullptr) : QWidget(parent) {}
    CDocument* GetDocument() const { return m_document; }

private:
    friend class CMDIChildWnd;
    friend class CMultiDocTemplate;
    CDocument* m_document = nullptr;
};

class KESTRAVA_EXPORT CMDIChildWnd : public QMdiSubWindow, public CCmdTarget
{
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Puts the view into the frame and ties both to the document.
    void Attach(CDocument* document, CView* view, CMultiDocTemplate* docTemplate);
    CDocument* GetActiveDocument() const { return m_document; }
    CView* GetActiveView() const { return m_view; }
    CMultiDocTemplate* GetDocTemplate() const { return m_docTemplate; }

    // Makes this the active child of its main frame.
    void ActivateFrame();
    // Called when the frame becomes the active child.
    virtual void OnChildActivate() {}
    // Called once the view is attached: a frame that lays out more than its
    // one view builds its client area around it here.
    virtual void OnCreateClient() {}
    // The frame's caption follows the document's title.
    void OnUpdateFrameTitle();

    // The view first, then the frame, then the document.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ties another view of the frame (a split pane) to the frame's document.
    void AttachView(CView* view) { view->m_document = m_document; }
    // Another view of the frame, attached to its document, becomes its view
    // (the one before is about to go).
    void SetActiveView(CView* view) { m_view = view; }

private:
    friend class CMultiDocTemplate;
    CDocument* m_document = nullptr;
    CView* m_view = nullptr;
    CMultiDocTemplate* m_docTemplate = nullptr;
    // Set while the document closes its frames: no second save prompt.
    bool m_closingWithDocument = false;
};

class KESTRAVA_EXPORT CMDIFrameWnd : public QMainWindow, public CCmdTarget
{
public:
    explicit CMDIFrameWnd(QWidget* parent = nullptr);
    ~CMDIFrameWnd() override;

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    void AddChild(CMDIChildWnd* child);
    // The current child frame, also while the main window is not active.
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildren() const;

    // The actions that carry a command id (a menu item and a toolbar
    // button may share one): triggering one routes the command; the update
    // walk enables, checks and relabels them. CommandAction gives the first.
    QAction* CommandAction(UINT id) const;
    void RegisterCommandAction(UINT id, QAction* action);
    // Before an action goes: its command no longer reaches it.
    void UnregisterCommandAction(QAction* action);
    // Routes a command; false when no target handles it or it is disabled.
    bool ExecuteCommand(UINT id);
    // Asks every command's update handlers for its state.
    void UpdateCommandUI();
    // Reports a change of the current child, also while the main window is
    // hidden or inactive (when the area itself stays silent).
    void SyncActiveChild();

    // Offered first: the window that has the focus among the frame's own
    // panes; then the active child, this frame and the application.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    // Each dropped local file in drop order.
    virtual void OnDropFiles(const std::vector<CString>& paths);
    // Asks to save the documents and closes them; false when the user
    // cancelled.
    virtual bool OnClose();

protected:
    // A window of the frame's own (a pane) that may handle the command.
    virtual bool RouteToPanes(UINT id, CCmdUI* ui);
    virtual void OnMDIActivate(CMDIChildWnd* child);
    void UpdateFrameTitle();

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The area's current child; while the area has none (see the .cpp),
    // the child that the frame last reported current.
    QMdiSubWindow* CurrentSubWindow() const;

    QMdiArea* m_mdiArea;
    QTimer* m_idleTimer;
    std::multimap<UINT, QAction*> m_actions;
    QPointer<QMdiSubWindow> m_lastActive;
};

// The local files of a drop, in drop order, with their whole paths.
KESTRAVA_EXPORT std::vector<CString> DroppedFilePaths(const QMimeData* data);
