#pragma once

// The Replace Symbol dialog (CReplaceSymbolPane). PLACEHOLDER until the
// dialog with its player preview is built: it lists the library's symbols
// that the chosen instances do not already show and, on Replace, points
// every chosen instance at the highlighted symbol with one undo step.

#include "platform/Types.h"

#include <QDialog>

#include <vector>

class CElementInst;
class CItemRefList;
class CMovieModel;
class QListWidget;
class QPushButton;

class CReplaceSymbolPane : public QDialog
{
public:
    // The list must outlive the dialog.
    CReplaceSymbolPane(CMovieModel* movie, const CItemRefList* instances, QWidget* parent);

    // TRUE when the dialog ended with Replace.
    BOOL RunModal();

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetReplaceButton() const { return m_replace; }
    // The library symbol of each row.
    const std::vector<CElementInst*>& GetCandidates() const { return m_candidates; }

    // Replace: the chosen instances show the highlighted symbol.
    void OnOK();

private:
    void FillSymbolList();
    void ReplaceReferences(const CElementInst& symbol);

    CMovieModel* m_movie;
    const CItemRefList* m_instances;
    QListWidget* m_list;
    QPushButton* m_replace;
    std::vector<CElementInst*> m_candidates;
};
