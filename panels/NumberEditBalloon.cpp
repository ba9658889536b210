/*
 * Shows a short message in a frameless window over an edit, driven by a position animation and a
 * one-shot timer. ShowMessage restarts both, so one balloon can be reused for message after
 * message. A press on the cross closes it; a press elsewhere ends the slide and starts a drag.
 */
#include "panels/NumberEditBalloon.h"

#include "panels/PanelStrings.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

constexpr int kBalloonWidth = 220;
constexpr int kBalloonHeight = 70;
constexpr int kSlideMs = 500;
constexpr int kStayMs = 8000;
constexpr double kOpacity = 200.0 / 255.0;

} // namespace

// The edit is the Qt parent and deletes the balloon with itself, which keeps m_edit valid.
CNumberEditBalloon::CNumberEditBalloon(QWidget* edit)
    : QWidget(edit, Qt::ToolTip | Qt::FramelessWindowHint), m_edit(edit), m_slide(new QPropertyAnimation(this, "pos", this))
{
    setFixedSize(kBalloonWidth, kBalloonHeight);
    setWindowOpacity(kOpacity);
    m_stayTimer.setSingleShot(true);
    connect(&m_stayTimer, &QTimer::timeout, this, &QWidget::hide);
    m_slide->setDuration(kSlideMs);
}

void CNumberEditBalloon::ShowMessage(const QString& message)
{
    hide();
    m_message = message;
    // Slides in from just above the edit's top-left corner.
    const QPoint target = m_edit->mapToGlobal(QPoint(0, 0));
    // A slide still running from the previous message is ended before its end points are replaced.
    m_slide->stop();
    // Half the height of 70, so the slide starts 35 pixels above its target.
    m_slide->setStartValue(target - QPoint(0, kBalloonHeight / 2));
    m_slide->setEndValue(target);
    move(target);
    show();
    m_slide->start();
    // Restarts a running timer. The 8 seconds count from here, so they include the half second of
    // sliding.
    m_stayTimer.start(kStayMs);
}

QRect CNumberEditBalloon::CloseButtonRect() const
{
    // Both corners belong to the rectangle: 18 by 18 pixels, ending 2 pixels short of the right
    // edge.
    return QRect(QPoint(200, 2), QPoint(217, 19));
}

void CNumberEditBalloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFF, 0xFF, 0xE1));
    painter.setPen(Qt::black);
    // The outline is drawn one pixel beyond the rectangle's width and height, so it is shrunk to
    // stay inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(QPoint(5, 0), QPoint(169, 24)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     LoadResString(IDS_TIPS).ToQString());
    painter.setFont(font());
    // The rectangle reaches down to row 99, but the window ends at 69; the intersection leaves
    // rows 30 to 69 for the text.
    painter.drawText(QRect(QPoint(20, 30), QPoint(199, 99)).intersected(rect()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_message);
    const QRect close = CloseButtonRect();
    painter.drawLine(close.topLeft() + QPoint(4, 4), close.bottomRight() - QPoint(4, 4));
    painter.drawLine(close.topRight() + QPoint(-4, 4), close.bottomLeft() + QPoint(4, -4));
}

void CNumberEditBalloon::mousePressEvent(QMouseEvent* event)
{
    if (CloseButtonRect().contains(event->position().toPoint()))
    {
        m_stayTimer.stop();
        hide();
        return;
    }
    // A running slide would keep setting the position and work against the drag.
    m_slide->stop();
    // The pointer's distance from the window corner, kept through the drag so that the balloon
    // does not jump to the pointer.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CNumberEditBalloon::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging does not touch the stay timer, so the balloon still disappears when its time is up.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}
