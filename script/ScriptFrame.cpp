/*
 * Hosts a script's views in a child frame with the button bar above a splitter. OnCreateClient
 * rebuilds the frame's content around the first view, and the splitter calls back for further
 * views or when another view takes the first one's place. Commands and undo steps go to the view
 * GetScriptView names, looked up at the time of the command.
 */
#include "script/ScriptFrame.h"

#include "platform/ui/WinApp.h"
#include "script/ASEdit.h"
#include "script/ASView.h"
#include "script/ScriptBar.h"
#include "script/ScriptSplitter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVBoxLayout>

CScriptFrame::CScriptFrame()
{
    setAcceptDrops(true);
    auto steps = [this](unsigned count, bool undo) {
        if (CASView* view = GetScriptView())
            for (unsigned i = 0; i < count; ++i)
                undo ? view->GetEditor()->UndoEdit() : view->GetEditor()->RedoEdit();
    };
    OnCommand(ToolbarUndo, [steps] { steps(1, true); });
    OnCommand(ToolbarRedo, [steps] { steps(1, false); });
    OnUpdateCommand(ToolbarUndo, [this](CCmdUI& ui) {
        ui.Enable(GetScriptView() && GetScriptView()->GetEditor()->IsUndoAvailable());
    });
    OnUpdateCommand(ToolbarRedo, [this](CCmdUI& ui) {
        ui.Enable(GetScriptView() && GetScriptView()->GetEditor()->IsRedoAvailable());
    });
    // The id's offset gives the count: UndoStepsFirst + 2 undoes three steps.
    OnCommandRange(UndoStepsFirst, UndoStepsLast, [steps](UINT id) { steps(id - UndoStepsFirst + 1, true); });
    OnCommandRange(RedoStepsFirst, RedoStepsLast, [steps](UINT id) { steps(id - RedoStepsFirst + 1, false); });
}

void CScriptFrame::OnCreateClient()
{
    // This runs its course once: with a splitter in place, or with an active view of another type,
    // the content stays as it is.
    auto* first = dynamic_cast<CASView*>(GetActiveView());
    if (!first || m_splitter)
        return;
    // The frame gives up its present widget before the first view goes into the splitter.
    setWidget(nullptr);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new CScriptBar(client);
    m_bar->SetView(first);
    m_splitter = new CScriptSplitter(
        first,
        [this] {
            auto* view = new CASView;
            AttachView(view);
            view->Bind();
            return view;
        },
        [this](CASView* view) {
            // The view that took the first one's place serves the frame and
            // its bar.
            SetActiveView(view);
            m_bar->SetView(view);
            setFocusProxy(view);
        },
        client);
    layout->addWidget(m_bar);
    layout->addWidget(m_splitter, 1);
    setWidget(client);
    setFocusProxy(first);
}

CASView* CScriptFrame::GetScriptView() const
{
    // Until the splitter exists, the frame's active view answers.
    return m_splitter ? m_splitter->GetActiveView() : dynamic_cast<CASView*>(GetActiveView());
}

bool CScriptFrame::OnCmdMsg(UINT id, CCmdUI* ui)
{
    CView* active = GetScriptView();
    // The extra attempt is only for a split view other than the frame's active one; what it does
    // not handle goes on to the base class.
    if (active && active != GetActiveView() && active->OnCmdMsg(id, ui))
        return true;
    return CMDIChildWnd::OnCmdMsg(id, ui);
}

void CScriptFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted here.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Files dropped here open as if dropped on the main window.
void CScriptFrame::dropEvent(QDropEvent* event)
{
    const std::vector<CString> paths = DroppedFilePaths(event->mimeData());
    event->acceptProposedAction();
    if (CMDIFrameWnd* mainFrame = AfxGetMainWnd())
        mainFrame->OnDropFiles(paths);
}
