#pragma once

// CCustomComboBox: a drop-down list whose items each have their own text
// colour and bold flag (the event combos mark events with them). Every item
// starts in the window-text colour, not bold; its look lives and dies with
// the item.

#include "platform/Types.h"

#include <QComboBox>

class QPainter;

struct ComboItemLook
{
    // TRUE: color is a system colour index (8, window text, at first);
    // FALSE: a COLORREF.
    BOOL systemColor = TRUE;
    int color = 8;
    BOOL bold = FALSE;
};

class CCustomComboBox : public QComboBox
{
public:
    explicit CCustomComboBox(QWidget* parent = nullptr);

    // An index without an item changes nothing.
    void SetItemBold(int index, BOOL bold);
    void SetItemColor(int index, BOOL systemColor, int color);
    ComboItemLook GetItemLook(int index) const;

    // Draws one item: highlight colours when selected, else the item's own
    // colour on the window colour; the text 5 pixels in, on one line,
    // ampersands shown as they are.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;
    // The height of "X" in the parent's font plus 2.
    int MeasureItem() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont ItemFont() const;
    QColor SystemColor(int index) const;
};
