/*
 * Mirrors the active bar's scene items in a list and turns the user's actions on entries into
 * scene commands. Reload pulls the items from the bar; an action goes the other way, from row to
 * command id to scene id. With no active bar the list is empty and the commands do nothing.
 * m_filling tells the pane's own changes to the list from the user's.
 */
#include "timeline/ScenePane.h"

#include "editing/CommandLayer.h"
#include "editing/SceneCommands.h"
#include "library/RenameDlg.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "panels/Mylistbox.h"
#include "platform/ui/StandardIcons.h"
#include "timeline/MoviesBar.h"
#include "timeline/NavigationStrings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

CScene::CScene(QWidget* parent)
    : QWidget(parent), m_list(new CMylistbox(this)), m_add(new QToolButton(this)), m_remove(new QToolButton(this))
{
    m_list->setObjectName(QStringLiteral("SceneList"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_add->setIcon(StandardIcon(style(), QStyle::SP_FileDialogNewFolder));
    m_add->setToolTip(LoadResString(IDS_SCENE_ADD_TIP).ToQString());
    m_remove->setIcon(StandardIcon(style(), QStyle::SP_TrashIcon));
    m_remove->setToolTip(LoadResString(IDS_SCENE_REMOVE_TIP).ToQString());
    // The list is empty until the first Reload, which sets the button by the number of scenes.
    m_remove->setEnabled(false);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(LoadResString(IDS_SCENE_LABEL).ToQString(), this);
    // The label's shortcut letter moves the focus to its buddy, the list.
    label->setBuddy(m_list);
    top->addWidget(label);
    top->addStretch(1);
    top->addWidget(m_add);
    top->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_list);
    connect(m_add, &QToolButton::clicked, this, [this] { OnAddScene(); });
    // The lambda drops the bool that clicked sends; passed on, it would convert to a row number.
    // The default row, the selected entry, is used instead.
    connect(m_remove, &QToolButton::clicked, this, [this] { OnRemoveScene(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelChangeSceneList(); });
    // Queued: the list puts the entry at its new row first, and the move's
    // reload then finds the rows already in the movie's order.
    connect(m_list, &CMylistbox::sceneItemMoved, this,
            [this](UINT commandId, int dropIndex) { OnSceneItemMoved(static_cast<int>(commandId), dropIndex); },
            Qt::QueuedConnection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnRenameScene(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QListWidgetItem* item = m_list->itemAt(at);
        if (!item)
            return;
        // Deleted when the handler ends; with the pane as its parent alone, a menu would pile up
        // for each right click.
        std::unique_ptr<QMenu> menu(CreateContextMenu(m_list->row(item)));
        menu->exec(m_list->viewport()->mapToGlobal(at));
    });
}

CMoviesBar* CScene::ActiveBar()
{
    // Null when no bar is active or the active one is not a CMoviesBar, so callers test it.
    return dynamic_cast<CMoviesBar*>(GetActiveMoviesBar());
}

void CScene::Reload()
{
    // Static, so the reference below can bind to an empty list that outlives the statement.
    static const std::vector<CMoviesBar::CSceneItem> none;
    CMoviesBar* bar = ActiveBar();
    if (bar && GetCurrentMovie())
        bar->LoadSceneItems();
    const std::vector<CMoviesBar::CSceneItem>& scenes = bar && GetCurrentMovie() ? bar->GetSceneItems() : none;
    // Clearing, filling and setCurrentRow all emit currentRowChanged; the flag keeps
    // OnSelChangeSceneList from taking them for a choice and switching scenes.
    m_filling = true;
    // Rows that already show the scenes stay: a reload runs inside the
    // list's own selection change.
    bool same = m_list->count() == static_cast<int>(scenes.size());
    // Both id and name are compared in order, so a rename or a move rebuilds the list as well as
    // an added scene does.
    for (int row = 0; same && row < m_list->count(); ++row)
        same = static_cast<int>(m_list->GetItemData(row)) == scenes[static_cast<size_t>(row)].commandId &&
               m_list->item(row)->text() == scenes[static_cast<size_t>(row)].name.ToQString();
    if (!same) {
        m_list->setUpdatesEnabled(false);
        m_list->clear();
        for (const CMoviesBar::CSceneItem& scene : scenes)
            m_list->InsertString(-1, scene.name.ToQString(), static_cast<UINT>(scene.commandId));
        m_list->setUpdatesEnabled(true);
    }
    // Done even when the rows stayed, since the current scene may have changed by itself.
    for (int row = 0; bar && row < m_list->count(); ++row)
        if (static_cast<int>(m_list->GetItemData(row)) == bar->GetCurrentSceneCommand())
            m_list->setCurrentRow(row);
    m_filling = false;
    UpdateRemoveButton();
}

int CScene::EntryRow(int row) const
{
    // In a list of three, rows 0 to 2 pass and 3 gives -1. SelectedRow with nothing selected also
    // gives -1, as currentRow returns that.
    if (row == SelectedRow)
        row = m_list->currentRow();
    return row >= 0 && row < m_list->count() ? row : -1;
}

int CScene::SceneOfRow(int row) const
{
    row = EntryRow(row);
    const CMoviesBar* bar = ActiveBar();
    // The 0 for a missing row, bar or scene is what the callers test before they run a command.
    return row >= 0 && bar ? bar->GetSceneId(static_cast<int>(m_list->GetItemData(row))) : 0;
}

void CScene::UpdateRemoveButton()
{
    // The last scene cannot be removed, so one entry is not enough.
    m_remove->setEnabled(isEnabled() && m_list->count() > 1);
}

void CScene::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The button's state is set explicitly and depends on the pane's, so it is worked out anew
    // when the pane is enabled or disabled.
    if (event->type() == QEvent::EnabledChange)
        UpdateRemoveButton();
}

void CScene::OnAddScene()
{
    if (CMoviesBar* bar = ActiveBar())
        bar->OnNewScene();
}

void CScene::OnInsertScene(int row)
{
    row = EntryRow(row);
    // Passes the row as a position, unlike the other commands, which pass a scene id.
    if (row >= 0 && ActiveBar())
        InsertScene(row);
}

void CScene::OnRemoveScene(int row)
{
    if (const int scene = SceneOfRow(row))
        RemoveCurrentScene(scene);
}

void CScene::OnDuplicateScene(int row)
{
    if (const int scene = SceneOfRow(row))
        DuplicateSceneById(scene);
}

void CScene::OnRenameScene(int row)
{
    const int scene = SceneOfRow(row);
    if (!scene)
        return;
    // A scene was found, so the row is valid and item() is not null. EntryRow is called again
    // because row may still be SelectedRow. The id was taken before the dialog opens, so the new
    // name goes to that scene.
    CRenameDlg dialog(CNameKind::Scene, CString::FromQString(m_list->item(EntryRow(row))->text()), 0, this);
    dialog.SetMovie(GetCurrentMovie());
    if (dialog.RunChanged())
        RenameCurrentScene(scene, dialog.GetNewName());
}

void CScene::OnSceneItemMoved(int commandId, int dropIndex)
{
    const CMoviesBar* bar = ActiveBar();
    // A drop outside the rows is ignored.
    if (bar && dropIndex >= 0 && dropIndex < m_list->count())
        MoveScene(bar->GetSceneId(commandId), dropIndex);
}

void CScene::OnSelChangeSceneList()
{
    // While an entry is dragged the selection follows the mouse over the
    // other entries: only the drop counts.
    if (m_filling || m_list->IsDragging())
        return;
    if (const int scene = SceneOfRow(SelectedRow))
        SwitchToScene(scene);
}

QMenu* CScene::CreateContextMenu(int row)
{
    // The caller deletes the menu. The actions hold the row by value, and SelectedRow is resolved
    // when an action runs, not when the menu is made.
    auto* menu = new QMenu(this);
    menu->addAction(LoadResString(IDS_SCENE_INSERT).ToQString(), this, [this, row] { OnInsertScene(row); });
    QAction* remove =
        menu->addAction(LoadResString(IDS_SCENE_REMOVE).ToQString(), this, [this, row] { OnRemoveScene(row); });
    remove->setEnabled(m_list->count() > 1);
    menu->addAction(LoadResString(IDS_SCENE_DUPLICATE).ToQString(), this, [this, row] { OnDuplicateScene(row); });
    menu->addSeparator();
    menu->addAction(LoadResString(IDS_SCENE_RENAME).ToQString(), this, [this, row] { OnRenameScene(row); });
    return menu;
}
