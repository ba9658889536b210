#include "app/SelectFolderDialog.h"

#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "swf/import/SwfImportFormats.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSelectFolderDialog::CSelectFolderDialog(const QString& baseFolder, QWidget* parent)
    : QDialog(parent), m_baseFolder(baseFolder), m_edit(new QLineEdit(this))
{
    setWindowTitle(LoadResString(IDD_SELECT_FOLDER).ToQString());
    auto* prompt = new QLabel(LoadResString(IDS_SELECT_FOLDER_PROMPT).ToQString(), this);
    prompt->setWordWrap(true);
    m_edit->setText(m_folder);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &CSelectFolderDialog::OnBrowse);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectFolderDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

int CSelectFolderDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CSelectFolderDialog::MakeAbsolute(const QString& folder) const
{
    return QDir::cleanPath(QDir(m_baseFolder).absoluteFilePath(folder));
}

QString CSelectFolderDialog::GetFolder() const
{
    return MakeAbsolute(m_folder);
}

void CSelectFolderDialog::OnBrowse()
{
    m_folder = m_edit->text();
    const QString chosen =
        QFileDialog::getExistingDirectory(this, LoadResString(IDS_SELECT_DIRECTORY).ToQString(), MakeAbsolute(m_folder));
    if (chosen.isEmpty())
        return;
    m_folder = chosen;
    m_edit->setText(chosen);
}

void CSelectFolderDialog::accept()
{
    m_folder = m_edit->text().trimmed();
    if (m_folder.isEmpty()) {
        ShowStringMessage(MB_OK, IDS_SELECT_A_FOLDER);
        return;
    }
    if (!QDir().mkpath(MakeAbsolute(m_folder))) {
        ShowStringMessage(MB_OK | MB_ICONSTOP, IDS_FAILED_CREATING_DIRECTORY);
        return;
    }
    QDialog::accept();
}
