#pragma once

// The Library pane (CLibrary). PLACEHOLDER until the library pane is built:
// it lists the symbols, bitmaps and sounds of the movie it was given, selects
// their rows, imports files (LibraryImport.cpp) and counts the New Symbol
// requests.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/String.h"
#include "platform/ui/CmdTarget.h"

#include <QWidget>

#include <vector>

class QListWidget;

class CLibrary : public QWidget, public CCmdTarget, public CLibraryPaneBase
{
public:
    // The item type and the item id of each row, under these roles.
    static constexpr int ItemTypeRole = Qt::UserRole;
    static constexpr int ItemIdRole = Qt::UserRole + 1;

    explicit CLibrary(QWidget* parent = nullptr);

    void SetMovie(CMovieModel* movie) override;
    void NewSymbol() override { ++m_newSymbolCount; }
    bool SelectItem(int itemType, int itemId) override;

    // Import: the files chosen in the open dialog, into the library, and
    // with ImportToStage a picture also onto the centre of the stage view.
    // Each command ends with an undo step for what it imported, unless
    // placing the picture already recorded it.
    void ImportToStage() override;
    void ImportToLibrary() override;
    // Appends the paths chosen in the open dialog, in the dialog's order.
    void PromptImportFiles(std::vector<CString>& files);
    // Imports the files in order up to the first that fails; true when all
    // were imported.
    bool ImportFiles(const std::vector<CString>& files, bool toStage) override;
    // By the extension, compared without regard to case: a sound, a picture
    // or a component; any other extension is refused with message 131.
    bool ImportFile(const CString& path, bool toStage);
    bool ImportSoundFile(const CString& path);
    bool ImportImageFile(const CString& path, bool toStage);
    bool ImportComponentFile(const CString& path);

    CMovieModel* GetMovie() const { return m_movie; }
    QListWidget* GetList() const { return m_list; }

    int m_setMovieCount = 0;
    int m_newSymbolCount = 0;

private:
    void AddRow(const CString& name, int itemType, int itemId);
    // Records the undo step of imported items that no step holds yet.
    void RecordImport();

    CMovieModel* m_movie = nullptr;
    QListWidget* m_list;
    // Something was imported since the last undo step recorded.
    bool m_importUnrecorded = false;
};
