#pragma once

// The common base of the movie and script frames: files dragged onto a
// child window open as if dropped on the main window.

#include "platform/ui/Frames.h"

class CChildFrame : public CMDIChildWnd
{
public:
    CChildFrame();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
