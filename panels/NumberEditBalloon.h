#pragma once

// The number edit's range balloon: a small pop-up with the caption "Tips",
// the message and a close button, 220 x 70 pixels at the edit's top-left
// corner. It slides in over 500 ms, stays 8 s, is slightly transparent and
// can be dragged by its body.

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPropertyAnimation;

class CNumberEditBalloon : public QWidget
{
    Q_OBJECT

public:
    explicit CNumberEditBalloon(QWidget* edit);

    // Closes a visible balloon and shows the message again.
    void ShowMessage(const QString& message);
    QString GetMessage() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect CloseButtonRect() const;

    QWidget* m_edit;
    QString m_message;
    QTimer m_stayTimer;
    QPropertyAnimation* m_slide;
    QPoint m_dragOffset;
};
