#pragma once

// The toolbar's customisation sheet: a Commands page whose commands are
// dragged onto the toolbar, and a Toolbars page that shows or hides the
// toolbar and puts its buttons back. While the sheet is open the toolbar is
// being customised: its buttons are dragged rather than pressed (moved
// along it, or taken off it by dropping them anywhere else), and the rest
// of the program takes no input, as behind any modal dialog.

#include "app/CommandBars.h"

#include <QDialog>
#include <QListWidget>

#include <cstddef>
#include <vector>

class QMimeData;
class QPushButton;
class QToolBar;

// The commands of one category, dragged out as toolbar controls.
class CCommandList : public QListWidget
{
public:
    explicit CCommandList(QWidget* parent);

protected:
    // A command dragged out stays in the list.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class CCustomizeSheet : public QDialog
{
public:
    CCustomizeSheet(CCommandBars& bars, QToolBar* toolBar, QWidget* parent);
    ~CCustomizeSheet() override;

    // Shows the sheet and returns when it is closed. The sheet blocks the
    // rest of the program itself rather than through Qt's modality, which
    // would also block the toolbar it customises.
    int Run();

    QListWidget* GetCategories() const { return m_categories; }
    QListWidget* GetCommands() const { return m_commands; }
    QListWidget* GetToolbars() const { return m_toolbars; }
    QPushButton* GetResetButton() const { return m_reset; }

    // The drops on the toolbar, at a point of the toolbar: a command from
    // the list becomes a button there, or goes into the drop-down of a menu
    // of the user's own that it is dropped on; a button of the toolbar
    // moves there. False when the drop is refused.
    bool CanDrop(const QMimeData* data, QPoint point) const;
    bool Drop(const QMimeData* data, QPoint point);
    // What dragging the toolbar's control carries.
    QMimeData* ControlMimeData(size_t index) const;
    // A control's drag has ended; one that was not dropped on the toolbar
    // leaves it.
    void ControlDragEnded(size_t index, bool droppedOnToolbar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCategory(int row);
    // The toolbar's own events while customising: drags in and out.
    bool ToolbarEvent(QWidget* widget, QEvent* event);
    // Input meant for the rest of the program.
    bool IsBlocked(QObject* watched, QEvent* event) const;
    void StartControlDrag(size_t index);

    CCommandBars& m_bars;
    QToolBar* m_toolBar;
    std::vector<CCommandCategory> m_categoryData;
    QListWidget* m_categories;
    CCommandList* m_commands;
    QListWidget* m_toolbars;
    QPushButton* m_reset;
    // A press on a toolbar button, until it becomes a drag.
    int m_pressedControl = -1;
    QPoint m_pressedAt;
    bool m_droppedOnToolbar = false;
};
