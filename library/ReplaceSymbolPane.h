#pragma once

// The Replace Symbol dialog (CReplaceSymbolPane): it lists the library's
// symbols that the chosen instances do not already show, previews the
// highlighted one in the SWF player control and, on Replace, points every
// chosen instance at it with one undo step. A symbol that would come to
// contain itself is refused as the stage's drop refuses it.

#include "platform/String.h"
#include "platform/Types.h"

#include <QDialog>

#include <vector>

class CElementInst;
class CItemRefList;
class CMovieModel;
class CShockwaveflash;
class QListWidget;
class QPushButton;

class CReplaceSymbolPane : public QDialog
{
public:
    // The list must outlive the dialog.
    CReplaceSymbolPane(CMovieModel* movie, const CItemRefList* instances, QWidget* parent);
    // Removes the preview files made, whether the dialog ended with Replace
    // or Cancel.
    ~CReplaceSymbolPane() override;

    // TRUE when the dialog ended with Replace.
    BOOL RunModal();

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetReplaceButton() const { return m_replace; }
    CShockwaveflash* GetPlayer() const { return m_player; }
    // The library symbol of each row.
    const std::vector<CElementInst*>& GetCandidates() const { return m_candidates; }
    // The preview file built for each row; empty until the row was shown.
    const std::vector<CString>& GetPreviewFiles() const { return m_previewFiles; }

    // Replace: the chosen instances show the highlighted symbol.
    void OnOK();
    void OnCancel();

private:
    void FillSymbolList();
    // Builds the highlighted row's preview once and plays it.
    void ShowSelectedPreview();
    void ReplaceReferences(const CElementInst& symbol);
    // Message 179 and true when a chosen instance lies inside the symbol.
    bool RefuseRecursion(const CElementInst& symbol) const;
    void DeletePreviewFiles();

    CMovieModel* m_movie;
    const CItemRefList* m_instances;
    QListWidget* m_list;
    CShockwaveflash* m_player;
    QPushButton* m_replace;
    std::vector<CElementInst*> m_candidates;
    std::vector<CString> m_previewFiles;
};
