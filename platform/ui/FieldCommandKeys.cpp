#include "platform/ui/FieldCommandKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool IsTextField(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

// The keys a field edits its text with.
bool FieldEditsWith(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier)
        return true;
    for (const QKeySequence::StandardKey own : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                                                QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll})
        if (key.matches(own))
            return true;
    return false;
}

} // namespace

CFieldCommandKeys::CFieldCommandKeys(QWidget* window) : QObject(window), m_window(window)
{
    if (qApp)
        qApp->installEventFilter(this);
}

bool CFieldCommandKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    QWidget* field = FocusedField();
    // The override travels from the field up through its parents, each of
    // which may claim the key for the field again (a combo box for its edit).
    if (!field || (field != watched && !static_cast<QWidget*>(watched)->isAncestorOf(field)))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (FieldEditsWith(key) || !IsCommandKey(key))
        return false;
    event->ignore();
    return true;
}

QWidget* CFieldCommandKeys::FocusedField() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!IsTextField(focus))
        return nullptr;
    // A floating pane is a window of its own and still the window's child;
    // a dialog is not the window's.
    for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (widget == m_window)
            return focus;
        if (widget->isWindow() && !qobject_cast<QDockWidget*>(widget))
            return nullptr;
    }
    return nullptr;
}

bool CFieldCommandKeys::IsCommandKey(const QKeyEvent& key) const
{
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QAction* action : m_window->actions())
        if (action->shortcuts().contains(pressed))
            return true;
    return false;
}
