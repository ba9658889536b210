#pragma once

// The Scene pane (CScene): the scenes of the active movie frame's movies
// bar, in the movie's order, with Add and Remove and a context menu to
// insert, remove, duplicate and rename scenes; dragging an entry moves the
// scene. Each entry's data is the bar's command id of its scene, and every
// operation acts on the entry the user chose through the scene commands.

#include "editing/EditingViews.h"
#include "panels/Mylistbox.h"

#include <QWidget>

class CMoviesBar;
class QMenu;
class QToolButton;

class CScene : public QWidget, public CScenePaneBase
{
public:
    explicit CScene(QWidget* parent = nullptr);

    // Refills the list from the active movie frame's bar, which reloads its
    // menu from the movie first.
    void Reload() override;

    // The commands on an entry act on the row given, by default on the
    // selected entry: the context menu's on the entry it was opened on,
    // which need not be the current scene.
    static constexpr int SelectedRow = -1;

    void OnAddScene();
    // A new scene before the entry.
    void OnInsertScene(int row = SelectedRow);
    void OnRemoveScene(int row = SelectedRow);
    void OnDuplicateScene(int row = SelectedRow);
    void OnRenameScene(int row = SelectedRow);
    // The list's entry of the bar's command id was dragged to the row: the
    // scene moves there.
    void OnSceneItemMoved(int commandId, int dropIndex);

    // The menu the right button opens on an entry of the list.
    QMenu* CreateContextMenu(int row = SelectedRow);

    CMylistbox* GetList() const { return m_list; }
    QToolButton* GetAddButton() const { return m_add; }
    QToolButton* GetRemoveButton() const { return m_remove; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The row itself, or the selected entry's for SelectedRow; -1 when
    // there is no such entry.
    int EntryRow(int row) const;
    // The scene of the entry; 0 when none.
    int SceneOfRow(int row) const;
    void OnSelChangeSceneList();
    void UpdateRemoveButton();
    static CMoviesBar* ActiveBar();

    CMylistbox* m_list;
    QToolButton* m_add;
    QToolButton* m_remove;
    bool m_filling = false;
};
