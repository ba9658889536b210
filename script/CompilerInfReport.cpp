/*
 * Shows compiler messages as sortable rows and leads from a row back to its script. AddMessage
 * copies each message into a record and stores the record's address in the row; GetRecord reads it
 * back for GoToMessage. Rows point to records and records point to locations, all by raw pointer,
 * so the three must be released in that order. The context menu works on the same rows, but leaves
 * clearing to whoever listens to clearRequested.
 */
#include "script/CompilerInfReport.h"

#include "script/CompilerInfRecord.h"
#include "platform/StringTable.h"
#include "platform/ui/WinApp.h"
#include "script/ScriptDoc.h"
#include "script/ScriptStrings.h"
#include "swf/export/ASSourceLocation.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

namespace {

// The record's address is stored under this role in column 0 only.
constexpr int kRecordRole = Qt::UserRole + 1;

} // namespace

QStringList CCompilerInfRecord::CreateItems() const
{
    CString where;
    if (!location || message.fromInclude)
        where.Format("%s %d ", message.fileName.GetString(), message.line);
    else
        where = location->GetLocationText() + FormatResString(IDS_LOCATION_LINE, message.line);
    const CString description =
        FormatResString(message.severity == SeverityWarning ? IDS_MESSAGE_WARNING : IDS_MESSAGE_ERROR,
                        message.messageText.GetString());
    return {where.ToQString(), description.ToQString(), message.sourceLine.ToQString()};
}

CCompilerInfReportCtr::CCompilerInfReportCtr(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(true);
    setUniformRowHeights(true);
    // Rows can be dragged out as text.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column >= 0)
            GoToMessage(item);
    });
}

CCompilerInfReportCtr::~CCompilerInfReportCtr() = default;

void CCompilerInfReportCtr::CreateColumns()
{
    setHeaderLabels({LoadResString(IDS_COLUMN_LOCATION).ToQString(), LoadResString(IDS_COLUMN_DESCRIPTION).ToQString(),
                     LoadResString(IDS_COLUMN_SOURCE).ToQString()});
    header()->resizeSection(0, 200);
    header()->resizeSection(1, 200);
    header()->resizeSection(2, 280);
    // Column -1 means no sorting, so rows keep the order in which they were added until a sort
    // column is chosen.
    sortByColumn(-1, Qt::AscendingOrder);
}

QTreeWidgetItem* CCompilerInfReportCtr::AddMessage(const CompilerMessageEntry& message)
{
    auto record = std::make_unique<CCompilerInfRecord>();
    record->message = message;
    // The copied link would point into the caller's list, which may be gone long before the row
    // is.
    record->message.next = nullptr;
    // This pointer is borrowed: the location has to outlive the row, which is what
    // AddOwnedLocation provides for.
    record->location = static_cast<CASSourceLocation*>(message.location);
    auto* item = new QTreeWidgetItem(record->CreateItems());
    item->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(record.get())));
    // The vector holds pointers, so its growth moves no record and the address stored in the row
    // stays valid.
    m_records.push_back(std::move(record));
    addTopLevelItem(item);
    return item;
}

void CCompilerInfReportCtr::AddOwnedLocation(std::unique_ptr<CASSourceLocation> location)
{
    if (location)
        m_ownedLocations.push_back(std::move(location));
}

void CCompilerInfReportCtr::RemoveAllMessages()
{
    // Rows go first, then the records they point to, then the locations those records point to, so
    // nothing is left pointing at freed memory.
    clear();
    m_records.clear();
    // Each location deletes its temporary file.
    m_ownedLocations.clear();
}

const CCompilerInfRecord* CCompilerInfReportCtr::GetRecord(const QTreeWidgetItem* item) const
{
    // A null item, or one without stored data, gives null.
    return item ? static_cast<const CCompilerInfRecord*>(item->data(0, kRecordRole).value<void*>()) : nullptr;
}

void CCompilerInfReportCtr::GoToMessage(const QTreeWidgetItem* item)
{
    const CCompilerInfRecord* record = GetRecord(item);
    if (!record)
        return;
    const int line = record->message.line;
    // Without a usable location the named file is opened instead. The cast also covers a failed
    // open and a document of another kind: the caret is then left alone.
    if (!record->location || record->message.fromInclude) {
        CWinApp* app = AfxGetApp();
        CDocument* document = app ? app->OpenDocumentFile(record->message.fileName) : nullptr;
        if (auto* script = dynamic_cast<CScriptDoc*>(document))
            script->GoToLine(line, false);
        return;
    }
    // The frame is held by a QPointer, which turns null when the frame is destroyed, so GoTo
    // receives a live frame or null.
    record->location->GoTo(m_activeFrame, line);
}

void CCompilerInfReportCtr::SelectAllRows()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setSelected(true);
}

void CCompilerInfReportCtr::CopySelectedRows()
{
    QStringList lines;
    // Walking the list itself copies rows in the order shown, not the order they were selected.
    // With Source hidden, two selected rows become two lines of two tab-separated cells.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (!item->isSelected())
            continue;
        QStringList cells;
        for (int column = 0; column < columnCount(); ++column)
            if (!isColumnHidden(column))
                cells << item->text(column);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void CCompilerInfReportCtr::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus();
    QMenu menu(this);
    QAction* goTo = menu.addAction(QStringLiteral("Go to Error/Warning"), this, &CCompilerInfReportCtr::OnGoToMessage);
    goTo->setEnabled(!selectedItems().isEmpty());
    menu.addAction(QStringLiteral("Select All"), this, &CCompilerInfReportCtr::SelectAllRows)
        ->setEnabled(topLevelItemCount() > 0);
    menu.addAction(QStringLiteral("Copy"), this, &CCompilerInfReportCtr::CopySelectedRows)
        ->setEnabled(!selectedItems().isEmpty());
    QMenu* columns = menu.addMenu(QStringLiteral("Columns"));
    const char* names[] = {"Location", "Description", "Source"};
    for (int column = 0; column < 3; ++column) {
        QAction* toggle = columns->addAction(QString::fromLatin1(names[column]));
        toggle->setCheckable(true);
        // The check mark is set before the signal is connected, so building the menu does not
        // itself change any column.
        toggle->setChecked(!isColumnHidden(column));
        connect(toggle, &QAction::toggled, this, [this, column](bool shown) { setColumnHidden(column, !shown); });
    }
    menu.addSeparator();
    // Clear is only a signal because the panel must reset its totals and summary along with the
    // rows.
    menu.addAction(QStringLiteral("Clear"), this, &CCompilerInfReportCtr::clearRequested)
        ->setEnabled(topLevelItemCount() > 0);
    menu.exec(event->globalPos());
}
