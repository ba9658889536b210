/*
 * Takes drags that carry URLs and passes the paths from the drop to the main window's own drop
 * handler, when there is one.
 */
#include "frame/ChildFrame.h"

#include "platform/ui/WinApp.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

CChildFrame::CChildFrame()
{
    // Without this Qt delivers neither event below.
    setAcceptDrops(true);
}

void CChildFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CChildFrame::dropEvent(QDropEvent* event)
{
    const std::vector<CString> paths = DroppedFilePaths(event->mimeData());
    event->acceptProposedAction();
    if (CMDIFrameWnd* mainFrame = AfxGetMainWnd())
        mainFrame->OnDropFiles(paths);
}
