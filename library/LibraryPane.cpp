/*
 * Keeps the library tree, its preview and its commands in step with one movie. The constructor
 * wires buttons, tree signals and command ids to shared handlers, which read the selected rows as
 * type and id keys, ask through a dialog where needed and leave the change itself to the editing
 * functions. SetMovie drops the preview and rebuilds the rows; Refresh then looks the remembered
 * key up again, so no row pointer has to outlast a rebuild. m_remembered says which row to select
 * again, m_previewed which item is already shown. Where data on show may be replaced or deleted,
 * ClearPreview has to come first.
 */
#include "library/LibraryPane.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/EditScope.h"
#include "editing/LibraryItemCommands.h"
#include "library/LibraryPreview.h"
#include "library/LibraryStrings.h"
#include "library/LibraryTreeList.h"
#include "library/LibraryTreeModel.h"
#include "library/LinkagePane.h"
#include "library/NewSymbolDlg.h"
#include "library/RenameDlg.h"
#include "model/movie/MovieModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "veltharn/UndoCaptionIds.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Tells which items can be opened for editing or searched for as instances; folders, bitmaps and
// sounds take other paths in the handlers.
bool HasTimeline(int type)
{
    return CElementRef::IsSymbolKind(type);
}

// Symbols whose type the Type commands change.
bool IsTypeChangeable(int type)
{
    return type == CElementRef::Button || type == CElementRef::MovieClip || type == CElementRef::Graphic;
}

// Any id other than the movie clip's and the button's counts as Graphic, so call it only with one
// of the three Type commands.
int KindOfTypeCommand(UINT id)
{
    return id == ID_LIBRARY_TYPE_MOVIE_CLIP ? CElementRef::MovieClip
        : id == ID_LIBRARY_TYPE_BUTTON      ? CElementRef::Button
                                            : CElementRef::Graphic;
}

