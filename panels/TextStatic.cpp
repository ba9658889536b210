/*
 * Paints one vertically centred line in a stored font and colour; a new text waits for the next
 * paint pass of the event loop, a new colour is painted immediately while the label is visible.
 */
#include "panels/TextStatic.h"

#include "panels/PanelDrawing.h"

#include <QPainter>

CTextStatic::CTextStatic(QWidget* parent) : QWidget(parent)
{
    m_font.setPixelSize(14);
    m_font.setUnderline(true);
}

void CTextStatic::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CTextStatic::SetTextColor(COLORREF color)
{
    m_color = color;
    repaint();
}

void CTextStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(m_font);
    painter.setPen(ColorRefToQColor(m_color));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
