#pragma once

// The Linkage dialog (CLinkagePane): whether a library item is exported or
// imported for runtime sharing, under which identifier, URL and class. It
// edits a copy of the item's linkage; the caller applies the copy OK left
// (SetLibraryItemLinkage).

#include "model/movie/LinkageInfo.h"

#include <QDialog>

class CMovieModel;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CLinkagePane : public QDialog
{
public:
    // The linkage the item holds in the movie (or one of an item the movie
    // does not hold).
    CLinkagePane(const CMovieModel* movie, const CLinkageInfo& itemLinkage, QWidget* parent);

    // The linkage as edited; OK stores it only when it may be given.
    const CLinkageInfo& GetLinkage() const { return m_linkage; }

    QRadioButton* GetNone() const { return m_none; }
    QRadioButton* GetExport() const { return m_export; }
    QRadioButton* GetImport() const { return m_import; }
    QCheckBox* GetFirstFrame() const { return m_firstFrame; }
    QLineEdit* GetIdentifier() const { return m_identifier; }
    QLineEdit* GetUrl() const { return m_url; }
    QLineEdit* GetClass() const { return m_class; }
    void OnOK();

private:
    // The controls that the checked kind uses are enabled.
    void EnableForKind();

    const CMovieModel* m_movie;
    const CLinkageInfo* m_itemLinkage;
    CLinkageInfo m_linkage;
    QRadioButton* m_none;
    QRadioButton* m_export;
    QRadioButton* m_import;
    QCheckBox* m_firstFrame;
    QLineEdit* m_identifier;
    QLineEdit* m_url;
    QLineEdit* m_class;
};
