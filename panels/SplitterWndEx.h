#pragma once

// CSplitterWndEx: the movie frame's splitter. One pane (a column of a
// horizontal splitter, a row of a vertical one) can be hidden and shown again
// at its place and width without being destroyed; the bars are drawn in flat
// light colours; a bar follows the mouse only while the mouse's x in the
// splitter lies from 108 to 600, which keeps the layer column between those
// widths.
//
//     m_inner.addWidget(layerView); m_inner.addWidget(timelineView);
//     if (timelineShown) m_outer.HideRow(0); else m_outer.ShowRow(TRUE);

#include "platform/Types.h"

#include <QList>
#include <QPointer>
#include <QSplitter>

class CSplitterWndEx : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int kTrackMinX = 108;
    static constexpr int kTrackMaxX = 600;

    explicit CSplitterWndEx(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Hides the pane at the index; when it holds the active pane, the next
    // pane (the first after the last) becomes active. FALSE, changing
    // nothing, while another pane is hidden or when no other pane would
    // remain visible.
    BOOL HideColumn(int column);
    // Shows the hidden pane again with the sizes from before it was hidden.
    void ShowColumn(BOOL relayout);
    // The same operations for the rows of a vertical splitter.
    BOOL HideRow(int row) { return HideColumn(row); }
    void ShowRow(BOOL relayout) { ShowColumn(relayout); }
    // The index of the hidden pane, or -1.
    int GetHiddenColumn() const { return m_hiddenColumn; }

    // The pane that holds the focus, else the one last made active.
    QWidget* GetActivePane() const;
    void SetActivePane(QWidget* pane);

protected:
    QSplitterHandle* createHandle() override;

private:
    int m_hiddenColumn = -1;
    QList<int> m_savedSizes;
    QPointer<QWidget> m_activePane;
};
