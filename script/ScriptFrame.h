#pragma once

// The child frame of a script document. While it is active the movie panes
// are disabled (the main frame sees to that); its own commands are the
// toolbar's undo and redo, one step or several, on its editor.

#include "platform/ui/Frames.h"

class CASView;

class CScriptFrame : public CMDIChildWnd
{
public:
    enum Command : UINT
    {
        ToolbarUndo = 32884,
        ToolbarRedo = 32886,
        UndoStepsFirst = 17000,
        UndoStepsLast = 17999,
        RedoStepsFirst = 18000,
        RedoStepsLast = 18999,
    };

    CScriptFrame();

    CASView* GetScriptView() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
