#pragma once

// The child frame of a script document: the script bar above the views of
// the document, which the user splits into up to four. While it is active
// the movie panes are disabled (the main frame sees to that); its own
// commands are the toolbar's undo and redo, one step or several, on its
// active view's editor. The bar serves the first view.

#include "platform/ui/Frames.h"

class CASView;
class CScriptBar;
class CScriptSplitter;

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

    // The view that has the focus, else the one that had it last.
    CASView* GetScriptView() const;
    CScriptBar* GetBar() const { return m_bar; }
    CScriptSplitter* GetSplitter() const { return m_splitter; }

    // The bar and the splitter around the template's view.
    void OnCreateClient() override;
    // The active view first, then the frame's first view and the rest.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CScriptBar* m_bar = nullptr;
    CScriptSplitter* m_splitter = nullptr;
};
