#pragma once

// The views of one script document inside its frame: up to two rows and two
// columns of views, every pane a view of the same text. Dragging the split
// box along the top edge down into the views splits them into rows there,
// the one along the left edge into columns (a column split splits every
// row); dragging a bar to within 25 pixels of an edge closes the pane it
// collapsed, the others keeping their views as they were. The frame's view
// is the one top left: when it goes, the view that takes its place is
// handed to the frame.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class CASView;
class QSplitter;

class CScriptSplitter : public QWidget
{
public:
    static constexpr int MaxRows = 2;
    static constexpr int MaxColumns = 2;
    static constexpr int MinPaneSize = 25;

    // makeView gives a new view of the document, already attached to it;
    // firstChanged learns of a new first view before the old one goes.
    CScriptSplitter(CASView* first, std::function<CASView*()> makeView,
                    std::function<void(CASView*)> firstChanged = {}, QWidget* parent = nullptr);

    // Splits at the position in the views' area; false, changing nothing,
    // at the most rows or columns or when a pane would be smaller than
    // MinPaneSize.
    bool SplitRow(int y);
    bool SplitColumn(int x);

    int GetRowCount() const;
    int GetColumnCount() const;
    CASView* GetView(int row, int column) const;
    std::vector<CASView*> GetViews() const;
    // The view that holds the focus, else the last one that held it, else
    // the first.
    CASView* GetActiveView() const;

    QSplitter* GetRows() const { return m_rows; }
    QWidget* GetRowSplitBox() const { return m_rowBox; }
    QWidget* GetColumnSplitBox() const { return m_columnBox; }

private:
    QSplitter* AddRow();
    QSplitter* Row(int row) const;
    // Closes a split whose pane the user dragged below MinPaneSize.
    void CloseCollapsedRow();
    void CloseCollapsedColumn(const QSplitter* movedRow);
    // The pane going holds the first view: the view top left of what stays
    // takes its place.
    void ReplaceFirstIfGoing(const QWidget* going, CASView* successor);

    CASView* m_first;
    std::function<CASView*()> m_makeView;
    std::function<void(CASView*)> m_firstChanged;
    QSplitter* m_rows;
    QWidget* m_rowBox;
    QWidget* m_columnBox;
    QPointer<CASView> m_lastActive;
};
