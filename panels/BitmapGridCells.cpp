/*
 * Converts between list positions, grid cells and window points for a grid scrolled by whole rows.
 * Position divides by the column count, so callers pass at least 1, as GridColumns ensures.
 */
#include "panels/BitmapGridCells.h"

#include <algorithm>

int GridColumns(int clientWidth)
{
    return std::max(1, clientWidth / kGridCellWidth);
}

QRect GridCellRect(int position, int columns)
{
    return QRect(kGridCellWidth * (position % columns), kGridCellHeight * (position / columns), kGridCellWidth,
                 kGridCellHeight);
}

QRect GridThumbRect(int position, int columns)
{
    const QRect cell = GridCellRect(position, columns);
    return QRect(cell.left() + kGridThumbInset, cell.top() + kGridThumbInset, kGridThumbWidth, kGridThumbHeight);
}

CGridRowSpan VisibleGridRows(int topRow, int clientHeight)
{
    // Turns the top row, counted from 1, into a row counted from 0.
    const int first = std::max(topRow, 1) - 1;
    // A partly shown row at the bottom is drawn too.
    return {first, first + (std::max(clientHeight, 0) + kGridCellHeight - 1) / kGridCellHeight};
}

int GridPositionAt(QPoint point, int topRow, int columns, int clientHeight, int bitmapCount)
{
    const CGridRowSpan rows = VisibleGridRows(topRow, clientHeight);
    const int firstPosition = rows.first * columns;
    for (int position = firstPosition; position < bitmapCount && position / columns <= rows.last; ++position) {
        // Moves the cell from whole-grid to window coordinates.
        QRect cell = GridCellRect(position, columns).translated(0, -rows.first * kGridCellHeight);
        // Edges inclusive: the right and bottom edges belong to the cell too.
        cell.adjust(0, 0, 1, 1);
        if (cell.contains(point))
            return position;
    }
    return -1;
}

int GridScrollMaximum(int bitmapCount, int columns)
{
    // Ten bitmaps in 4 columns give 9 / 4 + 1 = 3.
    return bitmapCount <= 0 ? 1 : (bitmapCount - 1) / std::max(columns, 1) + 1;
}

int SelectionAfterRemoval(int selected, int removed)
{
    // Removing position 0 while it is selected keeps 0, now the next bitmap; -1 stays -1.
    if (removed < selected || (removed == selected && selected > 0))
        return selected - 1;
    return selected;
}
