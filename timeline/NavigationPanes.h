#pragma once

// The Scene pane (CScene) and the Movie Explorer (CMovieexplorer).
// PLACEHOLDERS until the scene navigation is built: the scene list is real,
// the explorer counts what the command layer asks of it.

#include "editing/EditingViews.h"

#include <QWidget>

class QListWidget;

class CScene : public QWidget, public CScenePaneBase
{
public:
    explicit CScene(QWidget* parent = nullptr);
    // Refills the list with the current movie's scene names.
    void Reload() override;
    QListWidget* GetList() const { return m_list; }

    int m_reloadCount = 0;

private:
    QListWidget* m_list;
};

class CMovieexplorer : public QWidget, public CMovieExplorerBase
{
public:
    explicit CMovieexplorer(QWidget* parent = nullptr);
    void Rebuild() override { ++m_rebuildCount; }
    void SaveExpandedState() override { ++m_saveCount; }
    void RestoreExpandedState() override { ++m_restoreCount; }

    int m_rebuildCount = 0;
    int m_saveCount = 0;
    int m_restoreCount = 0;
};
