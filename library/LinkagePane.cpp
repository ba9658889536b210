/*
 * Builds the dialog over a private copy of an item's linkage and checks the identifier before that
 * copy changes. The constructor fills the controls from the copy, and a click on one of the kind
 * radios runs EnableForKind again. OK leads to OnOK, which either shows a message and leaves the
 * dialog open, or writes the controls into the copy and accepts. Until then GetLinkage returns the
 * values the item came with.
 */
#include "library/LinkagePane.h"

#include "editing/LibraryNameChecks.h"
#include "library/LibraryStrings.h"
#include "model/movie/LinkageInfo.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

// The item's linkage is kept by pointer as well as copied, because OnOK hands the original to the
// uniqueness check. It must therefore outlive the dialog, and so must the movie, which may be
// null.
CLinkagePane::CLinkagePane(const CMovieModel* movie, const CLinkageInfo& itemLinkage, QWidget* parent)
    : QDialog(parent),
      m_movie(movie),
      m_itemLinkage(&itemLinkage),
      m_linkage(itemLinkage),
      m_none(new QRadioButton(LibraryText(IDS_LINKAGE_NONE), this)),
      m_export(new QRadioButton(LibraryText(IDS_LINKAGE_EXPORT), this)),
      m_import(new QRadioButton(LibraryText(IDS_LINKAGE_IMPORT), this)),
      m_firstFrame(new QCheckBox(LibraryText(IDS_LINKAGE_FIRST_FRAME), this)),
      m_identifier(new QLineEdit(this)),
      m_url(new QLineEdit(this)),
      m_class(new QLineEdit(this))
{
    setWindowTitle(LibraryText(IDS_LINKAGE_TITLE));
    auto* fields = new QFormLayout;
    fields->addRow(LibraryText(IDS_LINKAGE_IDENTIFIER), m_identifier);
    fields->addRow(LibraryText(IDS_LINKAGE_URL), m_url);
    fields->addRow(LibraryText(IDS_LINKAGE_CLASS), m_class);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LibraryText(IDS_LINKAGE_LABEL), this));
    for (QWidget* control : std::initializer_list<QWidget*>{m_none, m_export, m_import, m_firstFrame})
        layout->addWidget(control);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    for (QRadioButton* radio : {m_none, m_export, m_import})
        connect(radio, &QRadioButton::clicked, this, [this] { EnableForKind(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const int kind = m_linkage.GetKind();
    (kind == CLinkageInfo::Export ? m_export : kind == CLinkageInfo::Import ? m_import : m_none)->setChecked(true);
    // Without a linkage the fields start blank and the first-frame box unchecked.
    if (kind != CLinkageInfo::None) {
        m_firstFrame->setChecked(m_linkage.GetExportInFirstFrame() != 0);
        m_identifier->setText(m_linkage.GetIdentifier().ToQString());
        m_url->setText(m_linkage.GetUrl().ToQString());
        m_class->setText(m_linkage.GetClassName().ToQString());
    }
    EnableForKind();
    // The title is long for the fields below it: it still shows whole.
    setMinimumWidth(std::max(minimumSizeHint().width(), GetTitleBarWidth(*this)));
}

// Export uses the first-frame box, identifier, URL and class; import uses the identifier and URL;
// none uses nothing. Disabling a field keeps its text, so going back to a kind brings back what
// was typed.
void CLinkagePane::EnableForKind()
{
    const bool exporting = m_export->isChecked();
    const bool linked = exporting || m_import->isChecked();
    m_firstFrame->setEnabled(exporting);
    m_identifier->setEnabled(linked);
    m_url->setEnabled(linked);
    m_class->setEnabled(exporting);
}

void CLinkagePane::OnOK()
{
    const int kind = m_none->isChecked() ? CLinkageInfo::None
        : m_export->isChecked()          ? CLinkageInfo::Export
                                         : CLinkageInfo::Import;
    const CString identifier = CString::FromQString(m_identifier->text());
    // The check is skipped when the linkage is being removed or there is no movie to compare with.
    // On a clash the copy stays as it was.
    if (kind != CLinkageInfo::None && m_movie && !IsLinkageIdentifierUnique(*m_movie, m_itemLinkage, identifier)) {
        AfxMessageBox(IDS_LINKAGE_NOT_UNIQUE, MB_ICONEXCLAMATION);
        return;
    }
    // The texts are passed for whichever kind is checked, those of disabled fields included.
    m_linkage.Set(kind, identifier, CString::FromQString(m_url->text()), CString::FromQString(m_class->text()),
                   m_firstFrame->isChecked() ? 1 : 0);
    accept();
}
