#include "platform/ui/DialogActivation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

CDialogActivation::CDialogActivation(QWidget* owner) : QObject(owner), m_owner(owner)
{
    if (qApp)
        qApp->installEventFilter(this);
}

bool CDialogActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->windowType() == Qt::Dialog)
            Closed(widget);
    }
    return false;
}

void CDialogActivation::Closed(QWidget* dialog) const
{
    QWidget* opener = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!opener || !opener->isVisible())
        opener = m_owner->window();
    if (!opener->isVisible())
        return;
    // The program is still the active one (Qt has already let go of the
    // dialog's activation, and may not yet have heard that a dialog that
    // closes at once, a short work's progress, took it): the opener asks
    // again. Another window of the program active, or another program, keeps
    // the activation.
    const QWidget* active = QApplication::activeWindow();
    const bool ours = active ? active == dialog || active == opener
                             : QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (ours)
        opener->activateWindow();
}