// One list for the Find and View commands, which all end in OnFindUses; the id passed along tells
// it what to look for and whether to show one use or all.
constexpr UINT kUsesCommands[] = {ID_LIBRARY_FIND_INSTANCE,    ID_LIBRARY_VIEW_INSTANCES,
                                   ID_LIBRARY_FIND_SOUND_FRAME, ID_LIBRARY_VIEW_SOUND_FRAMES,
                                   ID_LIBRARY_FIND_IMAGE_SHAPE, ID_LIBRARY_VIEW_IMAGE_SHAPES};

} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// m_model is declared before m_tree, and has to stay so, because the tree's constructor receives
// it.
CLibrary::CLibrary(QWidget* parent)
    : QWidget(parent),
      m_preview(new CLibraryPreview(this)),
      m_model(new CLibraryTreeModel(this)),
      m_tree(new CLibraryTreeList(m_model, this)),
      m_newSymbolButton(new QPushButton(LibraryText(IDS_TIP_NEW_SYMBOL), this)),
      m_newFolderButton(new QPushButton(LibraryText(IDS_TIP_NEW_FOLDER), this)),
      m_deleteButton(new QPushButton(LibraryText(IDS_TIP_DELETE), this))
{
    auto* buttons = new QHBoxLayout;
    // The loop order is the order of the buttons on screen. The tooltip repeats the label.
    for (QPushButton* button : {m_newSymbolButton, m_newFolderButton, m_deleteButton}) {
        button->setToolTip(button->text());
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
    layout->addLayout(buttons);
    layout->addWidget(m_tree);

    connect(m_newSymbolButton, &QPushButton::clicked, this, [this] { NewSymbol(); });
    connect(m_newFolderButton, &QPushButton::clicked, this, [this] { OnNewFolder(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { OnDoubleClick(index); });
    // The point arrives in the coordinates of the tree's viewport, so the viewport and not the
    // tree converts it to a screen position. The unique_ptr deletes the menu after exec returns;
    // without it each menu would stay a child of the pane until the pane itself goes.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        std::unique_ptr<QMenu> menu(CreateContextMenu());
        menu->exec(m_tree->viewport()->mapToGlobal(point));
    });
    // The selection model belongs to the tree's present model. Giving the tree another model would
    // replace it, and this connection would then no longer report row changes.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { OnCurrentRowChanged(index); });
    // The tree calls back through these function members instead of Qt signals; the lambdas hold
    // the pane, which is also the tree's parent.
    m_tree->m_onDrop = [this](QPoint point) { DropAt(point); };
    m_tree->m_onFolderToggled = [this](CLibraryItemKey folder, bool closed) {
        // Open and closed folders are saved with the movie, without a step.
        if (CLibFolder* f = m_movie ? FindLibraryFolder(*m_movie, folder.id) : nullptr)
            SetLibraryFolderClosed(*f, closed);
    };
    // This path deletes the one folder it is given, whatever else is selected, and does not ask as
    // OnDelete does. The preview is still cleared first.
    m_tree->m_onDeleteFolder = [this](CLibraryItemKey folder) {
        ClearPreview();
        DeleteLibraryItems({folder});
    };

    OnCommand(ID_LIBRARY_NEW_SYMBOL, [this] { NewSymbol(); });
    OnCommand(ID_LIBRARY_NEW_FOLDER, [this] { OnNewFolder(); });
    OnCommand(ID_LIBRARY_DELETE, [this] { OnDelete(); });
    OnCommand(ID_LIBRARY_COPY, [this] { CopyLibraryItems(GetSelectedItems()); });
    OnCommand(ID_LIBRARY_PASTE, [] { PasteLibraryItems(); });
    // The copies become the new selection, so a following command works on them and not on the
    // originals. When nothing was copied the old selection stays.
    OnCommand(ID_LIBRARY_DUPLICATE, [this] {
        const std::vector<CLibraryItemKey> copies = DuplicateLibraryItems(GetSelectedItems());
        if (!copies.empty())
            SelectRows(copies);
    });
    OnCommand(ID_LIBRARY_RENAME, [this] { OnRename(); });
    OnCommand(ID_LIBRARY_EDIT_SYMBOL, [this] {
        const CLibraryItemKey item = GetFirstSelected();
        if (HasTimeline(item.type))
            EditLibrarySymbol(item.id, item.type);
    });
    OnCommand(ID_LIBRARY_LINKAGE, [this] { OnLinkage(); });
    OnCommand(ID_LIBRARY_IMPORT, [this] { ImportToLibrary(); });
    OnCommand(ID_LIBRARY_EXPORT, [this] { OnExport(); });
    OnCommand(ID_LIBRARY_PROPERTIES, [this] { OnProperties(); });
    // The id is captured by value, since the loop variable is gone by the time a command runs.
    for (UINT id : kUsesCommands)
        OnCommand(id, [this, id] { OnFindUses(id); });
    for (UINT id : {ID_LIBRARY_TYPE_MOVIE_CLIP, ID_LIBRARY_TYPE_BUTTON, ID_LIBRARY_TYPE_GRAPHIC})
        OnCommand(id, [this, id] {
            const CLibraryItemKey item = GetFirstSelected();
            // The row's item type is its new kind.
            if (IsTypeChangeable(item.type) && ChangeSymbolKind(item.id, KindOfTypeCommand(id)))
                SelectRows({{KindOfTypeCommand(id), item.id}});
        });
    // These commands have their state worked out by UpdateCommand. New Symbol, New Folder and
    // Import are not in the list, as they do not depend on the selected row. A new command added
    // here needs a case there, or it falls into the Type commands' default.
    for (UINT id : {ID_LIBRARY_COPY, ID_LIBRARY_EXPORT, ID_LIBRARY_PASTE, ID_LIBRARY_DELETE, ID_LIBRARY_DUPLICATE, ID_LIBRARY_RENAME,
                    ID_LIBRARY_EDIT_SYMBOL, ID_LIBRARY_LINKAGE, ID_LIBRARY_TYPE_MOVIE_CLIP, ID_LIBRARY_TYPE_BUTTON,
                    ID_LIBRARY_TYPE_GRAPHIC, ID_LIBRARY_PROPERTIES, ID_LIBRARY_FIND_INSTANCE, ID_LIBRARY_VIEW_INSTANCES,
                    ID_LIBRARY_FIND_SOUND_FRAME, ID_LIBRARY_VIEW_SOUND_FRAMES, ID_LIBRARY_FIND_IMAGE_SHAPE,
                    ID_LIBRARY_VIEW_IMAGE_SHAPES})
        OnUpdateCommand(id, [this](CCmdUI& ui) { UpdateCommand(ui); });
}

// The widgets and the model were created with this pane as parent, so Qt deletes them and the raw
// pointers need no delete here.
CLibrary::~CLibrary() = default;

void CLibrary::SetMovie(CMovieModel* movie)
{
    // A key is only a type and an id, and in another movie the same pair could name a different
    // item. The same movie passed again keeps the memory, which lets the selection come through an
    // undo.
    if (movie != m_movie)
        m_remembered = {};
    m_movie = movie;
    // The movie may have been rebuilt (undo, redo): nothing shown survives;
    // selecting the remembered row again shows it anew.
    ClearPreview();
    Refresh();
}

void CLibrary::EnableControls(bool enable)
{
    // The casts give the braces one common element type, without which the list cannot be deduced.
    for (QWidget* control : {static_cast<QWidget*>(m_newSymbolButton), static_cast<QWidget*>(m_newFolderButton),
                             static_cast<QWidget*>(m_deleteButton), static_cast<QWidget*>(m_tree),
                             static_cast<QWidget*>(m_preview->GetPlayStopButton()),
                             static_cast<QWidget*>(m_preview->GetBackColorButton())})
        control->setEnabled(enable);
    // Enabling does not bring the preview back by itself; it returns when a row next becomes
    // current.
    if (!enable)
        ClearPreview();
}

void CLibrary::OnDocumentClosed(const CMovieModel* movie)
{
    // Another movie's rows stay until the pane is given its next movie.
    if (movie == m_movie)
        SetMovie(nullptr);
}

void CLibrary::RefreshPreview()
{
    m_preview->RefreshSymbolPreview();
}

void CLibrary::ClearPreview()
{
    // With the key emptied, OnCurrentRowChanged no longer takes the same item for one already
    // shown, and shows it again when its row becomes current.
    m_previewed = {};
    m_preview->ShowItemPreview(nullptr, {});
}

void CLibrary::OnCurrentRowChanged(const QModelIndex& current)
{
    const CLibraryTreeNode* node = m_model->GetNode(current);
    const CLibraryItemKey item = node ? node->key : CLibraryItemKey{};
    // Losing the current row does not clear the memory, so Refresh can still find the item
    // afterwards.
    if (node)
        m_remembered = item;
    // Another column of the same row (the Left and Right keys, a click on
    // another cell) leaves a playing sound and the symbol's movie alone.
    if (item == m_previewed)
        return;
    m_previewed = item;
    m_preview->ShowItemPreview(m_movie, item);
}

void CLibrary::Refresh()
{
    // The folder states are applied after the rebuild, because they belong to rows that exist only
    // then.
    m_model->Rebuild(m_movie);
    m_tree->ShowFolderStates();
    // The remembered row is selected again where it shows: a folder the
    // user closed stays closed.
    const CLibraryTreeNode* node = m_remembered.type ? m_model->FindNode(m_remembered) : nullptr;
    // Walks up from the remembered row and gives it up if any folder above is closed: with B
    // inside A, an item in B is not selected when A is closed, even if B is open. The test for a
    // parent stops the walk before the root, which is no folder of the user's. m_remembered is
    // kept, so a later Refresh can select the item once the folders are open.
    for (const CLibraryTreeNode* folder = node ? node->parent : nullptr; folder && folder->parent;
         folder = folder->parent)
        if (folder->closed)
            node = nullptr;
    if (node) {
        const CLibraryItemKey remembered = m_remembered;
        m_tree->selectionModel()->setCurrentIndex(m_model->IndexOf(node), QItemSelectionModel::ClearAndSelect
                                                                              | QItemSelectionModel::Rows);
        m_remembered = remembered;
    }
}

// Unlike Refresh, which respects closed folders, this opens whatever hides the item.
bool CLibrary::SelectItem(int itemType, int itemId)
{
    const CLibraryItemKey item{itemType, itemId};
    const CLibraryTreeNode* node = m_movie ? m_model->FindNode(item) : nullptr;
    if (!node)
        return false;
    // Two steps open the folders: this one in the movie's own data, the loop below in the view.
    OpenLibraryFoldersAbove(*m_movie, item);
    for (const CLibraryTreeNode* folder = node->parent; folder && folder->parent; folder = folder->parent)
        m_tree->expand(m_model->IndexOf(folder));
    const QModelIndex index = m_model->IndexOf(node);
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tree->scrollTo(index);
    return true;
}

// Selects several rows and makes the first item's row current. Items without a row are skipped, so
// the rows must already reflect the change that produced the keys.
void CLibrary::SelectRows(const std::vector<CLibraryItemKey>& items)
{
    QItemSelectionModel* selection = m_tree->selectionModel();
    selection->clearSelection();
    for (const CLibraryItemKey& item : items)
        if (const CLibraryTreeNode* node = m_model->FindNode(item))
            selection->select(m_model->IndexOf(node), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (const CLibraryTreeNode* first = items.empty() ? nullptr : m_model->FindNode(items.front())) {
        // NoUpdate moves the current row without touching the selection; ClearAndSelect would
        // reduce it to this one row.
        selection->setCurrentIndex(m_model->IndexOf(first), QItemSelectionModel::NoUpdate);
        m_remembered = first->key;
    }
}

std::vector<CLibraryItemKey> CLibrary::GetSelectedItems() const
{
    QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    // selectedRows follows the order in which ranges were selected, not the order on screen.
    // Sorting by the top edge gives row order: rows clicked at 60, 20 and 40 come out as 20, 40,
    // 60. GetFirstSelected depends on this to mean the topmost row.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return m_tree->visualRect(a).top() < m_tree->visualRect(b).top();
    });
    std::vector<CLibraryItemKey> items;
    for (const QModelIndex& row : rows)
        if (const CLibraryTreeNode* node = m_model->GetNode(row))
            items.push_back(node->key);
    return items;
}

