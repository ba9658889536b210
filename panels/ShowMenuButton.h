#pragma once

// CShowMenuButton: a button that asks for its fly-out menu when held down
// for 300 ms (the tools pane's shape button shows its shape menu); a short
// click is an ordinary click.

#include <QPushButton>
#include <QTimer>

class CShowMenuButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kHoldMs = 300;

    explicit CShowMenuButton(QWidget* parent = nullptr);

    bool IsHoldTimerActive() const { return m_holdTimer.isActive(); }

signals:
    void showMenuRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer m_holdTimer;
};
