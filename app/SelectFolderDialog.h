#pragma once

// Asks where the class files of an imported SWF go: a folder typed or
// browsed for, relative folders taken against a base folder (the SWF's), a
// missing folder created.

#include <QDialog>

class QLineEdit;

class CSelectFolderDialog : public QDialog
{
    Q_OBJECT
public:
    CSelectFolderDialog(const QString& baseFolder, QWidget* parent);

    // IDOK or IDCANCEL.
    int DoModal();
    // The chosen folder as an absolute path.
    QString GetFolder() const;
    QLineEdit* GetEdit() const { return m_edit; }
    // OK: the folder must be given and must exist or be made; else a
    // message, and the dialog stays.
    void accept() override;

private:
    void OnBrowse();
    QString MakeAbsolute(const QString& folder) const;

    QString m_folder = QStringLiteral(".");
    QString m_baseFolder;
    QLineEdit* m_edit;
};