CLibraryItemKey CLibrary::GetFirstSelected() const
{
    const std::vector<CLibraryItemKey> items = GetSelectedItems();
    return items.empty() ? CLibraryItemKey{} : items.front();
}

// A selected item inside a folder does not count: a symbol filed in folder 5 gives 0, not 5.
// DropAt uses the same 0 for a drop on the empty list.
int CLibrary::GetSelectedFolder() const
{
    const CLibraryItemKey item = GetFirstSelected();
    return item.type == LibraryFolderType ? item.id : 0;
}

void CLibrary::NewSymbol()
{
    if (!m_movie)
        return;
    CNewSymbol dialog(this);
    dialog.SetFolder(GetSelectedFolder());
    dialog.exec();
}

void CLibrary::OnNewFolder()
{
    if (!m_movie)
        return;
    const int folder = NewLibraryFolder(GetSelectedFolder());
    // The new folder's row becomes current and is remembered, so it is the one selected again
    // after a rebuild.
    SelectRows({{LibraryFolderType, folder}});
}

// Names only the chosen folders whose contents are all chosen as well, and asks once for all of
// them. If folder A holds X and Y, choosing A, X and Y asks; choosing A and X does not, since Y
// was left out.
bool CLibrary::ConfirmDeleteFullFolders(const std::vector<CLibraryItemKey>& items) const
{
    auto isChosen = [&](CLibraryItemKey key) { return std::find(items.begin(), items.end(), key) != items.end(); };
    QStringList names;
    for (const CLibraryItemKey& item : items) {
        const CLibraryTreeNode* folder = item.type == LibraryFolderType ? m_model->FindNode(item) : nullptr;
        if (!folder)
            continue;
        // A folder that keeps an item not chosen is refused by the delete
        // itself; one that holds nothing goes without a question.
        bool holdsItems = false, allChosen = true;
        // Goes through the folder's whole subtree with a stack of its own. Subfolders are opened
        // up but not counted as contents, so a folder holding only empty folders holds nothing and
        // an unchosen subfolder does not matter.
        std::vector<const CLibraryTreeNode*> pending{folder};
        while (!pending.empty()) {
            const CLibraryTreeNode* node = pending.back();
            pending.pop_back();
            if (node->key.type != LibraryFolderType) {
                holdsItems = true;
                allChosen = allChosen && isChosen(node->key);
            }
            for (const auto& child : node->children)
                pending.push_back(child.get());
        }
        if (holdsItems && allChosen)
            names << folder->texts[CLibraryTreeModel::SymbolColumn];
    }
    if (names.isEmpty())
        return true;
    // A single name is passed bare; several are joined as "A", "B", where the join supplies the
    // inner quotes and the two characters around it the outer ones.
    const CString shown = CString::FromQString(
        names.size() == 1 ? names.front() : QLatin1Char('"') + names.join(QStringLiteral("\", \"")) + QLatin1Char('"'));
    return ShowStringMessageBox(MB_YESNO | MB_ICONQUESTION, IDS_DELETE_FOLDER,
                                names.size() == 1 ? IDS_DELETE_FOLDER_WITH_ITEMS : IDS_DELETE_FOLDERS_WITH_ITEMS,
                                shown.GetString())
        == IDYES;
}

