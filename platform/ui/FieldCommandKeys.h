#pragma once

// Gives a window's command keys precedence over a text field's own reading
// of them. A line edit claims the keys of its platform's bindings before any
// shortcut sees them, on X11 also Ctrl+E (end of line), a key of the menus.
// While a text field of the window, or of one of its floating panes, has
// the focus, a key that is a shortcut of one of the window's actions
// reaches that action, unless the field edits with it: typing and moving
// without Ctrl, Alt or Meta, and its own undo, redo, clipboard and select
// all.

#include <QObject>

class QKeyEvent;
class QWidget;

class CFieldCommandKeys : public QObject
{
public:
    // Watches the keys of the application for as long as the window lives.
    explicit CFieldCommandKeys(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text field of the window's own that has the focus, or null.
    QWidget* FocusedField() const;
    bool IsCommandKey(const QKeyEvent& key) const;

    QWidget* m_window;
};
