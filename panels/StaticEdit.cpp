#include "panels/StaticEdit.h"

#include "panels/PanelDrawing.h"

CStaticEdit::CStaticEdit(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    SetBackgroundColor(m_background);
}

void CStaticEdit::SetBackgroundColor(COLORREF color)
{
    // The children inherit the palette, so labels and check boxes on the
    // area draw on the same colour.
    m_background = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorRefToQColor(color));
    setPalette(colours);
}
