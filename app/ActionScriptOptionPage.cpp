#include "app/ActionScriptOptionPage.h"

#include "model/document/OptionAccessors.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "script/ScriptOptions.h"
#include "script/ScriptStrings.h"
#include "swf/import/SwfImportStrings.h"
#include "swf/CompilerSetup.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

CClassPathListBox::CClassPathListBox(QWidget* parent) : QListWidget(parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { OnEndLabelEdit(currentItem()); });
}

void CClassPathListBox::SetEntries(const std::vector<CString>& entries)
{
    clear();
    for (const CString& entry : entries) {
        auto* item = new QListWidgetItem(entry.ToQString(), this);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

std::vector<CString> CClassPathListBox::GetEntries() const
{
    std::vector<CString> entries;
    for (int i = 0; i < count(); ++i)
        entries.push_back(CString::FromQString(item(i)->text()));
    return entries;
}

void CClassPathListBox::AddEntry()
{
    auto* entry = new QListWidgetItem(QString(), this);
    entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    setCurrentItem(entry);
    editItem(entry);
}

void CClassPathListBox::RemoveCurrentEntry()
{
    delete takeItem(currentRow());
}

void CClassPathListBox::BrowseCurrentEntry()
{
    QListWidgetItem* entry = currentItem();
    const QString folder = QFileDialog::getExistingDirectory(this, LoadResString(IDS_SELECT_A_FOLDER).ToQString(),
                                                             entry ? entry->text() : QString());
    if (folder.isEmpty())
        return;
    if (!entry) {
        entry = new QListWidgetItem(this);
        entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    }
    entry->setText(folder);
    setCurrentItem(entry);
}

bool CClassPathListBox::OnEndLabelEdit(QListWidgetItem* entry)
{
    if (!entry)
        return true;
    const CString text = CString::FromQString(entry->text());
    // A new entry left empty is not kept.
    if (text.IsEmpty()) {
        delete takeItem(row(entry));
        setCurrentRow(-1);
        return true;
    }
    if (IsValidClassPathEntry(text)) {
        QToolTip::hideText();
        return true;
    }
    // Kept as typed, shown with the reason and opened again.
    QToolTip::showText(mapToGlobal(visualItemRect(entry).topLeft()), LoadResString(IDS_SELECT_A_FOLDER).ToQString(), this);
    QMetaObject::invokeMethod(this, [this, entry] { editItem(entry); }, Qt::QueuedConnection);
    return false;
}

CActionScriptOptionPage::CActionScriptOptionPage(QWidget* parent) : COptionPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_autoList = AddOptionCheckBox(layout, 2022, "Auto list &menbers");
    m_autoIndent = AddOptionCheckBox(layout, 2024, "Auto &indent code");
    m_selectionMargin = AddOptionCheckBox(layout, 2025, "Show &selection margin");
    m_lineNumbers = AddOptionCheckBox(layout, 2026, "Show line &numbers");
    m_omitTrace = AddOptionCheckBox(layout, 2027, "&Omit trace() while exporting movie ");
    m_classPaths = new CClassPathListBox(this);
    layout->addWidget(m_classPaths, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("&New"), this);
    auto* remove = new QPushButton(tr("&Delete"), this);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    for (QPushButton* button : {add, remove, browse})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, m_classPaths, &CClassPathListBox::AddEntry);
    connect(remove, &QPushButton::clicked, m_classPaths, &CClassPathListBox::RemoveCurrentEntry);
    connect(browse, &QPushButton::clicked, m_classPaths, &CClassPathListBox::BrowseCurrentEntry);
}

void CActionScriptOptionPage::LoadOptions()
{
    m_autoList->setChecked(GetAutoListMembers());
    m_autoIndent->setChecked(GetAutoIndentAction());
    m_selectionMargin->setChecked(GetShowSelectionMargin());
    m_lineNumbers->setChecked(GetShowLineNumber());
    m_omitTrace->setChecked(GetOmitTraceWhileRelease());
    m_classPaths->SetEntries(LoadClassPathEntries());
    m_classPaths->setCurrentRow(0);
}

void CActionScriptOptionPage::SaveOptions()
{
    WriteOptionFlag("Auto List Members", m_autoList);
    WriteOptionFlag("Auto Indent Action", m_autoIndent);
    WriteOptionFlag("Show Selection Margin", m_selectionMargin);
    WriteOptionFlag("Show Line Number", m_lineNumbers);
    WriteOptionFlag("Omit Trace While Release", m_omitTrace);
    SaveClassPathEntries(m_classPaths->GetEntries());
    ApplyAutoListMembers(m_autoList->isChecked());
    ApplyShowSelectionMargin(m_selectionMargin->isChecked());
    ApplyShowLineNumber(m_lineNumbers->isChecked());
    ApplyAutoIndentAction(m_autoIndent->isChecked());
}
