/*
 * Reorders list entries by dragging, with a small state machine across the mouse handlers. A left
 * press arms it, the first move with the button held records the source row, text and data, and
 * later moves shift the selection. The release either drops at the selected row or restores the
 * source row.
 */
#include "panels/Mylistbox.h"

#include <QMouseEvent>

CMylistbox::CMylistbox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int CMylistbox::InsertString(int index, const QString& text, UINT data)
{
    // Returns the row really used: with 3 entries, -1 or 7 both become 3.
    if (index < 0 || index > count())
        index = count();
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    insertItem(index, item);
    return index;
}

// A row that does not exist gives 0, the same as an entry whose data is 0.
UINT CMylistbox::GetItemData(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(Qt::UserRole).toUInt() : 0;
}

void CMylistbox::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, as it makes the pressed entry the current row that is tested
    // next.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && currentRow() >= 0)
        m_buttonDown = true;
}

void CMylistbox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_buttonDown && (event->buttons() & Qt::LeftButton))
    {
        // Disarmed at once, so the source is recorded once per press, and before the code below
        // moves the current row away from it.
        m_buttonDown = false;
        m_dragging = true;
        m_sourceIndex = currentRow();
        m_dragText = item(m_sourceIndex)->text();
        m_dragData = GetItemData(m_sourceIndex);
        setCursor(Qt::DragMoveCursor);
    }
    QListWidget::mouseMoveEvent(event);
    // The selection follows the mouse while dragging.
    if (m_dragging)
    {
        // Over empty space the row is -1 and the selection stays on the last entry passed, which
        // is then the drop row.
        const int under = indexAt(event->position().toPoint()).row();
        if (under >= 0)
            setCurrentRow(under);
    }
}

void CMylistbox::mouseReleaseEvent(QMouseEvent* event)
{
    // Painting is held back because Drop briefly has the entry in the list twice.
    setUpdatesEnabled(false);
    if (m_dragging)
    {
        // Dropped outside, the entry stays where it was, and so does the
        // selection, which followed the mouse over the other entries.
        if (rect().contains(mapFromGlobal(event->globalPosition().toPoint())))
            Drop(currentRow());
        else
            setCurrentRow(m_sourceIndex);
    }
    m_buttonDown = false;
    m_dragging = false;
    unsetCursor();
    setUpdatesEnabled(true);
    QListWidget::mouseReleaseEvent(event);
}

void CMylistbox::Drop(int dropIndex)
{
    if (dropIndex < 0)
        return;
    // Emitted before the list changes, and also when the entry lands on its own row.
    emit sceneItemMoved(m_dragData, dropIndex);
    if (dropIndex == m_sourceIndex)
        return;
    // Upwards, 3 to 1: the copy at 1 pushes the original to 4, so row 4 is removed. Downwards, 1
    // to 3: the copy goes in at 4, and removing row 1 brings it to 3. takeItem gives up ownership,
    // hence the delete.
    if (dropIndex < m_sourceIndex)
    {
        InsertString(dropIndex, m_dragText, m_dragData);
        delete takeItem(m_sourceIndex + 1);
    }
    else
    {
        InsertString(dropIndex + 1, m_dragText, m_dragData);
        delete takeItem(m_sourceIndex);
    }
    setCurrentRow(dropIndex);
}
