#pragma once

// The Linkage dialog (CLinkagePane): whether a library item is exported or
// imported for runtime sharing, under which identifier, URL and class. It
// edits the linkage it was given; the caller applies it (SetLibraryItemLinkage).

#include <QDialog>

class CLinkageInfo;
class CMovieModel;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CLinkagePane : public QDialog
{
public:
    CLinkagePane(const CMovieModel* movie, CLinkageInfo* linkage, QWidget* parent);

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
    CLinkageInfo* m_linkage;
    QRadioButton* m_none;
    QRadioButton* m_export;
    QRadioButton* m_import;
    QCheckBox* m_firstFrame;
    QLineEdit* m_identifier;
    QLineEdit* m_url;
    QLineEdit* m_class;
};
