#pragma once

// Gives the activation back when a dialog closes. A window manager does
// that on its own; without one (an X server with none, the offscreen
// platform) no window is active after a dialog, and then Qt matches no
// window shortcut while the keys still reach the window under the pointer,
// whose focus widget takes them as its own (the stage's tool keys). So a
// dialog that closes while it, or the window it was opened over, is active
// activates that window again: the window it was opened over, else the
// owner's window.

#include <QObject>

class QWidget;

class CDialogActivation : public QObject
{
public:
    // Watches every dialog of the application for as long as the owner lives.
    explicit CDialogActivation(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Closed(QWidget* dialog) const;

    QWidget* m_owner;
};