void CLibrary::OnDelete()
{
    // The keys are copied out before anything changes, so clearing the preview and deleting cannot
    // alter the list being worked on.
    const std::vector<CLibraryItemKey> items = GetSelectedItems();
    if (!ConfirmDeleteFullFolders(items))
        return;
    // The preview lets go of the items before they go.
    ClearPreview();
    DeleteLibraryItems(items);
}

void CLibrary::OnRename()
{
    const CLibraryItemKey item = GetFirstSelected();
    if (!m_movie || !item.type)
        return;
    // Folders and items are renamed by separate functions and checked as different kinds of name,
    // so the kind is settled once for both the dialog and the call after it.
    const bool folder = item.type == LibraryFolderType;
    CRenameDlg dialog(folder ? CNameKind::LibraryFolder : CNameKind::LibraryItem,
                      GetLibraryItemName(*m_movie, item), 0, this);
    dialog.SetMovie(m_movie);
    if (!dialog.RunChanged())
        return;
    if (folder)
        RenameLibraryFolder(item.id, dialog.GetNewName());
    else
        RenameLibraryItem(item.id, item.type, dialog.GetNewName());
}

void CLibrary::OnLinkage()
{
    const CLibraryItemKey item = GetFirstSelected();
    // A null result covers a missing movie as well as an item that has no linkage, and in either
    // case no dialog opens.
    const CLinkageInfo* linkage = m_movie ? FindLibraryItemLinkage(*m_movie, item) : nullptr;
    if (!linkage)
        return;
    CLinkagePane dialog(m_movie, *linkage, this);
    // The dialog's linkage is read only after it was accepted; a cancel leaves the item as it was.
    if (dialog.exec() == QDialog::Accepted)
        SetLibraryItemLinkage(item, dialog.GetLinkage());
}

