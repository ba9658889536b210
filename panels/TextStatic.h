#pragma once

// CTextStatic: a one-line label with a font and colour of its own (blue and
// underlined, 14 pixels high, at first), on the panel's face colour.

#include "platform/Types.h"

#include <QFont>
#include <QWidget>

class CTextStatic : public QWidget
{
public:
    explicit CTextStatic(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    // Takes effect at once.
    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_color; }
    QFont GetTextFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    COLORREF m_color = 0xFF0000;
    QFont m_font;
};
