#pragma once

// CMylistbox: the Scene pane's list, whose items can be dragged into a new
// order. Each item carries a data value (the scene's command id). A drag
// dropped inside the list emits sceneItemMoved with the dragged item's data
// and the drop index (the Scene pane moves the scene there), then moves the
// item there; dropped outside, the item and the selection stay where they
// were. While dragging, the selection follows the mouse.

#include "platform/Types.h"

#include <QListWidget>

class CMylistbox : public QListWidget
{
    Q_OBJECT

public:
    explicit CMylistbox(QWidget* parent = nullptr);

    // Inserts a text with its data value; -1 appends.
    int InsertString(int index, const QString& text, UINT data);
    UINT GetItemData(int index) const;

    bool IsDragging() const { return m_dragging; }

signals:
    void sceneItemMoved(UINT itemData, int dropIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Drop(int dropIndex);

    bool m_buttonDown = false;
    bool m_dragging = false;
    int m_sourceIndex = -1;
    QString m_dragText;
    UINT m_dragData = 0;
};
