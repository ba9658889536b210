#pragma once

// CToolsPopMenuPane: the small pop-up beside the tools pane's shape button
// in which the user picks the shape the button draws: four rows (rectangle,
// rounded rectangle, polygon, star), each with a check mark, a picture and a
// caption. The row under the mouse is highlighted, the keys R, D, L and S
// pick, and the pop-up hides when it loses the mouse or the keyboard; it is
// made once and kept for the next opening.

#include <QImage>
#include <QRect>
#include <QWidget>

class CGraphicsToolDlg;

class CToolsPopMenuPane : public QWidget
{
public:
    static constexpr int kRowCount = 4;
    // Pixels kept free at the bottom of the screen.
    static constexpr int kBottomMargin = 32;
    static constexpr QRgb kHighlight = 0xFFC0DDFC;

    explicit CToolsPopMenuPane(CGraphicsToolDlg* tools);

    // Places the top-left corner at the screen point, pushed left and up to
    // keep the pop-up on the screen; -1 in either coordinate means (0, 0).
    void SetPosition(int x, int y);
    // 1 rectangle, 2 rounded rectangle, 3 polygon, 4 star: its check mark
    // alone shows and the tools pane takes the shape. Other kinds only clear
    // the check marks.
    void SelectShape(int kind);

    // Row i (0..3) in client pixels, edges included.
    QRect RowRect(int row) const;
    // 0 none, 1..4 the row the mouse is over.
    int GetHoveredRow() const { return m_hoveredRow; }
    bool IsCheckShown(int kind) const { return kind >= 1 && kind <= kRowCount && m_checkShown[kind - 1]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int RowAt(QPoint point) const;

    CGraphicsToolDlg* m_tools;
    int m_hoveredRow = 0;
    bool m_repaintNeeded = true;
    bool m_checkShown[kRowCount] = {true, false, false, false};
    // The white field with the highlight, made anew only when the hovered
    // row changed, so that the gap between rows keeps the last highlight.
    QImage m_offscreen;
};
