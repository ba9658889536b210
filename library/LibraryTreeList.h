#pragma once

// The Library pane's tree list (CLibraryTreeList): the rows of open folders,
// with folders that open and close (mouse, Enter and the keypad's +, - and *)
// and remember their state in the movie, a current column that the Left and
// Right keys move, and rows dragged into a folder, to the top level or onto
// the stage. While a drag lasts, a picture of the dragged rows follows the
// mouse, the list scrolls when the mouse rests near its top or bottom edge,
// and a closed folder opens when the mouse rests on it. What a drop or a key
// does is the pane's.

#include "editing/LibraryTreeCommands.h"

#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

class CLibraryTreeModel;
class QLabel;

class CLibraryTreeList : public QTreeView
{
public:
    explicit CLibraryTreeList(CLibraryTreeModel* model, QWidget* parent);
    ~CLibraryTreeList() override;

    // Called with the global point where selected rows were dropped.
    std::function<void(QPoint)> m_onDrop;
    // Called when a folder opened or closed by the user.
    std::function<void(CLibraryItemKey, bool closed)> m_onFolderToggled;
    // The Delete key on a folder row.
    std::function<void(CLibraryItemKey)> m_onDeleteFolder;

    // The view opens the folders that the rows say are open.
    void ShowFolderStates();
    bool IsDragging() const { return m_dragging; }
    // The picture that follows the mouse while dragging; null otherwise.
    QLabel* GetDragImage() const { return m_dragImage.get(); }
    // How long the mouse rests before the list scrolls or a folder opens.
    static constexpr int kDragHoverMs = 300;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StartDrag();
    void EndDrag();
    // Scrolls by a line near an edge, else opens the closed folder under the
    // mouse, when the mouse rested there since the last move.
    void OnDragHover();
    // Whether resting at the viewport point does something.
    bool IsHoverPoint(QPoint point) const;
    // The icons of the selected rows at their places relative to each other.
    QPixmap CreateDragImage() const;

    CLibraryTreeModel* m_model;
    QPoint m_pressPoint;
    bool m_pressedOnRow = false;
    bool m_dragging = false;
    QPoint m_dragPoint;
    QTimer m_hoverTimer;
    std::unique_ptr<QLabel> m_dragImage;
    // While the view shows the stored states, it reports no toggles.
    bool m_showingStates = false;
};