void CLibrary::OnDoubleClick(const QModelIndex& index)
{
    // A folder opens or closes by the view's own double click.
    const CLibraryTreeNode* node = m_model->GetNode(index);
    // Items with a timeline open for editing, bitmaps and sounds open their properties, and other
    // rows, text among them unless it counts as a symbol kind, are left alone.
    if (node && HasTimeline(node->key.type))
        EditLibrarySymbol(node->key.id, node->key.type);
    else if (node && (node->key.type == CElementRef::Bitmap || node->key.type == CElementRef::Sound))
        OnProperties();
}

// Judges by the topmost selected row alone, which is also the one the single-item handlers act on.
// With no selection the type is 0.
void CLibrary::UpdateCommand(CCmdUI& ui) const
{
    const CLibraryItemKey item = GetFirstSelected();
    const bool row = item.type != 0;
    switch (ui.m_nID) {
    case ID_LIBRARY_COPY:
    case ID_LIBRARY_EXPORT:
    case ID_LIBRARY_DUPLICATE:
    case ID_LIBRARY_LINKAGE:
        ui.Enable(row && item.type != LibraryFolderType);
        break;
    case ID_LIBRARY_PASTE:
        // The one state here that looks at the clipboard side and not at the row: pasting needs a
        // movie but no selection.
        ui.Enable(m_movie && CanPasteLibraryItems());
        break;
    case ID_LIBRARY_DELETE:
    case ID_LIBRARY_RENAME:
        ui.Enable(row);
        break;
    case ID_LIBRARY_EDIT_SYMBOL:
        ui.Enable(HasTimeline(item.type));
        break;
    case ID_LIBRARY_PROPERTIES:
        ui.Enable(item.type == CElementRef::Bitmap || item.type == CElementRef::Sound);
        break;
    case ID_LIBRARY_FIND_INSTANCE:
    case ID_LIBRARY_VIEW_INSTANCES:
        ui.Enable(HasTimeline(item.type) || item.type == CElementRef::Text);
        break;
    case ID_LIBRARY_FIND_SOUND_FRAME:
    case ID_LIBRARY_VIEW_SOUND_FRAMES:
        ui.Enable(item.type == CElementRef::Sound);
        break;
    case ID_LIBRARY_FIND_IMAGE_SHAPE:
    case ID_LIBRARY_VIEW_IMAGE_SHAPES:
        ui.Enable(item.type == CElementRef::Bitmap);
        break;
    default:
        // The default serves the three Type commands. The check marks the item's present kind: for
        // a Button, only the Button command compares equal.
        ui.Enable(IsTypeChangeable(item.type));
        ui.SetCheck(item.type == KindOfTypeCommand(ui.m_nID));
        break;
    }
}

