#pragma once

// The stage's rich-edit control. The stage view owns one and never shows
// it; the view's rich-edit commands (401-406) act on it. It swallows Tab,
// grows downward when typing would overflow it, keeps a minimum size and
// draws its own frame with a resize grip.

#include <QTextEdit>

class CStageTextEdit : public QTextEdit
{
public:
    explicit CStageTextEdit(QWidget* parent = nullptr);

    static constexpr int MinWidth = 25;
    static constexpr int MinHeight = 85;

    // The height the text needs, and its visual line count.
    int NeededHeight() const;
    int LineCount() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Grows the control downward by the needed height when the text no
    // longer fits with a line's pixel each and 6 to spare.
    void GrowForText();

    // The right and bottom edges as the last resize left them.
    int m_right = 0;
    int m_bottom = 0;
};
