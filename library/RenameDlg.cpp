/*
 * Asks for one name and closes with OK once CheckNewName accepts it. The OK button leads to OnOK
 * instead of accept, so a refused name keeps the dialog open with its text selected for retyping.
 * The movie or timeline must be set before the dialog runs, because OnOK hands both to the check.
 */
#include "library/RenameDlg.h"

#include "library/LibraryStrings.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CRenameDlg::CRenameDlg(CNameKind kind, const CString& oldName, UINT captionId, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_oldName(oldName), m_edit(new QLineEdit(this))
{
    const CString caption = captionId ? LoadResString(captionId) : CString();
    setWindowTitle((caption.IsEmpty() ? LoadResString(IDS_RENAME_TITLE) : caption).ToQString());
    auto* label = new QLabel(LoadResString(IDS_RENAME_PROMPT).ToQString(), this);
    label->setBuddy(m_edit);
    m_edit->setMaxLength(MaxNameLength);
    m_edit->setText(oldName.ToQString());
    m_edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_edit->setFocus();
}

bool CRenameDlg::RunChanged()
{
    // A refused name stays in m_newName even after Cancel, so the dialog's result is tested before
    // the names are compared.
    return exec() == QDialog::Accepted && m_newName != m_oldName;
}

void CRenameDlg::OnOK()
{
    m_newName = CString::FromQString(m_edit->text());
    if (const UINT refusal = CheckNewName(m_kind, m_oldName, m_newName, m_movie, m_timeline)) {
        AfxMessageBox(refusal, MB_ICONEXCLAMATION);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    accept();
}
