#pragma once

// The Library pane's tree list (CLibraryTreeList): the rows of open folders,
// with folders that open and close (mouse, Enter and the keypad's +, - and *)
// and remember their state in the movie, and rows dragged into a folder, to
// the top level or onto the stage. What a drop or a key does is the pane's.

#include "editing/LibraryTreeCommands.h"

#include <QTreeView>

#include <functional>

class CLibraryTreeModel;

class CLibraryTreeList : public QTreeView
{
public:
    explicit CLibraryTreeList(CLibraryTreeModel* model, QWidget* parent);

    // Called with the global point where selected rows were dropped.
    std::function<void(QPoint)> m_onDrop;
    // Called when a folder opened or closed by the user.
    std::function<void(CLibraryItemKey, bool closed)> m_onFolderToggled;
    // The Delete key on a folder row.
    std::function<void(CLibraryItemKey)> m_onDeleteFolder;

    // The view opens the folders that the rows say are open.
    void ShowFolderStates();
    bool IsDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CLibraryTreeModel* m_model;
    QPoint m_pressPoint;
    bool m_pressedOnRow = false;
    bool m_dragging = false;
    // While the view shows the stored states, it reports no toggles.
    bool m_showingStates = false;
};
