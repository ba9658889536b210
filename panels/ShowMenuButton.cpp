/*
 * A left press starts a single-shot timer and a release stops it, so one hold asks for the menu at
 * most once; QPushButton still handles both events for ordinary clicks.
 */
#include "panels/ShowMenuButton.h"

#include <QMouseEvent>

CShowMenuButton::CShowMenuButton(QWidget* parent) : QPushButton(parent)
{
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(kHoldMs);
    connect(&m_holdTimer, &QTimer::timeout, this, &CShowMenuButton::showMenuRequested);
}

void CShowMenuButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_holdTimer.start();
    QPushButton::mousePressEvent(event);
}

void CShowMenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    m_holdTimer.stop();
}
