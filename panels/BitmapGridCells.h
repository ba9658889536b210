#pragma once

// The cell arithmetic of the colour mixer's bitmap grid: bitmap i of the
// movie's list sits in cell (i mod columns, i / columns) of 35 x 25 pixels,
// its thumbnail 32 x 22 pixels inside; the grid scrolls by rows, its top row
// numbered from 1.

#include <QPoint>
#include <QRect>

constexpr int kGridCellWidth = 35;
constexpr int kGridCellHeight = 25;
constexpr int kGridThumbWidth = 32;
constexpr int kGridThumbHeight = 22;
constexpr int kGridThumbInset = 3;

// At least one column, so that a narrow grid still has cells.
int GridColumns(int clientWidth);
// Cell and thumbnail rectangles of a position, in whole-grid pixels.
QRect GridCellRect(int position, int columns);
QRect GridThumbRect(int position, int columns);
// The first and last row (from 0) that a window of this height shows from
// its top row; the rows to draw.
struct CGridRowSpan
{
    int first = 0;
    int last = -1;
};
CGridRowSpan VisibleGridRows(int topRow, int clientHeight);
// The bitmap under a point of the window (cell edges inclusive; the first
// visible cell wins); -1 on no bitmap.
int GridPositionAt(QPoint point, int topRow, int columns, int clientHeight, int bitmapCount);
// The scroll bar's largest position: one row per line of bitmaps, at least 1.
int GridScrollMaximum(int bitmapCount, int columns);
// The selection after the bitmap at removed left the list: it moves back by
// one when the removal was before it, or was it and it was not the first.
int SelectionAfterRemoval(int selected, int removed);
