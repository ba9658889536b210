#pragma once

// CMycolorButton: a button that shows a colour swatch with a drop-down
// marker in its bottom-right corner. The owner sets the colour and handles
// the click (it opens the colour palette).

#include "platform/Types.h"

#include <QPushButton>

class CMycolorButton : public QPushButton
{
public:
    explicit CMycolorButton(QWidget* parent = nullptr);

    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }
    // The swatch's place on the button: its origin and offset, and its size.
    void SetSwatchGeometry(QPoint origin, QPoint offset, QSize size);
    QRect SwatchRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_color = 0xFFFFFF;
    QPoint m_origin{0, 0};
    QPoint m_offset{1, 1};
    QSize m_swatchSize{21, 18};
};
