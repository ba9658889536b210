#include "script/ScriptFrame.h"

#include "script/ASEdit.h"
#include "script/ASView.h"
#include "platform/ui/WinApp.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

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
    OnCommandRange(UndoStepsFirst, UndoStepsLast, [steps](UINT id) { steps(id - UndoStepsFirst + 1, true); });
    OnCommandRange(RedoStepsFirst, RedoStepsLast, [steps](UINT id) { steps(id - RedoStepsFirst + 1, false); });
}

CASView* CScriptFrame::GetScriptView() const
{
    return dynamic_cast<CASView*>(GetActiveView());
}

void CScriptFrame::dragEnterEvent(QDragEnterEvent* event)
{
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
