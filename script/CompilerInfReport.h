#pragma once

// The list of the compiler-information pane: one row per compiler message
// with its Location, Description and Source, and the script locations that
// the rows lead back to, which the list owns until it is cleared.

#include <QPointer>
#include <QTreeWidget>

#include <memory>
#include <vector>

// moc cannot read the compiler's header; the list names its types only.
class CASSourceLocation;
struct CCompilerInfRecord;
struct CompilerMessageEntry;

class CCompilerInfReportCtr : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CCompilerInfReportCtr(QWidget* parent = nullptr);
    ~CCompilerInfReportCtr() override;

    void CreateColumns();
    QTreeWidgetItem* AddMessage(const CompilerMessageEntry& message);
    void AddOwnedLocation(std::unique_ptr<CASSourceLocation> location);
    void RemoveAllMessages();
    const CCompilerInfRecord* GetRecord(const QTreeWidgetItem* item) const;

    void SetActiveFrame(QWidget* frame) { m_activeFrame = frame; }
    QWidget* GetActiveFrame() const { return m_activeFrame; }

    // Leads to the message's script: its location, or the file it was in.
    void GoToMessage(const QTreeWidgetItem* item);
    void OnGoToMessage() { GoToMessage(currentItem()); }
    void SelectAllRows();
    void CopySelectedRows();

signals:
    // The context menu's Clear.
    void clearRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<std::unique_ptr<CCompilerInfRecord>> m_records;
    std::vector<std::unique_ptr<CASSourceLocation>> m_ownedLocations;
    QPointer<QWidget> m_activeFrame;
};