// Builds the menu anew for the current selection, so enabled and checked states are those of this
// moment and are not updated later.
QMenu* CLibrary::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    auto add = [this](QMenu* to, UINT id, UINT textId) {
        QAction* action = to->addAction(LibraryText(textId));
        CCmdUI ui(id);
        // OnCmdMsg with a CCmdUI only asks for the command's state; with nullptr, as in the
        // connection below, it runs the command. Menu and buttons thus end in the same handlers.
        OnCmdMsg(id, &ui);
        action->setEnabled(ui.m_enabled);
        if (ui.m_checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, nullptr); });
    };
    add(menu, ID_LIBRARY_NEW_SYMBOL, IDS_MENU_NEW_SYMBOL);
    add(menu, ID_LIBRARY_NEW_FOLDER, IDS_MENU_NEW_FOLDER);
    menu->addSeparator();
    add(menu, ID_LIBRARY_COPY, IDS_MENU_COPY);
    add(menu, ID_LIBRARY_PASTE, IDS_MENU_PASTE);
    add(menu, ID_LIBRARY_DELETE, IDS_MENU_DELETE);
    add(menu, ID_LIBRARY_DUPLICATE, IDS_MENU_DUPLICATE);
    add(menu, ID_LIBRARY_RENAME, IDS_MENU_RENAME);
    menu->addSeparator();
    add(menu, ID_LIBRARY_IMPORT, IDS_MENU_IMPORT);
    add(menu, ID_LIBRARY_EXPORT, IDS_MENU_EXPORT);
    QMenu* types = menu->addMenu(LibraryText(IDS_MENU_TYPE));
    add(types, ID_LIBRARY_TYPE_MOVIE_CLIP, IDS_MENU_TYPE_MOVIE_CLIP);
    add(types, ID_LIBRARY_TYPE_BUTTON, IDS_MENU_TYPE_BUTTON);
    add(types, ID_LIBRARY_TYPE_GRAPHIC, IDS_MENU_TYPE_GRAPHIC);
    menu->addSeparator();
    add(menu, ID_LIBRARY_FIND_INSTANCE, IDS_MENU_FIND_INSTANCE);
    add(menu, ID_LIBRARY_VIEW_INSTANCES, IDS_MENU_VIEW_INSTANCES);
    add(menu, ID_LIBRARY_FIND_SOUND_FRAME, IDS_MENU_FIND_SOUND_FRAME);
    add(menu, ID_LIBRARY_VIEW_SOUND_FRAMES, IDS_MENU_VIEW_SOUND_FRAMES);
    add(menu, ID_LIBRARY_FIND_IMAGE_SHAPE, IDS_MENU_FIND_IMAGE_SHAPE);
    add(menu, ID_LIBRARY_VIEW_IMAGE_SHAPES, IDS_MENU_VIEW_IMAGE_SHAPES);
    menu->addSeparator();
    add(menu, ID_LIBRARY_EDIT_SYMBOL, IDS_MENU_EDIT_SYMBOL);
    add(menu, ID_LIBRARY_LINKAGE, IDS_MENU_LINKAGE);
    add(menu, ID_LIBRARY_PROPERTIES, IDS_MENU_PROPERTIES);
    return menu;
}

