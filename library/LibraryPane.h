#pragma once

// The Library pane (CLibrary): the library of the current movie as a tree of
// folders, symbols, bitmaps and sounds, with the commands on it (new symbol
// and folder, delete, copy and paste, duplicate, rename, type, linkage, edit
// symbol), drags into folders and onto the stage, and the imports
// (LibraryImport.cpp). The pane collects rows and input; the commands are
// the command layer's (LibraryTreeCommands.h), each one undo step.

#include "editing/EditingViews.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/MovieCommandIds.h"
#include "platform/String.h"
#include "platform/ui/CmdTarget.h"

#include <QWidget>

#include <vector>

class CLibraryPreview;
class CLibraryTreeList;
class CLibraryTreeModel;
class QMenu;
class QPushButton;

// The pane's commands (the context menu's and the buttons').
constexpr UINT ID_LIBRARY_NEW_FOLDER = 32881;
constexpr UINT ID_LIBRARY_COPY = 32883;
constexpr UINT ID_LIBRARY_PASTE = 32885;
constexpr UINT ID_LIBRARY_DELETE = 32887;
constexpr UINT ID_LIBRARY_DUPLICATE = 32889;
constexpr UINT ID_LIBRARY_RENAME = 32891;
constexpr UINT ID_LIBRARY_IMPORT = 32892;
constexpr UINT ID_LIBRARY_EXPORT = 32894;
constexpr UINT ID_LIBRARY_EDIT_SYMBOL = 32899;
constexpr UINT ID_LIBRARY_LINKAGE = 32901;
constexpr UINT ID_LIBRARY_PROPERTIES = 32903;
constexpr UINT ID_LIBRARY_FIND_INSTANCE = 32896;
constexpr UINT ID_LIBRARY_VIEW_INSTANCES = 32898;
constexpr UINT ID_LIBRARY_FIND_SOUND_FRAME = 33258;
constexpr UINT ID_LIBRARY_VIEW_SOUND_FRAMES = 33259;
constexpr UINT ID_LIBRARY_FIND_IMAGE_SHAPE = 33260;
constexpr UINT ID_LIBRARY_VIEW_IMAGE_SHAPES = 33261;
constexpr UINT ID_LIBRARY_TYPE_MOVIE_CLIP = 33241;
constexpr UINT ID_LIBRARY_TYPE_BUTTON = 33242;
constexpr UINT ID_LIBRARY_TYPE_GRAPHIC = 33244;

class CLibrary : public QWidget, public CCmdTarget, public CLibraryPaneBase
{
public:
    explicit CLibrary(QWidget* parent = nullptr);
    ~CLibrary() override;

    void SetMovie(CMovieModel* movie) override;
    // The buttons (the preview's too) and the list; disabled, the pane shows
    // no preview.
    void EnableControls(bool enable) override;
    // The pane shows no rows and no preview of the movie that goes.
    void OnDocumentClosed(const CMovieModel* movie) override;
    void RefreshPreview() override;
    // Rebuilds the rows from the movie and selects the remembered item.
    void Refresh();
    void NewSymbol() override;
    // Selects the item's row, opening the folders above it; false when the
    // library has no such item.
    bool SelectItem(int itemType, int itemId) override;

    // Import: the files chosen in the open dialog, into the library, and
    // with ImportToStage a picture also onto the centre of the stage view.
    // Each command records one undo step for what it imported (with the
    // placing's caption when a picture went onto the stage), none when
    // nothing was imported.
    void ImportToStage() override;
    void ImportToLibrary() override;
    // Appends the paths chosen in the open dialog, in the dialog's order.
    void PromptImportFiles(std::vector<CString>& files);
    // Imports the files in order up to the first that fails, as one undo
    // step (none when nothing came in); true when all were imported.
    bool ImportFiles(const std::vector<CString>& files, bool toStage) override;
    // By the extension, compared without regard to case: a sound, a picture
    // or a component; any other extension is refused with message 131.
    bool ImportFile(const CString& path, bool toStage);
    bool ImportSoundFile(const CString& path);
    bool ImportImageFile(const CString& path, bool toStage);
    bool ImportComponentFile(const CString& path);
    // Writes the selected item to the file chosen in the save dialog: a
    // symbol as a component, a bitmap as an image, a sound as MP3 or WAVE.
    void OnExport();
    // The Properties dialog of the selected bitmap or sound.
    void OnProperties();
    // The uses of the selected item: the first one shown, or all of them
    // in a result dialog; a message when there is none.
    void OnFindUses(UINT command);

    CMovieModel* GetMovie() const { return m_movie; }
    CLibraryTreeList* GetTree() const { return m_tree; }
    CLibraryTreeModel* GetModel() const { return m_model; }
    CLibraryPreview* GetPreview() const { return m_preview; }
    QPushButton* GetNewSymbolButton() const { return m_newSymbolButton; }
    QPushButton* GetNewFolderButton() const { return m_newFolderButton; }
    QPushButton* GetDeleteButton() const { return m_deleteButton; }

    // The selected rows' items, in row order.
    std::vector<CLibraryItemKey> GetSelectedItems() const;
    // The context menu of the selected rows, its commands enabled and
    // checked; the caller owns it.
    QMenu* CreateContextMenu();
    // The selected rows dropped at a global point: onto the stage they are
    // placed there, onto a folder row or the empty list they are filed.
    void DropAt(QPoint globalPoint);

private:
    void OnNewFolder();
    void OnDelete();
    void OnRename();
    void OnLinkage();
    void OnDoubleClick(const QModelIndex& index);
    void UpdateCommand(CCmdUI& ui) const;
    // Stops and drops the preview shown, so that the next selection shows
    // its item anew.
    void ClearPreview();
    // The preview follows the item of the current row, not its column.
    void OnCurrentRowChanged(const QModelIndex& current);
    // The first selected row's item; type 0 when none.
    CLibraryItemKey GetFirstSelected() const;
    // A selected folder whose items are all selected too would go with
    // them: true when there is none, or the user agrees.
    bool ConfirmDeleteFullFolders(const std::vector<CLibraryItemKey>& items) const;
    // The folder of the first selected row when it is one; 0 otherwise.
    int GetSelectedFolder() const;
    void SelectRows(const std::vector<CLibraryItemKey>& items);
    // The items the selection places on the stage: a folder stands for
    // every item below it.
    std::vector<CLibraryItemKey> ItemsToPlace() const;
    // Marks the import's step as changed and the library and explorer for
    // refreshing.
    static void NoteImported();

    CMovieModel* m_movie = nullptr;
    CLibraryPreview* m_preview;
    CLibraryTreeModel* m_model;
    CLibraryTreeList* m_tree;
    QPushButton* m_newSymbolButton;
    QPushButton* m_newFolderButton;
    QPushButton* m_deleteButton;
    // The item selected last, selected again after each rebuild.
    CLibraryItemKey m_remembered;
    // The item the preview shows; type 0 when none.
    CLibraryItemKey m_previewed;
};
