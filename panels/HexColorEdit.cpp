#include "panels/HexColorEdit.h"

#include <QKeyEvent>

CHexColorEdit::CHexColorEdit(QWidget* parent) : QLineEdit(parent)
{
}

bool CHexColorEdit::Accepts(QChar ch) const
{
    const char c = ch.toLatin1();
    if (c >= '0' && c <= '9')
        return true;
    if (m_radix != 16)
        return false;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c == '#' && text().isEmpty());
}

void CHexColorEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys that type nothing (arrows, Delete, Enter, Escape) keep their
    // default handling; typed characters are filtered.
    const QString typed = event->text();
    const bool control = typed.isEmpty() || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F;
    if (control || (event->modifiers() & Qt::ControlModifier) || Accepts(typed.at(0)))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}