// Flattens the selection into placeable items in tree order, each one once even if a folder above
// it is selected too.
std::vector<CLibraryItemKey> CLibrary::ItemsToPlace() const
{
    std::vector<CLibraryItemKey> items;
    const std::vector<CLibraryItemKey> selected = GetSelectedItems();
    auto isSelected = [&](const CLibraryTreeNode* node) {
        return std::find(selected.begin(), selected.end(), node->key) != selected.end();
    };
    for (const CLibraryItemKey& key : selected) {
        const CLibraryTreeNode* node = m_model->FindNode(key);
        bool insideSelected = false;
        // Looks for a selected folder above the row. If folder F and its item X are both selected,
        // X is skipped here because F already brings it in. Requiring p->parent keeps the root out
        // of the comparison.
        for (const CLibraryTreeNode* p = node ? node->parent : nullptr; p && !insideSelected; p = p->parent)
            insideSelected = p->parent && isSelected(p);
        if (!node || insideSelected)
            continue;
        std::vector<const CLibraryTreeNode*> pending{node};
        while (!pending.empty()) {
            const CLibraryTreeNode* n = pending.back();
            pending.pop_back();
            if (n->key.type != LibraryFolderType)
                items.push_back(n->key);
            // Children are pushed last to first because the stack hands back the latest: pushing
            // c, b, a takes out a, b, c, the order of the tree.
            for (auto child = n->children.rbegin(); child != n->children.rend(); ++child)
                pending.push_back(child->get());
        }
    }
    return items;
}

void CLibrary::DropAt(QPoint globalPoint)
{
    const std::vector<CLibraryItemKey> selected = GetSelectedItems();
    if (!m_movie || selected.empty())
        return;
    // The list first: a floating pane may lie over the stage.
    QWidget* list = m_tree->viewport();
    const QPoint listPoint = list->mapFromGlobal(globalPoint);
    if (!list->rect().contains(listPoint)) {
        CStageViewBase* stageBase = GetCurrentStageView();
        // The cast also covers having no stage view, as a null pointer casts to null; stageBase is
        // used only after this check.
        auto* stage = dynamic_cast<QWidget*>(stageBase);
        if (!stage || !stage->isVisible())
            return;
        const QPoint point = stage->mapFromGlobal(globalPoint);
        const int ruler = stageBase->GetRulerWidth();
        // The rulers lie along the left and top edges and take no drops. With a ruler width of 20,
        // a point at (15, 50) is ignored and one at (20, 20) is accepted.
        if (stage->rect().contains(point) && point.x() >= ruler && point.y() >= ruler) {
            // One scope encloses the whole loop, so all items placed by a drop share a single
            // caption. They are all placed at the same point.
            CEditScope scope(UNDO_CAPTION_PLACE_LIBRARY_ITEM);
            for (const CLibraryItemKey& item : ItemsToPlace())
                PlaceLibraryItemOnStage(item.id, item.type, point.x(), point.y());
        }
        return;
    }
    // Empty space below the rows gives no node and stands for folder 0; a row that is not a folder
    // refuses the drop.
    const CLibraryTreeNode* target = m_model->GetNode(m_tree->indexAt(listPoint));
    if (target && target->key.type != LibraryFolderType)
        return;
    if (MoveLibraryItems(selected, target ? target->key.id : 0))
        SelectRows(selected);
}
